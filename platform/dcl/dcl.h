// The PKWARE Data Compression Library's implode and explode, as the system
// library (StormLib, Debian libstorm-dev) exports them. Its own header is not
// used: the two entries are declared here, in the library's terms. Both pull
// their input through a read routine (it returns the bytes it put into buf,
// at most *size, 0 at the end) and push their output through a write routine
// (*size bytes from buf), handing each the param they were given.
//
// The imploded format: byte 0, the literal coding (0 literal bytes stored as
// they are, 1 literal bytes coded); byte 1, the dictionary size code (4, 5
// or 6 for 1,024, 2,048 or 4,096 bytes); then the coded stream, which ends
// with its own end code. Explode writes what it expanded before any damage
// and says so in its result.
//
// Platform choice: explode is our own decoder (platform/dcl/explode.h),
// three times as fast as the library's, with the library's results; the
// library itself implodes, for the tools, and is the reference the tests
// hold our decoder to (LibraryExplode). It is not linked but loaded the
// first time implode is called (dlopen of the soname found at build time,
// RTLD_NOW | RTLD_LOCAL), so the reader never maps it, nor the shared C++
// runtime, cryptography and big-number libraries it depends on. When it
// cannot be loaded implode gives dcNoLibrary and does nothing else.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

extern "C" {
typedef unsigned int (*TDclReadRoutine)(char* buf, unsigned int* size, void* param);
typedef void (*TDclWriteRoutine)(char* buf, unsigned int* size, void* param);
}

namespace dcl {

// Results of explode and implode.
enum : unsigned {
    dcOk = 0,
    dcInvalidDictionary = 1,   // the dictionary code is not 4, 5 or 6 (implode: size not 1,024/2,048/4,096)
    dcInvalidCoding = 2,       // the literal coding is not 0 or 1
    dcTooShort = 3,            // explode could not read five bytes
    dcDamaged = 4,             // explode met damage or the end of its input before the end code
    dcNoLibrary = 100,         // implode: the library could not be loaded; nothing was read or written
};
// Literal codings.
enum : unsigned { dcBinary = 0, dcAscii = 1 };

// A work area big enough for either entry: on a 64-bit system implode's
// state takes 36,328 bytes, explode's 12,648. Aligned for the pointers and
// longs the library keeps in it.
constexpr std::size_t WorkAreaSize = 64 * 1024;
struct alignas(16) TWorkArea {
    char Bytes[WorkAreaSize];
};

// The two entries. The work area must be zeroed before each call (explode,
// ours, does not use it: its state is its own).
unsigned ExplodeStream(TDclReadRoutine readRoutine, TDclWriteRoutine writeRoutine, char* workArea, void* param);
unsigned ImplodeStream(TDclReadRoutine readRoutine, TDclWriteRoutine writeRoutine, char* workArea, void* param,
                       unsigned* coding, unsigned* dictionaryBytes);

// The library's name as the loader is asked for it.
extern const char* const LibraryName;

// Whole buffers at once, for the tools and tests: out receives the result.
// Explode refuses an input of fewer than five bytes, which is what implode
// makes of a very short text (an empty chapter, say); Implode pads such a
// result with zero bytes after its end code, where every decoder stops.
unsigned Implode(std::string_view in, unsigned coding, unsigned dictionaryBytes, std::string& out);
unsigned Explode(std::string_view in, std::string& out);
// The library's own explode, for the tests that compare ours with it.
unsigned LibraryExplode(std::string_view in, std::string& out);

}  // namespace dcl

// SPDX-License-Identifier: MIT
// The PKWARE Data Compression Library's implode and explode, ours. Both
// pull their input through a read routine (it returns the bytes it put into
// buf, at most *size, 0 at the end) and push their output through a write
// routine (*size bytes from buf), handing each the param they were given.
//
// The imploded format: byte 0, the literal coding (0 literal bytes stored as
// they are, 1 literal bytes coded); byte 1, the dictionary size code (4, 5
// or 6 for 1,024, 2,048 or 4,096 bytes); then the coded stream, which ends
// with its own end code. Explode writes what it expanded before any damage
// and says so in its result.
//
// Platform choice: both sides are our own (platform/dcl/explode.h,
// platform/dcl/implode.h), so no program loads a compression library; the
// tests hold them to StormLib's, byte for byte.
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
    dcInvalidCoding = 2,   // the literal coding is not 0 or 1
    dcTooShort = 3,   // explode could not read five bytes
    dcDamaged = 4,   // explode met damage or the end of its input before the end code
};
// Literal codings.
enum : unsigned { dcBinary = 0, dcAscii = 1 };

// The work area explode is handed, as the library's explode took one; ours
// keeps its state itself and leaves it untouched.
constexpr std::size_t WorkAreaSize = 64 * 1024;
struct alignas(16) TWorkArea {
    char Bytes[WorkAreaSize];
};

// The two entries. Implode refuses a dictionary other than 1,024, 2,048 or
// 4,096 bytes and a coding other than dcBinary or dcAscii, reading and
// writing nothing; its output is at least the five bytes explode needs.
unsigned ExplodeStream(TDclReadRoutine readRoutine, TDclWriteRoutine writeRoutine, char* workArea, void* param);
unsigned ImplodeStream(TDclReadRoutine readRoutine, TDclWriteRoutine writeRoutine, void* param, unsigned coding,
                       unsigned dictionaryBytes);

// Whole buffers at once, for the tools and tests: out receives the result.
unsigned Implode(std::string_view in, unsigned coding, unsigned dictionaryBytes, std::string& out);
unsigned Explode(std::string_view in, std::string& out);

// The routines over buffers that Implode and Explode use: Read takes from
// In at Pos, Write appends to Out.
struct TBuffers {
    std::string_view In;
    std::size_t Pos = 0;
    std::string* Out;
};
unsigned int ReadBuffer(char* buf, unsigned int* size, void* param);
void WriteBuffer(char* buf, unsigned int* size, void* param);

}   // namespace dcl

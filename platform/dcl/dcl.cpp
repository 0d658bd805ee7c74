/*
 * Gives callers implode and explode, as streams through read and write routines or over whole
 * buffers. Expansion goes to DecodeImploded, while ImplodeStream and LibraryExplode get their
 * function from the shared library through Entries, which loads it on demand. The whole-buffer
 * calls reach the stream interface through ReadBuffer and WriteBuffer, with a TBuffers as the
 * param. Two injected settings make loading fail or slow down the reads of ExplodeStream.
 */
#include "platform/dcl/dcl.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/dcl/explode.h"
#include "platform/dcl/fault.h"

namespace dcl {

const char* const LibraryName = DCL_LIBRARY_SONAME;

namespace {

using TExplode = unsigned int (*)(TDclReadRoutine, TDclWriteRoutine, char*, void*);
using TImplode = unsigned int (*)(TDclReadRoutine, TDclWriteRoutine, char*, void*, unsigned int*, unsigned int*);

// Both pointers are set together or stay null, so Entries needs to test only one of them.
struct TEntries {
    TExplode Explode = nullptr;
    TImplode Implode = nullptr;
};

bool LoadFailureInjected = false;
int SlowExpansionMs = 0;

// The entries, the library loaded at the first call; null when it cannot
// be. A failed load is tried again at the next call.
const TEntries* Entries() {
    static TEntries entries;
    static std::mutex loading;   // the whole-book search explodes chapters in several threads
    std::lock_guard<std::mutex> hold(loading);
    // Tested before the cached entries, so an injected failure also hides a library that is
    // already loaded.
    if (LoadFailureInjected) return nullptr;
    if (!entries.Explode) {
        void* library = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        auto x = reinterpret_cast<TExplode>(dlsym(library, "explode"));
        auto i = reinterpret_cast<TImplode>(dlsym(library, "implode"));
        if (!x || !i) {
            dlclose(library);
            return nullptr;
        }
        // The library is not closed after this, since the stored pointers lead into its code.
        entries = {x, i};
    }
    return &entries;
}

struct TBuffers {
    std::string_view In;
    std::size_t Pos = 0;
    std::string* Out;
};

unsigned int ReadBuffer(char* buf, unsigned int* size, void* param) {
    auto* b = static_cast<TBuffers*>(param);
    // An input of 10,000 bytes asked for in pieces of 8,192 gives 8,192, then 1,808, then 0, which
    // tells the reader that the input is over.
    const std::size_t n = std::min<std::size_t>(*size, b->In.size() - b->Pos);
    std::memcpy(buf, b->In.data() + b->Pos, n);
    b->Pos += n;
    return static_cast<unsigned int>(n);
}

void WriteBuffer(char* buf, unsigned int* size, void* param) {
    static_cast<TBuffers*>(param)->Out->append(buf, *size);
}

// The caller's routines, the reads behind the injected wait.
struct TSlowRoutines {
    TDclReadRoutine Read;
    TDclWriteRoutine Write;
    void* Param;
};

unsigned int ReadSlowly(char* buf, unsigned int* size, void* param) {
    auto* slow = static_cast<TSlowRoutines*>(param);
    // The wait comes before each read, the last empty one included, so the total delay grows with
    // the number of reads.
    std::this_thread::sleep_for(std::chrono::milliseconds(SlowExpansionMs));
    return slow->Read(buf, size, slow->Param);
}

// The decoder hands the same param to both routines, so writes must be unwrapped too, although
// they are not delayed.
void WriteOn(char* buf, unsigned int* size, void* param) {
    auto* slow = static_cast<TSlowRoutines*>(param);
    slow->Write(buf, size, slow->Param);
}

}  // namespace

void InjectLoadFailure(bool fail) { LoadFailureInjected = fail; }
// Zero or a negative number turns the wait off.
void InjectSlowExpansion(int ms) { SlowExpansionMs = ms > 0 ? ms : 0; }

unsigned ExplodeStream(TDclReadRoutine readRoutine, TDclWriteRoutine writeRoutine, char*, void* param) {
    if (SlowExpansionMs == 0) return DecodeImploded(readRoutine, writeRoutine, param);
    // This may live on the stack because decoding is finished before the function returns.
    TSlowRoutines slow{readRoutine, writeRoutine, param};
    return DecodeImploded(ReadSlowly, WriteOn, &slow);
}

unsigned ImplodeStream(TDclReadRoutine readRoutine, TDclWriteRoutine writeRoutine, char* workArea, void* param,
                       unsigned* coding, unsigned* dictionaryBytes) {
    const TEntries* e = Entries();
    return e ? e->Implode(readRoutine, writeRoutine, workArea, param, coding, dictionaryBytes) : dcNoLibrary;
}

unsigned Implode(std::string_view in, unsigned coding, unsigned dictionaryBytes, std::string& out) {
    out.clear();
    TBuffers b{in, 0, &out};
    auto work = std::make_unique<TWorkArea>();   // zeroed
    // The library takes the coding and the size by pointer, so it is given the addresses of this
    // function's own copies.
    const unsigned code = ImplodeStream(ReadBuffer, WriteBuffer, work->Bytes, &b, &coding, &dictionaryBytes);
    // A result of 4 bytes gets one zero byte; without it Explode would answer dcTooShort.
    if (code == dcOk && out.size() < 5) out.resize(5, '\0');
    return code;
}

unsigned Explode(std::string_view in, std::string& out) {
    out.clear();
    TBuffers b{in, 0, &out};
    // Calls the decoder directly, so the injected wait does not apply here.
    return DecodeImploded(ReadBuffer, WriteBuffer, &b);
}

unsigned LibraryExplode(std::string_view in, std::string& out) {
    out.clear();
    const TEntries* e = Entries();
    if (!e) return dcNoLibrary;
    TBuffers b{in, 0, &out};
    auto work = std::make_unique<TWorkArea>();
    return e->Explode(ReadBuffer, WriteBuffer, work->Bytes, &b);
}

}  // namespace dcl

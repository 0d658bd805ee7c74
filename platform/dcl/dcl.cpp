// SPDX-License-Identifier: MIT
#include "platform/dcl/dcl.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/dcl/explode.h"
#include "platform/dcl/fault.h"
#include "platform/dcl/implode.h"

namespace dcl {

namespace {

int SlowExpansionMs = 0;

// The caller's routines, the reads behind the injected wait.
struct TSlowRoutines {
    TDclReadRoutine Read;
    TDclWriteRoutine Write;
    void* Param;
};

// Runs in place of the caller's read routine, so the wait falls before each block. The wait is
// looked up at each call, and a change takes effect in mid-stream.
unsigned int ReadSlowly(char* buf, unsigned int* size, void* param) {
    auto* slow = static_cast<TSlowRoutines*>(param);
    std::this_thread::sleep_for(std::chrono::milliseconds(SlowExpansionMs));
    return slow->Read(buf, size, slow->Param);
}

// The decoder hands one param to both routines, so writes must unwrap TSlowRoutines too, though
// they don't wait.
void WriteOn(char* buf, unsigned int* size, void* param) {
    auto* slow = static_cast<TSlowRoutines*>(param);
    slow->Write(buf, size, slow->Param);
}

}   // namespace

void InjectSlowExpansion(int ms) { SlowExpansionMs = ms > 0 ? ms : 0; }

// With 10 bytes in In, Pos at 8 and room for 8, this gives 2 bytes, then 0 at the next call, which
// the decoder takes as the end.
unsigned int ReadBuffer(char* buf, unsigned int* size, void* param) {
    auto* b = static_cast<TBuffers*>(param);
    const std::size_t n = std::min<std::size_t>(*size, b->In.size() - b->Pos);
    std::memcpy(buf, b->In.data() + b->Pos, n);
    b->Pos += n;
    return static_cast<unsigned int>(n);
}

void WriteBuffer(char* buf, unsigned int* size, void* param) { static_cast<TBuffers*>(param)->Out->append(buf, *size); }

unsigned ExplodeStream(TDclReadRoutine readRoutine, TDclWriteRoutine writeRoutine, char*, void* param) {
    if (SlowExpansionMs == 0) return DecodeImploded(readRoutine, writeRoutine, param);
    // May live on the stack, as the decoder is done with it when DecodeImploded returns.
    TSlowRoutines slow{readRoutine, writeRoutine, param};
    return DecodeImploded(ReadSlowly, WriteOn, &slow);
}

unsigned ImplodeStream(TDclReadRoutine readRoutine, TDclWriteRoutine writeRoutine, void* param, unsigned coding,
                       unsigned dictionaryBytes) {
    return EncodeImploded(readRoutine, writeRoutine, param, coding, dictionaryBytes);
}

// Since out is cleared before in is read, in must not be a view of out.
unsigned Implode(std::string_view in, unsigned coding, unsigned dictionaryBytes, std::string& out) {
    out.clear();
    TBuffers b{in, 0, &out};
    return EncodeImploded(ReadBuffer, WriteBuffer, &b, coding, dictionaryBytes);
}

// After dcDamaged, out still holds the text expanded up to the damage.
unsigned Explode(std::string_view in, std::string& out) {
    out.clear();
    TBuffers b{in, 0, &out};
    return DecodeImploded(ReadBuffer, WriteBuffer, &b);
}

}   // namespace dcl

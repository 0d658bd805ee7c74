// SPDX-License-Identifier: MIT
#include "tests/dcl/reference/stormlib.h"

#include <memory>

#include "platform/dcl/dcl.h"

extern "C" {
// Runs StormLib's callback-driven coder over memory: each wrapper empties out, passes one TBuffers
// as param for ReadBuffer and WriteBuffer to work on, and returns the library's result unchanged.
unsigned int implode(TDclReadRoutine read, TDclWriteRoutine write, char* workArea, void* param, unsigned int* coding,
                     unsigned int* dictionaryBytes);
unsigned int explode(TDclReadRoutine read, TDclWriteRoutine write, char* workArea, void* param);
}

namespace stormlib {

// in must not view out's own bytes, since out is cleared before the first read.
unsigned Implode(std::string_view in, unsigned coding, unsigned dictionaryBytes, std::string& out) {
    out.clear();
    dcl::TBuffers b{in, 0, &out};
    auto work = std::make_unique<dcl::TWorkArea>();   // zeroed, as the library wants it
    // Both pointers lead to this function's own parameters, not to the caller's variables.
    return implode(dcl::ReadBuffer, dcl::WriteBuffer, work->Bytes, &b, &coding, &dictionaryBytes);
}

unsigned Explode(std::string_view in, std::string& out) {
    out.clear();
    dcl::TBuffers b{in, 0, &out};
    auto work = std::make_unique<dcl::TWorkArea>();
    return explode(dcl::ReadBuffer, dcl::WriteBuffer, work->Bytes, &b);
}

}   // namespace stormlib

// SPDX-License-Identifier: MIT
// Linked into a test copy of the reader: the expansion of compressed
// chapters waits READER_SLOW_EXPANSION_MS before each block of compressed
// input (platform/dcl/fault.h), so a test can act while a chapter expands.
#include <stdlib.h>

#include "platform/dcl/fault.h"

namespace {

const bool Injected = [] {
    if (const char* ms = getenv("READER_SLOW_EXPANSION_MS")) dcl::InjectSlowExpansion(atoi(ms));
    return true;
}();

}   // namespace

// SPDX-License-Identifier: MIT
#include "book/patchblock.h"

// Constant-initialised and kept: the linker must leave the block whole in
// the program file, where the marker is found.
__attribute__((used, visibility("default"))) constinit TPatchBlock PatchBlock = {
    "\x52\x45\x41\x44\x45\x52\x50\x41\x54\x43\x48",
    ".000",
    0,
    "READER.EXE",
    "READER.HLP",
    "GLIMWORT.000",
    0,
    "GLIMWORT.BMK",
    0,
    0,
    0,
    0,
    1,
};

// SPDX-License-Identifier: MIT
// Our own encoder of the imploded format, for implode. It reads its input
// through the read routine in blocks of 256 KB and writes through the write
// routine in blocks of 64 KB, keeping under 2 MB of state whatever the
// size of the input.
//
// Matches are found through hash chains of the last dictionary's worth of
// three-byte sequences (and the nearest earlier pair for the format's
// two-byte matches), and chosen lazily: a match is put off by one byte
// when the next position's is the better buy, in bits the fixed codes
// cost. The output is the format's, ends with its end code and is padded
// with zero bytes to the five bytes any decoder needs to start.
#pragma once
#include "platform/dcl/dcl.h"

namespace dcl {

unsigned EncodeImploded(TDclReadRoutine readRoutine, TDclWriteRoutine writeRoutine, void* param, unsigned coding,
                        unsigned dictionaryBytes);

}   // namespace dcl

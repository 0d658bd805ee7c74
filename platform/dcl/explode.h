// SPDX-License-Identifier: MIT
// Our own decoder of the imploded format, for explode: the system library's
// spends 12 ms on a chapter of 1.9 MB (a third of what a reader may take to
// open it), where a decoder that looks each code up in a table at once
// (8,192 entries for the literals' codes of up to 13 bits, 128 and 256 for
// the lengths' and distances') and takes its input 64 bits at a time needs
// a third of that. It reads its input through the read routine in blocks
// of 8 KB and writes through the write routine in blocks of 64 KB, and its
// results are the library's (dcl.h): fewer than five bytes are too short,
// the dictionary byte is checked before the literal coding byte, and
// damage or an early end writes what came before it and gives dcDamaged.
// A distance that reaches before the start of the text is damage.
#pragma once
#include "platform/dcl/dcl.h"

namespace dcl {

unsigned DecodeImploded(TDclReadRoutine readRoutine, TDclWriteRoutine writeRoutine, void* param);

}   // namespace dcl

// SPDX-License-Identifier: MIT
// The patch block: the per-book settings inside the program file. Whatever
// prepares the reader for a book finds the block by its marker and
// overwrites its fields; the reader reads them at run time and never writes
// the program file.
#pragma once
#include <cstdint>
#include "platform/dos/pstring.h"

// Every member has alignment 1, so the layout has no padding.
struct TPatchBlock {
    TString<11> Marker;   //   0
    TString<4> FirstChapterExt;   //  12
    uint8_t Filler1;   //  17
    TString<79> ExeFileName;   //  18
    TString<79> HelpFileName;   //  98
    TString<12> FirstChapterName;   // 178
    uint8_t Filler2;   // 191
    TString<12> BookmarkName;   // 192
    uint8_t CompressedChapters;   // 205
    uint8_t RestoreScrollPending;   // 206
    uint8_t MonoOption;   // 207
    uint8_t BWOption;   // 208
    uint8_t MouseEnabled;   // 209
};
static_assert(sizeof(TPatchBlock) == 210, "the block's layout is fixed");

extern "C" TPatchBlock PatchBlock;

// The fields by name, as the rest of the program uses them.
inline auto& FirstChapterName = PatchBlock.FirstChapterName;
inline auto& BookmarkName = PatchBlock.BookmarkName;
inline auto& HelpFileName = PatchBlock.HelpFileName;
inline auto& CompressedChapters = PatchBlock.CompressedChapters;
inline auto& RestoreScrollPending = PatchBlock.RestoreScrollPending;
inline auto& MonoOption = PatchBlock.MonoOption;
inline auto& BWOption = PatchBlock.BWOption;
inline auto& MouseEnabled = PatchBlock.MouseEnabled;

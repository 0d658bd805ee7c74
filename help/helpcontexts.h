// SPDX-License-Identifier: MIT
// The help contexts of the reader's menu items and dialogs, the numbers
// the help file's topics are looked up by. They sit beside the help text
// whose topics they number, below every folder of the reader, so that any
// folder that builds a view can give it one.
#pragma once
#include <cstdint>

// The chapter windows have hcNoContext (0).
enum : uint16_t {
    hcPrevChapter = 2,
    hcNextChapter = 3,
    hcExit = 4,
    hcPrintBook = 5,
    hcPrintChapter = 6,
    hcPrintMenu = 8,
    hcUtilitiesMenu = 9,
    hcCopyrightNotice = 10,
    hcFileMenu = 11,
    hcZoom = 12,
    hcSwitchWindow = 13,
    hcSelectChapter = 15,
    hcSaveBookMark = 16,
    hcDeleteBookMark = 17,
    hcWindowMenu = 18,
    hcMouseSetting = 19,
    hcScreenColors = 20,
    hcDosShell = 21,
    hcChangeDir = 22,
    hcResize = 23,
    hcFind = 24,   // the find dialog and the list of a whole-book search
};

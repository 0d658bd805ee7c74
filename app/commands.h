// The reader's commands and the help contexts of its menu items and dialogs.
#pragma once
#include <cstdint>

enum : uint16_t {
    cmStartUp = 200,
    cmPrevChapter = 201,
    cmMouseSetting = 204,
    cmNextChapter = 205,
    cmCopyrightNotice = 206,
    cmScreenColors = 207,
    cmPrintBook = 208,
    cmPrintChapter = 209,
    cmSelectChapter = 210,
    cmSaveBookMark = 211,
    cmDeleteBookMark = 215,
    cmDosShell = 216,
    cmChangeDir = 217,
};

// Help contexts; the chapter windows have hcNoContext (0).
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
};

// SPDX-License-Identifier: MIT
// The reader's commands; the help contexts of its menu items and dialogs
// live below every folder that gives a view one.
#pragma once
#include <cstdint>
#include "help/helpcontexts.h"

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
    cmContents = 218,   // t in a chapter window
    cmOpenChapter = 219,   // InfoLong: the chapter a contents line names
};

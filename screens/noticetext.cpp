// SPDX-License-Identifier: MIT
#include "screens/noticetext.h"

#include <string>

namespace {

// Builds the notice's text from a list of lines, with the version and screen facts filled in.
const char* const Publisher = "Quirestack Press";
const char* const CopyrightLine = "Copyright (C) 2026";

}   // namespace

TString<255> CopyrightNoticeText(dos::TDosVersion version, bool colorScreen, bool egaVga) {
    const std::string lines[] = {
        "",
        Publisher,
        "Presents",
        "",
        "The Quirestack Reader",
        "",
        CopyrightLine,
        Publisher,
        "",
        "This System is using Dos Version " + std::to_string(version.Major) + "." + std::to_string(version.Minor),
        std::string(colorScreen ? "This is a Color " : "This is a NonColor ") +
            (egaVga ? "EGA / VGA Type Monitor." : "Non EGA / VGA Type Monitor."),
    };
    std::string text = lines[0];
    // Starts at 1 so that the first line gets neither separator nor centring mark.
    for (std::size_t i = 1; i < std::size(lines); ++i) text += "\r\x03" + lines[i];
    // With version 5.0 and the longer screen wordings the text is 181 characters, within the 255.
    return TString<255>(text);
}

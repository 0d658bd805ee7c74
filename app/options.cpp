// SPDX-License-Identifier: MIT
#include "app/options.h"
#include <string>
#include "book/patchblock.h"
#include "platform/tv/system/eventqueue.h"
#include "platform/tv/program.h"

namespace {
// Changes a to z alone, whatever the locale, so the bytes of a UTF-8 name pass through as they
// are.
std::string Upper(std::string_view arg) {
    std::string s(arg);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}
}   // namespace

bool IsOptionWord(std::string_view arg) {
    const std::string s = Upper(arg);
    return s == "MONO" || s == "BW" || s == "NOMOUSE" || s == "QUICK";
}

bool QuickStart = false;

// TReaderApp's constructor calls this before Run handles the queued cmStartUp, so QuickStart and
// the palette are set by then.
void ApplyCommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = Upper(argv[i]);
        // After "MONO BW" the palette is apBlackWhite, with MonoOption and BWOption both 1.
        if (arg == "MONO") {
            AppPalette = apMonochrome;
            MonoOption = 1;
        } else if (arg == "BW") {
            AppPalette = apBlackWhite;
            BWOption = 1;
        } else if (arg == "NOMOUSE") {
            MouseEnabled = 0;
            HideMouse();
        } else if (arg == "QUICK" || arg == "--QUICK") {
            QuickStart = true;
        }
    }
}

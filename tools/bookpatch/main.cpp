// SPDX-License-Identifier: MIT
// bookpatch: shows and sets the patch block of a reader program file, the
// per-book settings the reader takes from its own file.
//
//   bookpatch PROGRAM [--first-chapter NAME] [--bookmark NAME]
//             [--compressed on|off] [--mouse on|off] [--show] [-o OUTPUT]
//
// NAME is a DOS name: 1 to 8 characters, optionally a dot and 1 to 3 more,
// of letters, digits and ! # $ % & ' ( ) - @ ^ _ ` { } ~ (at most 12 in all,
// the field's room). The program file must hold the block's marker exactly
// once. Changes are written to a temporary file that is renamed over
// PROGRAM (or OUTPUT) only when whole, with PROGRAM's permission bits, so a
// failed run leaves no half-patched program. --show prints the settings
// after the changes. Exit code 0, 1 for a refused file or name, 2 for a
// usage error.
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include "book/patchblock.h"
#include "tools/common/commandline.h"
#include "tools/common/toolfiles.h"

namespace {

const char Help[] =
    "usage: bookpatch PROGRAM [--first-chapter NAME] [--bookmark NAME] [--compressed on|off]\n"
    "                 [--mouse on|off] [--show] [-o OUTPUT]\n"
    "\n"
    "Shows and sets the book settings a reader program takes from its own file.\n"
    "\n"
    "  --first-chapter NAME  the first chapter's file name (a DOS name, 8.3)\n"
    "  --bookmark NAME       the bookmark file's name (a DOS name, 8.3)\n"
    "  --compressed on|off   whether the chapters are imploded\n"
    "  --mouse on|off        whether the mouse is in use\n"
    "  --show                print the settings after the changes\n"
    "  -o, --output OUTPUT   write the patched program there, not over PROGRAM\n"
    "  -h, --help            this text;  --version  the version\n"
    "\n"
    "Exit code 0, 1 for a refused file or name, 2 for a usage error.\n";

const TProgramText Program{"bookpatch", Help};

struct TOptions {
    std::string Program, Output;
    std::optional<std::string> FirstChapter, Bookmark;
    std::optional<bool> Compressed, Mouse;
    bool Show = false;
};

// The marker, spelled here in pieces: the marker bytes must appear only
// once in a reader program, and this tool is not one, but it must not find
// itself either when run on its own file.
std::string Marker() { return std::string(1, '\x0B') + "READER" + "PATCH"; }

bool IsDosName(const std::string& name) {
    auto isChar = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
    };
    const std::size_t dot = name.find('.');
    const std::string base = name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string::npos && ext.empty()) return false;
    for (char c : base + ext)
        if (!isChar(c)) return false;
    return true;
}

bool OnOff(const std::string& v, std::optional<bool>& flag) {
    if (v == "on") flag = true;
    else if (v == "off") flag = false;
    else return false;
    return true;
}

// -1 to go on, else the exit code after the message.
int Parse(int argc, char** argv, TOptions& o) {
    TParsedLine line;
    const int code = ParseCommandLine(Program,
                                      {{"show", 0, false},
                                       {"first-chapter", 0, true},
                                       {"bookmark", 0, true},
                                       {"output", 'o', true},
                                       {"compressed", 0, true},
                                       {"mouse", 0, true}},
                                      ArgumentsOf(argc, argv), line);
    if (code >= 0) return code;
    for (const auto& [name, value] : line.Options) {
        if (name == "show") o.Show = true;
        else if (name == "first-chapter") o.FirstChapter = value;
        else if (name == "bookmark") o.Bookmark = value;
        else if (name == "output") o.Output = value;
        else if (!OnOff(value, name == "mouse" ? o.Mouse : o.Compressed))
            return UsageError(Program, "--" + name + " takes on or off, not " + value);
    }
    if (line.Operands.size() > 1) return UsageError(Program, "one PROGRAM only: " + line.Operands[1]);
    if (line.Operands.empty()) return UsageError(Program, "no PROGRAM given");
    o.Program = line.Operands[0];
    return -1;
}

void Show(const TPatchBlock& b) {
    std::cout << "first chapter  " << b.FirstChapterName.View() << '\n'
              << "bookmark       " << b.BookmarkName.View() << '\n'
              << "compressed     " << (b.CompressedChapters ? "on" : "off") << '\n'
              << "mouse          " << (b.MouseEnabled ? "on" : "off") << '\n';
}

}   // namespace

int main(int argc, char** argv) {
    TOptions o;
    if (const int code = Parse(argc, argv, o); code >= 0) return code;
    for (const auto* name : {&o.FirstChapter, &o.Bookmark}) {
        if (*name && !IsDosName(**name)) {
            return Failure(Program,
                           "\"" + **name + "\" is not a DOS file name (at most 8 characters, a dot and 3 more)");
        }
    }
    std::string bytes, error;
    if (!ReadWholeFile(o.Program, bytes, error)) return Failure(Program, error);
    const std::string marker = Marker();
    const std::size_t at = bytes.find(marker);
    if (at == std::string::npos || bytes.size() - at < sizeof(TPatchBlock))
        return Failure(Program, o.Program + " holds no patch block");
    if (bytes.find(marker, at + 1) != std::string::npos)
        return Failure(Program, o.Program + " holds the patch block's marker more than once");
    TPatchBlock block;
    std::memcpy(&block, bytes.data() + at, sizeof block);
    if (o.FirstChapter) block.FirstChapterName = *o.FirstChapter;
    if (o.Bookmark) block.BookmarkName = *o.Bookmark;
    if (o.Compressed) block.CompressedChapters = *o.Compressed ? 1 : 0;
    if (o.Mouse) block.MouseEnabled = *o.Mouse ? 1 : 0;
    const bool changed = o.FirstChapter || o.Bookmark || o.Compressed || o.Mouse || !o.Output.empty();
    if (changed) {
        std::memcpy(bytes.data() + at, &block, sizeof block);
        const std::string target = o.Output.empty() ? o.Program : o.Output;
        if (!WriteWholeFile(target, bytes, FileMode(o.Program), error)) return Failure(Program, error);
    }
    if (o.Show || !changed) Show(block);
    return FinishOutput(Program, 0);
}

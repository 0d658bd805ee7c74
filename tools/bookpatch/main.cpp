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
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include "book/patchblock.h"
#include "platform/text/escaped.h"
#include "tools/common/toolfiles.h"

namespace {

const char Usage[] =
    "usage: bookpatch PROGRAM [--first-chapter NAME] [--bookmark NAME] [--compressed on|off]\n"
    "                 [--mouse on|off] [--show] [-o OUTPUT]\n";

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

bool Parse(int argc, char** argv, TOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--show") o.Show = true;
        else if (a == "--help") {
            std::cout << Usage;
            std::exit(0);
        } else if (a == "--first-chapter" && hasValue) o.FirstChapter = argv[++i];
        else if (a == "--bookmark" && hasValue) o.Bookmark = argv[++i];
        else if (a == "-o" && hasValue) o.Output = argv[++i];
        else if (a == "--compressed" && hasValue) {
            if (!OnOff(argv[++i], o.Compressed)) return false;
        } else if (a == "--mouse" && hasValue) {
            if (!OnOff(argv[++i], o.Mouse)) return false;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "bookpatch: unknown option or missing value: " << a << '\n';
            return false;
        } else if (o.Program.empty()) o.Program = a;
        else return false;
    }
    return !o.Program.empty();
}

void Show(const TPatchBlock& b) {
    std::cout << "first chapter  " << b.FirstChapterName.View() << '\n'
              << "bookmark       " << b.BookmarkName.View() << '\n'
              << "compressed     " << (b.CompressedChapters ? "on" : "off") << '\n'
              << "mouse          " << (b.MouseEnabled ? "on" : "off") << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    TOptions o;
    if (!Parse(argc, argv, o)) {
        std::cerr << Usage;
        return 2;
    }
    for (const auto* name : {&o.FirstChapter, &o.Bookmark}) {
        if (*name && !IsDosName(**name)) {
            std::cerr << "bookpatch: \"" << **name
                      << "\" is not a DOS file name (at most 8 characters, a dot and 3 more)\n";
            return 1;
        }
    }
    std::string bytes, error;
    if (!ReadWholeFile(o.Program, bytes, error)) {
        std::cerr << "bookpatch: " << utext::Escaped(error) << '\n';
        return 1;
    }
    const std::string marker = Marker();
    const std::size_t at = bytes.find(marker);
    if (at == std::string::npos || bytes.size() - at < sizeof(TPatchBlock)) {
        std::cerr << "bookpatch: " << utext::Escaped(o.Program) << " holds no patch block\n";
        return 1;
    }
    if (bytes.find(marker, at + 1) != std::string::npos) {
        std::cerr << "bookpatch: " << utext::Escaped(o.Program) << " holds the patch block's marker more than once\n";
        return 1;
    }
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
        if (!WriteWholeFile(target, bytes, FileMode(o.Program), error)) {
            std::cerr << "bookpatch: " << utext::Escaped(error) << '\n';
            return 1;
        }
    }
    if (o.Show || !changed) Show(block);
    return 0;
}

// SPDX-License-Identifier: MIT
#include "app/commandline.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "app/madebook.h"
#include "app/options.h"
#include "platform/dos/cachedir.h"
#include "platform/dos/dos.h"
#include "tools/common/commandline.h"

namespace {

// MONO, BW, NOMOUSE and QUICK, bare or with a DOS switch character before
// them, and --quick.
bool IsReaderOption(std::string_view arg) {
    // Tested before the prefix is cut: only one character is taken off below, which would leave
    // "-quick".
    if (arg == "--quick") return true;
    if (!arg.empty() && (arg[0] == '-' || arg[0] == '/')) arg.remove_prefix(1);
    return IsOptionWord(arg);
}

// Any code but a refused access is explained by looking whether the name exists at all.
const char* DirectoryReason(std::string_view dir, int code) {
    if (code == dos::deAccessDenied) return "access denied";
    return dos::FindAny(dir) ? "not a directory" : "no such directory";
}

// A word meant as a path: it holds a "/" or a ".", or names something.
bool IsPathWord(std::string_view arg) { return arg.find_first_of("/.") != std::string_view::npos || dos::FindAny(arg); }

}   // namespace

const char* UsageText() {
    return "Usage: reader [--max-memory SIZE] [--width N] FILE [MONO] [BW] [NOMOUSE] [QUICK]\n"
           "       reader [DIRECTORY] [MONO] [BW] [NOMOUSE] [QUICK]\n"
           "       COMMAND | reader [-] [MONO] [BW] [NOMOUSE] [QUICK]\n"
           "       reader --help | --version\n"
           "Reads an e-book or document as a book of chapters, in one command:\n"
           "  reader ~/Books/heron-keeper.epub\n"
           "(EPUB, HTML, Markdown, DOCX, ODT, reStructuredText, LaTeX, FictionBook and\n"
           "every other kind pandoc reads, or plain text; compressed with gzip, bzip2 or\n"
           "xz too). The book is made once and kept in ~/.cache/quirestack-reader/\n"
           "($XDG_CACHE_HOME/quirestack-reader/ when set), one directory per document;\n"
           "remove that directory to drop it. The place you left it is kept in\n"
           "~/.local/state/quirestack-reader/ ($XDG_STATE_HOME/quirestack-reader/).\n"
           "A document's text is laid out at the window's width, at most 100 columns and\n"
           "centred in a wider window, and again whenever the window's width changes;\n"
           "--width N sets the most columns (40 to 250; 0 for the window's whole width).\n"
           "Without FILE, reads the book of numbered chapter files (GLIMWORT.000,\n"
           "GLIMWORT.001, ...) in DIRECTORY, or in the current directory.\n"
           "With - or a pipe, reads what standard input holds (man bash | reader).\n"
           "\n"
           "  MONO       the monochrome palette and title picture\n"
           "  BW         the black-and-white palette and the monochrome title picture\n"
           "  NOMOUSE    hide the mouse pointer (clicks still work)\n"
           "  QUICK      open the book at once, without the title picture and the\n"
           "             notice (also --quick)\n"
           "  --max-memory SIZE\n"
           "             the most memory pandoc may take for FILE, in bytes or with\n"
           "             K, M or G (4G unless given, 64M at least)\n"
           "  -h, --help print this text;  --version  print the version\n"
           "  --         the words after it are no options\n"
           "\n"
           "Environment: TERM, NO_COLOR, READER_HEAP_LIMIT, READER_LPT1,\n"
           "READER_LPT1_STATUS, COMSPEC or SHELL, PATH, XDG_CACHE_HOME, XDG_STATE_HOME.\n"
           "See reader(1).\n";
}

// Works in stages: the reader's own words are taken out, the rest is parsed, the options are
// checked, and the operands are reduced to one path at most. That path then decides between
// standard input, a directory and a document.
int HandleCommandLine(int argc, const char* const* argv) {
    const TProgramText program{"reader", UsageText()};
    // The option words go to the application; getopt_long would take -MONO
    // for four letters.
    std::vector<std::string> args;
    bool ended = false;
    for (const std::string& arg : ArgumentsOf(argc, argv)) {
        // Set at "--" itself, so that the parser still receives it. After it nothing is filtered:
        // in "-- MONO" the word MONO arrives as an operand, and counts as a path only if something
        // of that name exists.
        ended = ended || arg == "--";
        if (ended || !IsReaderOption(arg)) args.push_back(arg);
    }
    TParsedLine line;
    // A code of 0 or more ends the program here, before any option value or path is looked at.
    if (const int code = ParseCommandLine(program, {{"max-memory", 0, true}, {"width", 0, true}}, args, line);
        code >= 0)
        return code;
    // 0 stands for no limit given; the maker then keeps its own default.
    uint64_t maxMemory = 0;
    for (const auto& [name, value] : line.Options) {
        // 0, 40 and 250 pass; 39 fails the second test and 251 the range of the first. An option
        // given twice is checked each time, and the later value stays.
        int64_t width = 0;
        if (name == "max-memory") {
            if (!ParseMemoryLimit(value, maxMemory)) return UsageError(program, MemoryLimitHint);
        } else if (!ParseWholeNumber(value, 0, 250, width) || (width != 0 && width < 40)) {
            return UsageError(program, "--width takes 0 (the window's width) or 40 to 250 columns, not " + value);
        } else {
            // Only noted here. The book is first entered at a width it already has, and
            // FollowMadeBookWidth applies this one once a chapter window is open.
            MadeBookWidthAsked = static_cast<int>(width);
        }
    }
    std::string path;
    for (const std::string& arg : line.Operands) {
        // "-" needs its own test, as it holds neither a slash nor a dot. A missing "notes" is
        // passed over here, while a missing "notes.txt" is kept and fails at the open below with
        // its reason.
        if (arg != "-" && !IsPathWord(arg)) continue;   // ignored, as the reader always did
        // Ignored words do not count towards this, but "-" does: "- a.epub" is refused as two
        // books.
        if (!path.empty()) return UsageError(program, "more than one book given: " + arg);
        path = arg;
    }
    // Standard input is examined only when no path was given, so a named file or directory wins
    // over a pipe.
    if (path == "-" || (path.empty() && dos::BringsData(0))) return EnterPipedBook(maxMemory);
    // No path and no data: the program goes on with the current directory.
    if (path.empty()) return -1;
    if (dos::IsDirectory(path)) {
        // The reader takes its chapters from the current directory, so changing to it is all that
        // choosing a book directory needs.
        if (const int code = dos::ChDir(path); code != dos::deOk)
            return Failure(program,
                           "cannot open the book directory " + path + " (" + DirectoryReason(path, code) + ")");
        return -1;
    }
    // Found and readable before the terminal is touched; the open never blocks.
    dos::TFile file;
    // Only a test, which refuses a FIFO or a device as well as a missing file. EnterMadeBook is
    // given the path and not this open file.
    if (file.Open(path, dos::omRead, dos::fkRegularOnly) != dos::deOk)
        return Failure(program, path + ": " + dos::LastErrorText());
    file.Close();
    return EnterMadeBook(path, maxMemory);
}

#include "app/commandline.h"
#include <cstdio>
#include <string>
#include <string_view>
#include "app/madebook.h"
#include "app/options.h"
#include "platform/dos/dos.h"
#include "platform/text/escaped.h"

#ifndef READER_VERSION
#define READER_VERSION "unknown"
#endif

namespace {

// MONO, BW, NOMOUSE and QUICK, bare or with a DOS switch character before
// them, and --quick.
bool IsReaderOption(std::string_view arg) {
    if (arg == "--quick") return true;
    if (!arg.empty() && (arg[0] == '-' || arg[0] == '/')) arg.remove_prefix(1);
    return IsOptionWord(arg);
}

const char* DirectoryReason(std::string_view dir, int code) {
    if (code == dos::deAccessDenied) return "access denied";
    return dos::FindAny(dir) ? "not a directory" : "no such directory";
}

}  // namespace

const char* UsageText() {
    return "Usage: reader FILE [MONO] [BW] [NOMOUSE]\n"
           "       reader [DIRECTORY] [MONO] [BW] [NOMOUSE]\n"
           "       reader --help | --version\n"
           "Reads an e-book or document as a book of chapters, in one command:\n"
           "  reader ~/Books/heron-keeper.epub\n"
           "(EPUB, HTML, Markdown, DOCX, ODT, reStructuredText and LaTeX through pandoc,\n"
           "or plain text). The book is made once and kept, with the place you left it,\n"
           "in ~/.cache/quirestack-reader/ ($XDG_CACHE_HOME/quirestack-reader/ when set),\n"
           "one directory per document; remove that directory to drop it.\n"
           "Without FILE, reads the book of numbered chapter files (GLIMWORT.000,\n"
           "GLIMWORT.001, ...) in DIRECTORY, or in the current directory.\n"
           "\n"
           "  MONO       the monochrome palette and title picture\n"
           "  BW         the black-and-white palette and the monochrome title picture\n"
           "  NOMOUSE    hide the mouse pointer (clicks still work)\n"
           "  QUICK      open the book at once, without the title picture and the\n"
           "             notice (also --quick)\n"
           "  -h, --help print this text;  --version  print the version\n"
           "\n"
           "Environment: TERM, NO_COLOR, READER_HEAP_LIMIT, READER_LPT1,\n"
           "READER_LPT1_STATUS, COMSPEC or SHELL, PATH, XDG_CACHE_HOME, XDG_STATE_HOME.\nSee reader(1).\n";
}

int HandleCommandLine(int argc, const char* const* argv) {
    bool haveDirectory = false;
    std::string document;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(UsageText(), stdout);
            return 0;
        }
        if (arg == "--version") {
            std::puts("The Quirestack Reader " READER_VERSION);
            return 0;
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (IsReaderOption(arg)) continue;
        if (arg[0] == '-') {
            std::fprintf(stderr, "reader: unknown option %s (try --help)\n", utext::Escaped(arg).c_str());
            return 2;
        }
        // A word with a slash is meant as a directory; another word only
        // when it names one, else it is ignored as the reader always did.
        // A file that is no directory is a document to make a book of.
        const bool isDocument = dos::FindAny(arg) && !dos::IsDirectory(arg);
        if (!isDocument && arg.find('/') == std::string_view::npos && !dos::IsDirectory(arg)) continue;
        if (haveDirectory || !document.empty()) {
            std::fprintf(stderr, "reader: more than one %s given: %s (try --help)\n",
                         isDocument || !document.empty() ? "book" : "directory", utext::Escaped(arg).c_str());
            return 2;
        }
        if (isDocument) {
            document = arg;
            continue;
        }
        if (const int code = dos::ChDir(arg); code != dos::deOk) {
            std::fprintf(stderr, "reader: cannot open the book directory %s (%s)\n", utext::Escaped(arg).c_str(),
                         DirectoryReason(arg, code));
            return 1;
        }
        haveDirectory = true;
    }
    return document.empty() ? -1 : EnterMadeBook(document);
}

// helpc SOURCE OUTPUT: compiles a help source into a help file. The file is
// written beside OUTPUT under a temporary name and renamed over it only when
// whole; on any error the message names the source and its line, the exit
// code is 1, and no OUTPUT is left behind (an old one is removed, so that a
// stale help file is never taken for the new one). An OUTPUT that is the
// SOURCE itself (the same file, by any name or link) is refused before
// anything is read or removed.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include "platform/text/escaped.h"
#include "tools/common/commandline.h"
#include "tools/helpc/helpcompiler.h"

namespace {

const char Help[] =
    "usage: helpc SOURCE OUTPUT\n"
    "\n"
    "Compiles a help source into the reader's help file OUTPUT.\n"
    "  -h, --help  this text;  --version  the version\n"
    "\n"
    "Exit code 0, 1 when the source has an error (named with its line) or a file\n"
    "cannot be read or written, 2 for a usage error.\n";

const TProgramText Program{"helpc", Help};

// An error in the source is told as compilers tell theirs (SOURCE:LINE:
// message); lineMessage says so.
int Fail(const std::string& output, const std::string& message, bool lineMessage = false) {
    std::remove(output.c_str());
    if (lineMessage) std::fprintf(stderr, "%s\n", utext::Escaped(message, true).c_str());
    else Failure(Program, message);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    TParsedLine line;
    if (const int code = ParseCommandLine(Program, {}, ArgumentsOf(argc, argv), line); code >= 0) return code;
    if (line.Operands.size() != 2) return UsageError(Program, "SOURCE and OUTPUT are needed, and no more");
    const std::string sourceName = line.Operands[0], output = line.Operands[1];
    struct stat source {}, target {};
    if (stat(sourceName.c_str(), &source) == 0 && stat(output.c_str(), &target) == 0 &&
        source.st_dev == target.st_dev && source.st_ino == target.st_ino) {
        return Failure(Program, output + ": is the source " + sourceName + " itself: not written over");
    }
    std::ifstream in(sourceName, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in || in.bad()) return Fail(output, sourceName + ": cannot be read");
    std::string compiled;
    THelpCompileError error;
    if (!CompileHelp(text.str(), compiled, error))
        return Fail(output, sourceName + ":" + std::to_string(error.Line) + ": " + error.Message, true);
    const std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(compiled.data(), static_cast<std::streamsize>(compiled.size()));
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            return Fail(output, output + ": cannot be written");
        }
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::remove(temporary.c_str());
        return Fail(output, output + ": cannot be written");
    }
    return 0;
}

// SPDX-License-Identifier: MIT
// helpc SOURCE OUTPUT: compiles a help source into a help file. The file is
// written beside OUTPUT under a temporary name and renamed over it only when
// whole; on any error the message names the source and its line, the exit
// code is 1, and no OUTPUT is left behind (an old one is removed, so that a
// stale help file is never taken for the new one). An OUTPUT that is the
// SOURCE itself (the same file, by any name or link) is refused before
// anything is read or removed. The source must be a regular file (a FIFO
// or a device is refused at once) of at most 16 MB, read a block at a time;
// a failure to read or write gives the system's reason.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include "platform/text/escaped.h"
#include "tools/common/commandline.h"
#include "tools/common/toolfiles.h"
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

// Far more than any help file needs; a larger source is a wrong name.
constexpr uint64_t MaxSource = uint64_t(16) << 20;

// An error in the source is told as compilers tell theirs (SOURCE:LINE:
// message); lineMessage says so.
int Fail(const std::string& output, const std::string& message, bool lineMessage = false) {
    // No stale help file may be taken for the new one: one that stays is named.
    if (std::remove(output.c_str()) != 0 && errno != ENOENT)
        Failure(Program, "cannot remove the old " + output + ": " + std::strerror(errno));
    if (lineMessage) std::fprintf(stderr, "%s\n", utext::Escaped(message, true).c_str());
    else Failure(Program, message);
    return 1;
}

}   // namespace

int main(int argc, char** argv) {
    TParsedLine line;
    if (const int code = ParseCommandLine(Program, {}, ArgumentsOf(argc, argv), line); code >= 0) return code;
    if (line.Operands.size() != 2) return UsageError(Program, "SOURCE and OUTPUT are needed, and no more");
    const std::string sourceName = line.Operands[0], output = line.Operands[1];
    std::error_code ec;
    if (std::filesystem::equivalent(sourceName, output, ec) && !ec)
        return Failure(Program, output + ": is the source " + sourceName + " itself: not written over");
    std::string text, error;
    if (!ReadWholeFile(sourceName, text, error, MaxSource)) return Fail(output, error);
    std::string compiled;
    THelpCompileError compileError;
    if (!CompileHelp(text, compiled, compileError))
        return Fail(output, sourceName + ":" + std::to_string(compileError.Line) + ": " + compileError.Message, true);
    if (!WriteWholeFile(output, compiled, 0644, error)) return Fail(output, error);
    return 0;
}

// helpc SOURCE OUTPUT: compiles a help source into a help file. The file is
// written beside OUTPUT under a temporary name and renamed over it only when
// whole; on any error the message names the source and its line, the exit
// code is 1, and no OUTPUT is left behind (an old one is removed, so that a
// stale help file is never taken for the new one). An OUTPUT that is the
// SOURCE itself (the same file, by any name or link) is refused before
// anything is read or removed. The source must be a regular file (a FIFO
// or a device is refused at once) of at most 16 MB, read a block at a time;
// a failure to read or write gives the system's reason.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include "platform/text/escaped.h"
#include "tools/common/toolfiles.h"
#include "tools/helpc/helpcompiler.h"

namespace {

// Far more than any help file needs; a larger source is a wrong name.
constexpr uint64_t MaxSource = uint64_t(16) << 20;

int Fail(const std::string& output, const std::string& message) {
    std::remove(output.c_str());
    std::cerr << utext::Escaped(message) << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: helpc SOURCE OUTPUT\n";
        return 2;
    }
    const std::string sourceName = argv[1], output = argv[2];
    struct stat source {}, target {};
    if (stat(sourceName.c_str(), &source) == 0 && stat(output.c_str(), &target) == 0 &&
        source.st_dev == target.st_dev && source.st_ino == target.st_ino) {
        std::cerr << utext::Escaped(output + ": is the source " + sourceName + " itself: not written over") << '\n';
        return 1;
    }
    std::string text, error;
    if (!ReadWholeFile(sourceName, text, error, MaxSource)) return Fail(output, "helpc: " + error);
    std::string compiled;
    THelpCompileError compileError;
    if (!CompileHelp(text, compiled, compileError))
        return Fail(output, sourceName + ":" + std::to_string(compileError.Line) + ": " + compileError.Message);
    if (!WriteWholeFile(output, compiled, 0644, error)) return Fail(output, "helpc: " + error);
    return 0;
}

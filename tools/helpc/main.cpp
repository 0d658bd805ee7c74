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
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include "tools/helpc/helpcompiler.h"

namespace {

int Fail(const std::string& output, const std::string& message) {
    std::remove(output.c_str());
    std::cerr << message << '\n';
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
        std::cerr << output << ": is the source " << sourceName << " itself: not written over\n";
        return 1;
    }
    std::ifstream in(sourceName, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in || in.bad()) return Fail(output, sourceName + ": cannot be read");
    std::string compiled;
    THelpCompileError error;
    if (!CompileHelp(text.str(), compiled, error))
        return Fail(output, sourceName + ":" + std::to_string(error.Line) + ": " + error.Message);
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

// SPDX-License-Identifier: MIT
// The expansion of a compressed chapter on any bytes: header bytes and coded
// stream. The bytes go through a chapter file and ExpandChapter, as the
// chapter window reads them; the work file must then hold exactly what our
// explode gives for the same bytes in memory (all of it when the chapter is
// whole, what came before the damage otherwise), StormLib's explode must
// agree as far as both read, and the work
// file's text is split into lines as the viewer splits it.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <algorithm>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include "book/expandchapter.h"
#include "book/text/textlines.h"
#include "platform/dcl/dcl.h"
#include "tests/dcl/reference/stormlib.h"
#include "platform/dos/dos.h"
#include "tests/harness/scratchdir.h"

namespace {

// A directory of this process's own, current during each input only (the
// fuzzer reads its corpus by names that may be relative), removed at the end.
class TScratchDir {
public:
    TScratchDir() {
        static const bool made = [] {
            Dir = MakeScratchDir("imploded_fuzz.");
            if (Dir.empty()) return false;
            std::atexit([] { std::filesystem::remove_all(Dir); });
            return true;
        }();
        Old = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        Entered = Old >= 0 && made && chdir(Dir.c_str()) == 0;
    }
    ~TScratchDir() {
        if (Old >= 0) {
            if (fchdir(Old) != 0) __builtin_trap();
            close(Old);
        }
    }
    bool Entered = false;

private:
    static std::filesystem::path Dir;
    int Old = -1;
};

std::filesystem::path TScratchDir::Dir;

struct TCount : TLineSink {
    std::size_t Lines = 0, Bytes = 0;
    bool Line(std::string_view text) override {
        if (text.size() > TLineSplitter::MaxLine) __builtin_trap();
        ++Lines;
        Bytes += text.size();
        return true;
    }
};

std::string ReadAll(const char* name) {
    std::string all;
    if (FILE* f = std::fopen(name, "rb")) {
        char buf[65536];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) all.append(buf, n);
        std::fclose(f);
    }
    return all;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    TScratchDir scratch;
    if (!scratch.Entered) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (FILE* f = std::fopen("GLIMWORT.001", "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    std::string name = "GLIMWORT.001";
    const TExpandResult result = ExpandChapter(name);
    std::string expected;
    const unsigned code = dcl::Explode(bytes, expected);
    if (result != (code == dcl::dcOk ? erExpanded : erDamaged)) __builtin_trap();
    // The library's explode reads the same bytes up to where either stops.
    std::string library;
    const unsigned libraryCode = stormlib::Explode(bytes, library);
    const std::size_t common = std::min(library.size(), expected.size());
    if (expected.compare(0, common, library, 0, common) != 0) __builtin_trap();
    if (code == dcl::dcOk && libraryCode == dcl::dcOk && library != expected) __builtin_trap();
    if (name != dos::FullPath("READER.WRK")) __builtin_trap();
    const std::string work = ReadAll("READER.WRK");
    if (work != expected) __builtin_trap();

    dos::TFile file;
    if (file.Open(name, dos::omRead, dos::fkRegularOnly) != 0) __builtin_trap();
    TCount count;
    TLineSplitter splitter(count);
    SplitFile(file, splitter);
    if (count.Bytes > work.size()) __builtin_trap();
    return 0;
}

// SPDX-License-Identifier: MIT
// Help file tests: a fresh directory, help files written from bytes or
// compiled from a source, and a reader opened on them.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include "platform/tv/help/helpfile.h"
#include "tests/harness/files.h"
#include "tests/harness/scratchdir.h"
#include "tools/helpc/helpcompiler.h"

// A fresh directory for help files, removed afterwards.
class THelpDir {
public:
    THelpDir() : Dir(MakeScratchDir("helptest.")) {}
    ~THelpDir() {
        if (!Dir.empty()) std::filesystem::remove_all(Dir);
    }

    std::string Path(const std::string& name = "TEST.HLP") const { return (Dir / name).string(); }
    void WriteBytes(const std::string& bytes, const std::string& name = "TEST.HLP") const {
        WriteFile(Path(name), bytes);
    }
    static std::string Compile(const std::string& source) {
        std::string out;
        THelpCompileError error;
        EXPECT_TRUE(CompileHelp(source, out, error)) << error.Line << ": " << error.Message;
        return out;
    }
    std::unique_ptr<THelpFile> Open(const std::string& bytes) const {
        WriteBytes(bytes);
        return std::make_unique<THelpFile>(new TDosStream(Path(), stOpenRead));
    }

    std::filesystem::path Dir;
};

class HelpFileTest : public ::testing::Test, public THelpDir {};

// True when a topic is the framework's "no help" topic.
inline bool IsNoHelp(const THelpTopic& t) {
    return t.NumParagraphs() == 1 && t.Paragraph(0) == " No help available in this context." && t.CrossRefs().empty();
}

// SPDX-License-Identifier: MIT
// The bash completion of the five programs, run by bash itself on a line as
// a user has typed it, in a directory of files of every kind: what each
// offers after "-", after an option with a fixed set of values, and for the
// files each program reads.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/harness/files.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

namespace {

// The words bash offers for line (the last word is the one completed; a
// line ending in a blank completes an empty word), sorted, one a line.
std::string Offered(const fs::path& dir, const std::string& line) {
    const char* script =
        "cd \"$1\" && source \"$2\" && read -ra COMP_WORDS <<<\"$3\"; [[ $3 == *' ' ]] && COMP_WORDS+=(''); "
        "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _quirestack_complete \"${COMP_WORDS[0]}\" && "
        "{ ((${#COMPREPLY[@]} == 0)) || printf '%s\\n' \"${COMPREPLY[@]}\"; } | LC_ALL=C sort";
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        execlp("bash", "bash", "-c", script, "_", dir.c_str(), COMPLETION_SCRIPT, line.c_str(), nullptr);
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return text;
}

TEST(Completion, OffersEachProgramsOptionsValuesAndFiles) {
    const fs::path dir = MakeScratchDir("completion-");
    ASSERT_FALSE(dir.empty());
    fs::create_directory(dir / "shelf");
    for (const char* name : {"heron.epub", "Notes.HTML", "guide.md", "manual.html.gz", "plain.txt", "photo.png",
                             "GLIMWORT.001", "GLIMWORT.BMK", "help.txt", "READER.HLP"})
        WriteFile(dir / name, "x");
    struct {
        const char* Line;
        const char* Offered;
    } cases[] = {
        {"reader ",
         "BW\nMONO\nNOMOUSE\nNotes.HTML\nQUICK\nguide.md\nhelp.txt\nheron.epub\nmanual.html.gz\nplain.txt\nshelf\n"},
        {"reader --v", "--version\n"},
        {"reader -- --", ""},
        {"reader NO", "NOMOUSE\n"},
        {"bookmake --s", "--split\n"},
        {"bookmake --dict ", "1024\n2048\n4096\n"},
        {"bookmake -o ", "shelf\n"},
        {"bookmake --max-memory ", ""},
        {"bookmake g", "guide.md\n"},
        {"bookpack ", "GLIMWORT.001\nshelf\n"},
        {"bookpack --e", "--expand\n"},
        {"bookpatch reader --mouse ", "off\non\n"},
        {"bookpatch reader --c", "--compressed\n"},
        {"helpc ", "help.txt\nplain.txt\nshelf\n"},
        {"helpc help.txt ", "READER.HLP\nshelf\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Offered(dir, c.Line), c.Offered) << c.Line;
    fs::remove_all(dir);
}

}   // namespace

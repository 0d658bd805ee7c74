// SPDX-License-Identifier: MIT
#include "tools/bookmake/bookwriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include "platform/dos/cachedir.h"
#include "platform/dos/dos.h"
#include "platform/dos/process/processes.h"
#include "platform/dos/workplace.h"
#include "platform/text/unicode.h"
#include "tools/common/toolfiles.h"

namespace fs = std::filesystem;

// Turns chapters held as lines into a finished directory. Begin makes a scratch directory and
// keeps its path in Temp, WriteChapter adds one file a call, and Finish renames the directory to
// the target. Begin must succeed first, since the other two build on Temp. Until Finish sets
// Moved, the destructor deletes the scratch directory with all it holds, ignoring errors;
// WriteBook relies on that when it stops at a failure.
TBookWriter::~TBookWriter() {
    std::error_code ec;
    if (!Temp.empty() && !Moved) fs::remove_all(Temp, ec);
}

bool TBookWriter::Begin(std::string& error) {
    std::error_code ec;
    // Looks at the name itself without following a link, so a link to nothing also counts as
    // taken.
    if (fs::exists(fs::symlink_status(Dir, ec))) {
        error = Dir + " already exists; name a new directory";
        return false;
    }
    // The suffix added below must name a sibling of the target: "out/" left as it is would give
    // "out/.new-", inside it.
    fs::path target = fs::path(Dir).lexically_normal();
    if (!target.has_filename()) target = target.parent_path();   // "out/" is "out"
    // Named with our process id, so that a later run can tell a killed one's leftovers.
    dos::RemoveLeftoversBeside(target.string(), ".new-");
    std::string temp, why;
    if (!dos::MakeScratchDirectory(target.string() + ".new-" + std::to_string(dos::ProcessId()) + "-", temp, why)) {
        error = "cannot make a directory beside " + Dir + ": " + dos::LastErrorText();
        return false;
    }
    // Set only once the directory exists, so after a failed Begin the destructor removes nothing.
    Temp = temp;
    fs::permissions(Temp, static_cast<fs::perms>(0755), ec);
    return true;
}

bool TBookWriter::WriteChapter(std::size_t number, const std::vector<std::string>& lines, std::string& error,
                               bool utf8) {
    std::string text;
    std::size_t size = utext::ByteOrderMark.size();
    for (const std::string& line : lines) size += line.size() + 2;
    text.reserve(size);
    if (utf8) text = utext::ByteOrderMark;
    for (const std::string& line : lines) text.append(line).append("\r\n");
    if (Layout.Compress) {
        std::string packed;
        if (dcl::Implode(text, Layout.Coding, Layout.Dict, packed) != dcl::dcOk) {
            error = "implode refused chapter " + std::to_string(number);
            return false;
        }
        text = std::move(packed);
    }
    return WriteWholeFile(Temp + "/" + ChapterName(Layout.Name, static_cast<int>(number)), text, 0644, error);
}

bool TBookWriter::Finish(std::string& error, const TBeforeMove& before) {
    // Runs before the rename, so a refusal leaves the target name untouched.
    if (before && !before(Temp, error)) return false;
    // Worked out as in Begin, so both names share a parent and the rename stays within one
    // directory.
    fs::path target = fs::path(Dir).lexically_normal();
    if (!target.has_filename()) target = target.parent_path();
    if (std::rename(Temp.c_str(), target.c_str()) != 0) {
        error = "cannot move the book to " + Dir + ": " + std::strerror(errno);
        return false;
    }
    Moved = true;
    return true;
}

bool WriteBook(const std::string& dir, const std::vector<std::vector<std::string>>& chapters, const TBookLayout& layout,
               std::string& error, const TBeforeMove& before) {
    TBookWriter writer(dir, layout);
    if (!writer.Begin(error)) return false;
    // The index is the chapter number, from 0, and utf8 stays false, so no mark is written.
    for (std::size_t i = 0; i < chapters.size(); ++i)
        if (!writer.WriteChapter(i, chapters[i], error)) return false;
    return writer.Finish(error, before);
}

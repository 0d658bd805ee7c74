// SPDX-License-Identifier: MIT
#include "tests/harness/samplebook.h"

#include <algorithm>
#include <string>

namespace fs = std::filesystem;

namespace {

// Filters one directory level down to regular files whose twelve-character name is the fixed
// prefix and three digits, then copies those under unchanged names.
bool IsChapterFile(const fs::directory_entry& entry) {
    std::string name = entry.path().filename().string();
    return entry.is_regular_file() && name.size() == 12 && name.rfind("GLIMWORT.", 0) == 0 &&
           std::all_of(name.begin() + 9, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}   // namespace

void CopyChapterFiles(const fs::path& from, const fs::path& to) {
    // An existing target makes copy_file throw, so use a fresh directory.
    for (const auto& entry : fs::directory_iterator(from))
        if (IsChapterFile(entry)) fs::copy_file(entry.path(), to / entry.path().filename());
}

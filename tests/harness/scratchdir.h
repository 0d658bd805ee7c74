// SPDX-License-Identifier: MIT
// A new, empty directory of this process's own under the temporary directory
// (TMPDIR, else /tmp), named PREFIX and six random characters; an empty path
// when none can be made. Header only, so that any test or benchmark can use it.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

inline std::filesystem::path MakeScratchDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

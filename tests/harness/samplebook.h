// SPDX-License-Identifier: MIT
// Copies a book's chapter files (GLIMWORT.000 to GLIMWORT.999) into a test
// directory; a bookmark or work file that a run in the source directory
// left there does not come along.
#pragma once
#include <filesystem>

void CopyChapterFiles(const std::filesystem::path& from, const std::filesystem::path& to);

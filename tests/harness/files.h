// SPDX-License-Identifier: MIT
// Whole files in tests: read as the bytes they hold, written as the bytes
// given in place of what was there. A file that cannot be read or written
// fails the test at the caller's line, naming the path and why, so that a
// check on what a file holds never passes on a file that was never there.
// ReadFileIfAny is for a file that may rightly be missing (not written yet,
// its process gone): it reads as "" then, without a failure. Header only;
// the testfiles core reports nothing, so the harness's own code, which the
// benches link without gtest, may use it.
#pragma once
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace testfiles {

// The file's bytes into BYTES; 0, or the errno that kept them from being read.
inline int Read(const std::filesystem::path& path, std::string& bytes) {
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return errno;
    char block[65536];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
    const int error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (error) bytes.clear();
    return error;
}

// The bytes in place of the file's; 0, or the errno that kept them from it.
inline int Write(const std::filesystem::path& path, std::string_view bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return errno;
    int error = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() ? 0 : (errno ? errno : EIO);
    if (std::fclose(file) != 0 && !error) error = errno;
    return error;
}

inline std::string Why(int error) { return std::error_code(error, std::generic_category()).message(); }

}   // namespace testfiles

inline std::string ReadFile(const std::filesystem::path& path, const char* file = __builtin_FILE(),
                            int line = __builtin_LINE()) {
    std::string bytes;
    if (const int error = testfiles::Read(path, bytes))
        ADD_FAILURE_AT(file, line) << "cannot read " << path << ": " << testfiles::Why(error);
    return bytes;
}

inline std::string ReadFileIfAny(const std::filesystem::path& path, const char* file = __builtin_FILE(),
                                 int line = __builtin_LINE()) {
    std::string bytes;
    const int error = testfiles::Read(path, bytes);
    // ESRCH: a /proc file whose process went between the open and the read.
    if (error && error != ENOENT && error != ESRCH)
        ADD_FAILURE_AT(file, line) << "cannot read " << path << ": " << testfiles::Why(error);
    return bytes;
}

// Makes the file when it is not there.
inline void WriteFile(const std::filesystem::path& path, std::string_view bytes, const char* file = __builtin_FILE(),
                      int line = __builtin_LINE()) {
    if (const int error = testfiles::Write(path, bytes))
        ADD_FAILURE_AT(file, line) << "cannot write " << path << ": " << testfiles::Why(error);
}

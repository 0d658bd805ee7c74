// SPDX-License-Identifier: MIT
// A compressed document on any bytes (the first byte picks the packing's
// magic put before the rest, so damaged gzip, bzip2 and xz streams are
// reached at once): opening it either expands it into a regular file or
// refuses it with a message, and leaves no scratch directory behind.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include "tools/bookmake/sourcefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const std::string magic[] = {"", "\x1f\x8b", "BZh",
                                        std::string("\xfd"
                                                    "7zXZ\0",
                                                    6)};
    const std::string bytes = magic[data[0] % 4] + std::string(reinterpret_cast<const char*>(data + 1), size - 1);
    static const std::string dir = [] {
        std::string d = "/tmp/compressed-fuzz-XXXXXX";
        if (!mkdtemp(d.data())) __builtin_trap();
        setenv("TMPDIR", d.c_str(), 1);
        std::atexit([] { std::filesystem::remove_all(std::getenv("TMPDIR")); });   // dir is gone by then
        return d;
    }();
    const std::string file = dir + "/document.txt.gz";
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) __builtin_trap();
    close(fd);
    {
        TSourceFile source;
        std::string error;
        const bool opened = source.Open(file, error);
        if (opened == !error.empty()) __builtin_trap();
        if (opened && !std::filesystem::is_regular_file(source.Path())) __builtin_trap();
    }
    std::size_t left = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++left;
    if (left != 1) __builtin_trap();   // only the document itself
    return 0;
}

// SPDX-License-Identifier: MIT
// A small tmpfs mounted on a directory for a test's length (the tests run as
// root), to be filled and then made read-only: the one way a test can give
// the program a read-only directory, since root writes through permissions.
// Header only, for unit and end-to-end tests alike.
#pragma once
#include <sys/mount.h>

#include <filesystem>
#include <string>

class TTmpfsMount {
public:
    explicit TTmpfsMount(const std::filesystem::path& at, const std::string& size = "1m")
        : At(at), Options("size=" + size) {
        std::error_code ec;
        std::filesystem::create_directories(At, ec);
        Mounted = mount("tmpfs", At.c_str(), "tmpfs", 0, Options.c_str()) == 0;
    }
    ~TTmpfsMount() {
        if (Mounted) umount2(At.c_str(), MNT_DETACH);
    }
    TTmpfsMount(const TTmpfsMount&) = delete;
    TTmpfsMount& operator=(const TTmpfsMount&) = delete;

    bool MakeReadOnly() {
        return Mounted && mount("tmpfs", At.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, Options.c_str()) == 0;
    }

    const std::filesystem::path At;
    bool Mounted = false;

private:
    const std::string Options;
};

#include "tools/bookmake/bookwriter.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include "tools/common/toolfiles.h"

namespace fs = std::filesystem;

bool WriteBook(const std::string& dir, const std::vector<std::vector<std::string>>& chapters,
               const TBookLayout& layout, std::string& error,
               const std::function<bool(const std::string& newDir, std::string& error)>& before) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(dir, ec))) {
        error = dir + " already exists; name a new directory";
        return false;
    }
    fs::path target = fs::path(dir).lexically_normal();
    if (!target.has_filename()) target = target.parent_path();   // "out/" is "out"
    std::string temp = target.string() + ".new-XXXXXX";
    if (!mkdtemp(temp.data())) {
        error = "cannot make a directory beside " + dir + ": " + std::strerror(errno);
        return false;
    }
    chmod(temp.c_str(), 0755);
    bool ok = true;
    for (std::size_t i = 0; ok && i < chapters.size(); ++i) {
        std::string text;
        for (const std::string& line : chapters[i]) text += line + "\r\n";
        if (layout.Compress) {
            std::string packed;
            ok = dcl::Implode(text, layout.Coding, layout.Dict, packed) == dcl::dcOk;
            if (!ok) error = "the library refused to implode chapter " + std::to_string(i);
            text = std::move(packed);
        }
        ok = ok && WriteWholeFile(temp + "/" + ChapterName(layout.Name, static_cast<int>(i)), text, 0644, error);
    }
    ok = ok && (!before || before(temp, error));
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
        error = "cannot move the book to " + dir + ": " + std::strerror(errno);
        ok = false;
    }
    if (!ok) fs::remove_all(temp, ec);
    return ok;
}

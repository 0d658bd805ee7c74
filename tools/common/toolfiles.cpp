// SPDX-License-Identifier: MIT
#include "tools/common/toolfiles.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool OpenToolInput(dos::TFile& file, const std::string& path, std::string& error, const std::string& shown) {
    std::error_code ec;
    // Looked at first, so that a missing name is never matched in another case and a
    // directory is named as what it is not.
    const fs::file_status status = fs::status(path, ec);
    // why takes the first reason met, and the steps after it are skipped; still empty at the end,
    // it means that the file is open.
    std::string why;
    if (ec) why = ec.message();
    else if (!fs::is_regular_file(status)) why = "not a regular file";
    else if (file.Open(path, dos::omRead, dos::fkRegularOnly) != dos::deOk) why = dos::LastErrorText();
    if (why.empty()) return true;
    error = "cannot read " + (shown.empty() ? path : shown) + ": " + why;
    return false;
}

bool TToolOutput::Create(const std::string& path, unsigned mode, std::string& error) {
    // Drops what an earlier Create left uncommitted, so the object can be used again.
    Abandon();
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        error = "cannot write " + path + ": it is a directory";
        return false;
    }
    Path = path;
    std::string why;
    // The temporary file lies beside the target because a rename replaces a file in one step only
    // within one file system.
    if (File.CreateBeside(path, Temp) != dos::deOk) why = dos::LastErrorText();
    else if (fs::permissions(Temp, static_cast<fs::perms>(mode & 07777), ec); ec) why = ec.message();
    if (why.empty()) return true;
    error = "cannot write " + path + ": " + why;
    Abandon();
    return false;
}

bool TToolOutput::Write(std::string_view bytes) {
    // After the first failure nothing more is written and its reason is kept for Commit, so a
    // caller may ignore the results in between.
    if (Failed.empty() && File.Write(bytes.data(), bytes.size()) != dos::deOk) Failed = dos::LastErrorText();
    return Failed.empty();
}

bool TToolOutput::Commit(std::string& error) {
    std::string why = Failed;
    if (why.empty() && File.Commit() != dos::deOk) why = dos::LastErrorText();
    // The file is closed even after a failure, but an earlier reason is not replaced by the
    // close's own.
    if (File.Close() != dos::deOk && why.empty()) why = dos::LastErrorText();
    std::error_code ec;
    // The name as given, not one its directory holds in another case.
    if (why.empty() && (fs::rename(Temp, Path, ec), ec)) why = ec.message();
    if (!why.empty()) {
        error = "cannot write " + Path + ": " + why;
        Abandon();
        return false;
    }
    // The temporary name is gone after the rename; clearing it keeps the destructor from removing
    // anything.
    Temp.clear();
    return true;
}

void TToolOutput::Abandon() {
    if (File.IsOpen()) File.Close();
    std::error_code ec;
    // Reached after the close; an empty Temp means that there is nothing to take away.
    if (!Temp.empty()) fs::remove(Temp, ec);
    Temp.clear();
    Failed.clear();
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error, uint64_t limit) {
    bytes.clear();
    dos::TFile file;
    if (!OpenToolInput(file, path, error)) return false;
    const auto tooLarge = [&](uint64_t size) {
        error = "cannot read " + path + ": " + std::to_string(size) + " bytes, more than the limit of " +
                std::to_string(limit);
        return false;
    };
    int64_t size = 0;
    // An early refusal that reads nothing. When the size cannot be had, the check in the loop
    // still holds the limit.
    if (limit > 0 && file.Size(size) == dos::deOk && static_cast<uint64_t>(size) > limit) return tooLarge(size);
    char block[64 * 1024];
    // A block that comes back less than full is the end. A file of exactly 128 KB takes three
    // reads, the last giving 0 bytes.
    for (std::size_t done = sizeof block; done == sizeof block;) {
        if (file.Read(block, sizeof block, done) != dos::deOk) {
            error = "cannot read " + path + ": " + dos::LastErrorText();
            return false;
        }
        bytes.append(block, done);
        if (limit > 0 && bytes.size() > limit) return tooLarge(bytes.size());   // it grew meanwhile
    }
    return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, unsigned mode, std::string& error) {
    TToolOutput out;
    if (!out.Create(path, mode, error)) return false;
    // The result can be dropped: Commit reports a failed write and removes the temporary file.
    out.Write(bytes);
    return out.Commit(error);
}

unsigned FileMode(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Only the permission bits are passed on, in the form that TToolOutput::Create takes as mode.
    return ec ? 0644u : static_cast<unsigned>(status.permissions()) & 07777u;
}

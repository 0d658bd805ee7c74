// SPDX-License-Identifier: MIT
#include "platform/tv/system/dosstream.h"

#include <cstring>

// Puts a Status gate before a DOS file: once Status is not stOk, Write and Seek do nothing, the
// position and size read as -1, and Read only zeroes the buffer. Pos is counted here as operations
// succeed. A failed open calls this class's own Error, since a derived override is not yet in
// force during construction.
TDosStream::TDosStream(std::string_view fileName, uint16_t mode) {
    dos::TOpenMode m = mode == stCreate ? dos::omCreate : mode == stOpenRead ? dos::omRead : dos::omReadWrite;
    if (int code = File.Open(fileName, m, dos::fkRegularOnly)) Error(stInitError, code);
}

void TDosStream::Error(int code, int info) {
    Status = code;
    ErrorInfo = info;
}

void TDosStream::Read(void* buf, std::size_t count) {
    std::size_t done = 0;
    if (Status == stOk) {
        if (int code = File.Read(buf, count, done)) Error(stReadError, code);
        else if (done < count) Error(stReadError, 0);
        // A short read still advances: 3 bytes out of 10 move Pos by 3.
        Pos += static_cast<int64_t>(done);
    }
    // After an earlier error done is still 0, so the whole buffer is zeroed.
    if (done < count) std::memset(static_cast<char*>(buf) + done, 0, count - done);
}

void TDosStream::Write(const void* buf, std::size_t count) {
    if (Status != stOk) return;
    if (int code = File.Write(buf, count)) Error(stWriteError, code);
    else Pos += static_cast<int64_t>(count);
}

void TDosStream::Seek(int32_t pos) {
    if (Status != stOk) return;
    if (int code = File.Seek(pos)) Error(stError, code);
    else Pos = pos;
}

int32_t TDosStream::GetPos() const { return Status == stOk ? static_cast<int32_t>(Pos) : -1; }

int32_t TDosStream::GetSize() {
    if (Status != stOk) return -1;
    int64_t size = 0;
    if (int code = File.Size(size)) {
        Error(stError, code);
        return -1;
    }
    return static_cast<int32_t>(size);
}

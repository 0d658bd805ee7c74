// SPDX-License-Identifier: MIT
// TDosStream: a file read (or written) as a stream of bytes, over DOS file
// handles. A failure sets Status (and ErrorInfo, the DOS error code) and the
// stream then does nothing more until Reset; a read past the end gives
// stReadError and zeroes what it could not fill, so nothing stale is read.
// Only a regular file opens (without blocking): a FIFO, socket or device of
// the name fails with stInitError, ErrorInfo 5, so no stream can hang.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include "platform/dos/dos.h"

enum : uint16_t { stCreate = 0x3C00, stOpenRead = 0x3D00, stOpenWrite = 0x3D01, stOpen = 0x3D02 };
enum : int { stOk = 0, stError = -1, stInitError = -2, stReadError = -3, stWriteError = -4 };

class TDosStream {
public:
    TDosStream(std::string_view fileName, uint16_t mode);
    virtual ~TDosStream() = default;

    int Status = stOk;
    int ErrorInfo = 0;

    void Read(void* buf, std::size_t count);
    void Write(const void* buf, std::size_t count);
    void Seek(int32_t pos);
    int32_t GetPos() const;   // -1 after an error
    int32_t GetSize();   // -1 after an error
    void Reset() {
        Status = stOk;
        ErrorInfo = 0;
    }
    virtual void Error(int code, int info);

private:
    dos::TFile File;
    int64_t Pos = 0;
};

// SPDX-License-Identifier: MIT
// The layer's own system-call wrappers: they honour injected failures, retry
// interrupted calls, and send device errors through the critical-error
// handler. Not for use outside platform/.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>

#include "platform/dos/fault.h"

namespace dos {

// The error injected for the next call of op, or 0 (and one injection used).
int TakeInjected(TIoOp op);

// A character or block device, a pipe or a socket (by the file type of a
// stat): where EIO and its kin are the device's trouble, not the file system's.
bool IsDeviceMode(mode_t mode);
bool IsDevicePath(const std::string& path);

// Each returns 0 or the errno of the failure.
int SysOpen(const std::string& path, int flags, int& fd);
// Until count or end of file; a wait that an ending signal interrupts
// while they are caught (endingsignals.h) ends with EINTR.
int SysRead(int fd, void* buf, std::size_t count, std::size_t& done);
// All of it; a stuck write is ENOSPC. mayBePipe false (a regular file, a
// device that is no pipe) spares the four calls that hold SIGPIPE back.
int SysWrite(int fd, const void* buf, std::size_t count, std::size_t& done, bool mayBePipe = true);
int SysUnlink(const std::string& path);
int SysCommit(int fd);
int SysRename(const std::string& from, const std::string& to);

// Keeps the words LastErrorText gives: errno's, or a text of the layer's own.
void NoteError(int err);
void NoteError(const char* text);

// The code of a failure to reach a directory: a missing one is "path not
// found", not "file not found".
int DirectoryError(int err, const std::string& path);

// Asks the critical-error handler about a device error of this critical
// code (150, 152 or 160): true to retry. Without a handler, false.
bool AskCritical(int code);
// The same for a message of the caller's own.
bool AskCriticalText(const std::string& message);
// The program's busy handler, while a device keeps it waiting: false when
// the user asked to stop (no handler: go on).
bool KeepBusy();

// Runs attempt (0 or an errno) until it succeeds, fails with an ordinary
// error (its DOS code from ordinary), or fails with a device error that
// the critical-error handler cancels (its critical code). faultCode is the
// code a device or pipe error gives: deNotReady or dePrinterWriteFault.
int RunChecked(const std::function<int()>& attempt, bool onDevice, int faultCode,
               const std::function<int(int)>& ordinary);

}   // namespace dos

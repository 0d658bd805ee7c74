// SPDX-License-Identifier: MIT
// Failure injection for tests: the next count system calls of one kind fail
// with err before they reach the system, so device errors such as EROFS or
// EIO can be tried without the hardware. Count 0 clears the injection.
#pragma once

namespace dos {

enum TIoOp { ioOpen, ioRead, ioWrite, ioUnlink, ioCommit, ioRename, ioIoOpCount };
void InjectIoError(TIoOp op, int err, int count = 1);

}   // namespace dos

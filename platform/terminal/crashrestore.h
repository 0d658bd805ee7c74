// SPDX-License-Identifier: MIT
// The terminal given back when the program dies of a fatal signal (a crash
// or abort): the handler sends bytes prepared beforehand (mouse reporting
// off, the normal screen and cursor back) and restores the terminal modes,
// both safe inside a signal handler, then lets the signal take its course.
// The bytes begin with CAN, which ends an escape sequence the program may
// have been cut off in the middle of.
#pragma once
#include <string_view>
#include <termios.h>

// Prepares the restore for the terminal on fd; modes may be null (not a terminal).
void ArmCrashRestore(int fd, const termios* modes, std::string_view bytes);
// Puts back the handlers that were there before.
void DisarmCrashRestore();
// Gives the terminal back now, as a crash does: for a handler that is about
// to end or stop the program. Safe inside a signal handler; does nothing
// unarmed, and then gives false.
bool RestoreTerminalNow();
// What takes the terminal again after a stop: the program's modes (null:
// not a terminal) and the bytes that take the screen.
void ArmRetake(const termios* modes, std::string_view bytes);
// Takes the terminal again, for the stop handler once the program goes on.
// Safe inside a signal handler.
void RetakeTerminalNow();

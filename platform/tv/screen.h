// SPDX-License-Identifier: MIT
// Taking and giving back the screen, around the program's run and the DOS
// shell. InitVideo starts the installed driver (the program installs one with
// SetDriver first; without one it stops with a message), takes the colour
// count and BIOS video mode from it (7 without colours, else 3), and
// arranges for pc::FlushScreen and the run-time stop to reach the driver.
#pragma once
#include <string_view>

void InitVideo();
void DoneVideo();
// DoneVideo and InitVideo around a shell: the driver gives the terminal
// back and takes it again (TDriver::Suspend, Resume) but keeps watching its
// signals; the screen's size is read again on the way back.
void SuspendVideo();
void ResumeVideo();
bool VideoStarted();
// Sends video memory and the focused view's cursor to the terminal now.
void FlushVideo();
// Sends all of video memory again, every cell, over whatever stray output
// left on the terminal.
void RepaintVideo();
// Writes to standard output (the shell's messages).
void PrintStr(std::string_view s);

// SPDX-License-Identifier: MIT
// The critical-error prompt: a device error (a write-protected disk, a
// device not ready, a printer fault) asks on the bottom row, in the status
// line's colours: the error's text, then "~Enter~ Retry  ~Esc~ Cancel".
// Enter retries, Esc (or the end of the terminal) cancels; the row is put
// back as it was. It draws by itself, so it works whatever is on the screen.
#pragma once
#include <string_view>

void InitSysError();   // installs the prompt as the DOS critical-error handler
void DoneSysError();   // removes it: device errors cancel at once
bool SystemErrorPrompt(std::string_view message);
// The busy handler (installed with the prompt): the application's idle
// work, then false when Esc was pressed; other keys wait for later.
bool SystemBusyStep();

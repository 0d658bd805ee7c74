// SPDX-License-Identifier: MIT
// The utility commands: the mouse options dialog, the command shell and
// the change of drive or directory.
#pragma once

void EditMouseOptions();
void RunDosShell();
void ChangeDriveDir();

// SPDX-License-Identifier: MIT
// The Screen Colors command: the framework's colour dialog on the palette
// in use, with the reader's five groups of colour items. OK puts the edited
// palette in place of the one in use and redraws everything; Cancel leaves
// every palette as it was. Nothing keeps the choice past the run.
#pragma once
#include <cstdint>

struct TColorGroup;

// The help context of the dialog (the command's own).
const uint16_t hcColorDialog = 20;

// The groups of the dialog, in the order of its group list; the caller
// frees them (the dialog does, once it has them).
TColorGroup* ReaderColorGroups();

void ChooseScreenColors();

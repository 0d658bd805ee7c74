// SPDX-License-Identifier: MIT
// The program's own small dialogs are built alike: a dialog of the given
// size centred on the desktop, without a close icon, holding one static
// text in its interior less the three bottom rows, which are left to the
// buttons the caller inserts. Lines of the text are separated by
// character 13 and centred by a leading character 3.
#pragma once
#include <string_view>

class TDialog;

TDialog* NewSmallDialog(int width, int height, std::string_view title, std::string_view text);

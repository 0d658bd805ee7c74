// SPDX-License-Identifier: MIT
// Where LPT1 goes when READER_LPT1 names nothing: the first parallel
// printer device that exists (/dev/lp0, then the USB one, /dev/usb/lp0),
// else CUPS's spooler as "|lp" when its lp command is installed (so
// $PRINTER and the user's default printer apply), else no printer. A
// device that exists is the target even when it cannot be opened now: the
// print job then says why.
#pragma once
#include <string>
#include <vector>

namespace dos {

std::string DefaultPrinterTarget();

// The same choice among devices, with PATH given: what the tests try.
std::string ChoosePrinterTarget(const std::vector<std::string>& devices, const std::string& path);

}   // namespace dos

// SPDX-License-Identifier: MIT
// The copyright notice's text: eleven lines separated by character 13,
// every line but the first centred by a leading character 3. The last two
// report the DOS version (major "." minor, decimal, no leading zeros) and
// the kind of screen.
#pragma once
#include "platform/dos/dos.h"
#include "platform/dos/pstring.h"

TString<255> CopyrightNoticeText(dos::TDosVersion version, bool colorScreen, bool egaVga);

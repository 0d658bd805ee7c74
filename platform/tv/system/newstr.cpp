// SPDX-License-Identifier: MIT
#include "platform/tv/system/newstr.h"

// Pairs new with delete; the caller owns each non-null result.
std::string* NewStr(std::string_view s) { return s.empty() ? nullptr : new std::string(s); }

void DisposeStr(std::string* s) { delete s; }

// SPDX-License-Identifier: MIT
// Strings owned on the heap: NewStr gives a new std::string holding the
// text, or null for an empty text (so "no text" costs nothing, as callers of
// the classic routine expect); DisposeStr destroys one, null included.
#pragma once
#include <string>
#include <string_view>

std::string* NewStr(std::string_view s);
void DisposeStr(std::string* s);

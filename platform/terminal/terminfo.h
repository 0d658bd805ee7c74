// SPDX-License-Identifier: MIT
// The terminal's terminfo strings as the driver and the screen writer send
// them: without the padding delays ("$<5>"), which no terminal of today
// needs and which only a terminfo output routine would understand. Both read
// the entry setupterm made current.
#pragma once
#include <string>

// The named string, "" when the terminal has none.
std::string TerminfoString(const char* name);
// A parameterized string with its parameters filled in; "" for an empty cap.
std::string TerminfoParm(const std::string& cap, int a, int b = 0);

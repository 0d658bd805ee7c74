// SPDX-License-Identifier: MIT
#include "platform/tv/system/driver.h"

namespace {
// Null until SetDriver is called; this code never deletes the driver.
TDriver* current = nullptr;
}

TDriver* CurrentDriver() { return current; }
void SetDriver(TDriver* driver) { current = driver; }

/*
 * Holds the current driver, null until SetDriver stores one.
 */
#include "platform/tv/driver.h"

namespace {
TDriver* current = nullptr;
}

TDriver* CurrentDriver() { return current; }
void SetDriver(TDriver* driver) { current = driver; }

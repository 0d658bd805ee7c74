// SPDX-License-Identifier: MIT
#include "platform/tv/colors/coloritem.h"

// Allocates one node in front of next, copying the name.
TColorItem* ColorItem(std::string_view name, uint8_t index, TColorItem* next) {
    return new TColorItem{std::string(name), index, next};
}

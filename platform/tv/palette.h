// SPDX-License-Identifier: MIT
// A palette maps a view's colour indices (from 1) to its owner's indices or,
// at the application, to PC attribute bytes. Stored as a length byte and the
// entries, so it can be copied byte for byte.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

class TPalette {
public:
    uint8_t Data[256] = {};   // Data[0] is the entry count

    TPalette() = default;
    TPalette(const char* entries, std::size_t count) { Assign(entries, count); }
    TPalette(std::string_view s) { Assign(s.data(), s.size()); }
    void Assign(const char* entries, std::size_t count) {
        if (count > 255) count = 255;
        Data[0] = static_cast<uint8_t>(count);
        std::memcpy(Data + 1, entries, count);
    }
    int Length() const { return Data[0]; }
    uint8_t& operator[](int i) { return Data[i]; }
    uint8_t operator[](int i) const { return Data[i]; }
};

// The attribute a view gets for an index its palettes cannot map.
const uint8_t errorAttr = 0xCF;

// Palette strings of the standard views, as view indices into their owners.
// Window palettes map into the application's 63-entry standard layout:
// 1 desktop; 2-7 menus and status line; 8-15 blue, 16-23 cyan, 24-31 gray
// windows; 32-63 gray dialogs and their controls.
#define cpBackground "\x01"
#define cpMenuView "\x02\x03\x04\x05\x06\x07"
#define cpStatusLine "\x02\x03\x04\x05\x06\x07"
#define cpBlueWindow "\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F"
#define cpCyanWindow "\x10\x11\x12\x13\x14\x15\x16\x17"
#define cpGrayWindow "\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F"
#define cpGrayDialog \
    "\x20\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2A\x2B\x2C\x2D\x2E\x2F" \
    "\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x3A\x3B\x3C\x3D\x3E\x3F"
#define cpFrame "\x01\x01\x02\x02\x03"
#define cpScrollBar "\x04\x05\x05"
#define cpScroller "\x06\x07"
#define cpStaticText "\x06"
#define cpLabel "\x07\x08\x09\x09"
#define cpButton "\x0A\x0B\x0C\x0D\x0E\x0E\x0E\x0F"
#define cpCluster "\x10\x11\x12\x12\x1F"
#define cpInputLine "\x13\x13\x14\x15"

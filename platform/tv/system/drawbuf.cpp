/*
 * Composes one row of text cells before it is copied to the screen. Writers clip at the buffer's
 * right edge and merge characters and attributes into the two bytes of each cell, so either can be
 * changed without the other.
 */
#include "platform/tv/system/drawbuf.h"

#include <algorithm>

namespace {

// How many cells from indent fit into the buffer, at most count.
int Room(int indent, int count) {
    if (indent < 0 || indent >= maxViewWidth || count <= 0) return 0;
    // From indent 1020 a count of 10 is cut to 4.
    return std::min(count, maxViewWidth - indent);
}

}  // namespace

// Starts as spaces (20h) with attribute 07h.
TDrawBuffer::TDrawBuffer() { std::fill(std::begin(Data), std::end(Data), uint16_t(0x0720)); }

// Zero means "leave as it is" for both c and attr, so neither can be written as 0 here; PutChar
// and PutAttribute do write zeros.
void TDrawBuffer::MoveChar(int indent, char c, uint8_t attr, int count) {
    int n = Room(indent, count);
    for (int i = indent; i < indent + n; ++i) {
        uint16_t cell = Data[i];
        if (c != 0) cell = (cell & 0xFF00) | static_cast<uint8_t>(c);
        if (attr != 0) cell = static_cast<uint16_t>((cell & 0x00FF) | (attr << 8));
        Data[i] = cell;
    }
}

void TDrawBuffer::MoveStr(int indent, std::string_view str, uint8_t attr) {
    int n = Room(indent, static_cast<int>(str.size()));
    for (int i = 0; i < n; ++i) {
        uint16_t& cell = Data[indent + i];
        // The cast matters where char is signed: B3h would otherwise extend to FFB3h and overwrite
        // the attribute.
        cell = (cell & 0xFF00) | static_cast<uint8_t>(str[i]);
        if (attr != 0) cell = static_cast<uint16_t>((cell & 0x00FF) | (attr << 8));
    }
}

// Tildes take no column and cannot be shown. With attrs 7470h, "~F~ile" gives F attribute 74h and
// the rest 70h. An unpaired tilde highlights to the end.
void TDrawBuffer::MoveCStr(int indent, std::string_view str, uint16_t attrs) {
    if (indent < 0) return;
    bool high = false;
    int x = indent;
    for (char c : str) {
        if (c == '~') {
            high = !high;
            continue;
        }
        if (x >= maxViewWidth) break;
        uint8_t attr = high ? attrs >> 8 : attrs & 0xFF;
        Data[x++] = static_cast<uint16_t>((attr << 8) | static_cast<uint8_t>(c));
    }
}

// The source must hold at least as many bytes as are copied: count, or fewer after clipping.
void TDrawBuffer::MoveBuf(int indent, const void* source, uint8_t attr, int count) {
    int n = Room(indent, count);
    const uint8_t* s = static_cast<const uint8_t*>(source);
    for (int i = 0; i < n; ++i) {
        uint16_t& cell = Data[indent + i];
        cell = (cell & 0xFF00) | s[i];
        if (attr != 0) cell = static_cast<uint16_t>((cell & 0x00FF) | (attr << 8));
    }
}

void TDrawBuffer::PutChar(int indent, char c) {
    if (Room(indent, 1)) Data[indent] = (Data[indent] & 0xFF00) | static_cast<uint8_t>(c);
}

void TDrawBuffer::PutAttribute(int indent, uint8_t attr) {
    if (Room(indent, 1)) Data[indent] = static_cast<uint16_t>((Data[indent] & 0x00FF) | (attr << 8));
}

// Agrees with the columns MoveCStr uses: "~Esc~ Cancel" has 12 characters and shows 10.
int CStrLen(std::string_view s) {
    return static_cast<int>(s.size() - std::count(s.begin(), s.end(), '~'));
}

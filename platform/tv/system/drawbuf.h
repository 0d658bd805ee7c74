// A row of cells being prepared for a view: each cell is a code page 437
// character in the low byte and a PC attribute in the high byte.
#pragma once
#include <cstdint>
#include <string_view>

const int maxViewWidth = 1024;

class TDrawBuffer {
public:
    uint16_t Data[maxViewWidth];

    TDrawBuffer();
    // Each writes from column indent; count 0 or less writes nothing, and
    // nothing is written past the end of the buffer.
    void MoveChar(int indent, char c, uint8_t attr, int count);   // c 0: attribute only
    void MoveStr(int indent, std::string_view str, uint8_t attr); // attr 0: characters only
    // "~" toggles between the low (normal) and high (highlight) byte of attrs.
    void MoveCStr(int indent, std::string_view str, uint16_t attrs);
    void MoveBuf(int indent, const void* source, uint8_t attr, int count);
    void PutChar(int indent, char c);
    void PutAttribute(int indent, uint8_t attr);
};

// The number of characters a "~"-marked text shows.
int CStrLen(std::string_view s);

// SPDX-License-Identifier: MIT
// Turns the bytes a terminal sends into the framework's raw input: keys as
// PC key codes, xterm mouse reports, typed text as Unicode characters
// (TRawInput::Char) with their code page 437 form in the key code where
// they have one (KeyCode 0 where not).
//
// Understood: the xterm/VT forms of the function, cursor and page keys with
// their Shift/Ctrl/Alt modifiers (CSI 1;N P..S, CSI n;N ~, SS3 P..S, CSI
// 1;N A..D/H/F, CSI Z), the terminal's own key strings from terminfo where
// they differ, Alt as an ESC prefix (also before a key's sequence) and as
// the meta bit (xterm's eightBitInput), control bytes, text, and SGR
// (CSI < b;x;y M/m) and legacy X10 (CSI M b x y) mouse reports.
//
// Text is UTF-8, or in a locale of another character set the locale's
// single bytes (SetEightBitChars). The meta bit: in UTF-8 a byte from 80h
// on that is not part of a UTF-8 character, or a character from U+0080 to
// U+00FF that code page 437 lacks (ø, U+00F8, is xterm's UTF-8 form of
// meta x), is Alt with the low seven bits; in another character set a byte
// from 80h on that is no character of it with a code page 437 form.
//
// A key with a modifier that the framework's key table has no code for
// (Ctrl-Up, Alt-Left) comes as the plain key with the modifier in Shift.
// Alt with a character that has no Alt code (Alt-.) is the character with
// kbAltShift. The middle button and horizontal wheel are not reported.
//
// Bad input costs nothing: an unknown or malformed sequence is swallowed
// whole, one left unfinished for EscDelayMs is dropped (a lone ESC then is
// the Esc key, ESC O and ESC [ are Alt-O and Alt-[), a UTF-8 character cut
// after its second byte and an overlong or surrogate form are dropped, and
// mouse positions are clamped to the screen.
//
// The decoder is pure: the caller gives it the time with every call.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "platform/tv/system/driver.h"

class TInputDecoder {
public:
    static constexpr int EscDelayMs = 50;

    explicit TInputDecoder(bool utf8 = true) : Utf8(utf8) { EightBitChars.fill(-1); }

    // Without UTF-8: the code page 437 character each byte 80h-FFh types
    // in the locale's character set, -1 where it is the meta bit.
    void SetEightBitChars(const std::array<int16_t, 128>& chars) { EightBitChars = chars; }

    // Mouse positions are clamped to this size.
    void SetScreenSize(int width, int height);
    // A terminal's own byte string for a key, tried before the built-in forms.
    void AddKeyString(std::string_view bytes, uint16_t keyCode);

    void Feed(const char* bytes, std::size_t count, uint64_t nowMs);
    // The next complete input, or false when none is complete yet.
    bool Next(TRawInput& input, uint64_t nowMs);
    // Milliseconds until an unfinished sequence is given up; -1 when none waits.
    int PendingMs(uint64_t nowMs) const;

private:
    // What parsing the front of the buffer gave.
    struct TStep {
        bool Partial = false;   // the buffer ends inside the input: wait for more
        std::size_t Used = 0;   // bytes consumed
        bool Has = false;   // Input is filled (else the bytes are dropped)
        TRawInput Input;
    };
    struct TSequence;

    TStep Parse(std::string_view s);
    TStep ParseEscape(std::string_view s);
    TStep ParseText(std::string_view s);
    TStep ParseSequence(std::string_view s, bool alt = false);
    static std::size_t ScanSequence(std::string_view s, TSequence& seq);
    static bool KeyOfSequence(const TSequence& seq, bool alt, TRawInput& key);
    TStep KeyString(std::string_view s) const;
    TStep Mouse(int report, int x, int y, bool release, std::size_t used);
    TStep TimedOut(std::string_view s);

    TStep Meta(uint8_t b, std::size_t used) const;

    bool Utf8;
    std::array<int16_t, 128> EightBitChars;
    int Width = 80, Height = 25;
    uint8_t Held = 0;   // mouse buttons down
    std::string Pending;
    uint64_t LastFeedMs = 0;
    std::vector<std::pair<std::string, uint16_t>> KeyStrings;
};

// SPDX-License-Identifier: MIT
#include "platform/terminal/inputdecoder.h"

#include <gtest/gtest.h>
#include <array>
#include <cstdio>
#include <string>
#include "platform/text/cp437.h"
#include "platform/tv/system/event.h"

namespace {

// Feeds byte strings, as a terminal would send them, to TInputDecoder and compares what comes out
// as short text. DecodeAll feeds the bytes at one made-up time and reads a full ESC delay later,
// so unfinished sequences are settled in the same call, and Describe turns each input into a word.
// RunCases does this for a table with a new decoder per case. Tests about held buttons, added key
// strings or exact times keep one decoder over several steps, so the order of their lines matters.
std::string Hex(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(c));
    return buf;
}

// One decoded input as text: "K:3B00" a key (with "+s" for Shift state,
// "=20AC" for a character that code page 437 lacks, "!" when a key's
// character is not its code page 437 character's),
// "D:1,2/1" a press at 1,2 with buttons 1 held, "U", "M" release and
// motion, "W:-1@x,y" the wheel.
std::string Describe(const TRawInput& in) {
    char buf[64];
    switch (in.Kind) {
    case TRawInput::Key:
        if (in.Shift) std::snprintf(buf, sizeof buf, "K:%04X+%X", in.KeyCode, in.Shift);
        else std::snprintf(buf, sizeof buf, "K:%04X", in.KeyCode);
        // Comes before the next check, which would look up code 0 and mark a character without a
        // key code as a mismatch.
        if (in.KeyCode == 0 && in.Char) return buf + ("=" + Hex(in.Char));
        // The low byte of the key code is the code page 437 character: 0082h must come with
        // U+00E9, and a different Char adds the mark. A Char of 0 is not compared.
        if (in.Char && in.Char != Cp437ToUnicode(static_cast<uint8_t>(in.KeyCode))) return buf + std::string("!");
        break;
    case TRawInput::MouseDown:
    case TRawInput::MouseUp:
    case TRawInput::MouseMove:
        std::snprintf(buf, sizeof buf, "%c:%d,%d/%d%s",
                      in.Kind == TRawInput::MouseDown ? 'D'
                      : in.Kind == TRawInput::MouseUp ? 'U'
                                                      : 'M',
                      in.Where.X, in.Where.Y, in.Buttons, in.Shift ? "+mod" : "");
        break;
    case TRawInput::Wheel: std::snprintf(buf, sizeof buf, "W:%d@%d,%d", in.WheelDelta, in.Where.X, in.Where.Y); break;
    default: std::snprintf(buf, sizeof buf, "?%d", in.Kind);
    }
    return buf;
}

// Everything the bytes decode to once the ESC delay has passed.
std::string DecodeAll(TInputDecoder& d, const std::string& bytes) {
    d.Feed(bytes.data(), bytes.size(), 1000);
    std::string out;
    TRawInput in;
    while (d.Next(in, 1000 + TInputDecoder::EscDelayMs)) out += (out.empty() ? "" : " ") + Describe(in);
    return out;
}

std::string DecodeAll(const std::string& bytes, bool utf8 = true) {
    TInputDecoder d(utf8);
    return DecodeAll(d, bytes);
}

struct TCase {
    const char* Name;
    std::string Bytes;
    const char* Expected;
};

void RunCases(const std::vector<TCase>& cases, bool utf8 = true) {
    for (const TCase& c : cases) EXPECT_EQ(DecodeAll(c.Bytes, utf8), c.Expected) << c.Name;
}

// The number after the semicolon is 1 plus the modifiers: Shift 1, Alt 2, Ctrl 4, Meta 8. So 7 is
// 1 + 2 + 4, Alt with Ctrl; it takes Alt's code, 6800h, and keeps both bits in Shift, 8 + 4 = Ch.
// The x after F11 and F12 shows that they take no other key with them.
TEST(InputDecoder, FunctionKeysWithModifiers) {
    RunCases({
        {"SS3 F1", "\eOP", "K:3B00"},
        {"SS3 F4", "\eOS", "K:3E00"},
        {"CSI F1-F4 no params", "\e[P\e[S", "K:3B00 K:3E00"},
        {"CSI 11~ F1 (rxvt)", "\e[11~", "K:3B00"},
        {"F5", "\e[15~", "K:3F00"},
        {"F6 F9 F10", "\e[17~\e[20~\e[21~", "K:4000 K:4300 K:4400"},
        {"Shift-F1", "\e[1;2P", "K:5400+2"},
        {"Ctrl-F5", "\e[15;5~", "K:6200+4"},
        {"Ctrl-F7", "\e[18;5~", "K:6400+4"},
        {"Alt-F2", "\e[1;3Q", "K:6900+8"},
        {"Shift-F10", "\e[21;2~", "K:5D00+2"},
        {"Ctrl-Alt-F1: Alt wins", "\e[1;7P", "K:6800+C"},
        {"Meta modifier reads as Alt", "\e[1;9P", "K:6800+8"},
        {"SS3 with a modifier", "\eO5R", "K:6000+4"},
        {"F11 and F12 have no code", "\e[23~\e[24~x", "K:2D78"},
    });
}

// Ctrl-Up, Shift-Left and Alt-Down are expected with the plain key's code, so Shift is what tells
// them apart.
TEST(InputDecoder, CursorAndPageKeys) {
    RunCases({
        {"arrows CSI", "\e[A\e[B\e[C\e[D", "K:4800 K:5000 K:4D00 K:4B00"},
        {"arrows SS3", "\eOA\eOD", "K:4800 K:4B00"},
        {"Home End", "\e[H\e[F\e[1~\e[4~\e[7~\e[8~", "K:4700 K:4F00 K:4700 K:4F00 K:4700 K:4F00"},
        {"Ins Del PgUp PgDn", "\e[2~\e[3~\e[5~\e[6~", "K:5200 K:5300 K:4900 K:5100"},
        {"Ctrl-PgUp Ctrl-PgDn", "\e[5;5~\e[6;5~", "K:8400+4 K:7600+4"},
        {"Ctrl-Home Ctrl-End", "\e[1;5H\e[1;5F", "K:7700+4 K:7500+4"},
        {"Ctrl-Left Ctrl-Right", "\e[1;5D\e[1;5C", "K:7300+4 K:7400+4"},
        {"Ctrl/Shift Ins Del", "\e[2;5~\e[2;2~\e[3;5~\e[3;2~", "K:0400+4 K:0500+2 K:0600+4 K:0700+2"},
        {"no table code: plain key, modifier kept", "\e[1;5A\e[1;2D\e[1;3B", "K:4800+4 K:4B00+2 K:5000+8"},
        {"Shift-Tab", "\e[Z", "K:0F00+2"},
        {"keypad Enter", "\eOM", "K:1C0D"},
    });
}

// The x after a nameless sequence must still arrive, which shows where the sequence ended. ESC [ 2
// M has a number because a bare ESC [ M opens a mouse report.
TEST(InputDecoder, KeyFormsOnlyUnderTheirIntroducerAndNumbers) {
    RunCases({
        {"every ~ number that names a key", "\e[1~\e[2~\e[3~\e[4~\e[5~\e[6~\e[7~\e[8~",
         "K:4700 K:5200 K:5300 K:4F00 K:4900 K:5100 K:4700 K:4F00"},
        {"F1-F10 by ~ numbers, both blocks' edges", "\e[11~\e[15~\e[17~\e[21~", "K:3B00 K:3F00 K:4000 K:4400"},
        {"numbers between and around the blocks name nothing", "\e[0~\e[9~\e[10~\e[16~\e[22~x", "K:2D78"},
        {"~ after SS3 names nothing", "\eO2~x", "K:2D78"},
        {"Enter only after SS3", "\e[2Mx\eOM", "K:2D78 K:1C0D"},
        {"Shift-Tab under SS3 too", "\eOZ", "K:0F00+2"},
        {"unknown final", "\e[1;5Yx", "K:2D78"},
    });
}

// Tab, Enter and Backspace come from control bytes but carry no Ctrl bit, while 01h is Ctrl-A with
// it. The explicit length 2 keeps the NUL, at which the string would otherwise end.
TEST(InputDecoder, PlainAndControlKeys) {
    RunCases({
        {"letters and digits with PC scan codes", "aZ1", "K:1E61 K:2C5A K:0231"},
        {"punctuation", " ~/", "K:3920 K:297E K:352F"},
        {"Tab, Enter from CR and LF", "\t\r\n", "K:0F09 K:1C0D K:1C0D"},
        {"Backspace from 7Fh and 08h", "\x7f\x08", "K:0E08 K:0E08"},
        {"Ctrl-letters", "\x01\x18", "K:1E01+4 K:2D18+4"},
        {"Ctrl-] and Ctrl-@", std::string("\x1d\0", 2), "K:1B1D K:0300"},
    });
}

// ESC can be the Esc key, the start of a sequence or Alt with the next key. ESC O and ESC [ fit
// the last two, so they become Alt keys once the delay has run out. Two ESCs alone are two presses
// of Esc, but two before [A make Alt-Up.
TEST(InputDecoder, AltAsEscapePrefix) {
    RunCases({
        {"Alt-X", "\ex", "K:2D00+8"},
        {"Alt-M Alt-C Alt-O (upper case too)", "\em\eC\eo", "K:3200+8 K:2E00+8 K:1800+8"},
        {"Alt-digits, minus, equal, space", "\e1\e0\e-\e=\e ", "K:7800+8 K:8100+8 K:8200+8 K:8300+8 K:0200+8"},
        {"Alt with a character without Alt code", "\e.", "K:342E+8"},
        {"Alt-O alone is not SS3 once the delay is over", "\eO", "K:1800+8"},
        {"Alt-[ alone", "\e[", "K:1A5B+8"},
        {"ESC before a key's sequence: Alt with it", "\e\e[A\e\eOP\e\e[15;5~", "K:4800+8 K:6800+8 K:6C00+C"},
        {"Esc twice", "\e\e", "K:011B K:011B"},
        {"Esc, then Alt-X", "\e\ex", "K:011B K:2D00+8"},
        {"Alt with a UTF-8 character", "\e\xc3\xa9", "K:0082+8"},
    });
}

// 0xF8 is 'x' with the meta bit, as xterm's eightBitInput sends Alt-x.
TEST(InputDecoder, MetaBit) {
    RunCases(
        {
            {"meta x", "\xf8", "K:2D00+8"},
            {"meta d", "\xe4", "K:2000+8"},
            {"an ASCII-only character set has no other meaning for them", "\xe9", "K:1700+8"},
        },
        false);
    // A lead byte without its continuation loses the top bit: C3h - 80h = 43h, 'C', so Alt-C. A
    // complete character is text if code page 437 has it, as with U+00E1. The literals are split
    // before the a because \xc3a would be read as one hex escape.
    RunCases({
        {"no UTF-8 lead byte", "\xf8", "K:2D00+8"},
        {"the meta bit's UTF-8 form: U+00F8", "\xc3\xb8", "K:2D00+8"},
        {"a lead byte nothing follows", "\xe1", "K:1E00+8"},
        {"a lead byte cut by ASCII",
         "\xc3"
         "a",
         "K:2E00+8 K:1E61"},
        {"a stray continuation byte",
         "\xf2"
         "a",
         "K:1300+8 K:1E61"},
        {"a character code page 437 has stays text", "\xc3\xa1", "K:00A0"},
    });
    // A Latin-1 locale: its letters with a code page 437 form are text,
    // the others the meta bit.
    TInputDecoder d(false);
    // Indexed by the byte less 80h, with -1 for a byte that has no code page 437 form. E9h is
    // given 82h and comes as text; F8h keeps -1 and is read as Alt-X.
    std::array<int16_t, 128> latin1;
    latin1.fill(-1);
    latin1[0xE9 - 0x80] = 0x82;
    d.SetEightBitChars(latin1);
    EXPECT_EQ(DecodeAll(d, "\xe9\xf8"), "K:0082 K:2D00+8");
}

TEST(InputDecoder, LoneEscOnlyAfterTheDelay) {
    TInputDecoder d;
    TRawInput in;
    d.Feed("\e", 1, 100);
    EXPECT_FALSE(d.Next(in, 120));
    // At 120 the ESC is 20 ms old with 30 to go, a delay of 50. Next must keep the byte, not drop
    // it.
    EXPECT_EQ(d.PendingMs(120), 30);
    EXPECT_TRUE(d.Next(in, 100 + TInputDecoder::EscDelayMs));
    EXPECT_EQ(Describe(in), "K:011B");
    EXPECT_EQ(d.PendingMs(200), -1);

    // The rest of a sequence arriving within the delay completes it.
    d.Feed("\e[1;", 4, 300);
    // Nothing may come out yet, and the four bytes must be kept: the 5P that follows makes them
    // Ctrl-F1.
    EXPECT_FALSE(d.Next(in, 310));
    d.Feed("5P", 2, 320);
    ASSERT_TRUE(d.Next(in, 320));
    EXPECT_EQ(Describe(in), "K:5E00+4");

    // ESC then a letter a little later still is Alt with it.
    d.Feed("\e", 1, 400);
    EXPECT_FALSE(d.Next(in, 420));
    d.Feed("x", 1, 430);
    ASSERT_TRUE(d.Next(in, 430));
    EXPECT_EQ(Describe(in), "K:2D00+8");
}

// U+263A has a glyph at 01h in code page 437, but that code would look like a control key, so the
// character comes with key code 0 and is found in Char.
TEST(InputDecoder, TypedUtf8ComesAsItsCharacter) {
    RunCases({
        {"e acute", "\xc3\xa9", "K:0082"},
        {"box drawing and shade", "\xe2\x94\x80\xe2\x96\x91", "K:00C4 K:00B0"},
        {"no-break space", "\xc2\xa0", "K:00FF"},
        {"no code page 437 form: the character alone",
         "\xe2\x82\xac"
         "a",
         "K:0000=20AC K:1E61"},   // the euro sign
        {"oe ligature and Cyrillic", "\xc5\x93\xd0\x96", "K:0000=0153 K:0000=0416"},
        {"a control glyph is a character, not a control key", "\xe2\x98\xba", "K:0000=263A"},
        {"four-byte character",
         "\xf0\x9f\x98\x80"
         "a",
         "K:0000=1F600 K:1E61"},
        {"CJK", "\xe4\xb8\xad", "K:0000=4E2D"},
    });
}

// Once a continuation byte has followed the lead, a broken character is dropped and not read as
// Alt. E0 80 AF is '/' written in too many bytes, ED A0 80 is U+D800, and F4 90 80 80 is U+110000,
// one past the last code point.
TEST(InputDecoder, BrokenUtf8IsDropped) {
    RunCases({
        {"three-byte lead cut after one continuation",
         "\xe2\x94"
         "b",
         "K:3062"},
        {"overlong three-byte",
         "\xe0\x80\xaf"
         "a",
         "K:1E61"},
        {"surrogate",
         "\xed\xa0\x80"
         "a",
         "K:1E61"},
        {"above U+10FFFF",
         "\xf4\x90\x80\x80"
         "a",
         "K:1E61"},
        {"cut at the end", "a\xe2\x94", "K:1E61"},
    });
}

TEST(InputDecoder, SgrMouse) {
    // Held buttons carry over from line to line: left is 1, right adds 2 to make 3, and releasing
    // left leaves 2. Reports count from 1 and results from 0.
    TInputDecoder d;
    d.SetScreenSize(80, 25);
    EXPECT_EQ(DecodeAll(d, "\e[<0;10;5M"), "D:9,4/1");
    EXPECT_EQ(DecodeAll(d, "\e[<32;11;5M"), "M:10,4/1");   // drag with the left button
    EXPECT_EQ(DecodeAll(d, "\e[<2;1;1M"), "D:0,0/3");   // right while left is down
    EXPECT_EQ(DecodeAll(d, "\e[<0;11;5m"), "U:10,4/2");
    EXPECT_EQ(DecodeAll(d, "\e[<2;1;1m"), "U:0,0/0");
    EXPECT_EQ(DecodeAll(d, "\e[<64;3;4M\e[<65;3;4M"), "W:-1@2,3 W:1@2,3");
    EXPECT_EQ(DecodeAll(d, "\e[<20;2;2M"), "D:1,1/1+mod");   // Ctrl and Shift with the press
    EXPECT_EQ(DecodeAll(d, "\e[<0;2;2m"), "U:1,1/0");
    // The middle button and the horizontal wheel are not the framework's.
    EXPECT_EQ(DecodeAll(d,
                        "\e[<1;2;2M\e[<1;2;2m\e[<66;2;2M"
                        "a"),
              "K:1E61");
}

TEST(InputDecoder, MouseOutsideTheScreenIsClamped) {
    TInputDecoder d;
    d.SetScreenSize(80, 25);
    EXPECT_EQ(DecodeAll(d, "\e[<0;200;90M"), "D:79,24/1");
    EXPECT_EQ(DecodeAll(d, "\e[<0;0;0m"), "U:0,0/0");
    // This column does not fit in 32 bits; it must end at the right edge and not wrap round to
    // another value.
    EXPECT_EQ(DecodeAll(d, "\e[<0;99999999999;5M"), "D:79,4/1");
    d.SetScreenSize(1, 1);
    EXPECT_EQ(DecodeAll(d, "\e[<32;50;50M"), "M:0,0/1");
}

TEST(InputDecoder, LegacyX10Mouse) {
    TInputDecoder d;
    d.SetScreenSize(80, 25);
    // Button, column and row each plus 32; 3 is a release of whatever was down.
    EXPECT_EQ(DecodeAll(d, "\e[M !!"), "D:0,0/1");
    // '@' is 64, less 32 leaves 32, motion with the left button. '+' is 43 and '%' is 37, so
    // column 11 and row 5, or 10,4 from 0.
    EXPECT_EQ(DecodeAll(d, "\e[M@+%"), "M:10,4/1");
    EXPECT_EQ(DecodeAll(d, "\e[M#+%"), "U:10,4/0");
    EXPECT_EQ(DecodeAll(d, "\e[Ma\"\""), "W:1@1,1");
    EXPECT_EQ(DecodeAll(d, "\e[Ma\xff\xff"), "W:1@79,24");   // bytes past the screen
    EXPECT_EQ(DecodeAll(d,
                        "\e[M\x01\x01\x01"
                        "a"),
              "K:1E61");   // nonsense button byte
}

// The q must come through in each case, which shows that a sequence is swallowed to its end and no
// further. A control byte inside a sequence ends it and still counts, so CR gives Enter.
TEST(InputDecoder, UnknownAndCutSequencesAreSwallowed) {
    RunCases({
        {"unknown CSI final", "\e[99zq", "K:1071"},
        {"unknown ~ number", "\e[99~q", "K:1071"},
        {"private reply", "\e[?1;2cq", "K:1071"},
        {"focus report", "\e[Iq", "K:1071"},
        {"SGR mouse with too few numbers", "\e[<0;5Mq", "K:1071"},
        {"cut by a control byte: the byte counts", "\e[1;\rq", "K:1C0D K:1071"},
        {"cut at the end of input", "q\e[15;", "K:1071"},
        {"cut mouse report at the end", "q\e[<0;12", "K:1071"},
        {"cut X10 report at the end", "q\e[M ", "K:1071"},
        {"intermediate byte", "\e[1 qq", "K:1071"},
    });
}

TEST(InputDecoder, EndlessSequenceNeitherGrowsNorHangs) {
    TInputDecoder d;
    std::string junk = "\e[";
    junk.append(100000, '1');
    junk += "~q";
    // Huge parameters saturate; the whole sequence is one unknown key.
    EXPECT_EQ(DecodeAll(d, junk), "K:1071");
    // A sequence that never ends is given up after the delay.
    std::string open = "\e[" + std::string(5000, ';');
    // Without a final byte nothing comes out; the q in the next line shows that the decoder is
    // ready for new input.
    EXPECT_EQ(DecodeAll(d, open), "");
    EXPECT_EQ(DecodeAll(d, "q"), "K:1071");
}

TEST(InputDecoder, TerminfoKeyStrings) {
    TInputDecoder d;
    // The Linux console's F1 and F5, which the xterm forms do not cover.
    d.AddKeyString("\e[[A", kbF1);
    d.AddKeyString("\e[[E", kbF5);
    d.AddKeyString("x", kbF9);   // a single byte is a typed character, never a key string
    EXPECT_EQ(DecodeAll(d,
                        "\e[[A\e[[E\e[A"
                        "x"),
              "K:3B00 K:3F00 K:4800 K:2D78");

    // A prefix of a key string waits for the rest like any sequence.
    TRawInput in;
    // '[' could itself end a sequence here, so the decoder has to know that these bytes begin an
    // added key string; otherwise the A would come out as a typed letter.
    d.Feed("\e[[", 3, 0);
    EXPECT_FALSE(d.Next(in, 10));
    d.Feed("A", 1, 20);
    ASSERT_TRUE(d.Next(in, 20));
    EXPECT_EQ(in.KeyCode, kbF1);
}

}   // namespace

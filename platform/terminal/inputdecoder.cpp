// SPDX-License-Identifier: MIT
#include "platform/terminal/inputdecoder.h"
#include <algorithm>
#include "platform/tv/system/event.h"
#include "platform/text/cp437.h"
#include "platform/terminal/pckeys.h"

namespace {

constexpr char EscByte = 0x1B;
// An unfinished sequence longer than this is garbage, not a key.
constexpr std::size_t MaxSequence = 256;
// Numbers in sequences saturate here; no screen or key code is larger.
constexpr int MaxParam = 100000;
constexpr std::size_t MaxParams = 16;

TRawInput KeyInput(uint16_t code, uint16_t shift = 0) {
    TRawInput in;
    in.Kind = TRawInput::Key;
    in.KeyCode = code;
    in.Shift = shift;
    return in;
}

// Modifier flags of xterm's parameter N = 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
uint16_t ShiftOfModifier(int mod) {
    const int m = mod > 1 ? mod - 1 : 0;
    uint16_t shift = 0;
    if (m & 1) shift |= kbLeftShift;
    if (m & (2 | 8)) shift |= kbAltShift;   // Meta reads as Alt
    if (m & 4) shift |= kbCtrlShift;
    return shift;
}

// F1-F10 with the framework's Shift, Ctrl and Alt blocks; Alt outranks Ctrl, Ctrl Shift.
TRawInput FunctionKey(int n, int mod) {
    const uint16_t shift = ShiftOfModifier(mod);
    uint16_t base = kbF1;
    if (shift & kbAltShift) base = kbAltF1;
    else if (shift & kbCtrlShift) base = kbCtrlF1;
    else if (shift & kbShift) base = kbShiftF1;
    return KeyInput(static_cast<uint16_t>(base + (n - 1) * 0x100), shift);
}

// The cursor and page keys, and the codes the key table gives them with Ctrl or Shift.
struct TNavKey {
    uint16_t Plain, Ctrl, Shifted;
};
constexpr TNavKey NavUp{kbUp, 0, 0}, NavDown{kbDown, 0, 0};
constexpr TNavKey NavLeft{kbLeft, kbCtrlLeft, 0}, NavRight{kbRight, kbCtrlRight, 0};
constexpr TNavKey NavHome{kbHome, kbCtrlHome, 0}, NavEnd{kbEnd, kbCtrlEnd, 0};
constexpr TNavKey NavPgUp{kbPgUp, kbCtrlPgUp, 0}, NavPgDn{kbPgDn, kbCtrlPgDn, 0};
constexpr TNavKey NavIns{kbIns, kbCtrlIns, kbShiftIns}, NavDel{kbDel, kbCtrlDel, kbShiftDel};

TRawInput NavKey(const TNavKey& key, int mod) {
    const uint16_t shift = ShiftOfModifier(mod);
    uint16_t code = key.Plain;
    if ((shift & kbCtrlShift) && key.Ctrl) code = key.Ctrl;
    else if ((shift & kbShift) && key.Shifted) code = key.Shifted;
    return KeyInput(code, shift);
}

// The keys the final byte of a sequence names (and for '~' its first
// number, From..To): a cursor or page key, a function key from FirstF on,
// or a fixed code; Csi and Ss3 say after which introducer.
struct TKeyForm {
    char Final;
    int From, To;
    const TNavKey* Nav;
    int FirstF;
    uint16_t Code, Shift;
    bool Csi, Ss3;
};
constexpr TKeyForm KeyForms[] = {
    {'A', 0, 0, &NavUp, 0, 0, 0, true, true},
    {'B', 0, 0, &NavDown, 0, 0, 0, true, true},
    {'C', 0, 0, &NavRight, 0, 0, 0, true, true},
    {'D', 0, 0, &NavLeft, 0, 0, 0, true, true},
    {'H', 0, 0, &NavHome, 0, 0, 0, true, true},
    {'F', 0, 0, &NavEnd, 0, 0, 0, true, true},
    {'P', 0, 0, nullptr, 1, 0, 0, true, true},
    {'Q', 0, 0, nullptr, 2, 0, 0, true, true},
    {'R', 0, 0, nullptr, 3, 0, 0, true, true},
    {'S', 0, 0, nullptr, 4, 0, 0, true, true},
    {'Z', 0, 0, nullptr, 0, kbShiftTab, kbLeftShift, true, true},
    {'M', 0, 0, nullptr, 0, kbEnter, 0, false, true},   // keypad Enter in application mode
    {'~', 1, 1, &NavHome, 0, 0, 0, true, false},
    {'~', 7, 7, &NavHome, 0, 0, 0, true, false},
    {'~', 2, 2, &NavIns, 0, 0, 0, true, false},
    {'~', 3, 3, &NavDel, 0, 0, 0, true, false},
    {'~', 4, 4, &NavEnd, 0, 0, 0, true, false},
    {'~', 8, 8, &NavEnd, 0, 0, 0, true, false},
    {'~', 5, 5, &NavPgUp, 0, 0, 0, true, false},
    {'~', 6, 6, &NavPgDn, 0, 0, 0, true, false},
    {'~', 11, 15, nullptr, 1, 0, 0, true, false},
    {'~', 17, 21, nullptr, 6, 0, 0, true, false},
};

// Alt held with the key that typed character ch (its key code is key).
TRawInput WithAlt(TRawInput key, uint8_t ch) {
    if (ch < 0x80) {
        if (uint16_t alt = PcAltKeyOfAscii(ch)) {
            key.KeyCode = alt;
            key.Char = 0;   // an Alt key types nothing
        }
    }
    key.Shift |= kbAltShift;
    return key;
}

// A control byte typed as Ctrl with a letter (not Tab, Enter or Backspace).
bool IsCtrlLetter(uint8_t b) { return b >= 0x01 && b <= 0x1A && b != 0x08 && b != 0x09 && b != 0x0A && b != 0x0D; }

// Length of the UTF-8 character that starts with lead byte b; 0 when b cannot start one.
int Utf8Length(uint8_t b) {
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

}   // namespace

// The parts of an escape sequence: ESC, an introducer ('[' or 'O'), a
// private prefix (<=>?), parameters separated by ';', and a final byte.
struct TInputDecoder::TSequence {
    bool Ss3 = false;
    char Prefix = 0;
    bool Intermediate = false;
    char Final = 0;
    std::vector<int> Params;
    int Param(std::size_t i, int def) const { return i < Params.size() ? Params[i] : def; }
};

void TInputDecoder::SetScreenSize(int width, int height) {
    Width = std::max(width, 1);
    Height = std::max(height, 1);
}

void TInputDecoder::AddKeyString(std::string_view bytes, uint16_t keyCode) {
    // Single bytes are typed characters; the built-in table knows them.
    if (bytes.size() < 2) return;
    KeyStrings.emplace_back(std::string(bytes), keyCode);
}

void TInputDecoder::Feed(const char* bytes, std::size_t count, uint64_t nowMs) {
    Pending.append(bytes, count);
    LastFeedMs = nowMs;
}

bool TInputDecoder::Next(TRawInput& input, uint64_t nowMs) {
    while (!Pending.empty()) {
        TStep step = Parse(Pending);
        if (step.Partial) {
            if (PendingMs(nowMs) > 0) return false;
            step = TimedOut(Pending);
        }
        Pending.erase(0, step.Used);
        if (step.Has) {
            input = step.Input;
            return true;
        }
    }
    return false;
}

int TInputDecoder::PendingMs(uint64_t nowMs) const {
    if (Pending.empty()) return -1;
    const uint64_t waited = nowMs > LastFeedMs ? nowMs - LastFeedMs : 0;
    return waited >= EscDelayMs ? 0 : static_cast<int>(EscDelayMs - waited);
}

// An unfinished input that waited too long: ESC alone is the Esc key, ESC
// and one byte an Alt key; anything else is a cut sequence and dropped.
TInputDecoder::TStep TInputDecoder::TimedOut(std::string_view s) {
    TStep step;
    step.Used = s.size();
    // A UTF-8 lead byte that nothing followed: the meta bit.
    if (Utf8 && s.size() == 1 && static_cast<uint8_t>(s[0]) >= 0x80) return Meta(static_cast<uint8_t>(s[0]), 1);
    if (s[0] != EscByte) return step;
    if (s.size() == 1 || s[1] == EscByte) {
        step.Used = 1;   // Esc pressed twice: two Esc keys
        step.Has = true;
        step.Input = KeyInput(kbEsc);
    } else if (s.size() == 2 && static_cast<uint8_t>(s[1]) < 0x80) {
        step.Has = true;
        step.Input = WithAlt(KeyInput(PcKeyOfAscii(s[1])), s[1]);
    }
    return step;
}

TInputDecoder::TStep TInputDecoder::Parse(std::string_view s) {
    if (s[0] == EscByte) return ParseEscape(s);
    return ParseText(s);
}

// One typed character: ASCII, a UTF-8 character, or a meta byte.
TInputDecoder::TStep TInputDecoder::ParseText(std::string_view s) {
    TStep step;
    const uint8_t b = s[0];
    if (b < 0x80) {
        step.Used = 1;
        step.Has = true;
        step.Input = KeyInput(PcKeyOfAscii(b), IsCtrlLetter(b) ? kbCtrlShift : 0);
        if (b >= 0x20 && b < 0x7F) step.Input.Char = b;
        return step;
    }
    if (!Utf8) {
        if (const int c = EightBitChars[b - 0x80]; c >= 0) {
            step.Used = 1;
            step.Has = true;
            step.Input = KeyInput(static_cast<uint16_t>(c));
            step.Input.Char = Cp437ToUnicode(static_cast<uint8_t>(c));
            return step;
        }
        return Meta(b, 1);
    }
    const int len = Utf8Length(b);
    if (len == 0) return Meta(b, 1);
    char32_t u = b & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
        if (static_cast<std::size_t>(i) >= s.size()) {
            step.Partial = true;
            return step;
        }
        const uint8_t c = s[i];
        if ((c & 0xC0) != 0x80) {
            // No UTF-8 character: a lead byte alone is a meta byte, and c
            // starts the next input; a character cut later is dropped.
            if (i == 1) return Meta(b, 1);
            step.Used = i;
            return step;
        }
        u = u << 6 | (c & 0x3F);
    }
    step.Used = len;
    const bool overlong = (len == 3 && u < 0x800) || (len == 4 && u < 0x10000);
    const bool bad = overlong || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF);
    const int c = bad ? -1 : UnicodeToCp437(u);
    if (u >= 0x80 && u <= 0xFF && c < 0 && !overlong) {
        return Meta(static_cast<uint8_t>(u), step.Used);   // the meta bit's UTF-8 form
    }
    if (!bad) {
        // A character code page 437 lacks comes as itself, with no key code.
        step.Has = true;
        step.Input = KeyInput(static_cast<uint16_t>(c >= 0 ? c : 0));
        step.Input.Char = u;
    }
    return step;
}

// A byte with the meta bit: Alt with the character of its low seven bits.
TInputDecoder::TStep TInputDecoder::Meta(uint8_t b, std::size_t used) const {
    TStep step;
    const uint8_t ch = b & 0x7F;
    step.Used = used;
    step.Has = true;
    step.Input = WithAlt(KeyInput(PcKeyOfAscii(ch)), ch);
    return step;
}

TInputDecoder::TStep TInputDecoder::KeyString(std::string_view s) const {
    TStep best;
    for (const auto& [bytes, code] : KeyStrings) {
        if (s.size() >= bytes.size()) {
            if (s.compare(0, bytes.size(), bytes) == 0 && bytes.size() > best.Used) {
                best.Partial = false;
                best.Used = bytes.size();
                best.Has = true;
                best.Input = KeyInput(code);
            }
        } else if (!best.Has && bytes.compare(0, s.size(), s) == 0) {
            best.Partial = true;
        }
    }
    return best;
}

TInputDecoder::TStep TInputDecoder::ParseEscape(std::string_view s) {
    TStep step;
    if (s.size() == 1) {
        step.Partial = true;
        return step;
    }
    TStep known = KeyString(s);
    if (known.Has || known.Partial) return known;
    if (s[1] == '[' || s[1] == 'O') return ParseSequence(s);
    if (s[1] == EscByte) {
        // ESC and a key's sequence is that key with Alt (rxvt sends Alt-F1 so).
        if (s.size() == 2 || s[2] == '[' || s[2] == 'O') {
            if (s.size() == 2) {
                step.Partial = true;
                return step;
            }
            step = ParseSequence(s.substr(1), true);
            if (!step.Partial) step.Used += 1;
            return step;
        }
        // Otherwise the first ESC is the Esc key; the second starts afresh.
        step.Used = 1;
        step.Has = true;
        step.Input = KeyInput(kbEsc);
        return step;
    }
    // ESC prefix: Alt with the next character.
    step = ParseText(s.substr(1));
    if (step.Partial) return step;
    step.Used += 1;
    if (step.Has) step.Input = WithAlt(step.Input, static_cast<uint8_t>(s[1]));
    return step;
}

TInputDecoder::TStep TInputDecoder::ParseSequence(std::string_view s, bool alt) {
    TStep step;
    if (s.size() < 3) {
        step.Partial = true;
        return step;
    }
    // Legacy mouse report: CSI M and three bytes of button, column and row, each plus 32.
    if (s[1] == '[' && s[2] == 'M') {
        if (s.size() < 6) {
            step.Partial = true;
            return step;
        }
        const auto at = [&](std::size_t k) { return static_cast<uint8_t>(s[k]) - 32; };
        const int report = at(3);
        if (report < 0) {
            step.Used = 6;
            return step;
        }
        return Mouse(report, at(4) - 1, at(5) - 1, !(report & 64) && (report & 3) == 3, 6);
    }
    TSequence seq;
    step.Used = ScanSequence(s, seq);
    if (step.Used == 0) {
        step.Partial = true;
        return step;
    }
    if (seq.Final == 0) return step;
    if (seq.Prefix == '<' && (seq.Final == 'M' || seq.Final == 'm') && !seq.Intermediate && seq.Params.size() == 3) {
        return Mouse(seq.Params[0], seq.Params[1] - 1, seq.Params[2] - 1, seq.Final == 'm', step.Used);
    }
    if (seq.Prefix || seq.Intermediate) return step;
    step.Has = KeyOfSequence(seq, alt, step.Input);
    return step;
}

// Reads ESC [ or ESC O, a private prefix, the parameters and the final
// byte into seq. Returns the bytes used, 0 when the buffer ends inside the
// sequence; a cut or overlong sequence is used up to the cut with Final 0.
std::size_t TInputDecoder::ScanSequence(std::string_view s, TSequence& seq) {
    seq.Ss3 = s[1] == 'O';
    std::size_t i = 2;
    if (s[i] >= '<' && s[i] <= '?') seq.Prefix = s[i++];
    seq.Params.push_back(-1);
    for (;; ++i) {
        if (i >= s.size()) {
            if (i > MaxSequence) break;   // never finishing: drop what came
            return 0;
        }
        const uint8_t c = s[i];
        if (c >= '0' && c <= '9') {
            int& p = seq.Params.back();
            p = std::min((p < 0 ? 0 : p) * 10 + (c - '0'), MaxParam);
        } else if (c == ';' || c == ':') {
            if (seq.Params.size() < MaxParams) seq.Params.push_back(-1);
            else seq.Intermediate = true;   // more numbers than any key or report has
        } else if ((c >= 0x3C && c <= 0x3F) || (c >= 0x20 && c <= 0x2F)) {
            seq.Intermediate = true;   // a marker out of place, or an intermediate byte
        } else if (c >= 0x40 && c <= 0x7E) {
            seq.Final = static_cast<char>(c);
            ++i;
            break;
        } else {
            break;   // a control byte or text inside: the sequence was cut; c starts anew
        }
    }
    for (int& p : seq.Params)
        if (p < 0) p = 0;
    return i;
}

// The key a parsed sequence names, found in KeyForms; false for none.
bool TInputDecoder::KeyOfSequence(const TSequence& seq, bool alt, TRawInput& key) {
    // The modifier: CSI 1;N x and CSI n;N ~, or SS3 N x.
    int mod = seq.Ss3 && seq.Params.size() == 1 ? seq.Param(0, 1) : seq.Param(1, 1);
    if (alt) mod = 1 + ((mod > 1 ? mod - 1 : 0) | 2);
    const int n = seq.Param(0, 0);
    for (const TKeyForm& f : KeyForms) {
        if (f.Final != seq.Final || (seq.Ss3 ? !f.Ss3 : !f.Csi)) continue;
        if (f.Final == '~' && (n < f.From || n > f.To)) continue;
        if (f.Nav) key = NavKey(*f.Nav, mod);
        else if (f.FirstF) key = FunctionKey(f.FirstF + (f.Final == '~' ? n - f.From : 0), mod);
        else key = KeyInput(f.Code, f.Shift);
        if (alt) key.Shift |= kbAltShift;
        return true;
    }
    return false;
}

// A mouse report in xterm's button encoding: bits 0-1 the button (3 none),
// 4 Shift, 8 Alt, 16 Ctrl, 32 motion, 64 wheel. x and y count from 0.
TInputDecoder::TStep TInputDecoder::Mouse(int report, int x, int y, bool release, std::size_t used) {
    TStep step;
    step.Used = used;
    TRawInput& in = step.Input;
    in.Where = {std::clamp(x, 0, Width - 1), std::clamp(y, 0, Height - 1)};
    if (report & 4) in.Shift |= kbLeftShift;
    if (report & 8) in.Shift |= kbAltShift;
    if (report & 16) in.Shift |= kbCtrlShift;
    const int button = report & 3;
    const uint8_t bit = button == 0 ? mbLeftButton : button == 2 ? mbRightButton : 0;
    if (report & 64) {
        if (button > 1) return step;   // horizontal wheel
        in.Kind = TRawInput::Wheel;
        in.WheelDelta = button == 0 ? mwUp : mwDown;
    } else if (report & 32) {
        Held |= bit;   // a drag whose press came before we listened
        in.Kind = TRawInput::MouseMove;
    } else if (release) {
        // The legacy form does not say which button came up.
        if (button == 3) Held = 0;
        else if (bit) Held &= ~bit;
        else return step;
        in.Kind = TRawInput::MouseUp;
    } else {
        if (!bit) return step;   // the middle button
        Held |= bit;
        in.Kind = TRawInput::MouseDown;
    }
    in.Buttons = Held;
    step.Has = true;
    return step;
}

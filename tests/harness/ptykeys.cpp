// SPDX-License-Identifier: MIT
// Byte sequences an xterm-compatible terminal sends for keys and mouse.
#include <string>
#include "tests/harness/ptyprogram.h"

namespace {

// xterm encodes modifiers as 1 + the bit set.
std::string ModParam(int mods) { return std::to_string(1 + mods); }

// Takes zero-based cells and sends one-based ones: code 0 at x 4, y 2 with final 'M' gives ESC
// [<0;5;3M. A release keeps its button code and differs only in the final 'm'.
std::string Sgr(int code, int x, int y, char final) {
    return "\x1b[<" + std::to_string(code) + ";" + std::to_string(x + 1) + ";" + std::to_string(y + 1) + final;
}

// The mask keeps stray bits of mods from spilling into 32 and 64, which mark motion and the wheel.
// Shift and ctrl, mods 5, on button 0 give 20.
int MouseCode(int button, int mods) {
    // The report's modifier bits: shift 4, alt 8, ctrl 16.
    return button | ((mods & 7) << 2);
}

}   // namespace

namespace Key {

// F1 to F4 have a short ESC O form that has no room for modifiers, so a modified one switches to
// the CSI form: F(2, 1) is ESC [1;2Q. A number outside 1 to 12 gives an empty string.
std::string F(int n, int mods) {
    static const char ss3[] = "PQRS";
    // The codes skip 16 and 22, so they need a table: F(6, 0) is ESC [17~.
    static const int tilde[] = {15, 17, 18, 19, 20, 21, 23, 24};   // F5..F12
    if (n >= 1 && n <= 4) {
        if (mods == 0) return std::string("\x1bO") + ss3[n - 1];
        return "\x1b[1;" + ModParam(mods) + ss3[n - 1];
    }
    if (n >= 5 && n <= 12) {
        std::string s = "\x1b[" + std::to_string(tilde[n - 5]);
        if (mods != 0) s += ";" + ModParam(mods);
        return s + "~";
    }
    return "";
}

std::string Alt(char c) { return std::string("\x1b") + c; }

// Keeps the low five bits, so 'c' and 'C' both give 03h.
std::string Ctrl(char c) { return std::string(1, static_cast<char>(c & 0x1f)); }

}   // namespace Key

std::string MouseDown(int x, int y, int button, int mods) { return Sgr(MouseCode(button, mods), x, y, 'M'); }
std::string MouseUp(int x, int y, int button, int mods) { return Sgr(MouseCode(button, mods), x, y, 'm'); }
// Adding 32 marks motion with the button held, and so the final stays 'M'.
std::string MouseDrag(int x, int y, int button, int mods) { return Sgr(MouseCode(button, mods) + 32, x, y, 'M'); }
std::string MouseClick(int x, int y, int button) { return MouseDown(x, y, button) + MouseUp(x, y, button); }
std::string WheelUp(int x, int y) { return Sgr(64, x, y, 'M'); }
std::string WheelDown(int x, int y) { return Sgr(65, x, y, 'M'); }

// Cursor keys follow mode 1 as last seen in the program's output, so that output must have been
// read before the key is encoded. A modifier forces the CSI form in either mode.
std::string TPtyProgram::KeyBytes(TKey key, int mods) const {
    const bool app = ModeOn(1);
    auto cursor = [&](char c) {
        if (mods != 0) return "\x1b[1;" + ModParam(mods) + c;
        return std::string(app ? "\x1bO" : "\x1b[") + c;
    };
    auto tilde = [&](int n) {
        std::string s = "\x1b[" + std::to_string(n);
        if (mods != 0) s += ";" + ModParam(mods);
        return s + "~";
    };
    // Plain keys with Alt come ESC-prefixed; other modifiers leave them as they are.
    auto plain = [&](const char* s) { return (mods & kmAlt) ? std::string("\x1b") + s : std::string(s); };
    switch (key) {
    case TKey::Up: return cursor('A');
    case TKey::Down: return cursor('B');
    case TKey::Right: return cursor('C');
    case TKey::Left: return cursor('D');
    case TKey::Home: return cursor('H');
    case TKey::End: return cursor('F');
    case TKey::Ins: return tilde(2);
    case TKey::Del: return tilde(3);
    case TKey::PgUp: return tilde(5);
    case TKey::PgDn: return tilde(6);
    case TKey::Enter: return plain("\r");
    case TKey::Esc: return plain("\x1b");
    // Shift wins over Alt here: with both held the Alt prefix is not sent.
    case TKey::Tab: return (mods & kmShift) ? std::string("\x1b[Z") : plain("\t");
    case TKey::ShiftTab: return "\x1b[Z";
    case TKey::Backspace: return plain("\x7f");
    }
    return "";
}

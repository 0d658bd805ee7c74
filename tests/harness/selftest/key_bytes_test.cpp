// SPDX-License-Identifier: MIT
// The key and mouse bytes checked against a terminal emulator's own
// encoder: what libvterm sends for the same key in the same mode.
#include <gtest/gtest.h>
#include <vterm.h>

#include "tests/harness/ptyprogram.h"

namespace {

// Builds key and mouse byte strings with the harness and compares them with what libvterm's
// encoder emits for the same event. TEmulator is the reference side: Program puts it into a mode,
// a key or mouse call triggers one event, and the output callback gathers the bytes in Sent, which
// is cleared first so that events don't mix. For cursor-key mode both sides must switch together,
// so a real child prints the mode sequence to the harness while the emulator is fed the same one.
class TEmulator {
public:
    TEmulator() : Vt(vterm_new(25, 80)) {
        vterm_set_utf8(Vt, 1);
        // libvterm keeps the address of Sent, so the object must stay where it was built.
        vterm_output_set_callback(
            Vt, [](const char* s, size_t n, void* u) { static_cast<std::string*>(u)->append(s, n); }, &Sent);
        vterm_screen_reset(vterm_obtain_screen(Vt), 1);
    }
    ~TEmulator() { vterm_free(Vt); }
    void Program(const char* bytes) {
        vterm_input_write(Vt, bytes, strlen(bytes));
        // Drops any answer to the bytes themselves, leaving only later events to compare.
        Sent.clear();
    }
    std::string Key(VTermKey k, int mods) {
        Sent.clear();
        vterm_keyboard_key(Vt, k, Mods(mods));
        return Sent;
    }
    std::string Char(uint32_t c, int mods) {
        Sent.clear();
        vterm_keyboard_unichar(Vt, c, Mods(mods));
        return Sent;
    }
    std::string Mouse(int x, int y, int button, bool pressed, int mods) {
        // The move comes before the clear because, with motion reporting on, it may emit a report
        // of its own. libvterm takes the row before the column.
        vterm_mouse_move(Vt, y, x, Mods(mods));
        Sent.clear();
        if (button) vterm_mouse_button(Vt, button, pressed, Mods(mods));
        return Sent;
    }
    std::string MoveTo(int x, int y) {
        Sent.clear();
        vterm_mouse_move(Vt, y, x, VTERM_MOD_NONE);
        return Sent;
    }

private:
    static VTermModifier Mods(int m) {
        int r = 0;
        if (m & kmShift) r |= VTERM_MOD_SHIFT;
        if (m & kmAlt) r |= VTERM_MOD_ALT;
        if (m & kmCtrl) r |= VTERM_MOD_CTRL;
        return static_cast<VTermModifier>(r);
    }
    VTerm* Vt;
    std::string Sent;
};

// Makes control bytes readable in failure messages: ESC [ Z becomes "1b 5b 5a ". Going through
// unsigned char keeps bytes from 80h up at two digits, which b has room for.
std::string Hex(const std::string& s) {
    std::string r;
    for (unsigned char c : s) {
        char b[4];
        snprintf(b, sizeof b, "%02x ", c);
        r += b;
    }
    return r;
}

TEST(KeyBytes, FunctionKeysMatchTheEmulator) {
    TEmulator vt;
    for (int n = 1; n <= 12; ++n)
        for (int mods : {0, kmShift, kmCtrl, kmAlt, kmShift | kmCtrl})
            EXPECT_EQ(Hex(Key::F(n, mods)), Hex(vt.Key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(n)), mods)))
                << "F" << n << " mods " << mods;
    EXPECT_EQ(Key::F(9), "\x1b[20~");
    // A key number below the range gives no bytes at all.
    EXPECT_EQ(Key::F(0), "");
}

TEST(KeyBytes, EditingKeysFollowTheCursorKeyMode) {
    struct {
        TKey key;
        VTermKey vkey;
    } keys[] = {
        {TKey::Up, VTERM_KEY_UP},       {TKey::Down, VTERM_KEY_DOWN},           {TKey::Left, VTERM_KEY_LEFT},
        {TKey::Right, VTERM_KEY_RIGHT}, {TKey::Home, VTERM_KEY_HOME},           {TKey::End, VTERM_KEY_END},
        {TKey::PgUp, VTERM_KEY_PAGEUP}, {TKey::PgDn, VTERM_KEY_PAGEDOWN},       {TKey::Ins, VTERM_KEY_INS},
        {TKey::Del, VTERM_KEY_DEL},     {TKey::Enter, VTERM_KEY_ENTER},         {TKey::Tab, VTERM_KEY_TAB},
        {TKey::Esc, VTERM_KEY_ESCAPE},  {TKey::Backspace, VTERM_KEY_BACKSPACE},
    };
    // The harness learns the mode from the program's output, as the emulator does.
    TPtyProgram p;
    // The read holds the mode switch back until Enter is sent, so the normal-mode round runs
    // first. "app" is printed straight after the sequence, so once it shows, the harness has seen
    // the switch.
    ASSERT_TRUE(p.Start("/bin/sh", {"-c", "echo normal; read x; printf '\\033[?1happ'; sleep 5"}));
    ASSERT_TRUE(p.WaitForText("normal", 5000));
    for (bool app : {false, true}) {
        TEmulator vt;
        if (app) {
            p.Send("\r");
            ASSERT_TRUE(p.WaitForText("app", 5000));
            vt.Program("\x1b[?1h");
        }
        for (const auto& k : keys)
            for (int mods : {0, kmShift, kmCtrl, kmAlt}) {
                // Modified Enter, Esc, Backspace: terminals differ; only Alt is tested.
                bool plain = k.key == TKey::Enter || k.key == TKey::Esc || k.key == TKey::Backspace;
                if (plain && mods != 0 && mods != kmAlt) continue;
                if (k.key == TKey::Tab && mods == kmCtrl) continue;
                EXPECT_EQ(Hex(p.KeyBytes(k.key, mods)), Hex(vt.Key(k.vkey, mods)))
                    << "key " << static_cast<int>(k.key) << " mods " << mods << " app " << app;
            }
    }
    EXPECT_EQ(p.KeyBytes(TKey::ShiftTab), "\x1b[Z");
}

TEST(KeyBytes, AltAndCtrlLettersMatchTheEmulator) {
    TEmulator vt;
    for (char c : {'x', 'f', 'w', '1'}) EXPECT_EQ(Hex(Key::Alt(c)), Hex(vt.Char(c, kmAlt))) << c;
    for (char c : {'a', 'c', 'z'}) EXPECT_EQ(Hex(Key::Ctrl(c)), Hex(vt.Char(c, kmCtrl))) << c;
}

TEST(MouseBytes, SgrReportsMatchTheEmulator) {
    TEmulator vt;
    vt.Program("\x1b[?1002h\x1b[?1006h");
    struct {
        int x, y, button, mods;   // harness button numbers, 0-based cells
    } cases[] = {{0, 0, 0, 0}, {79, 24, 0, 0}, {10, 3, 2, 0}, {5, 5, 1, 0}, {7, 8, 0, kmShift}, {7, 8, 0, kmCtrl}};
    for (const auto& c : cases) {
        // libvterm counts buttons from 1 and the harness from 0: right is 2 here and 3 there.
        EXPECT_EQ(MouseDown(c.x, c.y, c.button, c.mods), vt.Mouse(c.x, c.y, c.button + 1, true, c.mods))
            << c.x << "," << c.y;
        EXPECT_EQ(MouseUp(c.x, c.y, c.button, c.mods), vt.Mouse(c.x, c.y, c.button + 1, false, c.mods))
            << c.x << "," << c.y;
    }
    EXPECT_EQ(MouseDown(3, 4), "\x1b[<0;4;5M");   // 1-based on the wire

    // Mode 1002 reports motion only while a button is down, so the press must come before the
    // move, and the release below ends the drag before the wheel checks.
    vt.Mouse(2, 2, 1, true, 0);
    EXPECT_EQ(MouseDrag(6, 2), vt.MoveTo(6, 2));
    vt.Mouse(6, 2, 1, false, 0);

    // Buttons 4 and 5 are wheel up and wheel down in libvterm.
    EXPECT_EQ(WheelUp(4, 9), vt.Mouse(4, 9, 4, true, 0));
    EXPECT_EQ(WheelDown(4, 9), vt.Mouse(4, 9, 5, true, 0));
    EXPECT_EQ(MouseClick(1, 1), MouseDown(1, 1) + MouseUp(1, 1));
}

}   // namespace

// SPDX-License-Identifier: MIT
// The terminal driver under the real reader in a pseudo-terminal: what the
// whole byte stream of a session holds without colours and without a
// UTF-8 locale, the meta bit, and the mouse modes a shell program leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app_e2e/readerfixture.h"

namespace {

// The SGR parameters of the stream that set a colour (30-49, 90-107, and
// the 256-colour forms 38;5 and 48;5), as "ESC[...m" texts.
std::vector<std::string> ColourSgrs(const std::string& out) {
    std::vector<std::string> found;
    for (std::size_t i = out.find("\033["); i != std::string::npos; i = out.find("\033[", i + 1)) {
        std::size_t end = i + 2;
        while (end < out.size() && ((out[end] >= '0' && out[end] <= '9') || out[end] == ';')) ++end;
        if (end >= out.size() || out[end] != 'm') continue;
        const std::string params = out.substr(i + 2, end - i - 2);
        std::size_t at = 0;
        while (at <= params.size()) {
            const std::size_t semi = std::min(params.find(';', at), params.size());
            const int n = semi > at ? std::stoi(params.substr(at, semi - at)) : 0;
            if ((n >= 30 && n <= 49) || (n >= 90 && n <= 107)) {
                found.push_back(out.substr(i, end - i + 1));
                break;
            }
            at = semi + 1;
        }
    }
    return found;
}

class TerminalRun : public ReaderRun {
protected:
    // Each dialog and window the keys open, seen and closed again.
    void OpenEveryDialog() {
        struct TOpen {
            std::string Keys;
            const char* Shows;
        } opens[] = {
            {Key::F(7), "Select Chapter"},
            {Key::F(7, kmCtrl), "Change Directory"},
            {Key::Alt('m'), "Mouse options"},
            {Key::Alt('c'), "Colors"},
            {"/", "Find"},
            {Key::F(1), "Help"},
            {Key::Alt('u') + "n", "CopyRight Notice"},
        };
        for (const TOpen& open : opens) {
            Term.Send(open.Keys);
            ASSERT_TRUE(Term.WaitForScreen(open.Shows, 5000)) << open.Shows << "\n" << Term.ScreenText();
            Term.SendKey(TKey::Esc);
            ASSERT_TRUE(Term.WaitQuiet(100, 5000));
        }
    }
};

TEST_F(TerminalRun, NoColorSendsNoColourInASessionThatOpensEveryDialog) {
    StartIn(Term, {}, true, {"NO_COLOR=1"});
    OpenEveryDialog();
    Term.Send(Key::Alt('x'));
    const TPtyExit end = Term.WaitExit(5000);
    EXPECT_TRUE(end.Ok()) << end.Describe() << "\n" << Term.ScreenText();
    const std::vector<std::string> colours = ColourSgrs(Term.Output());
    EXPECT_TRUE(colours.empty()) << colours.size() << " colour settings, the first " << colours.front();
    // Drawn as without colours: the menu bar in reverse, the terminal's own colours.
    EXPECT_NE(Term.Output().find("\033[7m"), std::string::npos);
}

// The stream in the C locale holds no byte above 7Fh, draws the frames
// through the line-drawing set, and reads 8-bit meta: Alt-x ends it.
TEST_F(TerminalRun, WithoutUtf8OnlyAsciiAndTheLineDrawingSet) {
    for (const char* term : {"TERM=xterm", "TERM=vt100"}) {
        TPtyProgram t(80, 25);
        StartIn(t, {}, true, {term, "LANG=C", "LC_ALL=C"});
        t.Send(Key::F(7));
        ASSERT_TRUE(t.WaitForScreen("Select Chapter", 5000)) << term << "\n" << t.ScreenText();
        const TPtyProgram::TPos title = t.Find("Select Chapter");
        // The dialog's double frame in single lines: a corner left of its title's row.
        bool corner = false;
        for (int x = 0; x < title.X && !corner; ++x) corner = t.Cell(x, title.Y).Char == U'\u250C';
        EXPECT_TRUE(corner) << term << "\n" << t.ScreenText();
        EXPECT_TRUE(t.ScreenContains("\u2500")) << term;
        t.SendKey(TKey::Esc);
        ASSERT_TRUE(t.WaitQuiet(100, 5000));
        t.Send("\xf8");   // Alt-x with the meta bit
        EXPECT_TRUE(t.WaitExit(5000).Ok()) << term;
        std::size_t high = 0;
        for (unsigned char b : t.Output()) high += b >= 0x80;
        EXPECT_EQ(high, 0u) << term;
        EXPECT_TRUE(t.TerminalRestored()) << term << ": " << t.ModesLeftOn();
    }
}

TEST_F(TerminalRun, MetaAltXInUtf8EndsTheReader) {
    for (const char* altX : {"\xf8", "\xc3\xb8"}) {
        TPtyProgram t(80, 25);
        StartIn(t);
        t.Send(altX);
        EXPECT_TRUE(t.WaitExit(5000).Ok()) << "bytes " << std::string(altX).size();
    }
}

// A program run from the shell turns on any-event tracking; the reader
// turns it off when it ends, having set only its own modes on return.
TEST_F(TerminalRun, AMouseModeAShellProgramSetIsOffAtTheEnd) {
    StartIn(Term, {}, true, {"COMSPEC=/bin/sh", "PS1=sh$ ", "ENV"});
    Term.Send(Key::Alt('o'));
    ASSERT_TRUE(Term.WaitForScreen("sh$", 5000)) << Term.ScreenText();
    Term.SendText("printf '\\033[?1003h\\033[?1000h'; echo set-$((6*7))\r");
    ASSERT_TRUE(Term.WaitForScreen("set-42", 5000)) << Term.ScreenText();
    ASSERT_TRUE(Term.ModeOn(1003));
    Term.SendText("exit\r");
    ASSERT_TRUE(Term.WaitForScreen("Alt-X Exit", 5000)) << Term.ScreenText();
    EXPECT_FALSE(Term.ModeOn(1003)) << "off again when the reader takes the terminal back";
    EXPECT_FALSE(Term.ModeOn(1000));
    EXPECT_TRUE(Term.ModeOn(1002));
    EXPECT_TRUE(Term.ModeOn(1006));
    Term.SendText("\033[?1003h");   // never sent by a terminal, but the state is the harness's
    Term.Send(Key::Alt('x'));
    EXPECT_TRUE(Term.WaitExit(5000).Ok());
    for (int mode : {9, 1000, 1002, 1003, 1005, 1006, 1015}) EXPECT_FALSE(Term.ModeOn(mode)) << mode;
    EXPECT_TRUE(Term.TerminalRestored()) << Term.ModesLeftOn();
}

}   // namespace

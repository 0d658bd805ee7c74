// SPDX-License-Identifier: MIT
// The reader inside GNU screen. With mouse tracking on, screen holds a lone
// ESC until the next key and then sends both at once: Esc and the letter
// that follows read as Alt and the letter. In a dialog or a menu that is
// taken as Esc; the chapter window keeps its Alt keys.
#include <cstdlib>
#include "tests/app_e2e/readerfixture.h"

namespace {

bool ScreenInstalled() { return std::system("command -v screen >/dev/null 2>&1") == 0; }

class GnuScreenRun : public ReaderRun {
protected:
    void SetUp() override {
        if (!ScreenInstalled()) GTEST_SKIP() << "GNU screen is not installed";
        ReaderRun::SetUp();
        // No user's settings, a session directory of the test's own.
        StartIn(Term, {"-q", "-c", "/dev/null", READER_PATH}, true,
                {"SCREENDIR=" + (Dir / "screens").string(), "HOME=" + Dir.string(), "STY"}, "screen");
    }
};

TEST_F(GnuScreenRun, OneEscClosesADialogAndAltXStillEndsTheReader) {
    for (const char* after : {"x", "k"}) {
        SCOPED_TRACE(after);
        Term.Send(Key::F(7));
        ASSERT_TRUE(Term.WaitForScreen("Select Chapter", 5000)) << Term.ScreenText();
        // The Esc, held by screen until the next key comes with it.
        Term.SendKey(TKey::Esc);
        Term.Pump(300);
        Term.Send(after);
        ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains("Select Chapter"); }, 3000)) << Term.ScreenText();
        Term.WaitQuiet(100, 2000);
        EXPECT_NE(Term.Row(1).find("GLIMWORT.000"), std::string::npos) << Term.ScreenText();
    }
    // A menu: F10, then Esc with the letter after it closes the bar's menu.
    Term.Send(Key::F(10));
    Term.SendKey(TKey::Down);
    ASSERT_TRUE(Term.WaitForScreen("Select a Chapter", 3000)) << Term.ScreenText();
    Term.SendKey(TKey::Esc);
    Term.Pump(300);
    Term.Send("u");
    ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains("Select a Chapter"); }, 3000)) << Term.ScreenText();
    EXPECT_FALSE(Term.ScreenContains("Save Book Mark")) << "the letter opened no menu\n" << Term.ScreenText();
    Term.SendKey(TKey::Esc);   // out of the menu bar, held by screen as well
    // In the chapter window Alt-X still ends the reader, and screen with it.
    Term.Pump(300);
    Term.Send(Key::Alt('x'));
    const TPtyExit e = Term.WaitExit(5000);
    EXPECT_TRUE(e.Exited) << e.Describe();
}

}   // namespace

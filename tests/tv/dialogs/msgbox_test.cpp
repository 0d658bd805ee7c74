// SPDX-License-Identifier: MIT
// Message boxes: layout on an 80x25 screen (the box at columns 20-59, rows
// 8-16) and the command each way of closing gives.
#include "platform/tv/dialogs/msgbox.h"
#include "platform/tv/system/memory.h"
#include "tests/tv/widgets.h"

namespace {

// Runs message boxes against a scripted driver and checks their picture and the command they
// return. MessageBox is modal and returns only when input closes the box, so the script has to be
// queued before the call: a probe looks at the screen while the box is up, and a key or click
// after it closes the box. The last two tests do without the fixture, one with a small screen of
// its own and one with no application.
class MessageBoxTest : public WidgetTest {
protected:
    void SetUp() override { Start(); }
};

TEST_F(MessageBoxTest, StandardLayout) {
    Probe([&] {
        EXPECT_NE(Text(20, 8, 40).find(" Confirm "), std::string::npos) << Text(20, 8, 40);
        EXPECT_EQ(CharAt(20, 8), '\xC9') << "framed at 20,8";
        EXPECT_EQ(CharAt(59, 16), '\xBC') << "40 by 9";
        // The text area is 35 columns wide from column 23: 14 + 7 + 14 for the centred line. The
        // first wrapped row holds 33 characters, and the next word would bring it to 36.
        EXPECT_EQ(Text(23, 10, 35), std::string(14, ' ') + "Centred" + std::string(14, ' '));
        EXPECT_EQ(Text(23, 11, 35), "A second line that is long enough  ");
        EXPECT_EQ(Text(23, 12, 35), "to wrap at the margin.             ");
        // Yes, No, Cancel: 10 wide, 2 apart, centred, on the third row from the bottom.
        EXPECT_EQ(Text(23, 14, 34), "   Yes   \xDC     No    \xDC   Cancel  \xDC");
        EXPECT_EQ(Text(24, 15, 9), "\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF");
        EXPECT_EQ(AttrAt(27, 14), AppColor(43)) << "the first button has the focus";
        EXPECT_EQ(AttrAt(40, 14), AppColor(41));
        EXPECT_EQ(AttrAt(38, 14), AppColor(45)) << "hot letter";
    });
    Key(kbEsc);
    // The \x03 centres the text up to the \r. It is a literal of its own because the C and e of
    // Centred are hexadecimal digits and would be read as part of the escape.
    uint16_t r = MessageBox(
        "\x03"
        "Centred\r"
        "A second line that is long enough to wrap at the margin.",
        mfConfirmation | mfYesNoCancel);
    EXPECT_EQ(r, cmCancel);
    EXPECT_EQ(CharAt(20, 8), '\xB0') << "the box is gone";
}

TEST_F(MessageBoxTest, TitlesAndButtonRows) {
    struct Case {
        uint16_t Options;
        const char* Title;
        // A row of n buttons takes 12n - 2 columns and is centred in the box's 40: one button
        // starts at 20 + 15 = 35, two at 20 + 9 = 29, three at 20 + 3 = 23.
        int FirstButton;   // column of the first button's face
    } cases[] = {
        {mfWarning | mfOKButton, " Warning ", 35},
        {mfError | mfOKCancel, " Error ", 29},
        {mfInformation | mfYesButton | mfNoButton, " Information ", 29},
        {mfConfirmation | mfYesNoCancel, " Confirm ", 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        Probe([&] {
            EXPECT_NE(Text(20, 8, 40).find(c.Title), std::string::npos) << Text(20, 8, 40);
            EXPECT_EQ(AttrAt(c.FirstButton, 14), AppColor(43));
            EXPECT_NE(AttrAt(c.FirstButton - 1, 14), AppColor(43)) << "nothing of it further left";
            EXPECT_EQ(CharAt(c.FirstButton + 9, 14), '\xDC') << "10 wide with its shadow";
        });
        Key(kbEsc);
        EXPECT_EQ(MessageBox("Text", c.Options), cmCancel);
    }
}

TEST_F(MessageBoxTest, EachWayOfClosingGivesItsCommand) {
    struct Case {
        const char* Name;
        uint16_t Options;
        std::function<void(TProbeDriver&)> Script;
        uint16_t Result;
    } cases[] = {
        {"Enter presses the default", mfOKButton, [](TProbeDriver& d) { d.PushKey(kbEnter); }, cmOK},
        {"Enter, Yes first", mfYesNoCancel, [](TProbeDriver& d) { d.PushKey(kbEnter); }, cmYes},
        {"Esc", mfOKButton, [](TProbeDriver& d) { d.PushKey(kbEsc); }, cmCancel},
        {"plain hot letter", mfYesNoCancel, [](TProbeDriver& d) { d.PushKey('n'); }, cmNo},
        {"Alt hot letter", mfYesNoCancel, [](TProbeDriver& d) { d.PushKey(kbAltY); }, cmYes},
        {"Alt-K", mfOKCancel, [](TProbeDriver& d) { d.PushKey(kbAltK); }, cmOK},
        {"Space on the focused", mfYesNoCancel, [](TProbeDriver& d) { d.PushKey(' '); }, cmYes},
        {"Tab moves the default", mfYesNoCancel,
         [](TProbeDriver& d) {
             d.PushKey(kbTab);
             d.PushKey(kbEnter);
         },
         cmNo},
        {"Shift-Tab wraps", mfYesNoCancel,
         [](TProbeDriver& d) {
             d.PushKey(kbShiftTab);
             d.PushKey(kbEnter);
         },
         cmCancel},
        {"click on Cancel", mfOKCancel, [](TProbeDriver& d) { d.PushClick(42, 14); }, cmCancel},
        {"click on OK", mfOKCancel, [](TProbeDriver& d) { d.PushClick(30, 14); }, cmOK},
        {"click on the shadow only", mfOKCancel,
         [](TProbeDriver& d) {
             // OK starts at column 29, so 38 is its shadow. The click must leave the box open for
             // Esc; pressing OK would give cmOK.
             d.PushClick(38, 14);
             d.PushKey(kbEsc);
         },
         cmCancel},
        {"no buttons: Esc", mfInformation, [](TProbeDriver& d) { d.PushKey(kbEsc); }, cmCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Script(Driver);
        EXPECT_EQ(MessageBox("Question?", c.Options), c.Result);
        // Input left over would mean the box closed too early, and it would run into the next
        // case.
        EXPECT_EQ(Driver.Pending(), 0u);
    }
}

// The box that reports low memory must itself come up when memory is low.
TEST_F(MessageBoxTest, ShownEvenWhenMemoryIsLow) {
    SetHeapLimit(1);
    ASSERT_TRUE(LowMemory());
    Probe([&] { EXPECT_NE(Text(20, 8, 40).find(" Error "), std::string::npos); });
    Key(kbEnter);
    EXPECT_EQ(MessageBox("Not enough memory", mfError | mfOKButton), cmOK);
    SetHeapLimit(0);
}

// Centred where it fits; on a smaller desktop the start of its title and
// text stays in view, and so does a centred view inserted into a group.
TEST(MessageBoxOnASmallScreen, StandsAtTheTopLeftCorner) {
    pc::UseFakeClock(true);
    TProbeDriver driver(30, 8);
    SetDriver(&driver);
    {
        // The application has a block of its own so that it is gone before the driver is taken
        // away.
        TApplication app;
        driver.PushProbe([] {
            EXPECT_EQ(CharAt(0, 1), '\xC9');
            EXPECT_EQ(Text(3, 3, 10), "Read this ");
        });
        driver.PushKey(kbEsc);
        // The desktop is 30 by 6, so centring a 40 by 9 box would start it at column -5; it is
        // held at 0,0 instead, which is screen row 1.
        EXPECT_EQ(MessageBox("Read this first", mfError | mfOKButton), cmCancel);
        EXPECT_EQ(driver.ProbesLeft(), 0u);

        struct TCase {
            TPoint Size, Origin;
        } cases[] = {{{40, 9}, {0, 0}}, {{10, 4}, {10, 1}}, {{40, 4}, {0, 1}}};
        // Each axis is settled by itself: 10x4 goes to (30 - 10) / 2 = 10 and (6 - 4) / 2 = 1,
        // while 40x4 is held at column 0 but still centred downwards.
        for (const TCase& c : cases) {
            TView v(TRect(TPoint{0, 0}, c.Size));
            v.Options |= ofCentered;
            DeskTop->Insert(&v);
            EXPECT_EQ(v.Origin, c.Origin) << c.Size.X << "x" << c.Size.Y;
            DeskTop->Delete(&v);
        }
    }
    SetDriver(nullptr);
    pc::UseFakeClock(false);
}

TEST(MessageBoxWithoutApplication, GivesCancelAndShowsNothing) {
    // With an application left over from another test, the call would open a real box and wait for
    // input that was never queued.
    ASSERT_EQ(Application, nullptr);
    EXPECT_EQ(MessageBox("Nowhere to show this", mfError | mfOKButton), cmCancel);
}

}   // namespace

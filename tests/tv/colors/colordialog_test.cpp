// SPDX-License-Identifier: MIT
// The colour dialog run modally on the desktop with a small set of groups:
// its picture on a colour and a monochrome screen, how the lists, the
// grids and the sample follow one another, and the palette it hands back.
// Centred on the 80x23 desktop, its own (x, y) is the screen's (8 + x, 3 + y).
#include "platform/tv/colors/colordialog.h"
#include "platform/tv/colors/colordisplay.h"
#include "platform/tv/colors/coloritemlist.h"
#include "platform/tv/colors/colorselector.h"
#include "platform/tv/colors/monoselector.h"
#include "tests/tv/rows.h"
#include "tests/tv/widgets.h"

namespace {

int X(int x) { return 8 + x; }
int Y(int y) { return 3 + y; }

// Entry 3 is offered twice, as the reader's groups offer some entries twice.
TColorGroup* Groups() {
    return ColorGroup("Frames", ColorItem("Passive", 3, ColorItem("Active", 4)),
                      ColorGroup("Text", ColorItem("Normal", 5, ColorItem("Bold", 6, ColorItem("Again", 3)))));
}

class ColorDialogTest : public WidgetTest {
protected:
    TPalette Pal{std::string_view("\x11\x22\x33\x44\x55\x66\x77", 7)};
    TColorDialog* D = nullptr;

    void Build(uint8_t videoMode = 3) {
        Start();
        pc::SetVideoMode(videoMode);
        D = new TColorDialog(nullptr, Groups());
        pc::SetVideoMode(3);
        D->SetData(&Pal);
    }
    void TearDown() override {
        delete D;
        WidgetTest::TearDown();
    }
    uint16_t Run() { return DeskTop->ExecView(D); }
    // What the dialog shows for the focused item: its entry, the sample's
    // attribute and the grids' marks, read from the screen.
    void ExpectShown(uint8_t entry, uint8_t attr, const char* what) {
        Probe([=, this] {
            EXPECT_EQ(D->Entry(), entry) << what;
            EXPECT_EQ(AttrAt(X(42), Y(12)), attr) << what;
            EXPECT_EQ(AttrAt(X(56), Y(13)), attr) << what;
            const int fore = attr & 0x0F, back = attr >> 4 & 7;
            EXPECT_EQ(CharAt(X(42 + fore % 4 * 3 + 1), Y(3 + fore / 4)), '\x08') << what << ": foreground mark";
            EXPECT_EQ(CharAt(X(42 + back % 4 * 3 + 1), Y(9 + back / 4)), '\x08') << what << ": background mark";
        });
    }
};

TEST_F(ColorDialogTest, PictureOnAColourScreen) {
    Build();
    Probe([&] {
        EXPECT_EQ(D->MakeGlobal({0, 0}).X, X(0));
        EXPECT_EQ(D->MakeGlobal({0, 0}).Y, Y(0));
        EXPECT_EQ(Rows(*D),
                  "╔═[■]══════════════════════ Colors ═══════════════════════════╗\n"
                  "║                                                             ║\n"
                  "║   Group             Item                Foreground          ║\n"
                  "║   Frames       ▲    Passive          ▲  ██████████◘█        ║\n"
                  "║   Text         ■    Active           ■  ████████████        ║\n"
                  "║                ▒                     ▒  ████████████        ║\n"
                  "║                ▒                     ▒  ████████████        ║\n"
                  "║                ▒                     ▒                      ║\n"
                  "║                ▒                     ▒  Background          ║\n"
                  "║                ▒                     ▒  ██████████◘█        ║\n"
                  "║                ▒                     ▒  ████████████        ║\n"
                  "║                ▒                     ▒                      ║\n"
                  "║                ▒                     ▒  Text Text Text      ║\n"
                  "║                ▒                     ▒  Text Text Text      ║\n"
                  "║                ▒                     ▒                      ║\n"
                  "║                ▼                     ▼    OK    ▄ Cancel  ▄ ║\n"
                  "║                                         ▀▀▀▀▀▀▀▀▀ ▀▀▀▀▀▀▀▀▀ ║\n"
                  "╚═════════════════════════════════════════════════════════════╝\n");
        EXPECT_EQ(D->Current, reinterpret_cast<TView*>(D->Groups)) << "the group list has the focus";
        EXPECT_EQ(D->MonoSel, nullptr);
    });
    ExpectShown(3, 0x33, "the first group's first item");
    Key(kbEsc);
    EXPECT_EQ(Run(), cmCancel);
}

TEST_F(ColorDialogTest, PictureOnAMonochromeScreen) {
    Build(7);
    Probe([&] {
        EXPECT_EQ(ScreenRows(X(40), Y(2), 20, 12),
                  "  Color             \n"
                  "   ( ) Normal       \n"
                  "   ( ) Highlight    \n"
                  "   ( ) Underline    \n"
                  "   ( ) Inverse      \n"
                  "                    \n"
                  "                    \n"
                  "                    \n"
                  "                    \n"
                  "                    \n"
                  "  Text Text Text    \n"
                  "  Text Text Text    \n");
        EXPECT_EQ(D->ForSel, nullptr);
        EXPECT_EQ(D->BakSel, nullptr);
    });
    Key(kbEsc);
    Run();
}

TEST_F(ColorDialogTest, ListsAndGridsFollowEachOther) {
    Build();
    Key(kbDown);   // the second group: its items, the first focused
    Probe([&] {
        EXPECT_EQ(ScreenRows(X(21), Y(3), 16, 4),
                  " Normal         \n"
                  " Bold           \n"
                  " Again          \n"
                  "                \n");
    });
    ExpectShown(5, 0x55, "Text / Normal");
    Key(kbAltI);
    Key(kbDown);
    ExpectShown(6, 0x66, "Text / Bold");
    Key(kbAltF);   // foreground 6 to 7
    Key(kbRight);
    ExpectShown(6, 0x67, "a new foreground");
    Key(kbAltB);   // background 6 to 2, a row up
    Key(kbUp);
    ExpectShown(6, 0x27, "a new background");
    Key(kbAltG);   // back to the first group: its first item
    Key(kbUp);
    ExpectShown(3, 0x33, "Frames / Passive");
    Key(kbEsc);
    EXPECT_EQ(Run(), cmCancel);
    uint8_t got[8] = {};
    ASSERT_EQ(D->DataSize(), 8u);
    D->GetData(got);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(got), 8), std::string("\x07\x11\x22\x33\x44\x55\x27\x77", 8));
    EXPECT_EQ(Pal[6], 0x66) << "the dialog edits its own copy";
}

TEST_F(ColorDialogTest, AnEntryOfferedTwiceShowsTheChangeUnderBothItems) {
    Build();
    Click(X(42 + 3 * 3), Y(3 + 3));   // Frames / Passive: foreground 15
    Click(X(42 + 1 * 3 + 2), Y(9 + 1));   // background 5
    ExpectShown(3, 0x5F, "Frames / Passive");
    Click(X(5), Y(4));   // the group Text
    Click(X(23), Y(5));   // its item Again, entry 3 too
    ExpectShown(3, 0x5F, "Text / Again");
    Click(X(23), Y(4));   // Bold keeps its own colours
    ExpectShown(6, 0x66, "Text / Bold");
    Click(X(45), Y(15));   // OK
    EXPECT_EQ(Run(), cmOK);
    EXPECT_EQ(D->Pal[3], 0x5F);
    EXPECT_EQ(D->Pal[6], 0x66);
}

TEST_F(ColorDialogTest, MonochromeChoicesGiveTheirAttributes) {
    Build(7);
    const uint8_t want[] = {0x07, 0x0F, 0x01, 0x70};
    for (int i = 0; i < 4; ++i) {
        Click(X(46), Y(3 + i));
        Probe([&, i] {
            EXPECT_EQ(D->Pal[3], want[i]) << "choice " << i;
            EXPECT_EQ(AttrAt(X(42), Y(12)), want[i]) << "the sample, choice " << i;
        });
    }
    Key(kbAltI);   // Active (44h) is none of the four: no button is marked
    Key(kbDown);
    Probe([&] {
        EXPECT_EQ(D->MonoSel->Value, TMonoSelector::noChoice);
        EXPECT_EQ(CharAt(X(44), Y(3)), ' ');
    });
    Key(kbEsc);
    Run();
}

TEST_F(ColorDialogTest, EmptyUntilSetData) {
    Start();
    D = new TColorDialog(nullptr, Groups());
    EXPECT_EQ(D->DataSize(), 1u);
    EXPECT_EQ(D->Display->Color, 0);
    TPalette copy(Pal);
    D->SetData(&copy);
    EXPECT_EQ(D->DataSize(), 8u);
    EXPECT_EQ(D->Display->Color, 0x33);
}

// On a screen smaller than the dialog it is cut off, and still works.
TEST_F(ColorDialogTest, WorksOnAScreenSmallerThanItself) {
    Build();
    Driver.PushResize(30, 10);
    Key(kbDown);
    Key(kbAltF);
    Key(kbRight);
    Key(kbEnter);
    EXPECT_EQ(Run(), cmOK);
    EXPECT_EQ(D->Pal[5], 0x56);
}

}   // namespace

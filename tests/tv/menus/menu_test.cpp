// SPDX-License-Identifier: MIT
// The menu bar and its boxes driven by scripted keys and mouse, read back
// from the screen.
#include "platform/tv/menus/menubar.h"
#include "platform/tv/menus/statusline.h"
#include "tests/tv/widgets.h"

namespace {

enum : uint16_t { cmOpen = 100, cmSave, cmExit, cmZoomIt, cmNextWin, cmNextChap };

// " File  Window " from column 1; the File box spans columns 1-15, rows 1-6:
// Open (row 2), Save (3), a line (4), Exit (5).
TMenuBar* TestMenuBar(TRect r) {
    r.B.Y = r.A.Y + 1;
    return new TMenuBar(
        r, NewMenu(NewSubMenu("~F~ile", 11,
                              NewMenu(NewItem("~O~pen", "F3", kbF3, cmOpen, 21,
                                              NewItem("~S~ave", "F2", kbF2, cmSave, 22,
                                                      NewLine(NewItem("E~x~it", "Alt-X", kbAltX, cmExit, 23))))),
                              NewSubMenu("~W~indow", 12,
                                         NewMenu(NewItem("~Z~oom", "F5", kbF5, cmZoomIt, 31,
                                                         NewItem("~N~ext", "F6", kbF6, cmNextWin, 32))),
                                         nullptr))));
}

TStatusLine* NextKeyStatusLine(TRect r) {
    r.A.Y = r.B.Y - 1;
    return new TStatusLine(
        r, NewStatusDef(0, 0xFFFF,
                        NewStatusKey("~F9~ Next", kbF9, cmNextChap, NewStatusKey("~F10~ Menu", kbF10, cmMenu))));
}

class MenuTest : public WidgetTest {
protected:
    void SetUp() override { Start(&NextKeyStatusLine, &TestMenuBar); }
    bool FileBoxShown() { return CharAt(1, 1) == '\xDA' && CharAt(15, 6) == '\xD9'; }
    bool WindowBoxShown() { return CharAt(7, 1) == '\xDA'; }
    uint8_t Selected() { return AppColor(5); }
    uint8_t Normal() { return AppColor(2); }
};

TEST_F(MenuTest, BarAndBoxLayout) {
    EXPECT_EQ(Text(0, 0, 15), "  File  Window ");
    EXPECT_EQ(AttrAt(2, 0), AppColor(4)) << "hot letter in the shortcut colour";
    EXPECT_EQ(AttrAt(3, 0), Normal());
    Key(kbAltF);
    Probe([&] {
        ASSERT_TRUE(FileBoxShown());
        EXPECT_EQ(Text(1, 2, 15), "\xB3 Open     F3 \xB3");
        EXPECT_EQ(Text(1, 3, 15), "\xB3 Save     F2 \xB3");
        EXPECT_EQ(Text(1, 4, 15), "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4");
        EXPECT_EQ(Text(1, 5, 15), "\xB3 Exit  Alt-X \xB3");
        EXPECT_EQ(AttrAt(4, 2), Selected()) << "the first item is highlighted";
        EXPECT_EQ(AttrAt(3, 2), AppColor(7)) << "its hot letter in the selected shortcut colour";
        EXPECT_EQ(AttrAt(5, 5), Normal());
        EXPECT_EQ(AttrAt(5, 0), Selected()) << "the bar entry stays highlighted";
    });
    Key(kbEsc);   // from a box dropped from the bar: the whole menu closes
    Pump();
    EXPECT_TRUE(App->Issued.empty());
    EXPECT_FALSE(FileBoxShown());
    EXPECT_EQ(MenuBar->Current, nullptr);
    EXPECT_EQ(AttrAt(3, 0), Normal()) << "closed bar drawn plain again";
}

TEST_F(MenuTest, F10HighlightsWithoutOpeningThenArrowsAndEnterChoose) {
    Key(kbF10);
    Probe([&] {
        EXPECT_EQ(AttrAt(3, 0), Selected());
        EXPECT_FALSE(FileBoxShown());
    });
    Key(kbRight);
    Probe([&] {
        EXPECT_EQ(AttrAt(9, 0), Selected());
        EXPECT_FALSE(WindowBoxShown());
    });
    Key(kbDown);
    Probe([&] { EXPECT_TRUE(WindowBoxShown()); });
    Key(kbEnd);
    Key(kbEnter);
    Pump();
    EXPECT_EQ(App->Issued, std::vector<uint16_t>{cmNextWin});
    EXPECT_FALSE(WindowBoxShown());
    Key(kbF10);   // the bar starts at its first entry again...
    Probe([&] { EXPECT_EQ(AttrAt(3, 0), Selected()); });
    Key(kbRight);
    Key(kbEnter);   // ...and a box on the item used last
    Probe([&] { EXPECT_EQ(AttrAt(10, 3), Selected()); });
    Key(kbEsc);
    Pump();
}

TEST_F(MenuTest, MovingInsideAndAcrossBoxes) {
    Key(kbAltF);
    Key(kbUp);   // wraps to Exit, skipping nothing
    Probe([&] { EXPECT_EQ(AttrAt(5, 5), Selected()); });
    Key(kbUp);   // over the line to Save
    Probe([&] { EXPECT_EQ(AttrAt(4, 3), Selected()); });
    Key(kbHome);
    Probe([&] { EXPECT_EQ(AttrAt(4, 2), Selected()); });
    Key(kbRight);   // the neighbouring bar entry opens at once
    Probe([&] {
        EXPECT_TRUE(WindowBoxShown());
        EXPECT_FALSE(FileBoxShown());
    });
    Key(kbLeft);
    Probe([&] { EXPECT_TRUE(FileBoxShown()); });
    Key(kbAltW);   // an Alt-letter from inside a box goes to the bar
    Probe([&] { EXPECT_TRUE(WindowBoxShown()); });
    Key('z');   // a plain hot letter chooses within the box
    Pump();
    EXPECT_EQ(App->Issued, std::vector<uint16_t>{cmZoomIt});
}

TEST_F(MenuTest, HotKeysWorkWithTheMenuClosedAndOpen) {
    Key(kbF3);
    Pump();
    EXPECT_EQ(App->Issued, std::vector<uint16_t>{cmOpen});
    App->Issued.clear();
    Key(kbAltW);
    Key(kbF2);   // an item's hot key from another box
    Pump();
    EXPECT_EQ(App->Issued, std::vector<uint16_t>{cmSave});
}

TEST_F(MenuTest, DisabledItemsIssueNothing) {
    TView::DisableCommand(cmSave);
    Key(kbF2);
    Key(kbAltF);
    Key(kbDown);
    Probe([&] { EXPECT_EQ(AttrAt(4, 3), AppColor(6)) << "highlighted, in the selected-disabled colour"; });
    Key(kbUp);
    Probe([&] { EXPECT_EQ(AttrAt(4, 3), AppColor(3)) << "not highlighted, in the disabled colour"; });
    Key(kbDown);
    Key(kbEnter);   // nothing; the box stays
    Key('s');
    Probe([&] { EXPECT_TRUE(FileBoxShown()); });
    Driver.PushClick(4, 3);
    Key(kbEsc);
    Pump();
    EXPECT_TRUE(App->Issued.empty());
}

TEST_F(MenuTest, HelpContextFollowsTheHighlight) {
    std::vector<uint16_t> seen;
    auto look = [&] { seen.push_back(DeskTop->TopView()->GetHelpCtx()); };
    Key(kbF10);
    Probe(look);
    Key(kbEnter);
    Probe(look);
    Key(kbDown);
    Probe(look);
    Key(kbEsc);
    Pump();
    look();
    EXPECT_EQ(seen, (std::vector<uint16_t>{11, 21, 22, hcNoContext}));
    EXPECT_EQ(MenuBar->GetHelpCtx(), hcNoContext);
}

TEST_F(MenuTest, MouseOpensTracksAndChooses) {
    Click(3, 0);   // a click on File opens its box and leaves it open
    Probe([&] { EXPECT_TRUE(FileBoxShown()); });
    Click(5, 5);   // Exit
    Pump();
    EXPECT_EQ(App->Issued, std::vector<uint16_t>{cmExit});
    App->Issued.clear();

    // Press on the bar, drag across to Window and down to Next, release.
    Driver.PushMouse(TRawInput::MouseDown, 3, 0, mbLeftButton);
    Driver.PushMouse(TRawInput::MouseMove, 10, 0, mbLeftButton);
    Probe([&] { EXPECT_TRUE(WindowBoxShown()); });
    Driver.PushMouse(TRawInput::MouseMove, 10, 2, mbLeftButton);
    Driver.PushMouse(TRawInput::MouseMove, 10, 3, mbLeftButton);
    Probe([&] { EXPECT_EQ(AttrAt(10, 3), Selected()); });
    Driver.PushMouse(TRawInput::MouseUp, 10, 3, 0);
    Pump();
    EXPECT_EQ(App->Issued, std::vector<uint16_t>{cmNextWin});
}

TEST_F(MenuTest, PressOutsideClosesEverythingAndIsConsumed) {
    Click(3, 0);
    Click(40, 12);
    Pump();
    EXPECT_TRUE(App->Issued.empty());
    EXPECT_FALSE(FileBoxShown());
    EXPECT_EQ(AttrAt(3, 0), Normal());
}

TEST_F(MenuTest, CommandsFromTheStatusLineCloseTheMenuAndRun) {
    Key(kbAltF);
    Key(kbF9);   // the status line makes it a command: the menu closes, the command runs
    Pump();
    EXPECT_EQ(App->Issued, std::vector<uint16_t>{cmNextChap});
    EXPECT_FALSE(FileBoxShown());
    App->Issued.clear();

    Key(kbF10);   // the status line's cmMenu opens the bar...
    Probe([&] { EXPECT_EQ(AttrAt(3, 0), Selected()); });
    Key(kbF10);   // ...and closes it again, without reopening
    Pump();
    EXPECT_EQ(AttrAt(3, 0), Normal());
    EXPECT_TRUE(App->Issued.empty());
}

enum : uint16_t { cmDeep = 110, cmPlain };

// "~A~" opens a box of "~M~ore" (a submenu holding "~D~eep") and "~P~lain";
// the inner box opens at the outer one's right edge, column 11.
TMenuBar* NestedMenuBar(TRect r) {
    r.B.Y = r.A.Y + 1;
    return new TMenuBar(
        r, NewMenu(NewSubMenu("~A~ll", 1,
                              NewMenu(NewSubMenu("~M~ore", 2, NewMenu(NewItem("~D~eep", "", kbNoKey, cmDeep, 3)),
                                                 NewItem("~P~lain", "", kbNoKey, cmPlain, 4))))));
}

TEST_F(WidgetTest, NestedBoxesCloseOneLevelAtATime) {
    Start(&TProgram::InitStatusLine, &NestedMenuBar);
    auto innerShown = [] { return Text(11, 3, 8) == "\xB3 Deep \xB3"; };
    Key(kbAltA);
    Key('m');
    Probe([&] {
        EXPECT_TRUE(innerShown());
        EXPECT_EQ(CharAt(9, 2), '\x10') << "submenu mark";
        EXPECT_EQ(DeskTop->TopView()->GetHelpCtx(), 3);
    });
    Key(kbEsc);   // only the inner box closes
    Probe([&] {
        EXPECT_FALSE(innerShown());
        EXPECT_EQ(Text(1, 3, 10), "\xB3 Plain   ");
    });
    Key(kbRight);   // opens it again
    Probe([&] { EXPECT_TRUE(innerShown()); });
    Key(kbLeft);   // and closes it
    Probe([&] { EXPECT_FALSE(innerShown()); });
    Key(kbEnter);
    Key(kbEnter);
    Pump();
    EXPECT_EQ(App->Issued, std::vector<uint16_t>{cmDeep});
}

// The File box is 15x6 at row 1: a screen with room for it moves it into
// view, one without closes the whole menu; back at 80x25 it stands whole.
TEST_F(MenuTest, OpenBoxIsLaidOutAgainForEveryNewSize) {
    struct TCase {
        TPoint size;
        bool fits;
        int top;
    } cases[] = {
        {{20, 6}, true, 0},   // moved up over the bar
        {{40, 25}, true, 1},   // stays where it was
        {{12, 25}, false, 0},   // too narrow
        {{40, 5}, false, 0},   // too short
        {{10, 4}, false, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.X) + "x" + std::to_string(c.size.Y));
        Key(kbAltF);
        Driver.PushResize(c.size.X, c.size.Y);
        Probe([&] {
            if (c.fits) {
                EXPECT_EQ(CharAt(1, c.top), '\xDA');
                EXPECT_EQ(Text(1, c.top + 4, 15), "\xB3 Exit  Alt-X \xB3");
                EXPECT_EQ(CharAt(15, c.top + 5), '\xD9');
            } else {
                EXPECT_EQ(MenuBar->Current, nullptr) << "the bar closed with the box";
            }
        });
        Driver.PushResize(80, 25);
        if (c.fits) {
            Probe([&] {
                EXPECT_TRUE(FileBoxShown());
                EXPECT_EQ(Text(1, 3, 15), "\xB3 Save     F2 \xB3");
                EXPECT_EQ(Text(1, 5, 15), "\xB3 Exit  Alt-X \xB3");
                EXPECT_EQ(Text(0, 24, 10), " F9 Next  ") << "the status line is clear";
            });
            Key(kbEnd);
            Key(kbEnter);
        }
        Pump();
        EXPECT_FALSE(FileBoxShown());
        EXPECT_EQ(App->Issued, c.fits ? std::vector<uint16_t>{cmExit} : std::vector<uint16_t>{});
        App->Issued.clear();
    }
}

// Pressing a title opens that title's box at once, whichever ran last.
TEST_F(MenuTest, PressOnATitleOpensThatTitle) {
    Key(kbAltW);
    Key(kbEsc);
    Driver.PushMouse(TRawInput::MouseDown, 3, 0, mbLeftButton);
    Probe([&] {
        EXPECT_TRUE(FileBoxShown());
        EXPECT_FALSE(WindowBoxShown());
    });
    Driver.PushMouse(TRawInput::MouseUp, 3, 0, 0);
    Key(kbEsc);
    Pump();
    EXPECT_TRUE(App->Issued.empty());
}

// Boxes that do not fit are pushed up and left, over the bar if need be.
TEST_F(MenuTest, TinyScreensCrashNothing) {
    for (TPoint size : {TPoint{6, 3}, TPoint{1, 1}}) {
        Driver.PushResize(size.X, size.Y);
        Key(kbAltF);
        Key(kbDown);
        Key(kbRight);
        Driver.PushClick(0, 0);
        Driver.PushClick(5, 2);
        Key(kbF10);
        Key(kbEnter);
        Key(kbEsc);
        Key(kbEsc);
        Pump();
        EXPECT_EQ(pc::ScreenWidth(), size.X);
        EXPECT_EQ(MenuBar->Current, nullptr) << "closed again";
    }
}

}   // namespace

// SPDX-License-Identifier: MIT
// The Screen Colors command: its groups and items, and the colour dialog
// run on the reader's palettes through the headless screen. The dialog
// stands centred on the 80x23 desktop: its own (x, y) is the screen's
// (8 + x, 3 + y).
#include "screens/screencolors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include "platform/tv/colors/colordialog.h"
#include "platform/tv/colors/colorgroup.h"
#include "platform/tv/windows/dialog.h"
#include "platform/tv/system/memory.h"
#include "platform/tv/menus/menubar.h"
#include "platform/tv/menus/menus.h"
#include "platform/tv/windows/scroller.h"
#include "platform/tv/menus/statusline.h"
#include "platform/tv/windows/window.h"
#include "screens/palettes.h"
#include "tests/tv/widgets.h"

namespace {

// Every item of every group, in order, with the entry it edits.
TEST(ReaderColorGroups, GroupsAndItemsInOrderWithTheirEntries) {
    const std::string want =
        "Desktop: Color 32\n"
        "Menus: Normal 2, Disabled 3, Shortcut 4, Selected 5, Selected disabled 6, "
        "Shortcut selected 7\n"
        "Dialogs/Calc: Frame/background 33, Frame icons 34, Scroll bar page 35, "
        "Scroll bar icons 36, Static text 37, Label normal 38, Label selected 39, "
        "Label shortcut 40, Button normal 41, Button default 42, Button selected 43, "
        "Button disabled 44, Button shortcut 45, Button shadow 46, Cluster normal 47, "
        "Cluster selected 48, Cluster shortcut 49, Input normal 50, Input selected 51, "
        "Input arrow 52, History button 53, History sides 54, History bar page 55, "
        "History bar icons 56, List normal 57, List focused 58, List selected 59, "
        "List divider 60, Information pane 61\n"
        "Viewer: Frame passive 8, Frame active 9, Frame icons 10, Scroll bar page 11, "
        "Scroll bar icons 12, Text 13\n"
        "Help: Frame Passive 8, Frame active 9, Frame icons 10, Scroll bar page 11, "
        "Scroll bar icons 12, Normal text 21, Normal keyword 13, Highlight keyword 14, "
        "Selected text 13, Selected example 14, Selected keyword 16, Sel/high keyword 17\n";
    TColorGroup* groups = ReaderColorGroups();
    std::string got;
    for (const TColorGroup* g = groups; g; g = g->Next) {
        got += g->Name + ":";
        for (const TColorItem* i = g->Items; i; i = i->Next)
            got += (i == g->Items ? " " : ", ") + i->Name + " " + std::to_string(i->Index);
        got += "\n";
    }
    DisposeColorGroups(groups);
    EXPECT_EQ(got, want);
}

int X(int x) { return 8 + x; }
int Y(int y) { return 3 + y; }

class TColorsApp : public TRecordingApp {
public:
    using TRecordingApp::TRecordingApp;
    TPalette& GetPalette() const override { return ReaderPalette(AppPalette); }
    void OutOfMemory() override { ++OutOfMemoryCalls; }
    int OutOfMemoryCalls = 0;
};

TMenuBar* OneMenu(TRect r) {
    r.B.Y = r.A.Y + 1;
    return new TMenuBar(r, NewMenu(NewSubMenu("~F~ile", 0, NewMenu(NewItem("E~x~it", "Alt-X", kbAltX, cmQuit, 0)))));
}

TStatusLine* OneKey(TRect r) {
    r.A.Y = r.B.Y - 1;
    return new TStatusLine(r, NewStatusDef(0, 0xFFFF, NewStatusKey("~Alt-X~ Exit", kbAltX, cmQuit)));
}

// The application of the reader's palettes with a blue window at the top
// right (its inside draws with entry 13) and, at the bottom left, a dialog
// that is not selected (its frame draws with entry 32).
class ScreenColors : public ::testing::Test {
protected:
    TProbeDriver Driver{80, 25};
    std::unique_ptr<TColorsApp> App;
    TPalette Saved[3];
    uint8_t SavedAppPalette = apColor;

    void SetUp() override {
        std::memcpy(Saved, ReaderPalettes, sizeof(Saved));
        pc::UseFakeClock(true);
        Driver.IdleLimit = 2000;
        SetDriver(&Driver);
        App = std::make_unique<TColorsApp>(TProgInit{&OneKey, &OneMenu, &TProgram::InitDeskTop});
        SavedAppPalette = AppPalette;
        DeskTop->Insert(new TDialog(TRect(0, 12, 30, 20), "Behind"));
        auto* window = new TWindow(TRect(40, 0, 80, 10), "Chapter", wnNoNumber);
        window->Insert(new TScroller(TRect(1, 1, 39, 9), nullptr, nullptr));
        DeskTop->Insert(window);
        App->Redraw();
    }
    void TearDown() override {
        EXPECT_EQ(Driver.ProbesLeft(), 0u) << "a probe never ran";
        AppPalette = SavedAppPalette;
        App.reset();
        SetDriver(nullptr);
        pc::UseFakeClock(false);
        pc::SetVideoMode(3);
        SetHeapLimit(0);
        std::memcpy(ReaderPalettes, Saved, sizeof(Saved));
    }

    void Key(uint16_t k) { Driver.PushKey(k); }
    void Keys(uint16_t k, int times) {
        for (int i = 0; i < times; ++i) Key(k);
    }
    void Probe(std::function<void()> f) { Driver.PushProbe(std::move(f)); }
    // Focuses the group list's group g and the item list's item i (from 0).
    void Choose(int g, int i) {
        Key(kbAltG);
        Key(kbCtrlPgUp);
        Keys(kbDown, g);
        Key(kbAltI);
        Keys(kbDown, i);
    }
    // The attribute the open dialog shows in its sample.
    static uint8_t Sample() { return AttrAt(X(42), Y(12)); }
    static TColorDialog* Dialog() { return dynamic_cast<TColorDialog*>(DeskTop->Current); }
    bool PalettesAsSaved() const { return std::memcmp(Saved, ReaderPalettes, sizeof(Saved)) == 0; }
};

// Inside the blue window, the passive dialog's frame, the desktop, the menu bar.
uint8_t WindowText() { return AttrAt(50, 5); }
uint8_t PassiveFrame() { return AttrAt(0, 13); }
uint8_t DesktopBackground() { return AttrAt(75, 15); }
uint8_t MenuBar() { return AttrAt(5, 0); }
uint8_t StatusLine() { return AttrAt(12, 24); }

TEST_F(ScreenColors, OkPutsTheEditedColoursInUseAndRedrawsEveryView) {
    ASSERT_EQ(WindowText(), 0x1E);
    ASSERT_EQ(PassiveFrame(), 0x70);
    ASSERT_EQ(DesktopBackground(), 0x71);
    ASSERT_EQ(MenuBar(), 0x70);
    ASSERT_EQ(StatusLine(), 0x70);
    Probe([] {
        ASSERT_NE(Dialog(), nullptr);
        EXPECT_EQ(Dialog()->HelpCtx, hcColorDialog);
        EXPECT_EQ(Application->GetHelpCtx(), 20);
    });
    Choose(3, 5);   // Viewer / Text, 1Eh
    Key(kbAltF);
    Key(kbRight);   // foreground F
    Key(kbAltB);
    Key(kbRight);   // background 2
    Probe([] { EXPECT_EQ(Sample(), 0x2F); });
    Choose(1, 0);   // Menus / Normal, 70h
    Key(kbAltF);
    Key(kbDown);   // foreground 4
    Choose(0, 0);   // Desktop / Color: entry 32, 70h
    Key(kbAltB);
    Key(kbLeft);   // background 6
    Probe([] {
        EXPECT_EQ(Sample(), 0x60);
        EXPECT_EQ(DesktopBackground(), 0x71) << "nothing changes before OK";
    });
    Key(kbEnter);   // the default button, OK
    ChooseScreenColors();

    TPalette want = Saved[0];
    want[13] = 0x2F;
    want[2] = 0x74;
    want[32] = 0x60;
    EXPECT_EQ(std::memcmp(&ReaderPalettes[0], &want, sizeof(want)), 0);
    EXPECT_EQ(std::memcmp(&ReaderPalettes[1], &Saved[1], sizeof(TPalette)), 0);
    EXPECT_EQ(std::memcmp(&ReaderPalettes[2], &Saved[2], sizeof(TPalette)), 0);
    EXPECT_EQ(DeskTop->Current->Owner, DeskTop);
    EXPECT_EQ(Dialog(), nullptr) << "the dialog is gone";
    EXPECT_EQ(WindowText(), 0x2F);
    EXPECT_EQ(PassiveFrame(), 0x60) << "the Desktop item colours passive dialog frames";
    EXPECT_EQ(DesktopBackground(), 0x71) << "and not the desktop";
    EXPECT_EQ(MenuBar(), 0x74);
    EXPECT_EQ(StatusLine(), 0x74) << "the status line shares the menus' colours";
}

TEST_F(ScreenColors, CancelLeavesEveryPaletteAndTheScreenAsTheyWere) {
    const std::vector<TScreenCell> before(pc::VideoMemory(), pc::VideoMemory() + 80 * 25);
    Choose(3, 5);
    Key(kbAltF);
    Key(kbRight);
    Choose(0, 0);
    Key(kbAltB);
    Key(kbLeft);
    Probe([] { EXPECT_EQ(Sample(), 0x60); });
    Key(kbEsc);
    ChooseScreenColors();
    EXPECT_TRUE(PalettesAsSaved());
    const std::vector<TScreenCell> after(pc::VideoMemory(), pc::VideoMemory() + 80 * 25);
    int differ = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        differ += before[i].Char != after[i].Char || before[i].Attr != after[i].Attr;
    EXPECT_EQ(differ, 0) << "cells that differ";
}

// "Text" in Viewer, "Normal keyword" and "Selected text" in Help all edit
// entry 13; "Frame passive" and "Frame Passive" both edit entry 8.
TEST_F(ScreenColors, ItemsOfOneEntryShowEachOthersChanges) {
    Choose(3, 5);
    Key(kbAltF);
    Key(kbLeft);   // 1Dh
    Choose(3, 0);
    Key(kbAltB);
    Key(kbDown);   // 17h to 57h
    for (int item : {6, 8}) {
        Choose(4, item);
        Probe([item] { EXPECT_EQ(Sample(), 0x1D) << "Help item " << item; });
    }
    Choose(4, 0);
    Probe([] { EXPECT_EQ(Sample(), 0x57) << "Help / Frame Passive"; });
    Choose(4, 7);   // Highlight keyword, entry 14, as it was
    Probe([] { EXPECT_EQ(Sample(), 0x71); });
    Key(kbEsc);
    ChooseScreenColors();
    EXPECT_TRUE(PalettesAsSaved());
}

// The dialog edits the palette in use, whichever it is; the monochrome
// screen's buttons give the four monochrome attributes.
TEST_F(ScreenColors, EditsThePaletteInUse) {
    AppPalette = apBlackWhite;
    Choose(3, 5);   // Viewer / Text, 07h
    Key(kbAltF);
    Key(kbRight);
    Key(kbEnter);
    ChooseScreenColors();
    EXPECT_EQ(ReaderPalettes[1][13], 0x08);
    EXPECT_EQ(ReaderPalettes[0][13], 0x1E);
    EXPECT_EQ(ReaderPalettes[2][13], 0x07);

    AppPalette = apMonochrome;
    pc::SetVideoMode(7);
    const uint8_t want[] = {0x07, 0x0F, 0x01, 0x70};
    for (int i = 0; i < 4; ++i) {
        Choose(1, 1);   // Menus / Disabled, entry 3
        Driver.PushClick(X(46), Y(3 + i));   // the monochrome buttons
        Key(kbAltK);
        ChooseScreenColors();
        EXPECT_EQ(ReaderPalettes[2][3], want[i]) << "choice " << i;
    }
    EXPECT_EQ(ReaderPalettes[0][3], 0x78);
    EXPECT_EQ(ReaderPalettes[1][3], 0x78);
}

TEST_F(ScreenColors, TooLittleMemoryReportsAndChangesNothing) {
    SetHeapLimit(1);
    ChooseScreenColors();
    EXPECT_EQ(App->OutOfMemoryCalls, 1);
    EXPECT_TRUE(PalettesAsSaved());
    EXPECT_EQ(Dialog(), nullptr);
}

}   // namespace

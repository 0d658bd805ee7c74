// SPDX-License-Identifier: MIT
// The application object on a headless 80x25 screen: its first event, the
// indicators, the idle work and the road of commands to HandleEvent.
#include "app/readerapp.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "app/clockindicator.h"
#include "app/commands.h"
#include "app/memoryindicator.h"
#include "app/options.h"
#include "book/patchblock.h"
#include "platform/pc/clock.h"
#include "platform/pc/video.h"
#include "platform/tv/desktop.h"
#include "platform/tv/system/eventqueue.h"
#include "platform/tv/system/headless.h"
#include "platform/tv/system/memory.h"
#include "platform/tv/windows/window.h"
#include "tests/harness/savedstate.h"

namespace {

// Records the reader's commands as they reach HandleEvent instead of
// carrying them out, so the road can be tested without a book.
class TRecordingApp : public TReaderApp {
public:
    using TReaderApp::TReaderApp;
    std::vector<uint16_t> Seen;
    // Pending holds an event put back for a later GetEvent, so an empty driver queue alone does
    // not mean that all input has been handled.
    bool EventPending() const { return Pending.What != evNothing; }
    void HandleEvent(TEvent& event) override {
        // The commands are taken as one numeric range: a new one is recorded only if its number
        // lies between cmStartUp and cmChangeDir. Everything else goes on to the real application.
        if (event.What == evCommand && event.Command >= cmStartUp && event.Command <= cmChangeDir) {
            Seen.push_back(event.Command);
            ClearEvent(event);
            return;
        }
        TReaderApp::HandleEvent(event);
    }
};

// Gives each test a fresh application on a scripted screen, with a clock that moves only when the
// test moves it.
class ReaderAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        pc::UseFakeClock(true);
        // The time is in milliseconds from midnight: (9 * 60 + 5) * 60 + 7 = 32707 seconds.
        pc::SetFakeTime(((9 * 60 + 5) * 60 + 7) * 1000ull);   // 09:05:07
        SetDriver(&Driver);
        const char* argv[] = {"reader"};
        // Built last, so that the application finds the 80 by 25 screen and the fake time already
        // in place.
        App = std::make_unique<TRecordingApp>(1, argv);
    }
    void TearDown() override {
        // The application goes first, while its driver is still set. The palette is a global and
        // is put back for the next test.
        App.reset();
        SetDriver(nullptr);
        pc::UseFakeClock(false);
        AppPalette = apColor;
    }
    // Runs the scripted input, and the events it puts back, through the
    // application's loop.
    void Pump() {
        // Both sources are asked, because handling a key can put back a command when the driver
        // has nothing left. GetEvent may also return evNothing, which is not passed on.
        while (Driver.Pending() > 0 || App->EventPending()) {
            TEvent e;
            App->GetEvent(e);
            if (e.What != evNothing) App->HandleEvent(e);
        }
    }
    std::string Text(int x, int y, int n) { return ScreenText(x, y, n); }

    // Declared before App, so that App is destroyed first even if TearDown has not released it.
    THeadlessDriver Driver{80, 25, 256};
    std::unique_ptr<TRecordingApp> App;
};

TEST_F(ReaderAppTest, StartUpIsTheFirstEventEvenWithKeysWaiting) {
    Driver.PushKey(kbF9);
    TEvent e;
    App->GetEvent(e);
    EXPECT_EQ(e.What, evCommand);
    EXPECT_EQ(e.Command, cmStartUp);
    App->GetEvent(e);   // the status line's key, as its command
    EXPECT_EQ(e.What, evCommand);
    EXPECT_EQ(e.Command, cmNextChapter);
}

TEST_F(ReaderAppTest, IndicatorsStandAtTheirColumns) {
    // Right and bottom edges are exclusive. The clock fills the last 9 columns, 71 to 79; the
    // memory figure is as wide but stops one column short of the edge, 70 to 78.
    EXPECT_EQ(App->Clock->GetBounds(), TRect(71, 0, 80, 1));
    EXPECT_EQ(App->MemoryIndicator->GetBounds(), TRect(70, 24, 79, 25));
}

TEST_F(ReaderAppTest, IndicatorsFollowTheScreenOnAResize) {
    TEvent first;
    // Takes the start-up command off, so that Pump meets only the resizes.
    App->GetEvent(first);
    Driver.PushResize(100, 30);
    Pump();
    EXPECT_EQ(App->Clock->GetBounds(), TRect(91, 0, 100, 1));
    EXPECT_EQ(App->MemoryIndicator->GetBounds(), TRect(90, 29, 99, 30));
    // A 1 by 1 screen has no room for either indicator; growing again must restore their full
    // bounds, not leave them collapsed.
    Driver.PushResize(1, 1);
    Driver.PushResize(80, 25);
    Pump();
    EXPECT_EQ(App->Clock->GetBounds(), TRect(71, 0, 80, 1));
    EXPECT_EQ(App->MemoryIndicator->GetBounds(), TRect(70, 24, 79, 25));
}

// Menu titles end at column 33, the status items at 59 (37 where
// "F10 Menu" no longer fits): an indicator that would cover them is not
// drawn at all, and comes back when the screen grows.
TEST_F(ReaderAppTest, IndicatorsNeverCoverTheMenuTitlesOrTheStatusItems) {
    TEvent first;
    App->GetEvent(first);
    const std::string titles = "  File  Window  Print  Utilities ";
    // The widths lie around the limits. The clock starts at Width - 9, so 42 is the first width
    // that leaves the titles their 33 columns; 40 would leave 31. The figure starts at Width - 10
    // and clears the 59 columns of status items from 69 on; at 60 it would start at 50.
    struct TCase {
        int Width;
        bool Clock, Figure;
    } cases[] = {
        {40, false, false}, {42, true, false},  {60, true, false}, {69, true, true},
        {80, true, true},   {30, false, false}, {132, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Width);
        Driver.PushResize(c.Width, 12);
        Pump();
        // The clock has no text before its first update, so without this the "09" looked for below
        // would be missing.
        App->Idle();
        EXPECT_EQ(App->Clock->Size.X, c.Clock ? 9 : 0);
        EXPECT_EQ(App->MemoryIndicator->Size.X, c.Figure ? 9 : 0);
        const int end = std::min(c.Width, 33);
        EXPECT_EQ(Text(0, 0, end), titles.substr(0, end));
        const std::string items = " F1 Help  F8 Prev Chap  F9 Next Chap  F10 Menu  Alt-X Exit ";
        // Status items are shown whole or not at all. They end after 23, 37, 47 and 59 columns, so
        // a screen 42 wide shows 37 columns of them and one 30 wide shows 23.
        const int shown = c.Width >= 59 ? 59 : c.Width >= 47 ? 47 : c.Width >= 37 ? 37 : 23;
        EXPECT_EQ(Text(0, 11, shown), items.substr(0, shown));
        // The clock's first two cells hold the hour set in SetUp, so "09" stands there exactly
        // when the clock is drawn.
        EXPECT_EQ(Text(c.Width - 9, 0, 2) == "09", c.Clock);
    }
}

TEST_F(ReaderAppTest, ClockIsBlankUntilItsFirstUpdateThenFollowsTheSeconds) {
    // Redraw paints the views without the idle work, so the clock has no time to show yet.
    App->Redraw();
    EXPECT_EQ(Text(71, 0, 9), std::string(9, ' '));
    App->Idle();
    EXPECT_EQ(Text(71, 0, 9), "09:05:07 ");
    EXPECT_EQ(pc::CellAt(71, 0).Attr, 0x70);   // normal menu text

    // 400 ms stay within second 7; the 600 that follow make a full 1000 and bring second 8.
    pc::AdvanceFakeClock(400);
    App->Idle();
    EXPECT_EQ(App->Clock->TimeText.Str(), "09:05:07");
    pc::AdvanceFakeClock(600);
    App->Idle();
    EXPECT_EQ(Text(71, 0, 8), "09:05:08");

    // The last second of the day, so that the next step carries through seconds, minutes and hours
    // at once.
    pc::SetFakeTime(((23 * 60 + 59) * 60 + 59) * 1000ull);
    App->Idle();
    EXPECT_EQ(Text(71, 0, 8), "23:59:59");
    pc::AdvanceFakeClock(1000);   // 59 to 0 is a change too
    App->Idle();
    EXPECT_EQ(Text(71, 0, 8), "00:00:00");
}

TEST(ClockText, TwoDigitsAndFormat) {
    // 123 shows that two digits are a minimum: a longer number is not cut.
    const std::pair<unsigned, const char*> cases[] = {{0, "00"}, {7, "07"}, {10, "10"}, {59, "59"}, {123, "123"}};
    for (auto [n, text] : cases) EXPECT_EQ(TwoDigits(n), text) << n;
    TClockIndicator clock(TRect(0, 0, 9, 1));
    EXPECT_EQ(clock.FormatTime(9, 5, 7), "09:05:07");
    // FormatTime only returns its text; TimeText stays empty.
    EXPECT_TRUE(clock.TimeText.Empty());
}

TEST_F(ReaderAppTest, MemoryFigureIsRightAlignedAndRedrawnOnlyOnChange) {
    App->Idle();
    std::string field = Text(70, 24, 9);
    std::string figure = std::to_string(MemAvail());
    // A figure longer than the field would make 9 - figure.size() wrap round to a huge unsigned
    // count.
    ASSERT_LE(figure.size(), 9u);
    EXPECT_EQ(field, std::string(9 - figure.size(), ' ') + figure);
    EXPECT_EQ(App->MemoryIndicator->ShownFree, MemAvail());

    pc::CellAt(78, 24).Char = '?';   // a redraw would put the digit back
    App->MemoryIndicator->Update();
    EXPECT_EQ(pc::CellAt(78, 24).Char, '?');
    // Held through a volatile pointer, so no optimiser may leave it unallocated.
    char* volatile block = new char[100000];
    // The allocation changes what MemAvail gives, so ShownFree is out of date and this Update has
    // to draw over the question mark.
    App->MemoryIndicator->Update();
    EXPECT_NE(pc::CellAt(78, 24).Char, '?');
    EXPECT_EQ(App->MemoryIndicator->ShownFree, MemAvail());
    delete[] block;
}

TEST_F(ReaderAppTest, TileAndCascadeOnlyWhileATileableViewIsOnTheDesktop) {
    App->Idle();
    EXPECT_FALSE(TView::CommandEnabled(cmTile));
    EXPECT_FALSE(TView::CommandEnabled(cmCascade));
    auto* w = new TWindow(TRect(0, 0, 30, 10), "w", 0);
    // This option is what makes the window count for Tile and Cascade. Idle is called after each
    // change, before the command states are read.
    w->Options |= ofTileable;
    DeskTop->Insert(w);
    App->Idle();
    EXPECT_TRUE(TView::CommandEnabled(cmTile));
    EXPECT_TRUE(TView::CommandEnabled(cmCascade));
    delete w;
    App->Idle();
    EXPECT_FALSE(TView::CommandEnabled(cmTile));
}

// Every hot key of the menus and the status line reaches HandleEvent as its
// command.
TEST_F(ReaderAppTest, HotKeysReachHandleEventAsTheirCommands) {
    TEvent first;
    App->GetEvent(first);   // the start-up command, not run here
    const std::pair<uint16_t, uint16_t> keys[] = {
        {kbF7, cmSelectChapter},  {kbF8, cmPrevChapter},    {kbF9, cmNextChapter},  {kbCtrlF7, cmChangeDir},
        {kbF4, cmPrintBook},      {kbF5, cmPrintChapter},   {kbF2, cmSaveBookMark}, {kbAltF2, cmDeleteBookMark},
        {kbAltM, cmMouseSetting}, {kbAltC, cmScreenColors}, {kbAltO, cmDosShell},
    };
    for (auto [key, command] : keys) {
        // Emptied for each key, so that a size of 1 below means this key gave exactly one command,
        // with no second one from the menu or the status line.
        App->Seen.clear();
        Driver.PushKey(key);
        Pump();
        ASSERT_EQ(App->Seen.size(), 1u) << std::hex << key;
        EXPECT_EQ(App->Seen[0], command) << std::hex << key;
    }
}

// The Utilities menu's last item has no key: it is reached by the menu.
TEST_F(ReaderAppTest, MenusAndStatusLineIssueCommandsByKeyboardAndMouse) {
    TEvent first;
    App->GetEvent(first);
    // All three keys are queued before Pump, because an open menu reads its keys in a loop of its
    // own.
    Driver.PushKey(kbAltU);
    Driver.PushKey(kbEnd);
    Driver.PushKey(kbEnter);
    Pump();
    ASSERT_EQ(App->Seen.size(), 1u);
    EXPECT_EQ(App->Seen[0], cmCopyrightNotice);

    App->Seen.clear();
    std::string status = ScreenRow(24);
    // If the text is missing, find returns npos, which the cast turns into -1 for the check below
    // to catch.
    int col = static_cast<int>(status.find("F9 Next"));
    ASSERT_GE(col, 0) << status;
    Driver.PushClick(col + 1, 24);
    Pump();
    ASSERT_EQ(App->Seen.size(), 1u) << status;
    EXPECT_EQ(App->Seen[0], cmNextChapter);
}

// Arguments after the program's name and the state they must lead to. quick has a default, so rows
// that do not concern it leave it out.
struct OptionCase {
    std::vector<const char*> args;
    uint8_t palette;
    uint8_t mono, bw, mouse;
    bool quick = false;
};

TEST(CommandLine, OptionsAreWholeWordsInAnyCaseAndTheLaterWins) {
    // MONO and BW each set their own byte, and the later one decides the palette: "MONO BW" gives
    // 1, 1 and apBlackWhite. A slash or a longer word matches nothing, while --quick is accepted
    // beside the bare word.
    const OptionCase cases[] = {
        {{}, apColor, 0, 0, 1},
        {{"mono"}, apMonochrome, 1, 0, 1},
        {{"Mono"}, apMonochrome, 1, 0, 1},
        {{"MONO"}, apMonochrome, 1, 0, 1},
        {{"/MONO"}, apColor, 0, 0, 1},
        {{"-MONO"}, apColor, 0, 0, 1},
        {{"MONOCHROME"}, apColor, 0, 0, 1},
        {{"MONO", "BW"}, apBlackWhite, 1, 1, 1},
        {{"BW", "MONO"}, apMonochrome, 1, 1, 1},
        {{"nomouse"}, apColor, 0, 0, 0},
        {{"x", "bw", "NoMouse"}, apBlackWhite, 0, 1, 0},
        {{"quick"}, apColor, 0, 0, 1, true},
        {{"Quick", "mono"}, apMonochrome, 1, 0, 1, true},
        {{"--quick"}, apColor, 0, 0, 1, true},
        {{"/QUICK"}, apColor, 0, 0, 1, false},
        {{"QUICKLY"}, apColor, 0, 0, 1, false},
    };
    TSavedState saved;
    saved.Keep(AppPalette).Keep(PatchBlock).Keep(QuickStart);
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"reader"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // Every case starts from the defaults, or the MONO of one would still show in the next.
        AppPalette = apColor;
        MonoOption = BWOption = 0;
        MouseEnabled = 1;
        QuickStart = false;
        // The hide count is shared by the whole program, so only its change is tested. NOMOUSE
        // raises it by 1, and the ShowMouse loop at the end brings it back to this value.
        int hidden = MouseHideCount();
        ApplyCommandLine(static_cast<int>(argv.size()), argv.data());
        std::string name;
        for (const char* a : c.args) name += std::string(a) + " ";
        EXPECT_EQ(AppPalette, c.palette) << name;
        EXPECT_EQ(MonoOption, c.mono) << name;
        EXPECT_EQ(BWOption, c.bw) << name;
        EXPECT_EQ(MouseEnabled, c.mouse) << name;
        EXPECT_EQ(QuickStart, c.quick) << name;
        EXPECT_EQ(MouseHideCount() - hidden, c.mouse ? 0 : 1) << name;   // hidden once
        while (MouseHideCount() > hidden) ShowMouse();
    }
}

}   // namespace

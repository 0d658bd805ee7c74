// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include "tests/tv/fixture.h"
#include "platform/tv/system/eventqueue.h"
#include "platform/tv/system/memory.h"
#include "platform/tv/menus/statusline.h"

namespace {

// Exercises the application object on a headless 80x25 driver with a fake clock: view checks under
// low memory, event order, idling, quitting, palette choice and hangup. The fixture installs clock
// and driver, then builds the application; tests queue raw input on the driver and take it out
// through GetEvent or Run. The application here counts its idle and out-of-memory calls and lets a
// test set the idle due time, so waits can be measured exactly. Driver, heap limit and environment
// variables outlive a single test, so each test or its fixture clears them at the end.
struct TCountingApp : TApplication {
    void OutOfMemory() override { ++OutOfMemoryCalls; }
    void Idle() override {
        TApplication::Idle();
        ++Idles;
    }
    // With -1 nothing is due and the wait runs its full length; 300 makes GetEvent wait 300 ms.
    int NextIdleMs() override { return DueMs; }
    int OutOfMemoryCalls = 0;
    int Idles = 0;
    int DueMs = -1;
};

// Counts its destructions, so a refused view can be seen destroyed.
struct TTracked : TView {
    // The counter is a reference to the test's own variable, because a refused view is already
    // gone when the count is read.
    TTracked(bool valid, int& destroyed) : TView(TRect(0, 0, 1, 1)), IsValid(valid), Destroyed(destroyed) {}
    ~TTracked() override { ++Destroyed; }
    bool Valid(uint16_t) override { return IsValid; }
    bool IsValid;
    int& Destroyed;
};

struct TAppFixture : ::testing::Test {
    THeadlessDriver Driver{80, 25, 16};
    std::unique_ptr<TCountingApp> App;
    void SetUp() override {
        // The clock and driver must be in place before the application is built, as it reads the
        // screen when it starts.
        pc::UseFakeClock(true);
        SetDriver(&Driver);
        App = std::make_unique<TCountingApp>();
    }
    void TearDown() override {
        // The application goes first, while its driver is still installed. The heap limit of 0
        // then drops whatever limit the test set.
        App.reset();
        SetDriver(nullptr);
        SetHeapLimit(0);
        pc::UseFakeClock(false);
    }
};

TEST_F(TAppFixture, ValidViewAcceptsAValidViewAndPassesNull) {
    int destroyed = 0;
    auto* v = new TTracked(true, destroyed);
    EXPECT_EQ(App->ValidView(v), v);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(App->ValidView(static_cast<TView*>(nullptr)), nullptr);
    EXPECT_EQ(App->OutOfMemoryCalls, 0);
    // An accepted view still belongs to the caller, so the test deletes it.
    delete v;
}

TEST_F(TAppFixture, ValidViewRefusesAnInvalidViewAndDestroysIt) {
    int destroyed = 0;
    EXPECT_EQ(App->ValidView(new TTracked(false, destroyed)), nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(App->OutOfMemoryCalls, 0);
}

// The view itself is valid here, so only the memory check can refuse it. Unlike an invalid view,
// this refusal also calls OutOfMemory, once.
TEST_F(TAppFixture, ValidViewRefusesOnLowMemoryAndCallsOutOfMemory) {
    int destroyed = 0;
    SetHeapLimit(1);   // far below what the program has allocated already
    EXPECT_TRUE(LowMemory());
    // The figure stops at 0 when more is allocated than the limit allows; it does not go negative.
    EXPECT_EQ(MemAvail(), 0);
    EXPECT_EQ(App->ValidView(new TTracked(true, destroyed)), nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(App->OutOfMemoryCalls, 1);
}

// Written through a volatile pointer, so no optimiser may leave the block unallocated.
std::vector<char>* volatile HeldBlock = nullptr;

TEST(Memory, FigureFollowsAllocationsUnderTheLimit) {
    // A limit this large keeps the figure well above 0, where it would stop following allocations.
    SetHeapLimit(500000000);
    int32_t before = MemAvail();
    HeldBlock = new std::vector<char>(4 << 20, 'x');
    int32_t during = MemAvail();
    delete HeldBlock;
    int32_t after = MemAvail();
    // The block is 4194304 bytes; the 65536 of slack leaves room for small allocations and
    // bookkeeping, so the figure must fall by more than 4128768.
    EXPECT_LT(during, before - (4 << 20) + 65536);
    EXPECT_GT(after, during + (4 << 20) - 65536);
    EXPECT_FALSE(LowMemory());
    SetHeapLimit(0);
}

TEST(Memory, LimitComesFromTheEnvironmentCappedForTheIndicator) {
    struct TCase {
        const char* env;
        // An upper bound: the limit may come out lower, except for 100000, which is checked
        // exactly. Unusable text is held to the same 67108864 as no variable at all.
        int32_t expectMax;
    } cases[] = {
        {"100000", 100000},
        {"5000000000", 999999999},
        {"rubbish", 64 << 20},
        {nullptr, 64 << 20},
    };
    for (auto c : cases) {
        if (c.env) setenv("READER_HEAP_LIMIT", c.env, 1);
        else unsetenv("READER_HEAP_LIMIT");
        // Passing 0 makes the limit be worked out again from the variable just set; otherwise the
        // previous case's limit could remain.
        SetHeapLimit(0);
        EXPECT_LE(HeapLimit(), c.expectMax) << (c.env ? c.env : "unset");
        EXPECT_GT(HeapLimit(), 0);
        if (c.expectMax == 100000) {
            EXPECT_EQ(HeapLimit(), 100000);
        }
    }
    unsetenv("READER_HEAP_LIMIT");
    SetHeapLimit(0);
}

TEST_F(TAppFixture, PendingEventComesBeforeInput) {
    Driver.PushKey('k');
    TEvent put = MakeCommandEvent(evCommand, 300);
    // The key was queued first, yet the put event comes out first: GetEvent looks at the pending
    // event before it asks the driver.
    App->PutEvent(put);
    TEvent e;
    App->GetEvent(e);
    EXPECT_EQ(e.What, evCommand);
    EXPECT_EQ(e.Command, 300);
    App->GetEvent(e);
    EXPECT_EQ(e.What, evKeyDown);
    EXPECT_EQ(e.KeyCode, 'k');
}

TEST_F(TAppFixture, GetEventIdlesAfterTheWaitAndBroadcastsCommandChanges) {
    struct TListener : TView {
        TListener() : TView(TRect(0, 0, 1, 1)) { EventMask |= evBroadcast; }
        void HandleEvent(TEvent& e) override {
            if (e.What == evBroadcast && e.Command == cmCommandSetChanged) ++Heard;
        }
        int Heard = 0;
    };
    auto* l = new TListener;
    App->Insert(l);
    // Cleared so that changes made during start-up are not broadcast here and counted in Heard.
    TView::CommandSetChanged = false;
    // Nothing due: one long sleep, no polling; then the idle work's own
    // due time is the wait.
    uint64_t start = pc::Milliseconds();
    TEvent e;
    App->GetEvent(e);
    EXPECT_EQ(e.What, evNothing);
    EXPECT_EQ(App->Idles, 2);   // once as the input ran out, once after the wait
    EXPECT_EQ(pc::Milliseconds() - start, 60000u);
    EXPECT_EQ(Driver.Flushes, 1);
    App->DueMs = 300;
    start = pc::Milliseconds();
    App->GetEvent(e);
    EXPECT_EQ(App->Idles, 3);   // the wait's idle stands for the one before it
    EXPECT_EQ(pc::Milliseconds() - start, 300u);
    EXPECT_EQ(l->Heard, 0);

    TView::DisableCommand(250);
    EXPECT_FALSE(TView::CommandEnabled(250));
    // The change is only noted when the command is disabled; the broadcast goes out from the idle
    // work inside this call.
    App->GetEvent(e);
    EXPECT_EQ(l->Heard, 1);
    App->GetEvent(e);
    EXPECT_EQ(l->Heard, 1);   // once per change
    TView::EnableCommand(250);
    // Two calls before one idle still give a single broadcast, so Heard goes from 1 to 2.
    TView::EnableCommand(250);
    App->GetEvent(e);
    EXPECT_EQ(l->Heard, 2);
    EXPECT_TRUE(TView::CommandEnabled(250));
    EXPECT_TRUE(TView::CommandEnabled(1000));   // above 255: always enabled
}

TEST_F(TAppFixture, RunEndsOnQuitAndSendsNothingWhileKeysWait) {
    // Turns the key q into the quit command, as a menu or status line would.
    struct TQuitKey : TView {
        // The empty rectangle draws nothing, and ofPostProcess lets the view see keys after the
        // focused view has had its turn.
        TQuitKey() : TView(TRect(0, 0, 0, 0)) { Options |= ofPostProcess; }
        void HandleEvent(TEvent& e) override {
            if (e.What == evKeyDown && e.KeyCode == 'q') {
                TEvent quit = MakeCommandEvent(evCommand, cmQuit);
                // The quit becomes the pending event, so it is fetched before the x still held by
                // the driver.
                PutEvent(quit);
                ClearEvent(e);
            }
        }
    };
    App->Insert(new TQuitKey);
    Driver.PushKey('q');
    Driver.PushKey('x');
    App->Run();
    EXPECT_EQ(Driver.Flushes, 0);   // the keys were waiting: no wait, so nothing sent yet
    EXPECT_EQ(Driver.Pending(), 1u);   // the loop ended at the quit, before x
}

TEST_F(TAppFixture, StartsWithDesktopBetweenBarsAndPicksThePalette) {
    ASSERT_NE(DeskTop, nullptr);
    // The far edge is exclusive: rows 1 to 23 are the desktop's, leaving row 0 and row 24 for the
    // bars.
    EXPECT_EQ(DeskTop->GetBounds(), TRect(0, 1, 80, 24));
    EXPECT_EQ(Application, App.get());
    EXPECT_EQ(AppPalette, apColor);
    EXPECT_EQ(pc::VideoMode(), 3);
    EXPECT_EQ(ScreenText(0, 1, 3), "\xB0\xB0\xB0");
    EXPECT_EQ(AttrAt(0, 1), 0x71);
}

// With no colours the palette is monochrome in mode 7, whatever NO_COLOR says; the 8-colour case
// with NO_COLOR set to 1 gets black and white but stays in mode 3.
TEST(ProgramStart, PaletteAndVideoModeFromTheScreen) {
    struct TCase {
        int colors;
        const char* noColor;
        uint8_t palette;
        uint8_t mode;
    } cases[] = {
        {16, nullptr, apColor, 3},     {256, "", apColor, 3},     {8, "1", apBlackWhite, 3},
        {0, nullptr, apMonochrome, 7}, {0, "1", apMonochrome, 7},
    };
    for (auto c : cases) {
        // The variable is set or removed before the application is built, since the palette is
        // picked at start-up. Removing it also keeps a previous case's value out.
        if (c.noColor) setenv("NO_COLOR", c.noColor, 1);
        else unsetenv("NO_COLOR");
        TTestApp t(80, 25, c.colors);
        EXPECT_EQ(AppPalette, c.palette) << c.colors;
        EXPECT_EQ(pc::VideoMode(), c.mode);
        EXPECT_EQ(pc::ColorCount(), c.colors);
    }
    unsetenv("NO_COLOR");
}

TEST(Hangup, EndsTheProgramWithTheTerminalGivenBack) {
    // The terminal's end (EOF, EIO) ends the program as SIGHUP does.
    struct TCase {
        int signal;
        int code;
    } cases[] = {{0, 129}, {1, 129}, {15, 143}};
    // The exit code is 128 plus the signal, so 15 gives 143; 0, an end without a signal, counts as
    // SIGHUP and gives 129. Each case runs in a child process, so its exit does not stop the test
    // run.
    for (auto c : cases) {
        EXPECT_EXIT(
            {
                TTestApp t;
                t.Driver.PushHangup(c.signal);
                t.App->Run();
                std::exit(99);   // not reached: Run never returns after a hangup
            },
            ::testing::ExitedWithCode(c.code), "");
    }
}

}   // namespace

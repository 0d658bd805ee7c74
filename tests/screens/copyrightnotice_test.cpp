// SPDX-License-Identifier: MIT
#include "screens/copyrightnotice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "platform/pc/video.h"
#include "platform/tv/application.h"
#include "platform/tv/desktop.h"
#include "platform/tv/windows/dialog.h"
#include "platform/tv/system/headless.h"
#include "platform/tv/system/memory.h"
#include "screens/probes.h"

namespace {

// Keeps video memory as it stood when the notice first waited for a key.
class TNoticeDriver : public THeadlessDriver {
public:
    // The copy is taken before the base driver hands over the first queued key, so the screen
    // still shows what the user would be answering. Waits with nothing queued are passed over.
    // Shot blocks later copies until a test sets it back to false.
    bool WaitInput(TRawInput& input, int timeoutMs) override {
        if (!Shot && Pending() > 0) {
            Shot = true;
            // Copied by value because the dialog is gone from the screen once ShowCopyrightNotice
            // returns.
            Cells.assign(pc::VideoMemory(), pc::VideoMemory() + Width * Height);
        }
        return THeadlessDriver::WaitInput(input, timeoutMs);
    }
    // Cells is row-major, so (x, y) is at y * Width + x. There is no range check: Cells is empty
    // until a shot is taken, which is why the tests assert Shot first, and a count past the right
    // edge runs on into the next row.
    std::string Text(int x, int y, int count) const {
        std::string s;
        for (int i = 0; i < count; ++i) s += static_cast<char>(Cells[y * Width + x + i].Char);
        return s;
    }
    uint8_t Attr(int x, int y) const { return Cells[y * Width + x].Attr; }
    bool Shot = false;
    std::vector<TScreenCell> Cells;
};

class TCountingApp : public TApplication {
public:
    void OutOfMemory() override { ++OutOfMemoryCalls; }
    int OutOfMemoryCalls = 0;
};

class CopyrightNotice : public testing::Test {
protected:
    // The driver is set before the application is built on it, and InitVideoSegment comes after
    // the mode is set because IsColorScreen goes by the segment found then, not by the current
    // mode.
    void SetUp() override {
        SetHeapLimit(0);
        SetDriver(&Driver);
        App = std::make_unique<TCountingApp>();
        pc::SetVideoMode(3);
        pc::SetColorCount(16);
        InitVideoSegment();
    }
    // The application goes while its driver is still set. The rest undoes what single tests
    // change: the heap limit of 1, the colour counts 0 and 8, and mode 7.
    void TearDown() override {
        App.reset();
        SetDriver(nullptr);
        SetHeapLimit(0);
        pc::SetColorCount(16);
        pc::SetVideoMode(3);
        InitVideoSegment();
    }
    bool DialogOnDesktop() const {
        return DeskTop->FirstThat([](TView* v) { return dynamic_cast<TDialog*>(v) != nullptr; }) != nullptr;
    }

    TNoticeDriver Driver;
    std::unique_ptr<TCountingApp> App;
};

TEST_F(CopyrightNotice, CentredFiftyByTwentyWithTheTextAndTheOkButton) {
    Driver.PushKey(kbEnter);
    ShowCopyrightNotice();
    ASSERT_TRUE(Driver.Shot);
    EXPECT_EQ(Driver.Pending(), 0u);   // Enter pressed the default button
    EXPECT_FALSE(DialogOnDesktop());

    // Centred on the desktop (rows 1 to 23 of an 80 by 25 screen).
    const TRect desk = DeskTop->GetBounds();
    // With the desktop at columns 0 to 79 and rows 1 to 23, x = (80 - 50) / 2 = 15 and y = 1 + (23
    // - 20) / 2 = 2, the odd spare row falling below the dialog.
    const int x = desk.A.X + (desk.B.X - desk.A.X - 50) / 2, y = desk.A.Y + (desk.B.Y - desk.A.Y - 20) / 2;
    ASSERT_EQ(x, 15);
    ASSERT_EQ(y, 2);
    const std::string top = Driver.Text(x, y, 50);
    // These are code page 437 bytes: C9, BB, C8 and BC are the corners of a double-line frame, and
    // FE is the square of a close icon.
    EXPECT_EQ(top.front(), '\xC9');
    EXPECT_EQ(top.back(), '\xBB');
    EXPECT_NE(top.find(" CopyRight Notice "), std::string::npos) << top;
    EXPECT_EQ(top.find('\xFE'), std::string::npos) << "no close icon: " << top;
    EXPECT_EQ(Driver.Text(x, y + 19, 1), "\xC8");
    EXPECT_EQ(Driver.Text(x + 49, y + 19, 1), "\xBC");
    EXPECT_NE(Driver.Text(x - 1, y, 1), "\xC9");

    // Each line centred in the 48 columns from the dialog's column 1.
    struct TLine {
        int Row;
        std::string Text;
    };
    const TLine lines[] = {
        {2, "Quirestack Press"},   {3, "Presents"},         {5, "The Quirestack Reader"},
        {7, "Copyright (C) 2026"}, {8, "Quirestack Press"}, {11, "This is a Color EGA / VGA Type Monitor."},
    };
    for (const TLine& l : lines) {
        // "Presents" has 8 characters, so it starts at 15 + 1 + (48 - 8) / 2 = 36. An odd
        // remainder rounds to the left: the 21 characters of "The Quirestack Reader" start at 16 +
        // 13 = 29.
        const int at = x + 1 + (48 - static_cast<int>(l.Text.size())) / 2;
        EXPECT_EQ(Driver.Text(at, y + l.Row, static_cast<int>(l.Text.size())), l.Text) << "row " << l.Row;
        // A blank just before the text shows that it starts here and is not the tail of something
        // longer.
        EXPECT_EQ(Driver.Text(at - 1, y + l.Row, 1), " ");
        EXPECT_EQ(Driver.Attr(at, y + l.Row), 0x70);
    }
    // Row 1 holds the empty first line of the notice text, so line i of that text, counted from 0,
    // stands on row i + 1.
    EXPECT_EQ(Driver.Text(x + 1, y + 1, 48), std::string(48, ' '));
    // The number after these words is left unchecked, so the test does not depend on which version
    // is reported.
    EXPECT_NE(Driver.Text(x + 1, y + 10, 48).find("This System is using Dos Version "), std::string::npos);
    // The button's face on rows 17 and 18, columns 39 to 48 (shadow included).
    EXPECT_NE(Driver.Text(x + 39, y + 17, 9).find("Ok"), std::string::npos) << Driver.Text(x + 39, y + 17, 10);
    EXPECT_EQ(Driver.Text(x + 38, y + 17, 1), " ");
}

TEST_F(CopyrightNotice, NonColourScreenLineStaysWholeOnOneRow) {
    pc::SetColorCount(0);
    pc::SetVideoMode(7);
    InitVideoSegment();
    Driver.PushKey(kbEnter);
    ShowCopyrightNotice();
    ASSERT_TRUE(Driver.Shot);
    const std::string line = "This is a NonColor Non EGA / VGA Type Monitor.";
    // The line has 46 characters, which leaves (48 - 46) / 2 = 1 blank column before it. A wrapped
    // line would fail this comparison of the whole length.
    EXPECT_EQ(Driver.Text(15 + 1 + 1, 2 + 11, 46), line);
}

// Nothing is kept between showings: the probes answer afresh each time.
TEST_F(CopyrightNotice, EachShowingProbesTheScreenAgain) {
    const int row = 2 + 11;
    const std::string egaVga = "This is a Color EGA / VGA Type Monitor.";
    const std::string nonEga = "This is a Color Non EGA / VGA Type Monitor.";
    Driver.PushKey(kbEnter);
    ShowCopyrightNotice();
    ASSERT_TRUE(Driver.Shot);
    EXPECT_NE(Driver.Text(16, row, 48).find(egaVga), std::string::npos) << Driver.Text(16, row, 48);
    // Only the colour count changes. The video segment stays as it was, so the screen still counts
    // as colour while the EGA / VGA answer turns to no.
    pc::SetColorCount(8);
    // Without this the driver would keep the first picture and the checks below would read the old
    // text.
    Driver.Shot = false;
    Driver.PushKey(kbEnter);
    ShowCopyrightNotice();
    ASSERT_TRUE(Driver.Shot);
    EXPECT_NE(Driver.Text(16, row, 48).find(nonEga), std::string::npos) << Driver.Text(16, row, 48);
}

TEST_F(CopyrightNotice, RefusedForLowMemoryShowsNothing) {
    SetHeapLimit(1);
    // The key must still be queued at the end, which shows that the refused notice never read
    // input.
    Driver.PushKey(kbEnter);
    ShowCopyrightNotice();
    EXPECT_EQ(App->OutOfMemoryCalls, 1);
    EXPECT_FALSE(Driver.Shot);
    EXPECT_EQ(Driver.Pending(), 1u);
    EXPECT_FALSE(DialogOnDesktop());
}

}   // namespace

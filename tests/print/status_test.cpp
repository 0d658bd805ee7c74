// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <map>
#include "platform/pc/clock.h"
#include "platform/tv/controls/button.h"
#include "platform/tv/desktop.h"
#include "platform/tv/windows/dialog.h"
#include "platform/tv/system/event.h"
#include "print/printeralert.h"
#include "print/printerstatus.h"
#include "tests/print/printfixture.h"
#include "tests/tv/rows.h"

namespace {

// Checks how a printer status byte becomes one of five codes, and what the user then sees and
// answers. The first two tests call StatusOfByte directly; the AlertTest ones set the status
// through the fixture and go through PrinterStatus, AlertText and the alert dialog. The counts
// follow from bits tested in turn: 128 bytes have 20h set, 64 of the rest have 10h clear, 32 of
// those left have 80h clear, and 08h splits the last 32 into 16 errors and 16 ready.
TEST(PrinterStatusCodes, EveryByteHasOneCode) {
    std::map<TPrinterStatus, int> count;
    // An int counter, since a uint8_t would wrap from 255 to 0 and never reach 256.
    for (int s = 0; s < 256; ++s) ++count[StatusOfByte(static_cast<uint8_t>(s))];
    EXPECT_EQ(count[psReady], 16);
    EXPECT_EQ(count[psOutOfPaper], 128);
    EXPECT_EQ(count[psOffLine], 64);
    EXPECT_EQ(count[psBusy], 32);
    EXPECT_EQ(count[psError], 16);
}

// Bytes with several conditions at once fix the priority: 88h has the error bit too but counts as
// off line, and 18h counts as busy.
TEST(PrinterStatusCodes, BitsDecideInTheirOrder) {
    const std::map<TPrinterStatus, std::vector<uint8_t>> cases = {
        {psReady, {0x90, 0xD0, 0x91, 0x97}},   // acknowledge, time-out, bits 1, 2 play no part
        {psOutOfPaper, {0xB0, 0x30, 0xF8, 0x20}},   // the paper bit wins over every other
        {psOffLine, {0x00, 0x80, 0x08, 0x88}},   // then a clear selected bit
        {psBusy, {0x10, 0x18}},   // then a clear not-busy bit
        {psError, {0x98, 0xD8}},
    };
    // The cast to int makes a failure show the byte as a hex number, not as a character.
    for (const auto& [code, bytes] : cases)
        for (uint8_t s : bytes) EXPECT_EQ(StatusOfByte(s), code) << std::hex << int(s);
}

class AlertTest : public PrintTest {};

// The texts also cover the notations a status may have: 90h, 0x30 and plain decimal, where 16 is
// 10h and so busy.
TEST_F(AlertTest, StatusIsReadAfreshOnEveryCall) {
    for (const auto& [text, code] : std::vector<std::pair<std::string, TPrinterStatus>>{
             {"90h", psReady}, {"0x30", psOutOfPaper}, {"0", psOffLine}, {"16", psBusy}, {"98h", psError}}) {
        Status(text);
        EXPECT_EQ(PrinterStatus(), code) << text;
        EXPECT_EQ(PrinterReady(), code == psReady) << text;
    }
}

// The box is 60 columns wide, so X 10 leaves 10 on either side of 80 columns.
TEST_F(AlertTest, CentredWithoutTitleOrCloseIconTextOnItsSecondLine) {
    TDialog* alert = NewPrinterAlert(AlertText(psOffLine));
    DeskTop->Insert(alert);
    EXPECT_EQ(alert->Origin.X, 10);
    EXPECT_EQ(alert->Origin.Y, 6);
    EXPECT_EQ(Rows(*alert),
              "╔══════════════════════════════════════════════════════════╗\n"
              "║                                                          ║\n"
              "║     Please Press the OnLine Button on the Printer!!!     ║\n"
              "║                                                          ║\n"
              "║                                                          ║\n"
              "║                               Ok    ▄   Cancel  ▄        ║\n"
              "║                             ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀        ║\n"
              "║                                                          ║\n"
              "║                                                          ║\n"
              "╚══════════════════════════════════════════════════════════╝\n");
    delete alert;
}

TEST_F(AlertTest, TextsOfTheFiveCodes) {
    EXPECT_EQ(AlertText(psReady), "The Printer is Ready!!!");
    EXPECT_EQ(AlertText(psOutOfPaper), "Please Add Paper to the Printer!!!");
    EXPECT_EQ(AlertText(psOffLine), "Please Press the OnLine Button on the Printer!!!");
    EXPECT_EQ(AlertText(psBusy), "The Printer is Busy at this time!!!");
    EXPECT_EQ(AlertText(psError), "Printer ERROR.  Please check it out!!!");
}

// The alert reads the status itself, sounds three two-tone alerts before it
// is shown, and tells Ok (Enter, Esc closes it as Cancel) from Cancel.
TEST_F(AlertTest, SoundsThenAsksAndTellsOkFromCancel) {
    struct TCase {
        std::string Status;
        uint16_t Key;
        uint16_t Result;
        std::string Shown;
    };
    for (const TCase& c : {TCase{"20h", kbEnter, cmOK, "Please Add Paper to the Printer!!!"},
                           TCase{"90h", kbEsc, cmCancel, "The Printer is Ready!!!"},
                           TCase{"98h", kbAltC, cmCancel, "Printer ERROR.  Please check it out!!!"}}) {
        Driver.Shots.clear();
        Status(c.Status);
        // Beeps runs on through the cases, so each one compares with its own starting count.
        const int beeps = Driver.Beeps;
        const uint64_t start = pc::Milliseconds();
        // The key must be queued before the call, because PrinterAlert returns its answer only
        // after the dialog has been closed.
        Key(c.Key);
        EXPECT_EQ(PrinterAlert(), c.Result) << c.Status;
        EXPECT_EQ(Driver.Beeps - beeps, 6) << c.Status;   // three alerts of two tones
        EXPECT_GE(pc::Milliseconds() - start, 750u) << c.Status;   // 3 x (150 + 100) ms
        EXPECT_TRUE(Showed(c.Shown)) << c.Status;
    }
}

}   // namespace

// SPDX-License-Identifier: MIT
#include "screens/probes.h"

#include <gtest/gtest.h>

#include <vector>
#include "platform/pc/video.h"
#include "tests/harness/savedstate.h"

namespace {

// The terminal's colours as the driver reports them: none gives BIOS mode 7.
TEST(ScreenProbes, FollowTheTerminalsColours) {
    struct TCase {
        int Colors;
        uint16_t Segment;
        bool Color, EgaVga;
    };
    const TCase cases[] = {
        {0, 0xB000, false, false},
        {8, 0xB800, true, false},
        {16, 0xB800, true, true},
        {256, 0xB800, true, true},
    };
    for (const TCase& c : cases) {
        pc::SetColorCount(c.Colors);
        pc::SetVideoMode(c.Colors == 0 ? 7 : 3);
        InitVideoSegment();
        EXPECT_EQ(VideoSegment, c.Segment) << c.Colors << " colours";
        EXPECT_EQ(IsColorScreen(), c.Color) << c.Colors << " colours";
        EXPECT_EQ(IsEgaVgaScreen(), c.EgaVga) << c.Colors << " colours";
    }
    pc::SetColorCount(16);
    pc::SetVideoMode(3);
    InitVideoSegment();
}

// The colour test reads the segment found at start-up, not the mode now.
TEST(ScreenProbes, ColourTestKeepsTheStartUpMode) {
    pc::SetVideoMode(7);
    InitVideoSegment();
    pc::SetVideoMode(3);
    EXPECT_FALSE(IsColorScreen());
    InitVideoSegment();
    EXPECT_TRUE(IsColorScreen());
}

// An adapter that answers some of the three probes, keeps the registers
// each call was given, and marks BH and DX with the call's number so a
// later call can be seen to take over what it did not load.
struct TFakeAdapter {
    bool StateSize, MemoryAccess, EgaInfo;
    std::vector<pc::TRegisters> Calls;
};
TFakeAdapter* Adapter = nullptr;

void FakeVideoBios(pc::TRegisters& r) {
    Adapter->Calls.push_back(r);
    const uint8_t ah = r.AX >> 8, al = r.AX & 0xFF, bl = r.BX & 0xFF;
    const auto n = static_cast<uint16_t>(Adapter->Calls.size());
    r.BX = static_cast<uint16_t>((0xB0 + n) << 8 | bl);
    r.DX = static_cast<uint16_t>(0xD000 + n);
    if (ah == 0x1C && al == 0x00 && Adapter->StateSize) r.AX = 0x1C1C;
    if (ah == 0x12 && bl == 0x32 && Adapter->MemoryAccess) r.AX = 0x1212;
    if (ah == 0x12 && bl == 0x10 && Adapter->EgaInfo) {
        r.BX = 0x0003;
        r.CX = 0x0009;
    }
}

TEST(ScreenProbes, AskedInTheirOrderWithTheirRegistersUntilOneAnswers) {
    struct TCase {
        TFakeAdapter Adapter;
        std::size_t Calls;
        bool EgaVga;
    };
    TCase cases[] = {
        {{true, true, true, {}}, 1, true},
        {{false, true, true, {}}, 2, true},
        {{false, false, true, {}}, 3, true},
        {{false, false, false, {}}, 3, false},
    };
    TSavedState saved;
    saved.Keep(ProbeVideoBios);
    for (TCase& c : cases) {
        Adapter = &c.Adapter;
        ProbeVideoBios = FakeVideoBios;
        const bool egaVga = IsEgaVgaScreen();
        EXPECT_EQ(egaVga, c.EgaVga) << c.Calls;
        const auto& calls = c.Adapter.Calls;
        ASSERT_EQ(calls.size(), c.Calls);
        EXPECT_EQ(calls[0].AX, 0x1C00);
        EXPECT_EQ(calls[0].CX, 0x0007);
        if (calls.size() < 2) continue;
        EXPECT_EQ(calls[1].AX, 0x1200);
        EXPECT_EQ(calls[1].BX, 0xB132);   // BL loaded, BH as the first call left it
        EXPECT_EQ(calls[1].CX, 0x0007);   // as the first call left it
        EXPECT_EQ(calls[1].DX, 0xD001);
        if (calls.size() < 3) continue;
        EXPECT_EQ(calls[2].AX >> 8, 0x12);
        EXPECT_EQ(calls[2].AX & 0xFF, 0x00);   // AL as the second call left it
        EXPECT_EQ(calls[2].BX, 0xB210);
        EXPECT_EQ(calls[2].CX, 0xFFFF);
        EXPECT_EQ(calls[2].DX, 0xD002);
    }
}

}   // namespace

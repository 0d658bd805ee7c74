// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/pc/bios.h"
#include "platform/pc/video.h"

namespace {

// Runs pc::VideoBios on hand-built register sets and checks what it leaves in them. One suite sets
// a colour count and expects three adapter probes to agree with it; the other tests cover the mode
// query and calls that change nothing. Screen size, mode and colour count outlive a test, so each
// test first sets those it depends on.
struct TProbeCase {
    int Colors;
    bool EgaVga;
};

class VideoProbes : public ::testing::TestWithParam<TProbeCase> {};

TEST_P(VideoProbes, AnswerAsAnEgaOrVgaOnlyWithSixteenColours) {
    pc::SetColorCount(GetParam().Colors);
    const bool yes = GetParam().EgaVga;

    pc::TRegisters state{0x1C00, 0x5555, 0x0007, 0x1234};
    pc::VideoBios(state);
    EXPECT_EQ(state.AX & 0xFF, yes ? 0x1C : 0x00);

    pc::TRegisters access{0x1200, 0x0032, 0x1111, 0x2222};
    pc::VideoBios(access);
    EXPECT_EQ(access.AX & 0xFF, yes ? 0x12 : 0x00);

    // CX starts as the marker 0xFFFF: a changed value means the probe was answered.
    pc::TRegisters info{0x1200, 0x0010, 0xFFFF, 0};
    pc::VideoBios(info);
    EXPECT_EQ(info.CX != 0xFFFF, yes);
    if (yes) {
        EXPECT_EQ(info.BX >> 8, 0);   // BH 0: a colour adapter
    }
}

INSTANTIATE_TEST_SUITE_P(Colours, VideoProbes,
                         ::testing::Values(TProbeCase{0, false}, TProbeCase{8, false}, TProbeCase{16, true},
                                           TProbeCase{256, true}));

TEST(VideoBios, CurrentModeAndColumns) {
    pc::SetScreenSize(132, 40);
    for (uint8_t mode : {3, 7}) {
        pc::SetVideoMode(mode);
        pc::TRegisters r{0x0F00, 0xABCD, 0, 0};
        pc::VideoBios(r);
        EXPECT_EQ(r.AX & 0xFF, mode);
        EXPECT_EQ(r.AX >> 8, 132);
        EXPECT_EQ(r.BX, 0x00CD);   // BH page 0, BL untouched
    }
    pc::SetScreenSize(80, 25);
    pc::SetVideoMode(3);
}

TEST(VideoBios, OtherFunctionsLeaveTheRegisters) {
    // With 256 colours the adapter probes are answered, so the near misses below, 0x1C01 beside
    // 0x1C00 and BL 0x20 beside 0x10 and 0x32, must be told apart by subfunction alone.
    pc::SetColorCount(256);
    for (pc::TRegisters r :
         {pc::TRegisters{0x0003, 1, 2, 3}, pc::TRegisters{0x1C01, 1, 2, 3}, pc::TRegisters{0x1200, 0x0020, 2, 3}}) {
        const pc::TRegisters before = r;
        pc::VideoBios(r);
        EXPECT_EQ(r.AX, before.AX);
        EXPECT_EQ(r.BX, before.BX);
        EXPECT_EQ(r.CX, before.CX);
        EXPECT_EQ(r.DX, before.DX);
    }
}

}   // namespace

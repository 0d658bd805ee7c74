#include "screens/probes.h"

#include <gtest/gtest.h>

#include "platform/pc/video.h"

namespace {

// The terminal's colours as the driver reports them: none gives BIOS mode 7.
TEST(ScreenProbes, FollowTheTerminalsColours) {
    struct TCase { int Colors; uint16_t Segment; bool Color, EgaVga; };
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

}  // namespace

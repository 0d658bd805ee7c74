// SPDX-License-Identifier: MIT
// The status line: which items show for a help context, and how keys and
// the mouse turn into commands.
#include "platform/tv/menus/statusline.h"
#include "tests/tv/widgets.h"

namespace {

enum : uint16_t { cmNextChap = 120, cmOff, cmHelpMe, cmHidden };

// Contexts 0-9: " F9 Next  F4 Off " from column 0, and F8 without a place;
// 10 and up: " F1 Help ".
TStatusLine* TwoDefinitions(TRect r) {
    r.A.Y = r.B.Y - 1;
    return new TStatusLine(
        r, NewStatusDef(0, 9,
                        NewStatusKey("~F9~ Next", kbF9, cmNextChap,
                                     NewStatusKey("~F4~ Off", kbF4, cmOff, NewStatusKey("", kbF8, cmHidden))),
                        NewStatusDef(10, 0xFFFF, NewStatusKey("~F1~ Help", kbF1, cmHelpMe))));
}

class StatusLineTest : public WidgetTest {
protected:
    void SetUp() override { Start(&TwoDefinitions); }
    // A focusable view on the desktop whose help context the line follows.
    void FocusContext(uint16_t helpCtx) {
        auto* v = new TView(TRect(1, 1, 5, 3));
        v->Options |= ofSelectable;
        v->HelpCtx = helpCtx;
        DeskTop->Insert(v);
        v->Select();
        App->Idle();
    }
};

TEST_F(StatusLineTest, DrawsTheItemsOfTheCurrentContext) {
    EXPECT_EQ(Text(0, 24, 18), " F9 Next  F4 Off  ");
    EXPECT_EQ(AttrAt(1, 24), AppColor(4));
    EXPECT_EQ(AttrAt(4, 24), AppColor(2));
    TView::DisableCommand(cmOff);
    App->Idle();   // the changed command set is broadcast
    EXPECT_EQ(AttrAt(13, 24), AppColor(3)) << "a disabled item is drawn disabled";
    FocusContext(10);
    EXPECT_EQ(Text(0, 24, 18), " F1 Help          ");
}

TEST_F(StatusLineTest, KeysOfTheShownDefinitionBecomeCommands) {
    TView::DisableCommand(cmOff);
    Key(kbF9);
    Key(kbF8);   // an item with no text still has its key
    Key(kbF4);   // disabled: nothing
    Key(kbF1);   // not in this context's definition
    Pump();
    EXPECT_EQ(App->Issued, (std::vector<uint16_t>{cmNextChap, cmHidden}));
    App->Issued.clear();
    FocusContext(12);
    Key(kbF9);
    Key(kbF1);
    Pump();
    EXPECT_EQ(App->Issued, std::vector<uint16_t>{cmHelpMe});
}

TEST_F(StatusLineTest, MouseIssuesTheItemReleasedOn) {
    Click(3, 24);
    Pump();
    EXPECT_EQ(App->Issued, std::vector<uint16_t>{cmNextChap});
    App->Issued.clear();

    Driver.PushMouse(TRawInput::MouseDown, 3, 24, mbLeftButton);
    Probe([&] { EXPECT_EQ(AttrAt(4, 24), AppColor(5)) << "pressed item highlighted"; });
    Driver.PushMouse(TRawInput::MouseMove, 12, 24, mbLeftButton);
    Probe([&] {
        EXPECT_EQ(AttrAt(4, 24), AppColor(2));
        EXPECT_EQ(AttrAt(13, 24), AppColor(5));
    });
    Driver.PushMouse(TRawInput::MouseUp, 12, 24, 0);
    Pump();
    EXPECT_EQ(App->Issued, std::vector<uint16_t>{cmOff});
    EXPECT_EQ(AttrAt(13, 24), AppColor(2));
    App->Issued.clear();

    Driver.PushMouse(TRawInput::MouseDown, 3, 24, mbLeftButton);
    Driver.PushMouse(TRawInput::MouseUp, 50, 24, 0);   // released off the items
    TView::DisableCommand(cmOff);
    Click(12, 24);   // on a disabled item
    Pump();
    EXPECT_TRUE(App->Issued.empty());
}

class HintLine : public TStatusLine {
public:
    using TStatusLine::TStatusLine;
    std::string Hint(uint16_t helpCtx) override { return helpCtx == 0 ? "Ready" : ""; }
};

TStatusLine* WithHint(TRect r) {
    r.A.Y = r.B.Y - 1;
    return new HintLine(r, NewStatusDef(0, 0xFFFF, NewStatusKey("~F1~ Help", kbF1, cmHelpMe)));
}

TEST_F(WidgetTest, StatusLineHintFollowsTheItems) {
    Start(&WithHint);
    EXPECT_EQ(Text(0, 24, 17), " F1 Help \xB3 Ready ");
}

}   // namespace

// SPDX-License-Identifier: MIT
// A dialog with a label, an input line, check boxes and two buttons, run
// modally on the desktop and read back from the screen. The dialog stands at
// desktop (10, 3), so its own (x, y) is the screen's (10 + x, 4 + y).
#include "platform/tv/controls/button.h"
#include "platform/tv/controls/checkboxes.h"
#include "platform/tv/windows/dialog.h"
#include "platform/tv/controls/inputline.h"
#include "platform/tv/controls/label.h"
#include "tests/tv/widgets.h"

namespace {

int X(int x) { return 10 + x; }
int Y(int y) { return 4 + y; }

class DialogTest : public WidgetTest {
protected:
    TDialog* D = nullptr;
    TLabel* Label = nullptr;
    TInputLine* Input = nullptr;
    TCheckBoxes* Boxes = nullptr;
    TButton* Ok = nullptr;
    TButton* Cancel = nullptr;

    void SetUp() override {
        Start();
        D = new TDialog(TRect(10, 3, 50, 15), "Test");
        Input = new TInputLine(TRect(13, 2, 25, 3), 20);
        Label = new TLabel(TRect(2, 2, 12, 3), "~N~ame", Input);
        Boxes = new TCheckBoxes(TRect(3, 4, 20, 6), NewSItem("~B~old", NewSItem("~I~talic")));
        Ok = new TButton(TRect(5, 8, 15, 10), "O~K~", cmOK, bfDefault);
        Cancel = new TButton(TRect(20, 8, 30, 10), "Cancel", cmCancel, bfNormal);
        for (TView* v : std::initializer_list<TView*>{Label, Input, Boxes, Ok, Cancel}) D->Insert(v);
        D->SelectNext(false);
    }
    void TearDown() override {
        delete D;
        WidgetTest::TearDown();
    }
    uint16_t Run() { return DeskTop->ExecView(D); }
    void ExpectFocus(TView* v, const char* what) {
        Probe([=, this] { EXPECT_EQ(D->Current, v) << what; });
    }
};

TEST_F(DialogTest, EscCancelsAndEnterPressesTheDefaultButton) {
    EXPECT_EQ(D->Current, Input) << "the first control has the focus";
    Key(kbEsc);
    EXPECT_EQ(Run(), cmCancel);
    Key(kbEnter);   // from the input line, which does not take Enter
    EXPECT_EQ(Run(), cmOK);
    Key('x');
    Key(kbAltK);
    EXPECT_EQ(Run(), cmOK);
    EXPECT_EQ(Input->Data, "x");
}

TEST_F(DialogTest, ClosingCommandsPassOnWhenNotModal) {
    DeskTop->Insert(D);
    Key(kbEsc);
    Key(kbEnter);
    Pump();
    EXPECT_EQ(App->Issued, (std::vector<uint16_t>{cmCancel, cmOK}));
    EXPECT_EQ(D->Owner, DeskTop);
}

TEST_F(DialogTest, TabOrderIsInsertionOrder) {
    Key(kbTab);
    ExpectFocus(Boxes, "Tab 1");
    Key(kbTab);
    ExpectFocus(Ok, "Tab 2");
    Key(kbTab);
    ExpectFocus(Cancel, "Tab 3");
    Key(kbTab);
    ExpectFocus(Input, "Tab wraps, skipping the label");
    Key(kbShiftTab);
    ExpectFocus(Cancel, "Shift-Tab");
    Key(kbEsc);
    Run();
}

TEST_F(DialogTest, TheFocusedButtonIsTheDefault) {
    Probe([&] { EXPECT_EQ(AttrAt(X(8), Y(8)), AppColor(42)) << "OK drawn as the default"; });
    Key(kbShiftTab);
    Probe([&] {
        EXPECT_EQ(AttrAt(X(8), Y(8)), AppColor(41)) << "OK no longer the default";
        EXPECT_EQ(AttrAt(X(22), Y(8)), AppColor(43)) << "Cancel focused";
    });
    Key(kbEnter);
    EXPECT_EQ(Run(), cmCancel);
    Key(kbTab);   // on to the input line: Cancel gives the role back
    Key(kbEnter);
    EXPECT_EQ(Run(), cmOK);
}

TEST_F(DialogTest, LabelFocusesItsLinkAndLightsWithIt) {
    const uint8_t lit = AppColor(39), plain = AppColor(38);
    Probe([&] { EXPECT_EQ(AttrAt(X(4), Y(2)), lit) << "the link starts focused"; });
    Key(kbTab);
    Probe([&] {
        EXPECT_EQ(D->Current, Boxes);
        EXPECT_EQ(AttrAt(X(4), Y(2)), plain);
        EXPECT_EQ(AttrAt(X(3), Y(2)), AppColor(40)) << "the hot letter";
    });
    Key(kbAltN);
    ExpectFocus(Input, "Alt-letter");
    Key(kbTab);
    Key('n');   // not taken by the check boxes: the label has it
    ExpectFocus(Input, "plain letter");
    Key('n');   // now the input line takes it
    ExpectFocus(Input, "typed");
    Key(kbTab);
    Click(X(5), Y(2));
    ExpectFocus(Input, "click");
    Key(kbEsc);
    Run();
    EXPECT_EQ(Input->Data, "n");
}

TEST_F(DialogTest, CheckBoxesToggleByKeyLetterAndMouse) {
    Probe([&] { EXPECT_EQ(Text(X(3), Y(4), 10), " [ ] Bold "); });
    Key(kbAltB);   // from the input line: focuses the boxes and toggles Bold
    Probe([&] {
        EXPECT_EQ(D->Current, Boxes);
        EXPECT_EQ(Text(X(3), Y(4), 10), " [X] Bold ");
        EXPECT_EQ(AttrAt(X(9), Y(4)), AppColor(48)) << "the focused item";
        EXPECT_EQ(AttrAt(X(9), Y(5)), AppColor(47));
    });
    Key(kbDown);
    Key(' ');   // Italic on
    Key('b');   // Bold off: plain letters work while the boxes have the focus
    Probe([&] { EXPECT_EQ(Boxes->Value, 2); });
    Key(kbUp);   // wraps from Bold to Italic
    Probe([&] { EXPECT_EQ(Boxes->Sel, 1); });
    Key(' ');   // Italic off
    Probe([&] { EXPECT_EQ(Text(X(3), Y(5), 10), " [ ] Itali"); });
    Click(X(10), Y(5));   // Italic on
    Probe([&] { EXPECT_EQ(Text(X(3), Y(5), 10), " [X] Itali"); });
    Key(kbEsc);
    Run();
    uint16_t data = 0xFFFF;
    ASSERT_EQ(Boxes->DataSize(), 2u);
    Boxes->GetData(&data);
    EXPECT_EQ(data, 2);
    data = 1;
    Boxes->SetData(&data);
    EXPECT_TRUE(Boxes->Mark(0));
    EXPECT_FALSE(Boxes->Mark(1));
}

TEST(CheckBoxesBits, OnlySixteenItemsHaveBits) {
    TSItem* list = nullptr;
    for (int i = 0; i < 18; ++i) list = NewSItem("x", list);
    TCheckBoxes boxes(TRect(0, 0, 20, 18), list);
    boxes.Press(15);
    boxes.Press(16);
    boxes.Press(-1);
    EXPECT_EQ(boxes.Value, 0x8000);
    EXPECT_FALSE(boxes.Mark(16));
}

}   // namespace

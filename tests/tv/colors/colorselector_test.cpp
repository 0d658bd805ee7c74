// SPDX-License-Identifier: MIT
// The colour dialog's choosers on their own, in a dialog that records what
// they broadcast: the foreground and background grids, the monochrome
// buttons and the sample display.
#include "platform/tv/colors/colordisplay.h"
#include "platform/tv/colors/colorselector.h"
#include "platform/tv/windows/dialog.h"
#include "platform/tv/colors/monoselector.h"
#include "tests/tv/rows.h"
#include "tests/tv/widgets.h"

namespace {

// Keeps the attribute the choosers make of their broadcasts, as the colour
// dialog does, and sends it back to them.
class TProbeDialog : public TDialog {
public:
    TProbeDialog() : TDialog(TRect(0, 0, 40, 12), "Probe") {}
    uint8_t Attr = 0x00;
    int Changes = 0;
    void HandleEvent(TEvent& event) override {
        // The base class goes first so that the views in the dialog get the event; one they clear
        // no longer counts as a broadcast below.
        TDialog::HandleEvent(event);
        if (event.What != evBroadcast) return;
        const uint8_t c = event.InfoPtr ? *static_cast<const uint8_t*>(event.InfoPtr) : 0;
        // A chooser sends only its own half, and the other nibble must survive. With Attr 0x1E,
        // foreground 0x0B gives 0x10 | 0x0B = 0x1B; background 6 then gives 0x0B | 0x60 = 0x6B.
        if (event.Command == cmColorForegroundChanged) Attr = (Attr & 0xF0) | c;
        else if (event.Command == cmColorBackgroundChanged) Attr = (Attr & 0x0F) | (c << 4);
        else return;
        // Counts just the two change commands, so neither the reply below nor the fixture's Set
        // adds to it.
        ++Changes;
        // This re-enters HandleEvent with cmColorSet, which matches neither command and returns,
        // so the exchange ends after one level.
        Message(this, evBroadcast, cmColorSet, &Attr);
    }
};

class ColorSelectorTest : public WidgetTest {
protected:
    TProbeDialog* D = nullptr;
    TColorSelector* Fore = nullptr;
    TColorSelector* Back = nullptr;
    TColorDisplay* Display = nullptr;

    void SetUp() override {
        Start();
        D = new TProbeDialog;
        // Each colour is a cell three columns wide, four cells to a row: 12 by 4 holds the 16
        // foreground colours, and the 12 by 2 grid below holds the 8 background colours.
        Fore = new TColorSelector(TRect(2, 2, 14, 6), TColorSelector::csForeground);
        Back = new TColorSelector(TRect(2, 7, 14, 9), TColorSelector::csBackground);
        Display = new TColorDisplay(TRect(16, 2, 30, 4), "Text ");
        D->Insert(Fore);
        D->Insert(Back);
        D->Insert(Display);
        D->SelectNext(false);
        DeskTop->Insert(D);
        Set(0x1E);
    }
    // Stands in for the owner choosing an attribute: Attr is written first because the message
    // carries its address. Changes stays as it was.
    void Set(uint8_t attr) {
        D->Attr = attr;
        Message(D, evBroadcast, cmColorSet, &D->Attr);
    }
    // The dialog stands at the desktop's top left, one row below the screen's.
    static int X(int x) { return x; }
    static int Y(int y) { return y + 1; }
};

TEST_F(ColorSelectorTest, GridsShowEveryColourWithAMarkerOnTheChosenOne) {
    // The chosen attribute is 0x1E. Foreground 14 lies in row 14 / 4 = 3, cell 14 % 4 = 2, so its
    // middle column is 2 * 3 + 1 = 7; background 1 has its marker in column 4 of the first row.
    EXPECT_EQ(Rows(*Fore),
              "████████████\n"
              "████████████\n"
              "████████████\n"
              "███████◘████\n");
    EXPECT_EQ(Rows(*Back),
              "████◘███████\n"
              "████████████\n");
    // Checks all three columns of a cell, the marker's included: colour c is drawn as foreground c
    // on black, so the attribute equals c. Colour 6 starts at x = 2 + 2 * 3 = 8, y = 2 + 1 = 3.
    for (int c = 0; c < 16; ++c)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(AttrAt(X(2 + c % 4 * 3 + i), Y(2 + c / 4)), c) << "foreground cell " << c;
    for (int c = 0; c < 8; ++c) EXPECT_EQ(AttrAt(X(2 + c % 4 * 3), Y(7 + c / 4)), c) << "background cell " << c;
    EXPECT_EQ(Rows(*Display),
              "Text Text Text\n"
              "Text Text Text\n");
    // The first and last cells of the display, whose right and bottom bounds (30, 4) are
    // exclusive.
    EXPECT_EQ(AttrAt(X(16), Y(2)), 0x1E);
    EXPECT_EQ(AttrAt(X(29), Y(3)), 0x1E);
    // Black on black: the marker takes a lighter ground, the display does not.
    Set(0x00);
    // Character 8 is the marker ◘ in code page 437. It stands in the middle of cell 0, and only
    // that column gets 0x70; its neighbour at x = 2 keeps 0x00.
    EXPECT_EQ(CharAt(X(3), Y(2)), '\x08');
    EXPECT_EQ(AttrAt(X(3), Y(2)), 0x70);
    EXPECT_EQ(AttrAt(X(2), Y(2)), 0x00);
    EXPECT_EQ(AttrAt(X(16), Y(2)), 0x00);
}

// The high nibble of 0x9E is 1001 in binary. Without its top bit it leaves 1, which fits the eight
// background cells.
TEST_F(ColorSelectorTest, BlinkBitIsNoBackgroundColour) {
    Set(0x9E);
    EXPECT_EQ(Fore->Color, 0x0E);
    EXPECT_EQ(Back->Color, 0x01);
}

TEST_F(ColorSelectorTest, ArrowsMoveTheChoiceAndWrap) {
    struct TCase {
        bool Foreground;
        uint8_t From;
        uint16_t Key;
        uint8_t To;
    };
    // Left and Right step by one, Up and Down by a row of four, all modulo the number of colours.
    // Down from 13 gives 17 % 16 = 1, and in the background grid Down from 6 gives 10 % 8 = 2, so
    // vertical moves keep their column.
    const TCase cases[] = {
        {true, 0x0, kbRight, 0x1}, {true, 0xF, kbRight, 0x0}, {true, 0x0, kbLeft, 0xF},   {true, 0x5, kbDown, 0x9},
        {true, 0xD, kbDown, 0x1},  {true, 0x2, kbUp, 0xE},    {false, 0x7, kbRight, 0x0}, {false, 0x0, kbLeft, 0x7},
        {false, 0x1, kbDown, 0x5}, {false, 0x6, kbDown, 0x2}, {false, 0x3, kbUp, 0x7},
    };
    for (const TCase& c : cases) {
        TColorSelector* s = c.Foreground ? Fore : Back;
        s->Focus();
        // The half not under test gets a fixed value: background 1 or foreground 14. Background 7
        // becomes 0x7E.
        Set(c.Foreground ? (0x10 | c.From) : static_cast<uint8_t>(c.From << 4 | 0x0E));
        Key(c.Key);
        Pump();
        EXPECT_EQ(s->Color, c.To) << (c.Foreground ? "foreground " : "background ") << int(c.From) << " key "
                                  << std::hex << c.Key;
        EXPECT_EQ(c.Foreground ? D->Attr & 0x0F : D->Attr >> 4, c.To) << "the owner heard it";
    }
    // Arrows reach only the focused grid.
    Fore->Focus();
    // Starts from foreground 0 on background 1. If the background grid moved as well, the result
    // would be 0x21 instead of 0x11.
    Set(0x10);
    Key(kbRight);
    Pump();
    EXPECT_EQ(Back->Color, 1);
    EXPECT_EQ(D->Attr, 0x11);
}

TEST_F(ColorSelectorTest, ClickAndDragChooseTheCellUnderTheMouse) {
    // Row 2, cell 3 is 2 * 4 + 3 = 11, so the foreground nibble of 0x1E becomes 0xB.
    Click(X(2 + 3 * 3 + 2), Y(2 + 2));   // colour 11, its last column
    Pump();
    EXPECT_EQ(D->Attr, 0x1B);
    EXPECT_EQ(D->Current, Fore) << "a click focuses the grid";
    EXPECT_EQ(Display->Color, 0x1B) << "the display follows";
    // Press on background 2, drag over 3 to 6, release there.
    Driver.PushMouse(TRawInput::MouseDown, X(2 + 2 * 3), Y(7), 1);
    Driver.PushMouse(TRawInput::MouseMove, X(2 + 3 * 3), Y(7), 1);
    // The second row of the background grid adds four: cell 2 there is colour 6. With the
    // foreground left from the click, that makes 0x6B.
    Driver.PushMouse(TRawInput::MouseMove, X(2 + 2 * 3 + 1), Y(8), 1);
    Driver.PushMouse(TRawInput::MouseUp, X(2 + 2 * 3 + 1), Y(8), 0);
    Pump();
    EXPECT_EQ(D->Attr, 0x6B);
    EXPECT_EQ(CharAt(X(2 + 2 * 3 + 1), Y(8)), '\x08');
    // A click beside the cells chooses nothing.
    const int changes = D->Changes;
    // x = 14 is the first column right of both grids. Comparing the count instead of Attr would
    // also catch a broadcast that repeated the present colour.
    Click(X(2 + 12), Y(3));
    Pump();
    EXPECT_EQ(D->Changes, changes);
}

class MonoSelectorTest : public ColorSelectorTest {};

TEST_F(MonoSelectorTest, FourChoicesGiveTheMonochromeAttributes) {
    auto* mono = new TMonoSelector(TRect(16, 5, 31, 9));
    D->Insert(mono);
    // Sent after the insertion, since the new view has not heard the attribute set in SetUp.
    Set(0x07);
    EXPECT_EQ(Rows(*mono),
              " (•) Normal    \n"
              " ( ) Highlight \n"
              " ( ) Underline \n"
              " ( ) Inverse   \n");
    const uint8_t want[] = {0x07, 0x0F, 0x01, 0x70};
    // Normal is chosen at the start, so this order makes each click a change, and it ends on
    // Normal, where the key presses below begin.
    for (int i : {2, 1, 3, 0}) {
        Click(X(20), Y(5 + i));
        Pump();
        // The dialog learns colours only through the two change broadcasts, so going from 0x0F to
        // 0x70 needs both of them.
        EXPECT_EQ(D->Attr, want[i]) << "button " << i;
        EXPECT_EQ(mono->Value, i);
    }
    Key(kbDown);   // moving chooses
    Pump();
    EXPECT_EQ(D->Attr, 0x0F);
    // Two steps up from Highlight: to Normal, then round to Inverse.
    Key(kbUp);
    Key(kbUp);
    Pump();
    EXPECT_EQ(D->Attr, 0x70);
    EXPECT_EQ(Rows(*mono),
              " ( ) Normal    \n"
              " ( ) Highlight \n"
              " ( ) Underline \n"
              " (•) Inverse   \n");
    Set(0x1E);   // none of the four
    EXPECT_EQ(mono->Value, TMonoSelector::noChoice);
    Set(0x01);
    EXPECT_EQ(mono->Value, 2);
}

}   // namespace

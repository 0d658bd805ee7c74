// SPDX-License-Identifier: MIT
// The list viewer in a dialog that is not modal, driven through the
// application's loop: its picture, its keys, the mouse and the wheel, and
// its tie to the scroll bar.
#include <string>
#include <vector>
#include "platform/tv/windows/dialog.h"
#include "platform/tv/controls/listviewer.h"
#include "platform/tv/windows/scrollbar.h"
#include "tests/tv/rows.h"
#include "tests/tv/widgets.h"

namespace {

// Supplies the viewer's text from a vector. GetText indexes Words without a check, so the range
// must not exceed the vector's size when items are drawn.
class TWordList : public TListViewer {
public:
    TWordList(const TRect& r, int cols, TScrollBar* v, std::vector<std::string> words)
        : TListViewer(r, cols, nullptr, v), Words(std::move(words)) {
        // The base class is built before Words is filled, so the range can be set only here.
        SetRange(static_cast<int>(Words.size()));
    }
    std::string GetText(int item, int maxLen) override { return Words[item].substr(0, maxLen); }
    std::vector<std::string> Words;
};

// Counts the selections its lists broadcast.
class TListDialog : public TDialog {
public:
    using TDialog::TDialog;
    std::vector<int> Selected;
    void HandleEvent(TEvent& event) override {
        TDialog::HandleEvent(event);
        if (event.What == evBroadcast && event.Command == cmListItemSelected) {
            // InfoPtr is the list that sent the broadcast, a meaning it has for this command, so
            // the cast must stay behind the test above. The index is taken at once, as the focus
            // may move later.
            Selected.push_back(static_cast<TListViewer*>(event.InfoPtr)->Focused);
            ClearEvent(event);
        }
    }
};

std::vector<std::string> Words(int n) {
    std::vector<std::string> w;
    for (int i = 0; i < n; ++i) w.push_back("item " + std::to_string(i));
    return w;
}

class ListViewerTest : public WidgetTest {
protected:
    TListDialog* D = nullptr;
    TScrollBar* Bar = nullptr;
    TWordList* List = nullptr;
    // A dialog at the desktop's top left (screen row 1) with a list of four
    // rows at screen columns 2-19, rows 3-6, and its bar in column 20.
    void Build(int items, int cols = 1) {
        // Start is called here and not in SetUp because each test picks its own item and column
        // count. D, Bar and List are null until Build has run.
        Start();
        D = new TListDialog(TRect(0, 0, 26, 8), "List");
        // The bar comes before the list, whose constructor takes its address.
        Bar = new TScrollBar(TRect(20, 2, 21, 6));
        D->Insert(Bar);
        List = new TWordList(TRect(2, 2, 20, 6), cols, Bar, Words(items));
        D->Insert(List);
        D->SelectNext(false);
        DeskTop->Insert(D);
    }
};

TEST_F(ListViewerTest, PictureAndColours) {
    Build(10);
    EXPECT_EQ(Rows(*D),
              "╔═[■]═════ List ═════════╗\n"
              "║                        ║\n"
              "║  item 0           ▲    ║\n"
              "║  item 1           ■    ║\n"
              "║  item 2           ▒    ║\n"
              "║  item 3           ▼    ║\n"
              "║                        ║\n"
              "╚════════════════════════╝\n");
    EXPECT_EQ(AttrAt(2, 3), AppColor(58)) << "the focused row";
    EXPECT_EQ(AttrAt(19, 3), AppColor(58));
    EXPECT_EQ(AttrAt(2, 4), AppColor(57)) << "the other rows";
    Key(kbDown);
    Pump();
    EXPECT_EQ(AttrAt(2, 3), AppColor(57));
    EXPECT_EQ(AttrAt(2, 4), AppColor(58));
    // The cursor is in the list's own coordinates: column 1 is where the text starts, after the
    // leading blank.
    EXPECT_EQ(List->Cursor.X, 1) << "the cursor stands on the focused row";
    EXPECT_EQ(List->Cursor.Y, 1);
}

TEST_F(ListViewerTest, TwoColumnsWithADivider) {
    // Items run down a column before going on to the next, so the second starts at item 4. Items 8
    // to 10 find no room in the eight places.
    Build(11, 2);
    EXPECT_EQ(ScreenRows(2, 3, 18, 4),
              " item 0  │ item 4 \n"
              " item 1  │ item 5 \n"
              " item 2  │ item 6 \n"
              " item 3  │ item 7 \n");
}

// Four rows are shown, and the view scrolls just far enough to keep the focus visible. PgDn goes
// from 0 to 4, which needs top item 1; a second goes to 8 with top 5, and PgUp back to 4 pulls the
// top to 4. With two columns the top moves by whole columns: item 8 needs top 4.
TEST_F(ListViewerTest, KeysMoveTheFocus) {
    struct Case {
        const char* Name;
        int Cols;
        std::vector<uint16_t> Keys;
        int Focused, TopItem;
    } cases[] = {
        {"Down", 1, {kbDown, kbDown}, 2, 0},
        {"Up stops at the first", 1, {kbUp}, 0, 0},
        {"Down past the page scrolls a row", 1, {kbDown, kbDown, kbDown, kbDown}, 4, 1},
        {"PgDn a page", 1, {kbPgDn}, 4, 1},
        {"PgDn, PgUp", 1, {kbPgDn, kbPgDn, kbPgUp}, 4, 4},
        {"Ctrl-PgDn the last", 1, {kbCtrlPgDn}, 9, 6},
        {"Ctrl-PgDn, Ctrl-PgUp", 1, {kbCtrlPgDn, kbCtrlPgUp}, 0, 0},
        {"End the last row shown", 1, {kbEnd}, 3, 0},
        {"End, Home", 1, {kbPgDn, kbEnd, kbHome}, 1, 1},
        {"Down stops at the last", 1, {kbCtrlPgDn, kbDown}, 9, 6},
        {"Left and Right go nowhere in one column", 1, {kbRight, kbLeft}, 0, 0},
        {"Right a column", 2, {kbRight}, 4, 0},
        {"Right past the columns scrolls a column", 2, {kbRight, kbRight}, 8, 4},
        {"Left back", 2, {kbRight, kbRight, kbLeft}, 4, 4},
    };
    Build(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // One list serves all cases, so columns, top item and focus are put back before the keys;
        // otherwise a case would start where the last one ended.
        List->NumCols = c.Cols;
        List->TopItem = 0;
        List->FocusItemNum(0);
        for (uint16_t k : c.Keys) Key(k);
        Pump();
        EXPECT_EQ(List->Focused, c.Focused);
        EXPECT_EQ(List->TopItem, c.TopItem);
        EXPECT_EQ(Bar->Value, c.Focused) << "the bar follows the focus";
    }
}

TEST_F(ListViewerTest, EnterSpaceAndDoubleClickSelect) {
    Build(10);
    Key(kbDown);
    Key(kbEnter);
    Key(kbDown);
    Key(' ');
    Pump();
    EXPECT_EQ(D->Selected, (std::vector<int>{1, 2}));
    // Screen row 6 is the list's fourth row, item 3.
    Click(5, 6);   // a single click only focuses
    Pump();
    EXPECT_EQ(List->Focused, 3);
    EXPECT_EQ(D->Selected.size(), 2u);
    // The first click moves the focus from 3 to 2 and the second completes the double click, so
    // just one more selection is recorded.
    Click(5, 5);
    Click(5, 5);
    Pump();
    EXPECT_EQ(D->Selected, (std::vector<int>{1, 2, 2}));
}

TEST_F(ListViewerTest, DragWheelAndBar) {
    Build(10);
    // The list covers screen rows 3 to 6: the press lands on item 1, the first move on item 3, and
    // row 7 is already outside, which scrolls to item 4.
    Driver.PushMouse(TRawInput::MouseDown, 4, 4, mbLeftButton);
    Driver.PushMouse(TRawInput::MouseMove, 4, 6, mbLeftButton);
    Driver.PushMouse(TRawInput::MouseMove, 4, 7, mbLeftButton);   // below: one further
    Driver.PushMouse(TRawInput::MouseUp, 4, 7, 0);
    Pump();
    EXPECT_EQ(List->Focused, 4);
    EXPECT_EQ(List->TopItem, 1);

    Driver.PushWheel(5, 4, mwDown);
    Pump();
    EXPECT_EQ(List->Focused, 7) << "three items a notch, down for a notch down";
    // Three notches from item 7 go to 4, 1 and then 0, as the focus stops at the first item
    // instead of reaching -2.
    Driver.PushWheel(5, 4, mwUp);
    Driver.PushWheel(5, 4, mwUp);
    Driver.PushWheel(5, 4, mwUp);
    Pump();
    EXPECT_EQ(List->Focused, 0);
    EXPECT_EQ(List->TopItem, 0);

    Click(20, 6);   // the bar's down arrow
    Pump();
    EXPECT_EQ(List->Focused, 1);
    // Setting the bar moves the list at once, with no Pump between. Item 8 then stands in the
    // bottom row, with item 5 at the top.
    Bar->SetValue(8);
    EXPECT_EQ(List->Focused, 8);
    EXPECT_EQ(ScreenText(2, 6, 8), " item 8 ");
}

TEST_F(ListViewerTest, EmptyAndShrinkingRange) {
    Build(0);
    EXPECT_EQ(ScreenText(2, 3, 9), " <empty> ");
    // With a range of zero, neither the keys nor the click may record a selection.
    Key(kbDown);
    Key(kbEnter);
    Click(5, 3);
    Pump();
    EXPECT_TRUE(D->Selected.empty()) << "nothing to select";
    List->Words = Words(6);
    List->SetRange(6);
    List->FocusItemNum(5);
    // The vector shrinks while the focus is still on item 5, and SetRange then brings the list in
    // line. No events are pumped between the two, as GetText relies on range and vector agreeing.
    List->Words = Words(2);
    List->SetRange(2);
    EXPECT_EQ(List->Focused, 0) << "a focus past the end goes back to the first item";
    // The bar counts item indexes, so two items give a maximum of 1.
    EXPECT_EQ(Bar->Max, 1);
    // The third row showed an item before; it must now be blank.
    EXPECT_EQ(ScreenText(2, 5, 9), "         ");
}

}   // namespace

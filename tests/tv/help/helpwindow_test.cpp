// SPDX-License-Identifier: MIT
// The help window and its viewer on the headless screen: layout and
// colours, cross-references by keys and mouse, going back, scrolling, the
// wrap that follows a resize or a zoom, and closing.
#include <gtest/gtest.h>

#include "platform/tv/desktop.h"
#include "platform/tv/help/helpviewer.h"
#include "platform/tv/help/helpwindow.h"
#include "platform/tv/windows/scrollbar.h"
#include "tests/help/helpfixture.h"
#include "tests/tv/widgets.h"

namespace {

std::string LongTopic() {
    std::string s = ".topic Long=3\n";
    for (int i = 1; i <= 40; ++i) s += " line " + std::to_string(i) + "\n";
    return s;
}

// A topic whose references stand below its first screen.
std::string DeepTopic() {
    std::string s = ".topic Deep=4\nDeep heading\n\n";
    for (int i = 1; i <= 30; ++i) s += " deep " + std::to_string(i) + "\n";
    return s + "\nOn to {Long} or {Start}.\n";
}

const std::string source =
    ".topic Start=0\n"
    "Welcome to help. See {Printing} or {the index:Index} for more.\n\n"
    "  Kept as it stands.\n"
    ".topic Printing=5\n"
    "Printing text. Back to {Start}.\n"
    ".topic Index=9\n"
    " {Start}\n {Printing}\n" +
    LongTopic() + DeepTopic();

class HelpWindowTest : public WidgetTest, public THelpDir {
protected:
    void SetUp() override {
        Start();
        WriteBytes(Compile(source));
    }
    // A help window on the test file at a context, on the desktop.
    THelpWindow* Show(uint16_t context) {
        auto* w = new THelpWindow(new THelpFile(new TDosStream(Path(), stOpenRead)), context);
        DeskTop->Insert(w);
        return w;
    }
    // The window's rows as text, one line each.
    static std::string Rows(TView* v) {
        TPoint at = v->MakeGlobal({0, 0});
        std::string out;
        for (int y = 0; y < v->Size.Y; ++y) out += Text(at.X, at.Y + y, v->Size.X) + "\n";
        return out;
    }
    static std::string ViewerLine(THelpWindow* w, int y) {
        TPoint at = w->Viewer->MakeGlobal({0, y});
        return Text(at.X, at.Y, w->Viewer->Size.X);
    }
};

TEST_F(HelpWindowTest, ShowsTheTopicWrappedInItsColours) {
    THelpWindow* w = Show(0);
    EXPECT_EQ(w->GetBounds(), TRect(15, 2, 65, 20));   // centred on the desktop (screen rows 1 to 23)
    std::string rows = Rows(w);
    // The first rows (the frame in code page 437 bytes).
    EXPECT_EQ(rows.substr(0, 4 * 51), "\xC9\xCD[\xFE]" + std::string(17, '\xCD') + " Help " + std::string(17, '\xCD') +
                                          "[\x18]\xCD\xBB\n"
                                          "\xBAWelcome to help. See Printing or the index for  \x1E\n"
                                          "\xBAmore.                                           \xB2\n"
                                          "\xBA                                                \xB2\n");
    EXPECT_EQ(ViewerLine(w, 3), "  Kept as it stands.                            ");
    // Colours: application entries 64 to 71 through the window.
    TPoint v = w->Viewer->MakeGlobal({0, 0});
    TPoint corner = w->MakeGlobal({0, 0});
    EXPECT_EQ(AttrAt(corner.X, corner.Y), AppColor(65));   // active frame
    EXPECT_EQ(AttrAt(v.X, v.Y), AppColor(69));   // text
    EXPECT_EQ(AttrAt(v.X + 21, v.Y), AppColor(71));   // "Printing", selected
    EXPECT_EQ(AttrAt(v.X + 33, v.Y), AppColor(70));   // "the index", a keyword
    EXPECT_EQ(AttrAt(v.X + w->Viewer->Size.X, v.Y + 1), AppColor(67));   // scroll bar page
    EXPECT_EQ(AppColor(71), 0x1E);
}

TEST_F(HelpWindowTest, TabShiftTabEnterAndAltF1) {
    THelpWindow* w = Show(0);
    THelpViewer* v = w->Viewer;
    TPoint at = v->MakeGlobal({0, 0});
    EXPECT_EQ(v->Selected, 0);
    Key(kbTab);
    Pump();
    EXPECT_EQ(v->Selected, 1);
    EXPECT_EQ(AttrAt(at.X + 33, at.Y), AppColor(71));
    EXPECT_EQ(AttrAt(at.X + 21, at.Y), AppColor(70));
    Key(kbTab);   // round to the first
    Key(kbShiftTab);
    Pump();
    EXPECT_EQ(v->Selected, 1);
    Key(kbEnter);   // the index
    Pump();
    EXPECT_EQ(ViewerLine(w, 0).substr(0, 9), " Start   ");
    EXPECT_EQ(ViewerLine(w, 1).substr(0, 9), " Printing");
    Key(kbTab);
    Key(kbEnter);   // Printing
    Pump();
    EXPECT_EQ(ViewerLine(w, 0).substr(0, 31), "Printing text. Back to Start.  ");
    EXPECT_EQ(v->HistoryDepth(), 2u);
    Key(kbAltF1);
    Pump();
    EXPECT_EQ(ViewerLine(w, 1).substr(0, 9), " Printing");
    EXPECT_EQ(v->Selected, 1);   // as it was left
    Key(kbAltF1);
    Key(kbAltF1);   // nothing further back: stays
    Pump();
    EXPECT_EQ(ViewerLine(w, 0).substr(0, 16), "Welcome to help.");
    EXPECT_EQ(v->Selected, 1);
    EXPECT_EQ(v->HistoryDepth(), 0u);
}

TEST_F(HelpWindowTest, ATopicOpensAtItsHeadingAndBackReturnsToThePlaceLeft) {
    THelpWindow* w = Show(4);
    THelpViewer* v = w->Viewer;
    // Opened directly: the heading on the first row, the first reference
    // selected where it stands, below the view.
    EXPECT_EQ(v->Delta.Y, 0);
    EXPECT_EQ(v->Selected, 0);
    EXPECT_EQ(ViewerLine(w, 0).substr(0, 12), "Deep heading");
    Key(kbEnter);   // Long, at its top
    Pump();
    EXPECT_EQ(ViewerLine(w, 0).substr(0, 7), " line 1");
    Key(kbAltF1);   // back where it was left: at the top
    Pump();
    EXPECT_EQ(v->Delta.Y, 0);
    EXPECT_EQ(v->Selected, 0);
    Key(kbTab);   // Start: scrolled into view now
    Pump();
    const int left = v->Delta.Y;
    EXPECT_GT(left, 0);
    Key(kbEnter);   // a topic followed to opens at its heading too
    Pump();
    EXPECT_EQ(v->Delta.Y, 0);
    EXPECT_EQ(ViewerLine(w, 0).substr(0, 16), "Welcome to help.");
    Key(kbAltF1);
    Pump();
    EXPECT_EQ(v->Delta.Y, left);
    EXPECT_EQ(v->Selected, 1);
}

TEST_F(HelpWindowTest, AClickSelectsADoubleClickFollows) {
    THelpWindow* w = Show(0);
    TPoint at = w->Viewer->MakeGlobal({0, 0});
    Click(at.X + 35, at.Y);   // on "the index"
    Pump();
    EXPECT_EQ(w->Viewer->Selected, 1);
    EXPECT_EQ(ViewerLine(w, 0).substr(0, 7), "Welcome");
    Click(at.X + 2, at.Y);   // plain text: nothing
    Pump();
    EXPECT_EQ(w->Viewer->Selected, 1);
    Driver.PushPause(1000);   // not a double click of the one before
    Click(at.X + 22, at.Y);
    Click(at.X + 22, at.Y);   // "Printing", twice
    Pump();
    EXPECT_EQ(ViewerLine(w, 0).substr(0, 14), "Printing text.");
}

TEST_F(HelpWindowTest, KeysBarsAndWheelScroll) {
    THelpWindow* w = Show(3);
    THelpViewer* v = w->Viewer;
    EXPECT_EQ(ViewerLine(w, 0).substr(0, 7), " line 1");
    Key(kbPgDn);
    Pump();
    EXPECT_EQ(v->Delta.Y, 15);
    Key(kbUp);
    Pump();
    EXPECT_EQ(v->Delta.Y, 14);
    EXPECT_EQ(ViewerLine(w, 0).substr(0, 8), " line 15");
    TPoint at = v->MakeGlobal({2, 2});
    Driver.PushWheel(at.X, at.Y, -1);
    Pump();
    EXPECT_EQ(v->Delta.Y, 11);
    // The down arrow of the vertical bar.
    TPoint arrow = v->VScrollBar->MakeGlobal({0, v->VScrollBar->Size.Y - 1});
    Click(arrow.X, arrow.Y);
    Pump();
    EXPECT_EQ(v->Delta.Y, 12);
    Key(kbCtrlPgDn);
    Pump();
    EXPECT_EQ(v->Delta.Y, 40 - v->Size.Y);
    EXPECT_EQ(ViewerLine(w, v->Size.Y - 1).substr(0, 8), " line 40");
}

TEST_F(HelpWindowTest, ResizeAndZoomWrapAgain) {
    THelpWindow* w = Show(0);
    TRect narrow(0, 0, 40, 18);
    w->Locate(narrow);
    // 38 columns of text less the scroll bar: 38 wide.
    EXPECT_EQ(w->Viewer->Size.X, 38);
    EXPECT_EQ(ViewerLine(w, 0), "Welcome to help. See Printing or the  ");
    EXPECT_EQ(ViewerLine(w, 1), "index for more.                       ");
    // The selected reference keeps its colour where the wrap put it.
    TPoint at = w->Viewer->MakeGlobal({0, 0});
    EXPECT_EQ(AttrAt(at.X + 21, at.Y), AppColor(71));
    Key(kbF3);   // zoom: the whole desktop
    Pump();
    EXPECT_EQ(w->Size.X, 80);
    EXPECT_EQ(ViewerLine(w, 0).substr(0, 64), "Welcome to help. See Printing or the index for more.            ");
    Key(kbF3);
    Pump();
    EXPECT_EQ(w->Size.X, 40);
    EXPECT_EQ(ViewerLine(w, 1).substr(0, 15), "index for more.");
    // Ctrl-F5, then Shift-Left twice and Enter: two columns narrower.
    Key(kbCtrlF5);
    Driver.PushKey(kbLeft, kbLeftShift);
    Driver.PushKey(kbLeft, kbLeftShift);
    Key(kbEnter);
    Pump();
    EXPECT_EQ(w->Size.X, 38);
    EXPECT_EQ(ViewerLine(w, 0), "Welcome to help. See Printing or the");
    EXPECT_EQ(ViewerLine(w, 1), "index for more.                     ");
}

TEST_F(HelpWindowTest, AContextWithoutTopicAndAFileThatIsNoHelpFile) {
    THelpWindow* w = Show(77);
    EXPECT_EQ(ViewerLine(w, 0).substr(0, 36), " No help available in this context. ");
    EXPECT_EQ(w->Viewer->Selected, -1);
    Key(kbTab);
    Key(kbEnter);
    Pump();
    EXPECT_EQ(w->Viewer->HistoryDepth(), 0u);
    delete w;
    WriteBytes("not a help file");
    w = Show(0);
    EXPECT_EQ(ViewerLine(w, 0).substr(0, 35), " No help available in this context.");
}

TEST_F(HelpWindowTest, EscAndTheCloseIconEndTheModalWindow) {
    for (bool byMouse : {false, true}) {
        SCOPED_TRACE(byMouse);
        auto* w = new THelpWindow(new THelpFile(new TDosStream(Path(), stOpenRead)), 0);
        Probe([] { EXPECT_EQ(Text(15, 3, 3), "\xC9\xCD["); });   // the window stands
        if (byMouse) Click(15 + 3, 3);   // the close icon
        else Key(kbEsc);
        EXPECT_EQ(DeskTop->ExecView(w), cmCancel);
        delete w;
        EXPECT_EQ(Text(15, 3, 3), "\xB0\xB0\xB0");
    }
}

}   // namespace

namespace {

TEST_F(HelpWindowTest, ASmallerScreenKeepsTheWindowInViewAndWrapsItsText) {
    THelpWindow* w = Show(0);
    Driver.PushResize(30, 10);
    Pump();
    TRect r = w->GetBounds();
    EXPECT_GE(r.A.X, 0);
    EXPECT_LE(r.B.X, 30);
    EXPECT_LE(w->Size.Y, DeskTop->Size.Y);
    EXPECT_EQ(w->Viewer->Size.X, w->Size.X - 2);
    EXPECT_EQ(w->Viewer->Topic->Width(), w->Viewer->Size.X);
    // A new window on the small screen fits it too.
    auto* small = new THelpWindow(new THelpFile(new TDosStream(Path(), stOpenRead)), 0);
    EXPECT_LE(small->Size.X, 30);
    delete small;
}

}   // namespace

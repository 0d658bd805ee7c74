// The Screen Colors command: its groups and items, and the colour dialog
// run on the reader's palettes through the headless screen.
#include "screens/screencolors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "platform/tv/colorgroup.h"

namespace {

// Every item of every group, in order, with the entry it edits.
TEST(ReaderColorGroups, GroupsAndItemsInOrderWithTheirEntries) {
    const std::string want =
        "Desktop: Color 32\n"
        "Menus: Normal 2, Disabled 3, Shortcut 4, Selected 5, Selected disabled 6, "
        "Shortcut selected 7\n"
        "Dialogs/Calc: Frame/background 33, Frame icons 34, Scroll bar page 35, "
        "Scroll bar icons 36, Static text 37, Label normal 38, Label selected 39, "
        "Label shortcut 40, Button normal 41, Button default 42, Button selected 43, "
        "Button disabled 44, Button shortcut 45, Button shadow 46, Cluster normal 47, "
        "Cluster selected 48, Cluster shortcut 49, Input normal 50, Input selected 51, "
        "Input arrow 52, History button 53, History sides 54, History bar page 55, "
        "History bar icons 56, List normal 57, List focused 58, List selected 59, "
        "List divider 60, Information pane 61\n"
        "Viewer: Frame passive 8, Frame active 9, Frame icons 10, Scroll bar page 11, "
        "Scroll bar icons 12, Text 13\n"
        "Help: Frame Passive 8, Frame active 9, Frame icons 10, Scroll bar page 11, "
        "Scroll bar icons 12, Normal text 21, Normal keyword 13, Highlight keyword 14, "
        "Selected text 13, Selected example 14, Selected keyword 16, Sel/high keyword 17\n";
    TColorGroup* groups = ReaderColorGroups();
    std::string got;
    for (const TColorGroup* g = groups; g; g = g->Next) {
        got += g->Name + ":";
        for (const TColorItem* i = g->Items; i; i = i->Next)
            got += (i == g->Items ? " " : ", ") + i->Name + " " + std::to_string(i->Index);
        got += "\n";
    }
    DisposeColorGroups(groups);
    EXPECT_EQ(got, want);
}

}  // namespace

// SPDX-License-Identifier: MIT
#include "screens/screencolors.h"
#include <memory>
#include "platform/tv/colors/colordialog.h"
#include "platform/tv/colors/colorgroup.h"
#include "platform/tv/desktop.h"
#include "platform/tv/system/memory.h"
#include "platform/tv/program.h"

namespace {

// "Dialogs/Calc": entries 33 to 61, one item each, in order.
TColorItem* DialogItems() {
    static const char* const names[] = {
        "Frame/background", "Frame icons",      "Scroll bar page",  "Scroll bar icons",  "Static text",
        "Label normal",     "Label selected",   "Label shortcut",   "Button normal",     "Button default",
        "Button selected",  "Button disabled",  "Button shortcut",  "Button shadow",     "Cluster normal",
        "Cluster selected", "Cluster shortcut", "Input normal",     "Input selected",    "Input arrow",
        "History button",   "History sides",    "History bar page", "History bar icons", "List normal",
        "List focused",     "List selected",    "List divider",     "Information pane",
    };
    // 29 names for 29 entries: a name left out or added would give the names after it the wrong
    // palette entry.
    static_assert(std::size(names) == 61 - 33 + 1);
    // Built from the tail, since each new item takes the rest of the list as its next: i = 28
    // makes entry 61 with no successor, i = 0 makes entry 33, the head that is returned.
    TColorItem* items = nullptr;
    for (int i = static_cast<int>(std::size(names)) - 1; i >= 0; --i)
        items = ColorItem(names[i], static_cast<uint8_t>(33 + i), items);
    return items;
}

}   // namespace

// The "Desktop" item edits the dialogs' passive frame (32), not the desktop
// background (1); "Help" offers the viewer's entries again.
TColorGroup* ReaderColorGroups() {
    // Each call takes the rest of its list as its last argument, so the nesting order is the
    // display order and the innermost item or group ends the list. The number is the palette entry
    // an item edits. Several items may share one: "Normal keyword" and "Selected text" both edit
    // 13, which is also the viewer's "Text", so changing one changes all three.
    return ColorGroup(
        "Desktop", ColorItem("Color", 32),
        ColorGroup(
            "Menus",
            ColorItem(
                "Normal", 2,
                ColorItem("Disabled", 3,
                          ColorItem("Shortcut", 4,
                                    ColorItem("Selected", 5,
                                              ColorItem("Selected disabled", 6, ColorItem("Shortcut selected", 7)))))),
            ColorGroup(
                "Dialogs/Calc", DialogItems(),
                ColorGroup(
                    "Viewer",
                    ColorItem(
                        "Frame passive", 8,
                        ColorItem("Frame active", 9,
                                  ColorItem("Frame icons", 10,
                                            ColorItem("Scroll bar page", 11,
                                                      ColorItem("Scroll bar icons", 12, ColorItem("Text", 13)))))),
                    ColorGroup(
                        "Help",
                        ColorItem(
                            "Frame Passive", 8,
                            ColorItem(
                                "Frame active", 9,
                                ColorItem(
                                    "Frame icons", 10,
                                    ColorItem("Scroll bar page", 11,
                                              ColorItem("Scroll bar icons", 12,
                                                        ColorItem(
                                                            "Normal text", 21,
                                                            ColorItem("Normal keyword", 13,
                                                                      ColorItem("Highlight keyword", 14,
                                                                                ColorItem(
                                                                                    "Selected text", 13,
                                                                                    ColorItem(
                                                                                        "Selected example", 14,
                                                                                        ColorItem(
                                                                                            "Selected keyword", 16,
                                                                                            ColorItem(
                                                                                                "Sel/high keyword",
                                                                                                17)))))))))))))))));
}

// Runs the colour dialog on a copy of the palette and writes the result back unless it is
// cancelled.
void ChooseScreenColors() {
    // No palette is passed here; SetData supplies it once the dialog has been accepted.
    auto* dialog = new TColorDialog(nullptr, ReaderColorGroups());
    dialog->HelpCtx = hcColorDialog;
    // ValidView destroys what it refuses.
    std::unique_ptr<TColorDialog> owned(Application->ValidView(dialog));
    // After a refusal dialog points at a destroyed object, so nothing below may touch it.
    if (!owned) return;
    // A reference, not a copy: GetData below writes straight into the palette the views' colours
    // are looked up in.
    TPalette& inUse = Application->GetPalette();
    dialog->SetData(&inUse);
    if (DeskTop->ExecView(dialog) != cmCancel) {
        // The dialog is still alive here, as owned frees it at the end of the function.
        dialog->GetData(&inUse);
        // Drops the cached drawing buffers of the views. They hold cells in the old colours, and
        // Redraw could copy those to the screen instead of drawing afresh, so this has to come
        // first.
        DoneMemory();
        Application->Redraw();
    }
}

// SPDX-License-Identifier: MIT
// TMenuView: what the menu bar and the menu boxes share. While a menu runs
// (Execute) it reads events itself:
//   - arrows move the highlight (Left/Right on the bar, Up/Down in a box;
//     Right on a submenu entry opens it, else Left/Right in a box move to
//     the bar's neighbouring entry, or Left back out of an inner box), Home/End
//     go to the first or last entry, lines are skipped;
//   - Enter chooses the highlighted entry or opens its submenu; Esc closes
//     a box opened from another box, and the whole menu from a box dropped
//     from the bar or from the bar itself; a hot letter (plain or Alt) chooses the entry it marks, and
//     an Alt-letter that a box does not know goes to the bar;
//   - an item's hot key chooses it from anywhere in the tree;
//   - the mouse highlights while a button is held, a release chooses; a
//     press outside every open menu closes them all and is consumed;
//   - a command arriving from elsewhere (the status line) closes the menus
//     and is carried out afterwards; cmMenu only closes them, and an unserved
//     cmHelp leaves them open.
// A disabled item can be highlighted but is never chosen. While closed, the
// view answers the hot keys of its enabled items with their commands.
#pragma once
#include "platform/tv/menus/menus.h"
#include "platform/tv/view.h"

class TMenuView : public TView {
public:
    TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parentMenu);

    TMenu* Menu;
    TMenuView* ParentMenu;
    TMenuItem* Current = nullptr;

    // Runs the menu until an entry is chosen (its command) or it closes (0).
    uint16_t Execute() override;
    void HandleEvent(TEvent& event) override;
    // The help context of the highlighted item, else of the entry that
    // opened this menu, else the view's own.
    uint16_t GetHelpCtx() override;
    TPalette& GetPalette() const override;

    // Where an item is drawn, in the view's own coordinates.
    virtual TRect GetItemRect(const TMenuItem* item) const = 0;
    virtual bool Horizontal() const = 0;

protected:
    // The item under a point of the view's coordinates, lines excluded.
    TMenuItem* ItemAt(TPoint local) const;
    // The item of this menu whose hot letter is c.
    TMenuItem* FindItem(char c) const;
    // The colours of an item: normal and shortcut attributes.
    uint16_t ItemColors(const TMenuItem* item, bool highlighted) const;
    // Runs Execute as the modal view of the menu's owner.
    uint16_t RunModal();

    // An event a submenu gave back for this menu to handle next.
    TEvent Pending{};
    // Submenus open as the highlight moves (after a mouse press, an
    // Alt-letter, Down or a submenu that closed to pass on an event).
    bool Dropped = false;
    // The screen became too small for the menu: it closes with every menu
    // it was opened from.
    bool OutOfRoom = false;

private:
    // What one event does to a running menu: nothing, a new highlight, the
    // highlighted entry chosen, the menu closed, the event given to the
    // outer menu (closing this one), or an item's hot key chosen.
    enum TStep { stStay, stMoved, stChoose, stClose, stPassUp, stHotKey };
    TStep MouseStep(const TEvent& e);
    TStep KeyStep(const TEvent& e, uint16_t& command);
    void MoveHighlight(bool forwards);
    void HighlightEnd(bool last);
    TMenuView* TopMenu();
    bool InParentChain(TPoint global, bool& onItem) const;
    bool OnOpeningItem(TPoint global) const;
    void PassUp(const TEvent& event);
    uint16_t OpenSubMenu();
};

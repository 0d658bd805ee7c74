// SPDX-License-Identifier: MIT
#include "platform/tv/menus/menus.h"
#include "platform/tv/view.h"

// Builds, searches and frees menu trees. Deleting a menu deletes its items, and each item deletes
// its submenu, so freeing the root frees the tree, and a menu must hang under one item only. The
// builders link the nodes they are given without copying them.
TMenuItem::~TMenuItem() { delete SubMenu; }

bool TMenuItem::Disabled() const { return Command != 0 && !TView::CommandEnabled(Command); }

TMenu::~TMenu() {
    // Iterative, so a long menu cannot exhaust the stack.
    while (Items) {
        TMenuItem* next = Items->Next;
        delete Items;
        Items = next;
    }
}

TMenuItem* NewItem(std::string_view name, std::string_view keyLabel, uint16_t keyCode, uint16_t command,
                   uint16_t helpCtx, TMenuItem* next) {
    return new TMenuItem(name, keyLabel, keyCode, command, helpCtx, nullptr, next);
}

TMenuItem* NewLine(TMenuItem* next) { return new TMenuItem({}, {}, kbNoKey, 0, hcNoContext, nullptr, next); }

TMenuItem* NewSubMenu(std::string_view name, uint16_t helpCtx, TMenu* menu, TMenuItem* next) {
    return new TMenuItem(name, {}, kbNoKey, 0, helpCtx, menu, next);
}

TMenu* NewMenu(TMenuItem* items) { return new TMenu(items); }

TMenuItem* FindHotKey(TMenu* menu, uint16_t keyCode) {
    if (!menu || keyCode == kbNoKey) return nullptr;
    for (TMenuItem* p = menu->Items; p; p = p->Next) {
        // The search goes depth first in display order. A disabled match does not end it, so a
        // later enabled item with the same key is still found.
        if (p->SubMenu) {
            if (TMenuItem* q = FindHotKey(p->SubMenu, keyCode)) return q;
        } else if (p->Command != 0 && p->KeyCode == keyCode && !p->Disabled()) {
            return p;
        }
    }
    return nullptr;
}

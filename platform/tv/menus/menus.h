// SPDX-License-Identifier: MIT
// Menu trees: a TMenu is a list of items; an item either issues a command
// (with an optional key label shown at its right and a hot key answered even
// while the menu is closed), opens a submenu, or is a separator line.
// Items own their texts and submenus; a menu owns its items. An item counts
// as disabled while its command is disabled in the application's command set.
//
// Build a tree in display order with the builders, each taking the item that
// follows it:
//   NewMenu(NewSubMenu("~F~ile", hcFile, NewMenu(
//       NewItem("~O~pen", "F3", kbF3, cmOpen, hcOpen,
//       NewLine(
//       NewItem("E~x~it", "Alt-X", kbAltX, cmQuit, hcExit)))), nullptr));
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include "platform/tv/system/event.h"

struct TMenu;

struct TMenuItem {
    TMenuItem* Next = nullptr;
    std::string Name;   // "~" marks the hot letter
    std::string KeyLabel;   // shown right-aligned in a box
    uint16_t KeyCode = kbNoKey;
    uint16_t Command = 0;   // 0 for a submenu or a line
    uint16_t HelpCtx = hcNoContext;
    TMenu* SubMenu = nullptr;

    TMenuItem(std::string_view name, std::string_view keyLabel, uint16_t keyCode, uint16_t command, uint16_t helpCtx,
              TMenu* subMenu, TMenuItem* next)
        : Next(next),
          Name(name),
          KeyLabel(keyLabel),
          KeyCode(keyCode),
          Command(command),
          HelpCtx(helpCtx),
          SubMenu(subMenu) {}
    ~TMenuItem();
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    bool IsLine() const { return Command == 0 && !SubMenu; }
    bool Disabled() const;   // a command item whose command is disabled
};

struct TMenu {
    TMenuItem* Items = nullptr;
    TMenuItem* Default = nullptr;   // a box opens on it: the item used last

    explicit TMenu(TMenuItem* items) : Items(items), Default(items) {}
    ~TMenu();
    TMenu(const TMenu&) = delete;
    TMenu& operator=(const TMenu&) = delete;
};

TMenuItem* NewItem(std::string_view name, std::string_view keyLabel, uint16_t keyCode, uint16_t command,
                   uint16_t helpCtx, TMenuItem* next = nullptr);
TMenuItem* NewLine(TMenuItem* next = nullptr);
TMenuItem* NewSubMenu(std::string_view name, uint16_t helpCtx, TMenu* menu, TMenuItem* next = nullptr);
TMenu* NewMenu(TMenuItem* items);

// The enabled command item of a tree whose hot key is keyCode, searching
// submenus too; null when there is none (or keyCode is kbNoKey).
TMenuItem* FindHotKey(TMenu* menu, uint16_t keyCode);

// SPDX-License-Identifier: MIT
// TView: the base of every visible object. A view has bounds in its owner's
// coordinates, state and option flags, and draws through the palette chain
// into the screen, clipped by its owners and by the views in front of it.
#pragma once
#include <bitset>
#include <cstdint>
#include <string_view>
#include "platform/tv/system/drawbuf.h"
#include "platform/tv/system/event.h"
#include "platform/tv/system/objects.h"
#include "platform/tv/palette.h"

class TGroup;

// State flags.
enum : uint16_t {
    sfVisible = 0x0001,
    sfCursorVis = 0x0002,
    sfCursorIns = 0x0004,
    sfShadow = 0x0008,
    sfActive = 0x0010,
    sfSelected = 0x0020,
    sfFocused = 0x0040,
    sfDragging = 0x0080,
    sfDisabled = 0x0100,
    sfModal = 0x0200,
    sfDefault = 0x0400,
    sfExposed = 0x0800,
};

// Option flags.
enum : uint16_t {
    ofSelectable = 0x0001,
    ofTopSelect = 0x0002,
    ofFirstClick = 0x0004,
    ofFramed = 0x0008,
    ofPreProcess = 0x0010,
    ofPostProcess = 0x0020,
    ofBuffered = 0x0040,
    ofTileable = 0x0080,
    ofCenterX = 0x0100,
    ofCenterY = 0x0200,
    ofCentered = 0x0300,
    ofValidate = 0x0400,
};

// Grow modes: which edges follow the owner's lower right corner on a resize.
enum : uint8_t {
    gfGrowLoX = 0x01,
    gfGrowLoY = 0x02,
    gfGrowHiX = 0x04,
    gfGrowHiY = 0x08,
    gfGrowAll = 0x0F,
    gfGrowRel = 0x10,
};

// Drag modes.
enum : uint8_t {
    dmDragMove = 0x01,
    dmDragGrow = 0x02,
    dmLimitLoX = 0x10,
    dmLimitLoY = 0x20,
    dmLimitHiX = 0x40,
    dmLimitHiY = 0x80,
    dmLimitAll = 0xF0,
};

// Commands 0-255 can be disabled; higher ones are always enabled.
class TCommandSet {
public:
    bool Has(uint16_t cmd) const { return cmd > 255 || Bits[cmd]; }
    void EnableCmd(uint16_t cmd) {
        if (cmd <= 255) Bits.set(cmd);
    }
    void DisableCmd(uint16_t cmd) {
        if (cmd <= 255) Bits.reset(cmd);
    }
    void EnableCmd(const TCommandSet& s) { Bits |= s.Bits; }
    void DisableCmd(const TCommandSet& s) { Bits &= ~s.Bits; }
    TCommandSet& operator+=(uint16_t cmd) {
        EnableCmd(cmd);
        return *this;
    }
    TCommandSet& operator-=(uint16_t cmd) {
        DisableCmd(cmd);
        return *this;
    }
    bool IsEmpty() const { return Bits.none(); }
    friend bool operator==(const TCommandSet& a, const TCommandSet& b) { return a.Bits == b.Bits; }
    friend bool operator!=(const TCommandSet& a, const TCommandSet& b) { return !(a == b); }
    void EnableAll() { Bits.set(); }

private:
    std::bitset<256> Bits;
};

class TView {
public:
    explicit TView(const TRect& bounds);
    virtual ~TView();   // removes itself from its owner first
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    TGroup* Owner = nullptr;
    TView* Next = nullptr;   // circular list of the owner's subviews
    TPoint Origin{0, 0};
    TPoint Size{0, 0};
    TPoint Cursor{0, 0};
    uint8_t GrowMode = 0;
    uint8_t DragMode = dmLimitLoY;
    uint16_t HelpCtx = hcNoContext;
    uint16_t State = sfVisible;
    uint16_t Options = 0;
    uint16_t EventMask = evMouseDown | evKeyDown | evCommand;

    // Drawing.
    virtual void Draw();
    void DrawView();
    void DrawCursor();
    bool Exposed();
    virtual TPalette& GetPalette() const;   // the empty palette: indices pass through
    uint8_t MapColor(uint8_t index) const;
    uint16_t GetColor(uint16_t colors) const;   // two indices, low and high byte
    void WriteBuf(int x, int y, int w, int h, const TScreenCell* buf);   // rows of w cells
    // The buffer forms read at most maxViewWidth cells.
    void WriteBuf(int x, int y, int w, int h, const TDrawBuffer& b) {
        if (w > 0 && h > maxViewWidth / w) h = maxViewWidth / w;
        WriteBuf(x, y, w > maxViewWidth ? maxViewWidth : w, h, b.Data);
    }
    void WriteLine(int x, int y, int w, int h, const TScreenCell* buf);   // one row, repeated
    void WriteLine(int x, int y, int w, int h, const TDrawBuffer& b) {
        WriteLine(x, y, w > maxViewWidth ? maxViewWidth : w, h, b.Data);
    }
    void WriteChar(int x, int y, char c, uint8_t color, int count);   // color: palette index
    void WriteStr(int x, int y, std::string_view str, uint8_t color);

    // Events.
    virtual void HandleEvent(TEvent& event);
    void ClearEvent(TEvent& event);
    virtual void GetEvent(TEvent& event);
    virtual void PutEvent(TEvent& event);
    bool EventAvail();
    bool MouseEvent(TEvent& event, uint16_t mask);   // waits for a mouse event of mask; false on release
    bool MouseInView(TPoint mouse) const;
    bool ContainsMouse(const TEvent& event) const;
    TPoint MakeGlobal(TPoint source) const;
    TPoint MakeLocal(TPoint source) const;

    // State.
    virtual void SetState(uint16_t aState, bool enable);
    bool GetState(uint16_t aState) const { return (State & aState) == aState; }
    virtual bool Valid(uint16_t command);
    virtual uint16_t GetHelpCtx();
    void Select();
    bool Focus();
    void Show();
    void Hide();
    void SetCursor(int x, int y);
    void ShowCursor();
    void HideCursor();
    void NormalCursor();
    void BlockCursor();
    virtual void EndModal(uint16_t command);
    virtual uint16_t Execute();

    // Geometry.
    TRect GetBounds() const;
    TRect GetExtent() const;
    TRect GetClipRect() const;
    void SetBounds(const TRect& bounds);
    virtual void ChangeBounds(const TRect& bounds);
    virtual void CalcBounds(TRect& bounds, TPoint delta);
    virtual void SizeLimits(TPoint& min, TPoint& max);
    void Locate(TRect& bounds);
    void MoveTo(int x, int y);
    void GrowTo(int x, int y);
    // Moves or resizes the view by the mouse (event is the press) or, for a
    // key event, by the arrow keys until Enter or Esc.
    void DragView(TEvent& event, uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize);

    // Data exchange with dialogs.
    virtual std::size_t DataSize();
    virtual void GetData(void* rec);
    virtual void SetData(void* rec);

    // Z-order.
    TView* TopView();
    TView* NextView();
    TView* PrevView();
    TView* Prev();
    void MakeFirst();
    void PutInFrontOf(TView* target);
    virtual void Awaken() {}

    // Commands: the application's enabled set.
    static bool CommandEnabled(uint16_t command);
    static void DisableCommands(const TCommandSet& commands);
    static void EnableCommands(const TCommandSet& commands);
    static void DisableCommand(uint16_t command);
    static void EnableCommand(uint16_t command);
    static void GetCommands(TCommandSet& commands);
    static void SetCommands(const TCommandSet& commands);

    static bool CommandSetChanged;
    static TCommandSet CurCommandSet;
    static bool ShowMarkers;
    static uint8_t ErrorAttr;
};

// Messages: sends a command or broadcast event to a view and returns the
// InfoPtr of the view that cleared it, or null.
void* Message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr);

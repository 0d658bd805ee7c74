// SPDX-License-Identifier: MIT
#include "platform/tv/program.h"

#include <cstdlib>
#include "platform/dos/process/endingsignals.h"
#include "platform/pc/video.h"
#include "platform/tv/desktop.h"
#include "platform/tv/system/driver.h"
#include "platform/tv/system/eventqueue.h"
#include "platform/tv/system/memory.h"
#include "platform/tv/menus/menubar.h"
#include "platform/tv/screen.h"
#include "platform/tv/menus/statusline.h"
#include "platform/tv/syserror.h"

// Runs the application's root view and feeds events to every modal loop. The constructor starts
// the platform, then creates and inserts the desktop, status line and menu bar, which the globals
// here point to. GetEvent is the centre: it deals with hangups and resizes, hands out events put
// back or typed ahead, and otherwise reads the driver, doing idle work before it sleeps. Long work
// that does not call GetEvent can poll EscapePressed, which sets aside what GetEvent must handle
// later.
TProgram* Application = nullptr;
TDeskTop* DeskTop = nullptr;
TMenuBar* MenuBar = nullptr;
TStatusLine* StatusLine = nullptr;
uint8_t AppPalette = apColor;

namespace {

// The longest wait for input when no idle work is due: the loop need not
// wake at all then, but a bounded wait keeps a lost wake-up harmless.
const int longestIdleWaitMs = 60 * 1000;

// Starts the subsystems in their order and gives the screen's extent.
TRect StartPlatform() {
    InitMemory();
    InitVideo();
    InitEvents();
    InitSysError();
    // The constructor passes this to TGroup, so the video must be started before the base class is
    // built.
    return TRect(0, 0, pc::ScreenWidth(), pc::ScreenHeight());
}

uint8_t PaletteForScreen() {
    // Tested first, so a screen without colours gets the monochrome palette even when no colour is
    // wanted.
    if (pc::ColorCount() == 0) return apMonochrome;
    if (pc::NoColorWanted()) return apBlackWhite;
    return apColor;
}

// The rows between the top and the bottom one; never inside out on a tiny screen.
TRect DeskTopRect(TRect r) {
    r.A.Y += 1;
    // 25 rows give the desktop rows 1 to 23; a single row gives an empty rectangle at 1, not one
    // that ends above its start.
    r.B.Y = std::max(r.A.Y, r.B.Y - 1);
    return r;
}

}   // namespace

TStatusLine* TProgram::InitStatusLine(TRect) { return nullptr; }
TMenuBar* TProgram::InitMenuBar(TRect) { return nullptr; }
TDeskTop* TProgram::InitDeskTop(TRect r) { return new TDeskTop(DeskTopRect(r)); }

TProgram::TProgram(const TProgInit& init) : TGroup(StartPlatform()) {
    // Set before the views are created, so their constructors can already reach the program.
    Application = this;
    Pending.What = evNothing;
    State = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
    Options = 0;
    AppPalette = PaletteForScreen();
    TRect r = GetExtent();
    // A null creator or a null result is allowed: the global stays null, and code that uses it has
    // to check.
    DeskTop = init.CreateDeskTop ? init.CreateDeskTop(r) : nullptr;
    StatusLine = init.CreateStatusLine ? init.CreateStatusLine(r) : nullptr;
    MenuBar = init.CreateMenuBar ? init.CreateMenuBar(r) : nullptr;
    if (DeskTop) Insert(DeskTop);
    if (StatusLine) Insert(StatusLine);
    if (MenuBar) Insert(MenuBar);
}

TProgram::~TProgram() {
    // The reverse of the order in StartPlatform.
    DoneSysError();
    DoneEvents();
    DoneVideo();
    DoneMemory();
    if (Application == this) Application = nullptr;
    // The TGroup destructor runs after this body, with these globals already null.
    DeskTop = nullptr;
    MenuBar = nullptr;
    StatusLine = nullptr;
}

void TProgram::GetEvent(TEvent& event) {
    // What came during long work, now that it is over.
    if (HangupPending) Hangup(HangupSignal);
    if (ResizePending) {
        ResizePending = false;
        ScreenResized();
    }
    if (Pending.What != evNothing) {
        // An event put back comes before keys typed ahead, so a command just issued runs before
        // later typing.
        event = Pending;
        Pending.What = evNothing;
    } else if (!TypedAhead.empty()) {
        event = TypedAhead.front();
        TypedAhead.pop_front();
    } else {
        // Input waiting now comes first; once it runs out the idle work
        // catches up, and the loop sleeps until input or the idle work's
        // next due time, never polling.
        TInputKind kind = ReadInput(event, 0);
        if (kind == inNothing) {
            // After a wait that ran out, Idle has already run; IdleDone keeps the next call from
            // running it again when no input has come since.
            if (!IdleDone) Idle();
            FlushVideo();
            const int due = NextIdleMs();
            // A due time of 250 waits 250 ms; a negative one means nothing is due and waits the
            // full minute.
            kind = ReadInput(event, due < 0 ? longestIdleWaitMs : std::min(due, longestIdleWaitMs));
        }
        IdleDone = false;
        if (kind == inHangup) Hangup(event.InfoInt);
        if (kind == inResize) {
            ScreenResized();
            // The caller gets an empty event, so its loop goes round once and can notice the new
            // size, as an open menu does with OutOfRoom.
            event.What = evNothing;
        } else if (kind == inNothing) {
            Idle();
            IdleDone = true;
            event.What = evNothing;
        }
    }
    TranslateEvent(event);
    // The status line sees every key first, so its keys work in any loop.
    TStatusLine* const line = StatusLine;
    // A press goes to the status line only when it is the view found under the pointer, so one on
    // a box covering the row stays with the box.
    if (line && ((event.What & evKeyDown) ||
                 ((event.What & evMouseDown) && FirstThat([&](TView* p) { return p->ContainsMouse(event); }) == line)))
        line->HandleEvent(event);
}

// There is one slot: a second event put before the next GetEvent replaces the first.
void TProgram::PutEvent(TEvent& event) { Pending = event; }

bool TProgram::EscapePressed() {
    // Reads all waiting input without blocking. Keys before Escape are kept in order for GetEvent,
    // a resize or hangup is flagged, and mouse events are dropped. A pending end also counts as
    // Escape, so that long work stops.
    while (!EndPending()) {
        TEvent event;
        const TInputKind kind = ReadInput(event, 0);
        if (kind == inNothing) return false;
        if (kind == inHangup) {
            HangupPending = true;
            HangupSignal = event.InfoInt;
        } else if (kind == inResize) {
            ResizePending = true;
        } else if (event.What == evKeyDown) {
            if (event.KeyCode == kbEsc) return true;
            TypedAhead.push_back(event);
        }
    }
    return true;
}

bool TProgram::EndPending() {
    // Once an end is pending the driver is not asked again, so the first signal is the one kept.
    if (!HangupPending) {
        if (TDriver* driver = CurrentDriver(); driver && (HangupSignal = driver->TakeEndingSignal()) != 0)
            HangupPending = true;
    }
    return HangupPending;
}

void TProgram::HandleEvent(TEvent& event) {
    if (event.What == evKeyDown && event.KeyCode >= kbAlt1 && event.KeyCode <= kbAlt9) {
        // The key's number is in the high byte: Alt-3 lies 0x200 above Alt-1, and (0x200 >> 8) + 1
        // = 3.
        int number = ((event.KeyCode - kbAlt1) >> 8) + 1;
        // The key is cleared only when a window answered, so an unused Alt-digit still reaches the
        // focused view.
        if (Message(DeskTop, evBroadcast, cmSelectWindowNum, reinterpret_cast<void*>(static_cast<intptr_t>(number))))
            ClearEvent(event);
    }
    // The subviews come first, so one that clears cmQuit keeps the program running.
    TGroup::HandleEvent(event);
    if (event.What == evCommand && event.Command == cmQuit) {
        EndModal(cmQuit);
        ClearEvent(event);
    }
}

TPalette& TProgram::GetPalette() const {
    static TPalette palettes[3] = {
        TPalette(cpAppColor, sizeof(cpAppColor) - 1),
        TPalette(cpAppBlackWhite, sizeof(cpAppBlackWhite) - 1),
        TPalette(cpAppMonochrome, sizeof(cpAppMonochrome) - 1),
    };
    return palettes[AppPalette <= apMonochrome ? AppPalette : 0];
}

void TProgram::Idle() {
    if (StatusLine) StatusLine->Update();
    // Sent from idle work, so many command changes in a row cost a single broadcast and redraw.
    if (CommandSetChanged) {
        Message(this, evBroadcast, cmCommandSetChanged, nullptr);
        CommandSetChanged = false;
    }
}

int TProgram::NextIdleMs() { return -1; }

void TProgram::OutOfMemory() {}

void TProgram::Run() { Execute(); }

// Takes ownership of p: a refused view is deleted, so callers must go on with the result and not
// with p.
TView* TProgram::ValidView(TView* p) {
    if (!p) return nullptr;
    if (LowMemory()) {
        delete p;
        OutOfMemory();
        return nullptr;
    }
    if (!p->Valid(cmValid)) {
        delete p;
        return nullptr;
    }
    return p;
}

void TProgram::ScreenResized() {
    TRect ext(0, 0, pc::ScreenWidth(), pc::ScreenHeight());
    // Taken before SetBounds changes Size: going from 80x25 to 100x30 gives (20, 5).
    TPoint d = ext.B - Size;
    SetBounds(ext);
    Clip = ext;
    Lock();
    ForEach([&](TView* p) {
        TRect r;
        // The bar, status line and desktop are placed from the new extent. Other views work out
        // their own bounds, which is where an open TMenuBox finds out that it no longer fits.
        if (p == MenuBar) r.Assign(0, 0, ext.B.X, std::min(1, ext.B.Y));
        else if (p == StatusLine) r.Assign(0, ext.B.Y - 1, ext.B.X, ext.B.Y);
        else if (p == DeskTop) r = DeskTopRect(ext);
        else p->CalcBounds(r, d);
        p->ChangeBounds(r);
    });
    LockedArea = ext;
    Unlock();
}

void TProgram::Hangup(int signal) {
    // std::exit does not run the program object's destructor unless it is static, so the screen is
    // given back here first.
    DoneSysError();
    DoneVideo();
    // Follows the shell convention for death by signal: signal 15 gives 143.
    std::exit(128 + (signal > 0 ? signal : dos::HangupSignal()));
}

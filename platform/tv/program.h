// SPDX-License-Identifier: MIT
// TProgram: the root of the view tree and the event loop. Construction
// starts, in order: the heap figure, the screen (the installed driver), the
// event queue and the critical-error prompt; then AppPalette is chosen from
// the screen (no colours: apMonochrome; NO_COLOR set and not empty:
// apBlackWhite; else apColor), and the desktop, status line and menu bar are
// built by the functions of TProgInit, in that order, and inserted.
//
// A derived application gives its own builders through TProgInit (C++ calls
// no derived virtual from a base constructor, so the builders are passed in):
//     TMyApp() : TApplication(TProgInit{&TMyApp::InitStatusLine, &TMyApp::InitMenuBar}) {}
// The default builders give a desktop between the top and bottom rows and no
// status line or menu bar.
//
// The loop: GetEvent serves the one pending event first, then the driver's
// input; when nothing comes within 50 ms it calls Idle and returns
// evNothing. The screen is flushed before every wait. A terminal resize
// re-lays the application (ScreenResized). When the terminal goes away the
// terminal is given back and the program exits: code 0 after EOF or EIO on
// input, 128 + the signal's number after SIGHUP or SIGTERM.
#pragma once
#include <deque>
#include "platform/tv/group.h"

class TMenuBar;
class TStatusLine;
class TDeskTop;
class TProgram;

enum : uint8_t { apColor = 0, apBlackWhite = 1, apMonochrome = 2 };

extern TProgram* Application;
extern TDeskTop* DeskTop;
extern TMenuBar* MenuBar;
extern TStatusLine* StatusLine;
extern uint8_t AppPalette;

// The standard application palettes (71 entries each; 64-71 the help window's).
#define cpAppColor \
    "\x71\x70\x78\x74\x20\x28\x24\x17\x1F\x1A\x31\x31\x1E\x71\x00\x37" \
    "\x3F\x3A\x13\x13\x3E\x21\x00\x70\x7F\x7A\x13\x13\x70\x7F\x00\x70" \
    "\x7F\x7A\x13\x13\x70\x70\x7F\x7E\x20\x2B\x2F\x78\x2E\x70\x30\x3F" \
    "\x3E\x1F\x2F\x1A\x20\x72\x31\x31\x30\x2F\x3E\x31\x13\x00\x00" \
    "\x37\x3F\x3A\x13\x13\x30\x3E\x1E"
#define cpAppBlackWhite \
    "\x70\x70\x78\x7F\x07\x07\x0F\x07\x0F\x07\x70\x70\x07\x70\x00\x07" \
    "\x0F\x07\x70\x70\x07\x70\x00\x70\x7F\x7F\x70\x07\x70\x07\x00\x70" \
    "\x7F\x7F\x70\x07\x70\x70\x7F\x7F\x07\x0F\x0F\x78\x0F\x78\x07\x0F" \
    "\x0F\x0F\x70\x0F\x07\x70\x70\x70\x07\x70\x0F\x07\x07\x00\x00" \
    "\x07\x0F\x07\x70\x70\x07\x0F\x70"
#define cpAppMonochrome \
    "\x70\x07\x07\x0F\x70\x70\x70\x07\x0F\x07\x70\x70\x07\x70\x00\x07" \
    "\x0F\x07\x70\x70\x07\x70\x00\x70\x70\x70\x07\x07\x70\x07\x00\x70" \
    "\x70\x70\x07\x07\x70\x70\x70\x0F\x07\x07\x0F\x70\x0F\x70\x07\x0F" \
    "\x0F\x07\x70\x07\x07\x70\x07\x07\x07\x70\x0F\x07\x07\x00\x00" \
    "\x07\x0F\x07\x70\x70\x07\x0F\x70"

struct TProgInit {
    // Each is given the application's extent and returns its view (or null).
    TStatusLine* (*CreateStatusLine)(TRect);
    TMenuBar* (*CreateMenuBar)(TRect);
    TDeskTop* (*CreateDeskTop)(TRect);
};

class TProgram : public TGroup {
public:
    static TStatusLine* InitStatusLine(TRect r);
    static TMenuBar* InitMenuBar(TRect r);
    static TDeskTop* InitDeskTop(TRect r);

    explicit TProgram(const TProgInit& init = {&TProgram::InitStatusLine, &TProgram::InitMenuBar,
                                               &TProgram::InitDeskTop});
    ~TProgram() override;

    void GetEvent(TEvent& event) override;
    void PutEvent(TEvent& event) override;
    void HandleEvent(TEvent& event) override;
    TPalette& GetPalette() const override;
    virtual void Idle();
    // Milliseconds until Idle next has something to do without input (a
    // clock's next second), or -1 when nothing is due: the loop sleeps
    // until then.
    virtual int NextIdleMs();
    // Sees each event GetEvent returns before the status line or any view
    // does: a program may read a key otherwise. Does nothing here.
    virtual void TranslateEvent(TEvent&) {}
    virtual void OutOfMemory();
    virtual void Run();

    // Null for a null view; destroys and refuses (null) a view when memory is
    // low (after OutOfMemory) or when it is not Valid(cmValid).
    TView* ValidView(TView* p);
    template <class T>
    T* ValidView(T* p) {
        return static_cast<T*>(ValidView(static_cast<TView*>(p)));
    }

    // Fits the application, its bars and the desktop to the screen's size.
    void ScreenResized();
    // For long work that the user may stop: reads the input waiting now,
    // without waiting, and is true when it holds Esc or when the program is
    // to end (EndPending). Other keys wait, in order, for the next
    // GetEvents. Long work is never cut short from inside: a resize waits
    // until the work is done, and a hangup stops the work (as Esc does) and
    // ends the program at the next GetEvent, where Hangup keeps what is to
    // be kept.
    bool EscapePressed();
    // For any long work, between its steps (cheap: no input is read): true
    // once an ending signal has come, and the work is to stop.
    bool EndPending();
    // Gives the terminal back and ends the program with 128 + signal (signal
    // 0, EOF or EIO, is the terminal's end as by SIGHUP).
    [[noreturn]] virtual void Hangup(int signal);

protected:
    TEvent Pending;
    bool IdleDone = false;   // Idle has run since the last event
    std::deque<TEvent> TypedAhead;   // keys read by EscapePressed

private:
    bool HangupPending = false;
    int HangupSignal = 0;
    bool ResizePending = false;
};

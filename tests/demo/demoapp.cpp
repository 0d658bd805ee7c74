// SPDX-License-Identifier: MIT
#include "tests/demo/demoapp.h"

#include <string>
#include "platform/tv/desktop.h"
#include "platform/tv/menus/menubar.h"
#include "platform/tv/dialogs/msgbox.h"
#include "platform/tv/menus/statusline.h"
#include "tests/demo/controlsdialog.h"
#include "tests/demo/textwindow.h"

namespace {

// Builds the demo's bars and answers its commands. The constructor hands the static builders to
// the framework; their items carry command numbers, and HandleEvent turns the demo's own three
// into a window, a dialog or a message box. Windows go into DeskTop and stay there, while the
// dialog runs modally and is deleted here.
const int kNumberedLines = 200;

}   // namespace

TDemoApp::TDemoApp()
    : TApplication(TProgInit{&TDemoApp::InitStatusLine, &TDemoApp::InitMenuBar, &TProgram::InitDeskTop}) {}

TMenuBar* TDemoApp::InitMenuBar(TRect r) {
    r.B.Y = r.A.Y + 1;
    return new TMenuBar(
        r, NewMenu(NewSubMenu(
               "~F~ile", hcNoContext,
               NewMenu(NewItem("~O~pen window", "", kbNoKey, cmOpenWindow, hcNoContext,
                               NewItem("~D~ialog", "", kbNoKey, cmDialog, hcNoContext,
                                       NewItem("~M~essage", "", kbNoKey, cmMessage, hcNoContext,
                                               NewLine(NewItem("E~x~it", "Alt-X", kbAltX, cmQuit, hcNoContext)))))),
               NewSubMenu("~W~indow", hcNoContext,
                          NewMenu(NewItem("~N~ext", "F6", kbF6, cmNext, hcNoContext,
                                          NewItem("~Z~oom", "F3", kbF3, cmZoom, hcNoContext)))))));
}

TStatusLine* TDemoApp::InitStatusLine(TRect r) {
    // B is exclusive, so starting one above it leaves just the bottom row.
    r.A.Y = r.B.Y - 1;
    return new TStatusLine(
        r, NewStatusDef(0, 0xFFFF,
                        NewStatusKey("~Alt-X~ Exit", kbAltX, cmQuit, NewStatusKey("~F10~ Menu", kbF10, cmMenu))));
}

// The base class goes first, and only what is still a command afterwards is looked at here.
void TDemoApp::HandleEvent(TEvent& event) {
    TApplication::HandleEvent(event);
    if (event.What != evCommand) return;
    switch (event.Command) {
    case cmOpenWindow: OpenWindow(); break;
    case cmDialog: RunDialog(); break;
    case cmMessage: MessageBox("Hello from the framework demo.", mfInformation | mfOKButton); break;
    // Leaves without ClearEvent, so a command unknown here stays in event for the caller.
    default: return;
    }
    ClearEvent(event);
}

void TDemoApp::OpenWindow() {
    std::vector<std::string> lines;
    for (int i = 1; i <= kNumberedLines; ++i)
        lines.push_back("Line " + std::to_string(i) + " of " + std::to_string(kNumberedLines));
    // Each new window a little lower and to the right, as far as the desktop allows.
    int step = WindowCount % 8;
    // The offset repeats after eight windows. The largest step, 7, gives rows 7 to 23, which just
    // fits the 23 desktop rows of an 80 by 25 screen.
    TRect r(step * 2, step, step * 2 + 50, step + 16);
    // Counts windows opened, not those still open, so closing one frees neither its place nor its
    // number. The tenth gets number 0.
    ++WindowCount;
    TTextWindow* w = ValidView(new TTextWindow(r, "Numbered lines", WindowCount % 10, std::move(lines)));
    if (w) DeskTop->Insert(w);
}

void TDemoApp::OpenFillWindow(const std::string& title, std::vector<std::string> lines) {
    TTextWindow* w = ValidView(new TTextWindow(DeskTop->GetExtent(), title, 0, std::move(lines)));
    if (w) DeskTop->Insert(w);
}

void TDemoApp::RunDialog() {
    TControlsDialog* d = ValidView(new TControlsDialog());
    if (!d) return;
    uint16_t result = DeskTop->ExecView(d);
    // Must come before the delete, as Name and Styles read the dialog's controls. "hellp" with
    // only Italic ticked gives "OK: hellp 2"; a result other than cmOK reads as cancelled.
    std::string text = result == cmOK ? "OK: " + d->Name() + " " + std::to_string(d->Styles()) : "Cancelled";
    delete d;
    MessageBox(text, mfInformation | mfOKButton);
}

// SPDX-License-Identifier: MIT
#include "app/readerapp.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include "app/clockindicator.h"
#include "app/commands.h"
#include "app/helprequest.h"
#include "app/madebook.h"
#include "app/memoryindicator.h"
#include "app/options.h"
#include "app/pagerkeys.h"
#include "app/startup.h"
#include "book/bookmarks.h"
#include "book/chapters.h"
#include "book/chapterwindow.h"
#include "book/find/find.h"
#include "platform/tv/desktop.h"
#include "platform/tv/screen.h"
#include "platform/tv/syserror.h"
#include "platform/tv/menus/menubar.h"
#include "platform/tv/menus/menus.h"
#include "platform/tv/dialogs/msgbox.h"
#include "platform/tv/menus/statusline.h"
#include "print/printcommands.h"
#include "screens/copyrightnotice.h"
#include "platform/text/escaped.h"
#include "screens/palettes.h"
#include "screens/screencolors.h"
#include "utilities/utilities.h"

// The colour dialog carries the Screen Colors command's help context.
static_assert(hcColorDialog == hcScreenColors);

namespace {

// GNU screen with mouse tracking on holds a lone ESC until the next key and
// then sends both at once, so Esc and a letter typed after it read as Alt
// and the letter, and no wait can tell them apart.
bool UnderGnuScreen() {
    const char* sty = std::getenv("STY");
    const char* term = std::getenv("TERM");
    return (sty && *sty) || (term && std::string_view(term).starts_with("screen"));
}

}   // namespace

TReaderApp::TReaderApp(int argc, const char* const* argv)
    : TApplication(TProgInit{&TReaderApp::InitStatusLine, &TReaderApp::InitMenuBar, &TProgram::InitDeskTop}) {
    TEvent startUp = MakeCommandEvent(evCommand, cmStartUp);
    PutEvent(startUp);

    Clock = new TClockIndicator(TClockIndicator::Place(GetExtent()));
    Insert(Clock);
    MemoryIndicator = new TMemoryIndicator(TMemoryIndicator::Place(GetExtent()));
    Insert(MemoryIndicator);

    EscHeldByScreen = UnderGnuScreen();
    ApplyCommandLine(argc, argv);
    PlugFindKeys();
    PlugPagerKeys();
}

TMenuBar* TReaderApp::InitMenuBar(TRect r) {
    r.B.Y = r.A.Y + 1;
    return new TMenuBar(
        r,
        NewMenu(NewSubMenu(
            "~F~ile", hcFileMenu,
            NewMenu(NewItem("Select a ~C~hapter", "F7", kbF7, cmSelectChapter, hcSelectChapter,
                            NewItem("~P~revious Chapter", "F8", kbF8, cmPrevChapter, hcPrevChapter,
                                    NewItem("~N~ext Chapter", "F9", kbF9, cmNextChapter, hcNextChapter,
                                            NewItem("Change ~D~rive/Dir", "Ctrl-F7", kbCtrlF7, cmChangeDir, hcChangeDir,
                                                    NewLine(NewItem("E~x~it", "Alt-X", kbAltX, cmQuit, hcExit))))))),
            NewSubMenu(
                "~W~indow", hcWindowMenu,
                NewMenu(
                    NewItem("~Z~oom Current Window", "F3", kbF3, cmZoom, hcZoom,
                            NewItem("~R~esize/Move Window", "Ctrl-F5", kbCtrlF5, cmResize, hcResize,
                                    NewLine(NewItem("~S~witch Active Window", "F6", kbF6, cmNext, hcSwitchWindow))))),
                NewSubMenu(
                    "~P~rint", hcPrintMenu,
                    NewMenu(NewItem("Print ~B~ook", "F4", kbF4, cmPrintBook, hcPrintBook,
                                    NewItem("Print ~C~hapter", "F5", kbF5, cmPrintChapter, hcPrintChapter))),
                    NewSubMenu(
                        "~U~tilities", hcUtilitiesMenu,
                        NewMenu(
                            NewItem(
                                "~S~ave Book Mark", "F2", kbF2, cmSaveBookMark, hcSaveBookMark,
                                NewItem("~D~elete Book Mark", "Alt-F2", kbAltF2, cmDeleteBookMark, hcDeleteBookMark,
                                        NewLine(NewItem(
                                            "~M~ouse Setting", "Alt-M", kbAltM, cmMouseSetting, hcMouseSetting,
                                            NewItem("Screen ~C~olors", "Alt-C", kbAltC, cmScreenColors, hcScreenColors,
                                                    NewItem("Drop to D~O~S", "Alt-O", kbAltO, cmDosShell, hcDosShell,
                                                            NewLine(NewItem("Copyright ~N~otice", "", kbNoKey,
                                                                            cmCopyrightNotice,
                                                                            hcCopyrightNotice)))))))))))))));
}

TStatusLine* TReaderApp::InitStatusLine(TRect r) {
    r.A.Y = r.B.Y - 1;
    return new TStatusLine(
        r, NewStatusDef(
               0, 0xFFFF,
               NewStatusKey("~F1~ Help", kbF1, cmHelp,
                            NewStatusKey("~F8~ Prev Chap", kbF8, cmPrevChapter,
                                         NewStatusKey("~F9~ Next Chap", kbF9, cmNextChapter,
                                                      NewStatusKey("~F10~ Menu", kbF10, cmMenu,
                                                                   NewStatusKey("~Alt-X~ Exit", kbAltX, cmQuit))))),
               nullptr));
}

void TReaderApp::GetEvent(TEvent& event) {
    TApplication::GetEvent(event);
    if (event.What == evCommand && event.Command == cmHelp && !HelpActive) ServeHelp(event);
    else if (event.What == evMouseDown && event.Buttons != mbLeftButton) event.What = evNothing;
}

void TReaderApp::TranslateEvent(TEvent& event) {
    // Under screen, in a dialog or a menu (any modal view but the
    // application), Alt and a letter is the held Esc and the letter is
    // dropped; the chapter window keeps its Alt keys (Alt-X).
    if (EscHeldByScreen && event.What == evKeyDown && GetAltChar(event.KeyCode) != 0 && TopView() != this)
        event = MakeKeyEvent(kbEsc);
}

TPalette& TReaderApp::GetPalette() const { return ReaderPalette(AppPalette); }

void TReaderApp::HandleEvent(TEvent& event) {
    TApplication::HandleEvent(event);
    if (event.What != evCommand) return;
    switch (event.Command) {
    case cmStartUp:
        // The title picture clears the whole screen, the figure's field with
        // it: the next idle draws the figure again even when it is the same.
        MemoryIndicator->ShownFree = -1;
        RunStartUp();
        break;
    case cmSelectChapter: SelectChapter(); break;
    case cmContents: ContentsChapter(); break;
    case cmOpenChapter: GoToChapter(static_cast<int16_t>(event.InfoLong)); break;
    case cmPrevChapter: PrevChapter(); break;
    case cmNextChapter: NextChapter(); break;
    case cmChangeDir: ChangeDriveDir(); break;
    case cmPrintBook: PrintMadeBookAt78(PrintBook); break;
    case cmPrintChapter: PrintMadeBookAt78(PrintChapter); break;
    case cmSaveBookMark:
        SaveBookmark();
        KeepMadeBookPlaceFile();
        break;
    case cmDeleteBookMark:
        DeleteBookmark();
        ForgetMadeBookPlace();
        break;
    case cmMouseSetting: EditMouseOptions(); break;
    case cmScreenColors: ChooseScreenColors(); break;
    case cmDosShell: RunDosShell(); break;
    case cmCopyrightNotice: ShowCopyrightNotice(); break;
    default: break;
    }
    ClearEvent(event);
}

// The clock is the one thing that changes without input.
int TReaderApp::NextIdleMs() { return Clock->NextChangeMs(); }

void TReaderApp::Idle() {
    TApplication::Idle();
    Clock->Update();
    MemoryIndicator->Update();
    FollowMadeBookWidth();
    TCommandSet arrange;
    arrange += cmTile;
    arrange += cmCascade;
    if (DeskTop->FirstThat([](TView* p) { return (p->Options & ofTileable) != 0; })) EnableCommands(arrange);
    else DisableCommands(arrange);
}

void TReaderApp::OutOfMemory() {
    MessageBox("Not enough memory available to complete operation.", mfError | mfOKButton);
}

void TReaderApp::Hangup(int signal) {
    // No prompt can be answered now: a device error while saving cancels at once.
    DoneSysError();
    const std::string failed = KeepMadeBookPlace(true);
    if (!failed.empty()) {
        // Told once the terminal is given back, where it can be read.
        DoneVideo();
        std::fprintf(stderr, "reader: %s\n", utext::Escaped(failed).c_str());
    }
    TApplication::Hangup(signal);
}

void TReaderApp::OpenChapterWindow(std::string_view fileName) { ::OpenChapterWindow(fileName); }

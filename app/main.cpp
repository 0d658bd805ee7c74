// SPDX-License-Identifier: MIT
// The entry: the command line, drivers, the screen probes, the printer, the start-up globals,
// the help file's name, then the application until the user quits.
#include "app/commandline.h"
#include "app/helpname.h"
#include "app/madebook.h"
#include "app/readerapp.h"
#include "app/startup.h"
#include "book/bookglobals.h"
#include "platform/dos/dos.h"
#include "platform/terminal/terminaldriver.h"
#include "platform/text/escaped.h"
#include "print/printglobals.h"
#include "screens/probes.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (const int code = HandleCommandLine(argc, argv); code >= 0) return code;
    TTerminalDriver terminal;
    SetDriver(&terminal);
    terminal.Start();
    InitVideoSegment();
    PrinterPort = 0;
    PrinterOut.Open();   // a missing printer is only noticed when printing
    BookState.ChapterInput = "1";
    BookState.CurrentChapter = 0;
    BookState.PreviousChapter = 0;
    PageNumber = 1;
    SetHelpFileName(MakeHelpFileName(dos::ProgramPath()));
    {
        TReaderApp reader(argc, argv);
        reader.Run();
        KeepMadeBookPlace(false);
    }
    const std::string noBook = NoBookLine();
    terminal.Stop();   // the line goes to the user's own screen, after it
    if (!noBook.empty()) std::fprintf(stderr, "%s\n", utext::Escaped(noBook).c_str());
    return 0;
}

// SPDX-License-Identifier: MIT
#include "app/startup.h"
#include "app/options.h"
#include "book/patchblock.h"
#include "book/chapters.h"
#include "book/chapterwindow.h"
#include "platform/dos/dos.h"
#include "platform/pc/clock.h"
#include "platform/tv/program.h"
#include "screens/copyrightnotice.h"
#include "screens/titlepictures.h"

namespace {

std::string BookDirectory;   // where the start-up looked for chapter 0

}   // namespace

void RunStartUp() {
    if (QuickStart) return OpenBook();
    if (MonoOption || BWOption) DrawMonoTitle();
    else DrawColorTitle();
    // Events are not read meanwhile: keys typed now wait in the terminal's
    // input and are acted on afterwards.
    pc::Delay(4000);
    ShowCopyrightNotice();
    // The picture was written over the views, and the notice stood on it:
    // the views draw themselves again, so nothing of it stays where no
    // chapter window comes to cover it.
    Application->Redraw();
    BookDirectory = dos::GetCurDir();
    OpenBook();
}

std::string NoBookLine() {
    if (ChapterEverShown || BookDirectory.empty()) return "";
    const std::string name(FirstChapterName.View());
    if (dos::FindAny(name))
        return "reader: the book in " + BookDirectory + " could not be shown: " + name + " could not be opened";
    return "reader: no book in " + BookDirectory + ": " + name +
           " was not found; give a book's directory or an e-book: reader DIR | reader FILE";
}

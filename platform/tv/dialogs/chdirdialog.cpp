// SPDX-License-Identifier: MIT
#include "platform/tv/dialogs/chdirdialog.h"

#include "platform/dos/dos.h"
#include "platform/dos/pstring.h"
#include "platform/tv/controls/button.h"
#include "platform/tv/dialogs/dirlistbox.h"
#include "platform/tv/dialogs/history.h"
#include "platform/tv/controls/inputline.h"
#include "platform/tv/controls/label.h"
#include "platform/tv/dialogs/msgbox.h"
#include "platform/tv/windows/scrollbar.h"

namespace {
// Runs a dialog in which an input line and a directory tree show the same path. Moving through the
// tree copies the path to the line, while the Chdir button or selecting a row rebuilds the tree
// and refills the line from its current row. Revert brings back the directory read at construction
// in the same way. The current directory itself changes only in Valid, when cmOK is accepted.
const char invalidDirectory[] = "Invalid directory.";
}

TChDirDialog::TChDirDialog(uint16_t options, uint8_t historyId)
    : TDialog(TRect(0, 0, 48, 18), "Change Directory"), StartDir(dos::GetCurDir()) {
    Options |= ofCentered;

    // Created before its label and history button, which both take the pointer.
    DirInput = new TInputLine(TRect(3, 3, 42, 4), 255);
    Insert(DirInput);
    Insert(new TLabel(TRect(2, 2, 17, 3), "Directory ~n~ame", DirInput));
    Insert(new THistory(TRect(42, 3, 45, 4), DirInput, historyId));

    auto* bar = new TScrollBar(TRect(32, 6, 33, 16));
    Insert(bar);
    DirList = new TDirListBox(TRect(3, 6, 32, 16), bar);
    Insert(DirList);
    Insert(new TLabel(TRect(2, 5, 17, 6), "Directory ~t~ree", DirList));

    OkButton = new TButton(TRect(35, 6, 45, 8), "O~K~", cmOK, bfDefault);
    Insert(OkButton);
    ChDirButton = new TButton(TRect(35, 9, 45, 11), "~C~hdir", cmChDir, bfNormal);
    Insert(ChDirButton);
    Insert(new TButton(TRect(35, 12, 45, 14), "~R~evert", cmRevert, bfNormal));
    if (options & cdHelpButton) Insert(new TButton(TRect(35, 15, 45, 17), "Help", cmHelp, bfNormal));

    if (!(options & cdNoLoadDir)) ShowTree(StartDir);
    // Follows the filling of the tree, so the line ends up with the starting directory.
    SetLine(StartDir);
    SelectNext(false);
}

void TChDirDialog::SetLine(const std::string& dir) {
    // Kept in full because the field holds at most 255 bytes; LinePath needs it to restore a
    // longer path.
    LineDir = dir;
    TString<255> text(dir);
    DirInput->SetData(&text);
    DirInput->DrawView();
}

// The line's text, or the whole path behind it when it is still what was put there.
std::string TChDirDialog::LinePath() const {
    // A 300-byte path leaves its first 255 bytes in the line, which match in content and length,
    // so the full path is returned. The length test catches a shortened line: a name cut from 6
    // bytes to 3 is still a prefix, but is taken as typed.
    if (LineDir.compare(0, DirInput->Data.size(), DirInput->Data) == 0 &&
        static_cast<int>(DirInput->Data.size()) == std::min<int>(LineDir.size(), DirInput->MaxLen))
        return LineDir;
    return DirInput->Data;
}

bool TChDirDialog::ShowTree(const std::string& dir) {
    // On failure the tree keeps what it shows, and the caller decides whether to report it.
    if (!dos::IsDirectory(dir)) return false;
    DirList->NewDirectory(dos::FullPath(dir));
    return true;
}

void TChDirDialog::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    switch (event.What) {
    case evCommand: {
        std::string dir;
        switch (event.Command) {
        case cmRevert: dir = StartDir; break;
        case cmChDir: dir = LinePath(); break;
        default: return;
        }
        ClearEvent(event);
        if (ShowTree(dir)) SetLine(DirList->PathOf(DirList->CurrentRow()));
        else MessageBox(invalidDirectory, mfError | mfOKButton);
        break;
    }
    case evBroadcast:
        if (event.InfoPtr != DirList) break;
        if (event.Command == cmDirFocused) {
            SetLine(DirList->PathOf(DirList->Focused));
        } else if (event.Command == cmListItemSelected) {
            ClearEvent(event);
            // The first PathOf reads the row in the old tree, the second the current row after the
            // rebuild, so the two are not interchangeable.
            if (ShowTree(DirList->PathOf(DirList->Focused))) SetLine(DirList->PathOf(DirList->CurrentRow()));
        }
        break;
    }
}

bool TChDirDialog::Valid(uint16_t command) {
    if (command != cmOK) return TDialog::Valid(command);
    const std::string dir = LinePath();
    // ChDir makes the change as well as testing the name. On failure, returning false refuses the
    // command and the line is selected for another try.
    if (dir.empty() || dos::ChDir(dir) != dos::deOk) {
        MessageBox(invalidDirectory, mfError | mfOKButton);
        DirInput->Select();
        DirInput->SelectAll(true);   // typing replaces the name
        return false;
    }
    // Sent only after the change succeeded, so a refused name does not prompt a history record.
    Message(this, evBroadcast, cmRecordHistory, nullptr);
    return TDialog::Valid(command);
}

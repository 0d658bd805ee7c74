// SPDX-License-Identifier: MIT
// TChDirDialog: the change-directory dialog. "Directory name" is an input
// line with a history list; "Directory tree" the tree of TDirListBox. The
// line follows the row focused in the tree. Chdir (or Enter or a double
// click on a row) reads the tree of the directory named in the line;
// Revert goes back to the directory current when the dialog was built; OK
// makes the named directory current. A name that is not a directory that
// can be entered brings "Invalid directory." and the dialog stays open.
// There are no drive letters here: every name is a POSIX path, relative
// names against the current directory. With cdHelpButton the dialog has a
// Help button (cmHelp); cdNoLoadDir leaves the tree unread until Chdir.
#pragma once
#include <string>
#include "platform/tv/windows/dialog.h"

class TInputLine;
class TDirListBox;
class TButton;

enum : uint16_t { cdNormal = 0x0000, cdNoLoadDir = 0x0001, cdHelpButton = 0x0002 };
// The buttons' commands (cmChangeDir, its usual name, is the reader's own).
enum : uint16_t { cmChDir = 1005, cmRevert = 1006 };

class TChDirDialog : public TDialog {
public:
    TChDirDialog(uint16_t options, uint8_t historyId);

    TInputLine* DirInput;
    TDirListBox* DirList;
    TButton* OkButton;
    TButton* ChDirButton;

    void HandleEvent(TEvent& event) override;
    bool Valid(uint16_t command) override;

private:
    std::string StartDir;
    std::string LineDir;   // the whole path last put into the line, which may hold less
    void SetLine(const std::string& dir);
    std::string LinePath() const;
    bool ShowTree(const std::string& dir);
};

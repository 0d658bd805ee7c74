#include "screens/utilities.h"

#include <memory>
#include "platform/tv/chdirdialog.h"
#include "platform/tv/desktop.h"
#include "platform/tv/program.h"
#include "screens/helpcontexts.h"

namespace {

// The history list of the directory-name line.
const uint8_t hlChangeDir = 101;

// Runs a dialog modally on the desktop when ValidView accepts it; the
// result of ExecView, or cmCancel when it was refused.
uint16_t RunDialog(std::unique_ptr<TDialog> dialog) {
    TView* accepted = Application->ValidView(dialog.release());
    if (!accepted) return cmCancel;
    std::unique_ptr<TView> shown(accepted);
    return DeskTop->ExecView(shown.get());
}

}  // namespace

void EditMouseOptions() {}
void RunDosShell() {}

void ChangeDriveDir() {
    auto dialog = std::make_unique<TChDirDialog>(cdHelpButton, hlChangeDir);
    dialog->HelpCtx = hcChangeDir;
    RunDialog(std::move(dialog));
}

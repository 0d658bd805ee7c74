/*
 * Runs the Utilities menu's dialogs modally on the desktop. Each is built, given its help context
 * and passed through ValidView before ExecView; one that is refused ends the command with nothing
 * changed.
 */
#include "screens/utilities.h"

#include <memory>
#include "platform/tv/chdirdialog.h"
#include "platform/tv/desktop.h"
#include "platform/tv/eventqueue.h"
#include "platform/tv/program.h"
#include "screens/helpcontexts.h"
#include "screens/mouseoptionsdialog.h"

namespace {

// The history list of the directory-name line.
const uint8_t hlChangeDir = 101;

// The dialog when ValidView accepts it, else null (ValidView destroyed it).
template <class T>
std::unique_ptr<T> Accepted(std::unique_ptr<T> dialog) {
    // release() gives up ownership first, because ValidView itself destroys a dialog it refuses.
    return std::unique_ptr<T>(Application->ValidView(dialog.release()));
}

}  // namespace

void EditMouseOptions() {
    auto built = std::make_unique<TMouseOptionsDialog>();
    built->HelpCtx = hcMouseSetting;
    auto dialog = Accepted(std::move(built));
    if (!dialog) return;
    uint16_t data = MouseReverse ? 1 : 0;
    dialog->SetData(&data);
    // Cancel leaves the setting alone; otherwise bit 0 becomes MouseReverse.
    if (DeskTop->ExecView(dialog.get()) != cmCancel) {
        dialog->GetData(&data);
        MouseReverse = (data & 1) != 0;
    }
}

void RunDosShell() {}

void ChangeDriveDir() {
    auto built = std::make_unique<TChDirDialog>(cdHelpButton, hlChangeDir);
    built->HelpCtx = hcChangeDir;
    if (auto dialog = Accepted(std::move(built))) DeskTop->ExecView(dialog.get());
}

// SPDX-License-Identifier: MIT
#include "utilities/utilities.h"

#include <memory>
#include "platform/dos/process/shell.h"
#include "platform/tv/application.h"
#include "platform/tv/dialogs/chdirdialog.h"
#include "platform/tv/desktop.h"
#include "platform/tv/system/eventqueue.h"
#include "platform/tv/dialogs/msgbox.h"
#include "platform/tv/program.h"
#include "platform/tv/screen.h"
#include "help/helpcontexts.h"
#include "screens/mouseoptionsdialog.h"

namespace {

// The history list of the directory-name line.
const uint8_t hlChangeDir = 101;

// The dialog when ValidView accepts it, else null (ValidView destroyed it).
template <class T>
std::unique_ptr<T> Accepted(std::unique_ptr<T> dialog) {
    return std::unique_ptr<T>(Application->ValidView(dialog.release()));
}

}   // namespace

void EditMouseOptions() {
    auto built = std::make_unique<TMouseOptionsDialog>();
    built->HelpCtx = hcMouseSetting;
    auto dialog = Accepted(std::move(built));
    if (!dialog) return;
    uint16_t data = MouseReverse ? 1 : 0;
    dialog->SetData(&data);
    if (DeskTop->ExecView(dialog.get()) != cmCancel) {
        dialog->GetData(&data);
        MouseReverse = (data & 1) != 0;
    }
}

void RunDosShell() {
    auto* app = dynamic_cast<TApplication*>(Application);
    if (!app) return;
    app->Suspend();
    PrintStr("Type exit to return to The Quirestack Reader...");
    const int status = dos::RunShell();
    app->Resume();
    // A shell that ran and ended with an error code is no failure of ours.
    if (status < 0) MessageBox("The command shell " + dos::ShellName() + " could not be run.", mfError | mfOKButton);
}

void ChangeDriveDir() {
    auto built = std::make_unique<TChDirDialog>(cdHelpButton, hlChangeDir);
    built->HelpCtx = hcChangeDir;
    if (auto dialog = Accepted(std::move(built))) DeskTop->ExecView(dialog.get());
}

// SPDX-License-Identifier: MIT
#include "app/helprequest.h"

#include <memory>
#include "app/helpname.h"
#include "book/patchblock.h"
#include "platform/dos/dos.h"
#include "platform/tv/system/eventqueue.h"
#include "platform/tv/help/helpfile.h"
#include "platform/tv/help/helpwindow.h"
#include "platform/tv/dialogs/msgbox.h"
#include "platform/tv/program.h"

bool HelpActive = false;

namespace {

// Opens the file as a test; the empty name is ruled out first.
bool IsHelpFile(const std::string& name) {
    dos::TFile file;
    return !name.empty() && file.Open(name, dos::omRead, dos::fkRegularOnly) == dos::deOk;
}

}   // namespace

std::string LocateHelpFile() {
    if (IsHelpFile(HelpFilePath)) return HelpFilePath;
    // The name follows the program's own path; along PATH only its last part means anything.
    const std::string bare = HelpFilePath.substr(HelpFilePath.find_last_of("/\\") + 1);
    // Without a last part to look for, PATH counts as empty and the search falls through to the
    // installed file.
    const std::string path = bare.empty() ? std::string() : dos::GetEnv("PATH");
    std::size_t start = 0;
    // For "a:b" start takes the values 0 and 2, then 4, which is past the size of 3 and ends the
    // loop. Empty entries are skipped, not read as the current directory.
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(start, end - start);
        if (!dir.empty()) {
            std::string name = dir + (dir.back() == '/' ? "" : "/") + bare;
            if (IsHelpFile(name)) return name;
        }
        start = end + 1;
    }
    const std::string installed = InstalledHelpFile(dos::ProgramPath());
    return IsHelpFile(installed) ? installed : std::string();
}

std::string InstalledHelpFile(const std::string& programPath) {
    const std::size_t slash = programPath.find_last_of('/');
    // A slash at 0 leaves no parent directory, and slash - 1 below would wrap around.
    if (slash == std::string::npos || slash == 0) return {};
    const std::size_t up = programPath.find_last_of('/', slash - 1);
    if (up == std::string::npos) return {};
    // /opt/x/bin/reader gives the prefix /opt/x; /bin/reader gives an empty one, and so /share.
    return programPath.substr(0, up) + "/share/quirestack-reader/READER.HLP";
}

void ServeHelp(TEvent& event) {
    // Set before the window runs, because its own loop comes through GetEvent too.
    HelpActive = true;
    auto file = std::make_unique<THelpFile>(new TDosStream(LocateHelpFile(), stOpenRead));
    if (file->Stream->Status != stOk) {
        file.reset();
        MessageBox("Could not open help file.", mfError | mfOKButton);
    } else {
        // Read before the help window exists, while the focus is still on the view that help was
        // asked for.
        const uint16_t context = Application->GetHelpCtx();
        if (TView* window = Application->ValidView(new THelpWindow(file.release(), context))) {
            HideMouse();
            Application->ExecView(window);
            delete window;
            if (MouseEnabled) ShowMouse();
        }
        Application->ClearEvent(event);
    }
    HelpActive = false;
}

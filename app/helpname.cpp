// SPDX-License-Identifier: MIT
#include "app/helpname.h"
#include "book/patchblock.h"
#include "platform/dos/dos.h"

std::string HelpFilePath;

std::string MakeHelpFileName(std::string_view programPath) {
    std::string full = dos::FullPath(programPath.empty() ? std::string_view(".") : programPath);
    // Without the slash, the last directory would be taken for the program's name: /home/u must
    // give /home/u/.HLP, not /home/u.HLP.
    if (programPath.empty() && (full.empty() || full.back() != '/')) full += '/';
    std::size_t slash = full.find_last_of("/\\");
    std::string dir = full.substr(0, slash + 1);
    std::string rest = full.substr(slash + 1);
    return dir + rest.substr(0, rest.find('.')) + ".HLP";
}

void SetHelpFileName(const std::string& name) {
    HelpFilePath = name;
    // HelpFilePath above always takes the whole name, whatever the field can hold.
    if (name.size() <= HelpFileName.Capacity()) HelpFileName = name;
}

// SPDX-License-Identifier: MIT
#include "screens/copyrightnotice.h"

#include "platform/tv/controls/button.h"
#include "platform/tv/desktop.h"
#include "platform/tv/windows/dialog.h"
#include "platform/tv/program.h"
#include "screens/noticetext.h"
#include "screens/probes.h"
#include "screens/smalldialog.h"

// Gathers the DOS version and screen facts, builds the notice and runs it modally.
void ShowCopyrightNotice() {
    const TString<255> text = CopyrightNoticeText(dos::DosVersion(), IsColorScreen(), IsEgaVgaScreen());
    TDialog* notice = NewSmallDialog(50, 20, "CopyRight Notice", text.View());
    notice->Insert(new TButton(TRect(39, 17, 49, 19), "~O~k", cmOK, bfDefault));
    // ValidView gives null for a dialog it refuses and has then destroyed it, so the delete below
    // belongs to the accepted one.
    if (TDialog* shown = Application->ValidView(notice)) {
        DeskTop->ExecView(shown);
        delete shown;
    }
}

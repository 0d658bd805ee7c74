#include "screens/copyrightnotice.h"

#include "platform/tv/button.h"
#include "platform/tv/desktop.h"
#include "platform/tv/dialog.h"
#include "platform/tv/program.h"
#include "platform/tv/statictext.h"
#include "screens/noticetext.h"
#include "screens/probes.h"

void ShowCopyrightNotice() {
    const TString<255> text = CopyrightNoticeText(dos::DosVersion(), IsColorScreen(), IsEgaVgaScreen());
    TRect r(0, 0, 50, 20);
    auto* notice = new TDialog(r, "CopyRight Notice");
    notice->Options |= ofCentered;
    notice->Flags &= ~wfClose;
    r.Grow(-1, -1);
    r.B.Y -= 3;
    notice->Insert(new TStaticText(r, text.View()));
    notice->Insert(new TButton(TRect(39, 17, 49, 19), "~O~k", cmOK, bfDefault));
    if (TDialog* shown = Application->ValidView(notice)) {
        DeskTop->ExecView(shown);
        delete shown;
    }
}

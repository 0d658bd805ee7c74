#include "app/startup.h"
#include "app/options.h"
#include "book/patchblock.h"
#include "book/chapters.h"
#include "platform/pc/clock.h"
#include "screens/copyrightnotice.h"
#include "screens/titlepictures.h"

void RunStartUp() {
    if (QuickStart) return OpenBook();
    if (MonoOption || BWOption)
        DrawMonoTitle();
    else
        DrawColorTitle();
    // Events are not read meanwhile: keys typed now wait in the terminal's
    // input and are acted on afterwards.
    pc::Delay(4000);
    ShowCopyrightNotice();
    OpenBook();
}

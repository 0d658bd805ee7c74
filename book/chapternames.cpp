#include "book/chapternames.h"

#include "book/patchblock.h"
#include "book/bookglobals.h"
#include "book/numbers.h"
#include "book/paths.h"

void MakeChapterFileName() {
    if (CurrentChapter < 0 || CurrentChapter > 999) return;
    std::string digits = IntToStr(CurrentChapter);
    std::string pad(3 - digits.size(), '0');
    ChapterFileName = NameOf(FirstChapterName.View()) + "." + pad + digits;
}

#include "book/chapternames.h"

#include "book/patchblock.h"
#include "book/bookglobals.h"
#include "book/numbers.h"
#include "book/paths.h"

std::string ChapterName(int16_t chapter) {
    std::string digits = IntToStr(chapter);
    std::string pad(3 - digits.size(), '0');
    return NameOf(FirstChapterName.View()) + "." + pad + digits;
}

void MakeChapterFileName() {
    if (CurrentChapter < 0 || CurrentChapter > 999) return;
    ChapterFileName = ChapterName(CurrentChapter);
}

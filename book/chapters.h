// The chapter moves of the File menu and the start-up opening. Each move
// looks for the chapter file in the current directory first and says so
// when it is missing; CurrentChapter goes back then.
#pragma once

void PrevChapter();     // F8
void NextChapter();     // F9
void SelectChapter();   // F7
// Start-up: the chapter-0 window on FirstChapterName, then the bookmark.
void OpenBook();

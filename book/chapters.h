// SPDX-License-Identifier: MIT
// The chapter moves of the File menu and the start-up opening. Each move
// looks for the chapter file in the current directory first and says so
// when it is missing; CurrentChapter goes back then. Moving out of chapter 0
// (Next from 0, Select from 0) keeps the chapter-0 window; every other move
// that finds its file destroys the window it leaves. The loading notice goes
// up before that window is destroyed, so the user sees it at once.
#pragma once
#include <cstdint>

void PrevChapter();   // F8
void NextChapter();   // F9
void SelectChapter();   // F7
// t: the chapter chosen in "Contents", as Select opens it.
void ContentsChapter();
// The move of Select to a chapter: true when its window is up.
bool GoToChapter(int16_t chapter);
// Start-up: the chapter-0 window on FirstChapterName, then the bookmark.
void OpenBook();

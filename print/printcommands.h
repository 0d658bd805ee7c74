// The print commands: Print Book (every chapter in turn) and Print Chapter.
#pragma once

void PrintBook();
void PrintChapter();

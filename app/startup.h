// The start-up command: the title picture, the wait, the copyright notice,
// then the book's first chapter and its bookmark.
#pragma once

void RunStartUp();

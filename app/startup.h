// SPDX-License-Identifier: MIT
// The start-up command: the title picture, the wait, the copyright notice,
// then the book's first chapter and its bookmark.
#pragma once
#include <string>

void RunStartUp();

// For a run that has shown no chapter, the line that says where the book
// was looked for and how to name one; "" once any chapter has been shown.
std::string NoBookLine();

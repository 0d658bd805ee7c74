// SPDX-License-Identifier: MIT
// Find in the whole book, the command: searches (book/search/booksearch.h)
// with a notice that shows the chapter under way and the hits so far (Esc
// stops it, keeping them), lists the hits in "Found in the book", and
// opens the chosen one as a chapter move does, its line at the top with
// the text marked.
#pragma once
#include <string>

void FindInBook(const std::string& text, bool matchCase);

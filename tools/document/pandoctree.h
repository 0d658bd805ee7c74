// SPDX-License-Identifier: MIT
// Reads the JSON that `pandoc -t json` writes into our document tree
// (doctree.h), with simdjson's on-demand parser: the JSON is walked once
// and never held as a tree of its own. What the reader of a book has no
// use for is left out here: HTML generators' navigation lines and panels,
// pandoc's own title block, a footnote's way back, raw markup, and a
// heading's permalink mark (a link whose text is only a pilcrow, #, § or
// a link symbol). A link keeps a target outside the document after its
// text ("text <URL>") when the two differ; an image is "[image: alt]".
// Any JSON is taken: what is not pandoc's shape is skipped, and nesting
// deeper than the parser's limit is an error, never a crash.
#pragma once
#include <string>
#include <string_view>
#include "tools/document/doctree.h"

// json: pandoc's output (its room grown for the parser, its text kept);
// format: the pandoc reader it came from ("epub", "html", "odt" ...), for
// the habits of each. False with error set when the JSON cannot be read.
bool ReadPandocTree(std::string& json, const std::string& format, TDocument& doc, std::string& error);

// "21 December 2026" for an ISO date or timestamp; anything else as it is.
std::string ShownDate(const std::string& date);

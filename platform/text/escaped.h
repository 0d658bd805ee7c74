// SPDX-License-Identifier: MIT
// Text from outside the program (file names, paths, a document's title,
// another program's messages) made safe to write to a terminal: decoded as
// UTF-8, every C0 control and DEL shown as "\x1b", every C1 control as
// "\u009b" and every byte that is no valid UTF-8 as "\xNN", so that no such
// text can move the cursor, set a window title or change colours. The rest
// passes unchanged. Only for standard error and the progress line: views
// draw control characters as glyphs of their own.
#pragma once
#include <string>
#include <string_view>

namespace utext {

// With keepLineEnds, LF stays a line end (a program's message of several lines).
std::string Escaped(std::string_view text, bool keepLineEnds = false);

}   // namespace utext

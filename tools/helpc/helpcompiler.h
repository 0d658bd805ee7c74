// SPDX-License-Identifier: MIT
// The help compiler: turns a help source into the help file that the
// framework's THelpFile reads.
//
// The source: a line ".topic Name=Number" starts a topic; more entries may
// follow, separated by commas: "Name=Number" makes the topic the help of
// that context too, a bare "Name" is one more name to refer to it by.
// Within a topic, "{text:Name}" is a cross-reference that shows text and
// leads to topic Name, "{Name}" one that shows the name itself. A run of
// lines up to a blank line is one paragraph, wrapped to the window; a line
// that begins with a blank is kept as it stands (tabs expanded to 8
// columns); each blank line between them is an empty line of the topic.
// Blank lines at a topic's start and end are dropped. The source's bytes
// are taken as code page 437.
//
// Errors name the line: an unknown reference, a number or name given twice,
// a malformed ".topic" line or reference, text before the first topic, a
// number above 65534 (the index holds contexts 0 to 65534), a reference text
// longer than 255 characters, a topic's text longer than the file allows.
#pragma once
#include <string>
#include <string_view>

struct THelpCompileError {
    int Line = 0;   // from 1
    std::string Message;
};

// Compiles source into the bytes of a help file; false, with the first
// error, when the source is wrong.
bool CompileHelp(std::string_view source, std::string& output, THelpCompileError& error);

// SPDX-License-Identifier: MIT
// The pieces of reading pandoc's tree that look at text alone: inline text
// gathered with its blanks collapsed, a node's attributes, and the tests of
// what a reader has no use for (navigation lines, permalink marks) or what
// a link shows (a target outside the document, a bare address).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "platform/text/cp437.h"
#include "tools/document/doctree.h"

namespace pandoctext {

// Appends c to a chapter's text: a CR, which would end the chapter's line,
// and a Ctrl-Z, which would end its text, as their pictures (U+240D,
// U+241A); other control characters stay, drawn as the platform draws them.
inline void AppendVisible(std::string& out, char c) {
    if (c == '\r' || c == '\x1A') AppendUtf8(out, static_cast<char32_t>(0x2400 + c));
    else out += c;
}

// Inline text as it is gathered: runs of blanks become one space, none at
// the start of a line.
class TTextBuilder {
public:
    explicit TTextBuilder(TText& out) : Out(out) {}
    void Add(std::string_view s) {
        for (char c : s) {
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') Space();
            else Char(c);
        }
    }
    void Space() { PendingSpace = !Out.Text.empty() && Out.Text.back() != '\n'; }
    void Break() {
        PendingSpace = false;
        Out.Text += '\n';
    }
    void Note(uint32_t note) {
        Flush();
        Out.Notes.push_back({static_cast<uint32_t>(Out.Text.size()), note});
    }
    std::size_t Size() const { return Out.Text.size() + Out.Notes.size(); }
    void Finish() {
        while (!Out.Text.empty() && (Out.Text.back() == '\n' || Out.Text.back() == ' ')) Out.Text.pop_back();
    }

private:
    void Char(char c) {
        Flush();
        AppendVisible(Out.Text, c);
    }
    void Flush() {
        if (PendingSpace) Out.Text += ' ';
        PendingSpace = false;
    }
    TText& Out;
    bool PendingSpace = false;
};

struct TAttr {
    std::string Id;
    std::vector<std::string> Classes;
    bool Has(std::string_view c) const {
        for (const std::string& k : Classes)
            if (k == c) return true;
        return false;
    }
};

// An HTML generator's navigation line ("Next: ..., Up: ...").
bool IsNavigation(const std::string& text);
// The name of an EPUB's file (where it begins).
bool IsFileName(const std::string& id);
// A heading's permalink: only a pilcrow, #, section sign or a link symbol.
bool IsPermalinkMark(std::string_view text);
// A target with a scheme ("http:", "mailto:"): outside the document.
bool External(std::string_view target);
// An address without its scheme and trailing slashes, to compare with a link's text.
std::string Bare(std::string s);

}   // namespace pandoctext

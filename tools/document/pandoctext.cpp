// SPDX-License-Identifier: MIT
#include "tools/document/pandoctext.h"

#include <cctype>
#include <cstdio>
#include "tools/document/pandoctree.h"

namespace pandoctext {

bool IsNavigation(const std::string& text) {
    if (text.size() > 400) return false;
    int n = 0;
    for (const char* w : {"Next:", "Previous:", "Prev:", "Up:"})
        if (text.find(w) != std::string::npos) ++n;
    // "Prev:" is not found inside "Previous:", so each link word counts once: "Next: A, Up: B"
    // gives 2 and passes. A single word must open a text under 160 characters, so prose that
    // mentions one further in stays.
    return n >= 2 || (text.size() < 160 && (text.rfind("Next:", 0) == 0 || text.rfind("Previous:", 0) == 0));
}

bool IsFileName(const std::string& id) {
    for (std::string_view end : {".xhtml", ".html", ".htm"})
        if (id.size() > end.size() && id.compare(id.size() - end.size(), end.size(), end) == 0) return true;
    return false;
}

bool IsPermalinkMark(std::string_view text) {
    for (std::string_view mark : {"\xC2\xB6", "#", "\xC2\xA7", "\xF0\x9F\x94\x97", "\xE2\x9A\x93", ""})
        if (text == mark) return true;
    return false;
}

bool External(std::string_view target) {
    std::size_t i = 0;
    while (i < target.size() && (std::isalnum(static_cast<unsigned char>(target[i])) || target[i] == '+' ||
                                 target[i] == '.' || target[i] == '-'))
        ++i;
    // i stands on the first character a scheme cannot hold, and that must be the colon:
    // "a.html#x:y" stops at the # and so is inside the document.
    return i > 0 && i < target.size() && target[i] == ':' && std::isalpha(static_cast<unsigned char>(target[0]));
}

std::string Bare(std::string s) {
    if (s.rfind("mailto:", 0) == 0) s.erase(0, 7);
    // Only a "://" that starts within the first twelve characters ends a scheme; one further in
    // belongs to the address.
    if (const std::size_t at = s.find("://"); at != std::string::npos && at < 12) s.erase(0, at + 3);
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

}   // namespace pandoctext

std::string ShownDate(const std::string& d) {
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    int y = 0, m = 0, day = 0, used = 0;
    // sscanf also takes one-digit months and days, so used must be 10 to prove the full form; this
    // also makes d[10] a valid index once the size is not 10.
    if (std::sscanf(d.c_str(), "%4d-%2d-%2d%n", &y, &m, &day, &used) == 3 && used == 10 && m >= 1 && m <= 12 &&
        day >= 1 && day <= 31 && (d.size() == 10 || d[10] == 'T' || d[10] == ' '))
        return std::to_string(day) + " " + months[m - 1] + " " + std::to_string(y);
    return d;
}

#include "platform/text/unicode.h"

#include <cstdlib>
#include <memory>
#include <linebreak.h>
#include <utf8proc.h>
#include "platform/text/cp437.h"

namespace utext {

TDecoded Decode(std::string_view text, std::size_t at) {
    const auto first = static_cast<unsigned char>(text[at]);
    if (first < 0x80) return {first, 1, true};
    utf8proc_int32_t c = 0;
    const auto rest = static_cast<utf8proc_ssize_t>(std::min<std::size_t>(4, text.size() - at));
    const auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at), rest, &c);
    if (n <= 0) return {Replacement, 1, false};
    return {static_cast<char32_t>(c), static_cast<std::size_t>(n), true};
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const auto d = Decode(text, at);
        if (!d.Valid) return false;
        at += d.Length;
    }
    return true;
}

int CharColumns(char32_t c) {
    if (c < 0xA0) return 1;   // ASCII; C0, DEL and C1 as one glyph each
    return utf8proc_charwidth(static_cast<utf8proc_int32_t>(c));
}

bool IsZeroWidth(char32_t c) { return c >= 0xA0 && utf8proc_charwidth(static_cast<utf8proc_int32_t>(c)) == 0; }

std::size_t NextCluster(std::string_view text, std::size_t at) {
    auto d = Decode(text, at);
    std::size_t end = at + d.Length;
    if (!d.Valid || d.Char < 0x20) return end;   // a fault or a control stands alone
    utf8proc_int32_t state = 0;
    auto previous = static_cast<utf8proc_int32_t>(d.Char);
    while (end < text.size()) {
        if (static_cast<unsigned char>(text[end]) < 0x80 && previous < 0x80) break;   // ASCII after ASCII
        const auto next = Decode(text, end);
        if (!next.Valid) break;
        const auto c = static_cast<utf8proc_int32_t>(next.Char);
        if (utf8proc_grapheme_break_stateful(previous, c, &state)) break;
        previous = c;
        end += next.Length;
    }
    return end;
}

namespace {

int ClusterColumns(std::string_view text, std::size_t at) {
    const int n = CharColumns(Decode(text, at).Char);
    return n > 0 ? n : 1;   // a mark with no base is shown on a cell of its own
}

}  // namespace

int Columns(std::string_view text) {
    int columns = 0;
    for (std::size_t at = 0; at < text.size(); at = NextCluster(text, at)) {
        if (static_cast<unsigned char>(text[at]) < 0x80 && (at + 1 == text.size() || static_cast<unsigned char>(text[at + 1]) < 0x80)) {
            ++columns;
            continue;
        }
        columns += ClusterColumns(text, at);
    }
    return columns;
}

std::size_t FitColumns(std::string_view text, int columns, int* used) {
    int taken = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const int n = ClusterColumns(text, at);
        if (taken + n > columns) break;
        taken += n;
        at = NextCluster(text, at);
    }
    if (used) *used = taken;
    return at;
}

namespace {

// text with every invalid byte replaced by U+FFFD, as utf8proc needs.
std::string Sanitized(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto d = Decode(text, at);
        if (d.Valid) out.append(text.substr(at, d.Length));
        else AppendUtf8(out, Replacement);
        at += d.Length;
    }
    return out;
}

bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

std::string Mapped(std::string_view text, int options) {
    const std::string clean = Sanitized(text);
    utf8proc_uint8_t* result = nullptr;
    const auto n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(clean.data()),
                                static_cast<utf8proc_ssize_t>(clean.size()), &result,
                                static_cast<utf8proc_option_t>(options));
    std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(result, &std::free);
    if (n < 0) return clean;   // only out of memory: the text as it is
    return std::string(reinterpret_cast<const char*>(result), static_cast<std::size_t>(n));
}

}  // namespace

char AsciiForm(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return static_cast<char>(c);
    std::string one;
    AppendUtf8(one, c);
    const std::string bare = Mapped(one, UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT | UTF8PROC_STRIPMARK);
    const bool printable = bare.size() == 1 && bare[0] >= 0x20 && bare[0] < 0x7F;
    return printable ? bare[0] : 0;
}

std::string ToNfc(std::string_view text) {
    if (IsAscii(text)) return std::string(text);
    return Mapped(text, UTF8PROC_STABLE | UTF8PROC_COMPOSE);
}

std::string FoldCase(std::string_view text) {
    if (IsAscii(text)) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    return Mapped(text, UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD);
}

void FoldChar(char32_t c, std::u32string& out) {
    utf8proc_int32_t buffer[8];
    int boundary = 0;
    const auto n = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(c), buffer, 8, UTF8PROC_CASEFOLD, &boundary);
    if (n <= 0 || n > 8) {
        out.push_back(c);
        return;
    }
    for (utf8proc_ssize_t i = 0; i < n; ++i) out.push_back(static_cast<char32_t>(buffer[i]));
}

std::vector<bool> BreakOpportunities(std::u32string_view text) {
    static const bool ready = (init_linebreak(), true);
    (void)ready;
    std::vector<bool> breaks(text.size(), false);
    if (text.size() < 2) return breaks;
    std::string after(text.size(), LINEBREAK_NOBREAK);
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text.data()), text.size(), nullptr, after.data());
    for (std::size_t i = 1; i < text.size(); ++i)
        breaks[i] = after[i - 1] == LINEBREAK_ALLOWBREAK || after[i - 1] == LINEBREAK_MUSTBREAK;
    return breaks;
}

std::u32string ToUtf32(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto d = Decode(text, at);
        out.push_back(d.Char);
        at += d.Length;
    }
    return out;
}

std::string ToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

}  // namespace utext

#include "tools/bookmake/plaintext.h"

#include "platform/text/cp437.h"

namespace {

// Bases of the Latin-1 letters U+00C0 to U+00FF and of Latin Extended-A,
// U+0100 to U+017F; '*' marks the ones of two letters (Plain below).
constexpr char Latin1[] = "AAAAAA*CEEEEIIIIDNOOOOOxOUUUUY**aaaaaa*ceeeeiiiidnooooo/ouuuuy*y";
constexpr char LatinA[] =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi"
    "**JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo**RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
static_assert(sizeof Latin1 - 1 == 0x40 && sizeof LatinA - 1 == 0x80);

// A close ASCII form of a character without a glyph ("" for one that shows
// nothing, such as a combining accent or a soft hyphen).
std::string Plain(char32_t c) {
    switch (c) {
    case 0xC6: return "AE";
    case 0xE6: return "ae";
    case 0xDE: return "Th";
    case 0xFE: return "th";
    case 0xDF: return "ss";
    case 0x132: return "IJ";
    case 0x133: return "ij";
    case 0x152: return "OE";
    case 0x153: return "oe";
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2212: return "-";
    case 0x2014: case 0x2015: return "--";
    case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032: return "'";
    case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x2033: return "\"";
    case 0x2026: return "...";
    case 0x2022: case 0x2023: case 0x2043: return "*";
    case 0x2190: return "<-";
    case 0x2192: return "->";
    case 0x20AC: return "EUR";
    case 0x00A9: return "(c)";
    case 0x00AE: return "(R)";
    case 0x2122: return "TM";
    case 0x00AD: case 0x200B: case 0x200C: case 0x200D: case 0x2060: case 0xFEFF: return "";
    case 0x2002: case 0x2003: case 0x2009: case 0x202F: return " ";
    default: break;
    }
    if (c >= 0x300 && c < 0x370) return "";   // combining accents: the letter before stays
    if (c >= 0xC0 && c < 0x100 && Latin1[c - 0xC0] != '*') return std::string(1, Latin1[c - 0xC0]);
    if (c >= 0x100 && c < 0x180 && LatinA[c - 0x100] != '*') return std::string(1, LatinA[c - 0x100]);
    return "?";
}

// The length of a valid UTF-8 sequence at s[i], or 0.
std::size_t Utf8Length(std::string_view s, std::size_t i, char32_t& c) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = b(i);
    std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    c = n == 1 ? lead : n == 2 ? lead & 0x1F : n == 3 ? lead & 0x0F : lead & 0x07;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) >> 6) != 2) return 0;
        c = (c << 6) | (b(i + k) & 0x3F);
    }
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return 0;   // overlong, surrogate
    return n;
}

}  // namespace

std::u32string DecodeText(std::string_view bytes, bool& wasUtf8) {
    std::u32string out;
    out.reserve(bytes.size());
    wasUtf8 = true;
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t c = 0;
        const std::size_t n = Utf8Length(bytes, i, c);
        if (n == 0) {
            wasUtf8 = false;
            break;
        }
        out += c;
        i += n;
    }
    if (wasUtf8) {
        if (!out.empty() && out[0] == 0xFEFF) out.erase(0, 1);
        return out;
    }
    out.clear();
    for (unsigned char b : bytes) out += b < 0x80 ? char32_t(b) : Cp437ToUnicode(b);
    return out;
}

std::string ToCp437Line(std::u32string_view line, TConversionReport& report) {
    std::string out;
    for (char32_t c : line) {
        if (c == '\t') {
            out.append(8 - out.size() % 8, ' ');
            continue;
        }
        const int glyph = c < 0x20 || c == 0x7F ? -1 : UnicodeToCp437(c);
        if (glyph >= 0) {
            out += static_cast<char>(glyph);
            continue;
        }
        const std::string form = c < 0x20 || c == 0x7F ? "?" : Plain(c);
        out += form;
        ++report.Replaced[c];
        report.Forms[c] = form;
        ++report.ReplacedCount;
    }
    return out;
}

std::vector<std::string> WrapLine(const std::string& line, std::size_t width) {
    std::string text = line;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.size() <= width) return {text};
    std::size_t indent = text.find_first_not_of(' ');
    if (indent > width / 2) indent = 0;
    const std::string lead(indent, ' ');
    std::vector<std::string> lines;
    std::string current = lead;
    std::size_t i = indent;
    auto flush = [&] {
        while (current.size() > indent && current.back() == ' ') current.pop_back();
        lines.push_back(current);
        current = lead;
    };
    while (i < text.size()) {
        const std::size_t wordEnd = std::min(text.find(' ', i), text.size());
        std::string_view word(text.data() + i, wordEnd - i);
        if (word.empty()) {   // a run of blanks between words
            if (current.size() > indent && current.size() < width) current += ' ';
            ++i;
            continue;
        }
        if (current.size() + word.size() > width && current.size() > indent) flush();
        while (current.size() + word.size() > width) {   // a word longer than a line
            const std::size_t room = width - current.size();
            current.append(word.substr(0, room));
            word.remove_prefix(room);
            flush();
        }
        current.append(word);
        i = wordEnd;
    }
    if (current.size() > indent) flush();
    return lines;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

TChapters MakeChapters(std::string_view text, const TSplitRule& rule, TConversionReport& report) {
    const std::u32string all = DecodeText(text, report.WasUtf8);
    TChapters chapters(1);
    std::vector<std::string> headings;
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find_first_of(U"\r\n", start);
        if (end == std::u32string::npos) end = all.size();
        const std::u32string_view line(all.data() + start, end - start);
        start = end + (end < all.size() && all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n' ? 2 : 1);

        const std::string converted = ToCp437Line(line, report);
        if (rule.Heading && std::regex_search(EncodeUtf8(line), *rule.Heading)) {
            chapters.emplace_back();
            headings.push_back(converted);
        }
        for (std::string& piece : WrapLine(converted)) {
            if (!rule.Heading && rule.EveryLines > 0 &&
                chapters.back().size() >= static_cast<std::size_t>(rule.EveryLines))
                chapters.emplace_back();
            chapters.back().push_back(std::move(piece));
        }
    }
    // Chapter 0 opens the book: when the text starts with a heading, it
    // lists the headings instead of standing empty.
    bool blank = true;
    for (const std::string& l : chapters[0]) blank = blank && l.find_first_not_of(' ') == std::string::npos;
    if (rule.Heading && blank && !headings.empty()) {
        chapters[0] = {"Contents", ""};
        for (std::size_t i = 0; i < headings.size(); ++i)
            for (std::string& piece : WrapLine("  " + std::to_string(i + 1) + "  " + headings[i]))
                chapters[0].push_back(std::move(piece));
    }
    return chapters;
}

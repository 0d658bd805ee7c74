// SPDX-License-Identifier: MIT
#include "tools/bookmake/plaintext.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include "platform/text/cp437.h"
#include "platform/text/unicode.h"

namespace {

// Bases of the Latin-1 letters U+00C0 to U+00FF and of Latin Extended-A,
// U+0100 to U+017F; '*' marks the ones of two letters (Plain below).
constexpr char Latin1[] = "AAAAAA*CEEEEIIIIDNOOOOOxOUUUUY**aaaaaa*ceeeeiiiidnooooo/ouuuuy*y";
constexpr char LatinA[] =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi"
    "**JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo**RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
// The tables are indexed by c - 0xC0 and c - 0x100, so a missing or extra letter would shift the
// ones after it. sizeof counts the closing zero, hence the - 1.
static_assert(sizeof Latin1 - 1 == 0x40 && sizeof LatinA - 1 == 0x80);

// The characters with a close form of their own ("" for one that shows
// nothing, such as a soft hyphen); letters of Latin-1 and Latin
// Extended-A lose their accents (Latin1, LatinA), the rest become "?".
struct TNamedForm {
    char32_t Char;
    const char* Form;
};
constexpr TNamedForm NamedForms[] = {
    {0xC6, "AE"},   {0xE6, "ae"},   {0xDE, "Th"},   {0xFE, "th"},   {0xDF, "ss"},    {0x132, "IJ"},   {0x133, "ij"},
    {0x152, "OE"},  {0x153, "oe"},  {0x2010, "-"},  {0x2011, "-"},  {0x2012, "-"},   {0x2013, "-"},   {0x2212, "-"},
    {0x2014, "--"}, {0x2015, "--"}, {0x2018, "'"},  {0x2019, "'"},  {0x201A, "'"},   {0x201B, "'"},   {0x2032, "'"},
    {0x201C, "\""}, {0x201D, "\""}, {0x201E, "\""}, {0x201F, "\""}, {0x2033, "\""},  {0x2026, "..."}, {0x2022, "*"},
    {0x2023, "*"},  {0x2043, "*"},  {0x2190, "<-"}, {0x2192, "->"}, {0x20AC, "EUR"}, {0x00A9, "(c)"}, {0x00AE, "(R)"},
    {0x2122, "TM"}, {0x00AD, ""},   {0x200B, ""},   {0x200C, ""},   {0x200D, ""},    {0x2060, ""},    {0xFEFF, ""},
    {0x2002, " "},  {0x2003, " "},  {0x2009, " "},  {0x202F, " "},
};

// The length of a valid UTF-8 sequence at s[i], or 0.
std::size_t Utf8Length(std::string_view s, std::size_t i, char32_t& c) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = b(i);
    // The top bits of the lead give the length: 0xE2 >> 4 is 14, so 3 bytes. A continuation byte
    // (0x80 to 0xBF) fits no case and gives 0.
    std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    // A sequence cut off by the end of s counts as invalid too, so a caller reading in blocks has
    // to hold back an unfinished tail.
    if (n == 0 || i + n > s.size()) return 0;
    c = n == 1 ? lead : n == 2 ? lead & 0x1F : n == 3 ? lead & 0x0F : lead & 0x07;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) >> 6) != 2) return 0;
        c = (c << 6) | (b(i + k) & 0x3F);
    }
    // The smallest character that needs n bytes, indexed by n. C0 AF decodes to 0x2F, below the
    // 0x80 for two bytes, and is refused.
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return 0;   // overlong, surrogate
    return n;
}

}   // namespace

// Adds to both the character's own count and the total. The form is stored at the first sight of a
// character and later calls leave it as it is.
void TConversionReport::Count(char32_t c, const std::string& form, int times) {
    const auto [at, fresh] = Replaced.try_emplace(c, 0);
    at->second += times;
    if (fresh) Forms[c] = form;
    ReplacedCount += times;
}

// The named forms are searched first, so the letters marked '*' in the tables are answered there.
// U+00E9 has no named form and takes Latin1[0x29], "e".
std::string PlainForm(char32_t c) {
    for (const TNamedForm& f : NamedForms)
        if (f.Char == c) return f.Form;
    if (c >= 0x300 && c < 0x370) return "";   // combining accents: the letter before stays
    if (c >= 0xC0 && c < 0x100 && Latin1[c - 0xC0] != '*') return std::string(1, Latin1[c - 0xC0]);
    if (c >= 0x100 && c < 0x180 && LatinA[c - 0x100] != '*') return std::string(1, LatinA[c - 0x100]);
    return "?";
}

// Appends to out. A byte that begins no valid sequence is read alone as code page 437 and decoding
// resumes at the next byte, so 41 82 42 gives "A", U+00E9, "B".
void DecodeUtf8(std::string_view bytes, std::u32string& out) {
    std::size_t o = out.size();
    // Room for the most there can be, one character for each byte; the resize at the end cuts off
    // what longer sequences left unused.
    out.resize(o + bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out[o++] = b;
            ++i;
            continue;
        }
        char32_t c = b;
        const std::size_t n = Utf8Length(bytes, i, c);
        out[o++] = n == 0 ? Cp437ToUnicode(b) : c;
        i += n == 0 ? 1 : n;
    }
    out.resize(o);
}

// Checks a text block by block. carry must be empty before the first block and the blocks must
// come in order; true means only that nothing is wrong so far. After the last block the caller
// must also find carry empty, else the text ends within a sequence.
bool ValidUtf8Block(std::string_view bytes, std::string& carry) {
    std::size_t i = 0;
    char32_t c = 0;
    if (!carry.empty()) {   // the sequence the last block began
        const std::size_t held = carry.size();
        // Fills carry to at most 4 bytes, which may be more than the sequence needs. With E2 82
        // held and a block AC 41, carry becomes E2 82 AC 41, the length is 3, and the check goes
        // on at i = 3 - 2 = 1.
        carry.append(bytes.substr(0, std::min<std::size_t>(bytes.size(), 4 - held)));
        const unsigned char lead = static_cast<unsigned char>(carry[0]);
        const std::size_t need = (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
        // The whole block is in carry by now. Only the continuation bits can be checked yet;
        // overlong forms and surrogates show once the sequence is complete.
        if (carry.size() < need) {   // a block too short to finish it: it waits on
            for (std::size_t k = held; k < carry.size(); ++k)
                if ((static_cast<unsigned char>(carry[k]) & 0xC0) != 0x80) return false;
            return true;
        }
        const std::size_t n = Utf8Length(carry, 0, c);
        if (n == 0) return false;
        i = n - held;
        carry.clear();
    }
    // An unfinished sequence at the end waits for the next block.
    std::size_t end = bytes.size(), back = 0;
    while (back < 3 && back < end - i && (static_cast<unsigned char>(bytes[end - 1 - back]) & 0xC0) == 0x80) ++back;
    // back is the number of continuation bytes at the end, so this looks at the byte before them.
    // It is skipped when carry used up the block.
    if (back < end - i) {
        const unsigned char lead = static_cast<unsigned char>(bytes[end - 1 - back]);
        const std::size_t need = (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
        // For a block ending in E2 82, back is 1 and need is 3, so both bytes move to carry and
        // end drops by 2.
        if (lead >= 0xC0 && need > back + 1) {
            carry.assign(bytes.substr(end - 1 - back));
            end -= back + 1;
        }
    }
    while (i < end) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = Utf8Length(bytes.substr(0, end), i, c);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// All or nothing: a single invalid sequence makes the whole text code page 437, where DecodeUtf8
// falls back byte by byte. Empty input counts as UTF-8.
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
        // A byte order mark is dropped at the very start only; a later U+FEFF stays in the text.
        if (!out.empty() && out[0] == 0xFEFF) out.erase(0, 1);
        return out;
    }
    // The characters decoded before the bad sequence are thrown away, since those bytes have to be
    // read again as code page 437.
    out.clear();
    for (unsigned char b : bytes) out += b < 0x80 ? char32_t(b) : Cp437ToUnicode(b);
    return out;
}

namespace {

// The code page 437 byte of a character's glyph, -1 for none. Every glyph
// lies below U+2600: there a table answers at once.
int Glyph(char32_t c) {
    // Built at the first call and kept. Entries left at -1, among them the control characters,
    // have no glyph.
    static const std::vector<int16_t> glyphs = [] {
        std::vector<int16_t> t(0x2600, -1);
        for (int b = 0x80; b < 0x100; ++b)
            if (const char32_t u = Cp437ToUnicode(static_cast<uint8_t>(b)); u < t.size())
                t[u] = static_cast<int16_t>(b);
        for (int b = 0x20; b < 0x7F; ++b) t[b] = static_cast<int16_t>(b);
        return t;
    }();
    return c < glyphs.size() ? glyphs[c] : c < 0x20 || c == 0x7F ? -1 : UnicodeToCp437(c);
}

}   // namespace

// Characters below 0x80 are passed over, so a tab or control character does not count against the
// line, though Glyph gives -1 for it.
bool HasCp437Glyphs(std::u32string_view line) {
    for (char32_t c : line)
        if (c >= 0x80 && Glyph(c) < 0) return false;
    return true;
}

std::string ToCp437Line(std::u32string_view line, TConversionReport& report) {
    // Each form is worked out once.
    static std::map<char32_t, std::string> forms;
    std::string out;
    out.reserve(line.size());
    for (char32_t c : line) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            continue;
        }
        if (c == '\t') {
            // Each character so far added one byte per column, so out.size() is the column. After
            // "ab" this adds 6 blanks; at column 8 it adds a full 8.
            out.append(8 - out.size() % 8, ' ');
            continue;
        }
        const int glyph = Glyph(c);
        if (glyph >= 0) {
            out += static_cast<char>(glyph);
            continue;
        }
        auto form = forms.find(c);
        // Control characters get "?" here, as PlainForm is for printable ones. A form may be
        // empty: a soft hyphen adds nothing to the line but is still counted.
        if (form == forms.end()) form = forms.emplace(c, c < 0x20 || c == 0x7F ? "?" : PlainForm(c)).first;
        out += form->second;
        report.Count(c, form->second);
    }
    return out;
}

// Keeps the characters as they are, apart from controls, which become "?" and are counted. Tabs
// are only noted in the loop and expanded last, because normalizing can join characters and tab
// stops depend on the final columns.
std::string ToUtf8Line(std::u32string_view line, TConversionReport& report) {
    std::string out;
    out.reserve(line.size());
    bool tab = false;
    char32_t highest = 0;
    for (char32_t c : line) {
        if (c == '\t') {
            tab = true;
        } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
            report.Count(c, "?");
            c = '?';
        }
        highest = std::max(highest, c);
        if (c < 0x80) out += static_cast<char>(c);
        else AppendUtf8(out, c);
    }
    // Below the combining marks (U+0300) every text is in NFC already.
    if (highest >= 0x300) out = utext::ToNfc(out);
    if (!tab) return out;
    std::string expanded;
    // Copies the text up to each tab, then pads to the next multiple of 8, measured in columns of
    // what is already expanded. "é" before a tab is two bytes but one column, so 7 blanks follow.
    for (std::size_t at = 0, from = 0;; from = at + 1) {
        at = out.find('\t', from);
        expanded.append(out, from, at == std::string::npos ? std::string::npos : at - from);
        if (at == std::string::npos) return expanded;
        expanded.append(8 - static_cast<std::size_t>(utext::Columns(expanded)) % 8, ' ');
    }
}

bool HasCp437Glyphs(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        for (std::size_t at = 0; at < line.size();) {
            if (static_cast<unsigned char>(line[at]) < 0x80) {
                ++at;
                continue;
            }
            const utext::TDecoded d = utext::Decode(line, at);
            // Bytes that are not valid UTF-8 count as having no glyph, so such a line makes the
            // answer false.
            if (!d.Valid || Glyph(d.Char) < 0) return false;
            at += d.Length;
        }
    return true;
}

// Unlike ToCp437Line this uses no plain forms and reports nothing: a character without a glyph
// becomes "?", and those below 0x80 pass unchanged, tabs included. Lines that HasCp437Glyphs
// accepts lose nothing.
std::string Utf8ToCp437(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t at = 0; at < line.size();) {
        const utext::TDecoded d = utext::Decode(line, at);
        const int glyph = d.Char < 0x80 ? static_cast<int>(d.Char) : Glyph(d.Char);
        out += static_cast<char>(glyph >= 0 ? glyph : '?');
        at += d.Length;
    }
    return out;
}

namespace {

// The pieces of a UTF-8 word between blanks that a line may end between:
// where the line-breaking rules allow a break next to a wide character (CJK
// text, which has no blanks); else the word whole.
std::vector<std::string_view> Pieces(std::string_view word) {
    // Wide characters all lie past U+1100, whose UTF-8 leads with E1 or more.
    if (std::none_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE1; }))
        return {word};
    // starts, chars and wide run in parallel, one entry per character, so a break found by
    // character index can be turned back into a byte offset.
    std::vector<std::size_t> starts;   // each character's first byte
    std::u32string chars;
    std::vector<bool> wide;
    for (std::size_t at = 0; at < word.size();) {
        const utext::TDecoded d = utext::Decode(word, at);
        starts.push_back(at);
        chars.push_back(d.Char);
        wide.push_back(utext::CharColumns(d.Char) == 2);
        at += d.Length;
    }
    const std::vector<bool> breaks = utext::BreakOpportunities(chars);
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    // breaks[i] is taken as a break before character i. Requiring a wide neighbour keeps words
    // such as "well-known" whole.
    for (std::size_t i = 1; i < chars.size(); ++i)
        if (breaks[i] && (wide[i - 1] || wide[i])) {
            pieces.push_back(word.substr(from, starts[i] - from));
            from = starts[i];
        }
    pieces.push_back(word.substr(from));
    return pieces;
}

}   // namespace

// Fills lines greedily and repeats the line's indent on each one. Trailing blanks go, but a line
// that fits keeps its inner blanks. At least one line is returned, an empty one for empty or blank
// input.
std::vector<std::string> WrapLine(const std::string& line, std::size_t width, bool utf8) {
    const auto columns = [utf8](std::string_view s) {
        return utf8 && s.size() > 1 ? static_cast<std::size_t>(utext::Columns(s)) : s.size();
    };
    std::string_view text = line;
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.size() <= width || columns(text) <= width) return {std::string(text)};
    std::size_t indent = text.find_first_not_of(' ');
    // An indent over half the width would leave too little room for text. At width 78 an indent of
    // 39 is kept, while 40 becomes 0 and the loop below then skips the leading blanks.
    if (indent > width / 2) indent = 0;
    const std::string lead(indent, ' ');
    std::vector<std::string> lines;
    std::string current = lead;
    std::size_t used = indent;   // the columns of current
    std::size_t i = indent;
    std::vector<std::string_view> split;
    // Ends the current line without its trailing blanks and starts the next one with the indent
    // alone, so used == indent means the line holds no text yet.
    auto flush = [&] {
        while (current.size() > indent && current.back() == ' ') current.pop_back();
        lines.push_back(current);
        current = lead;
        used = indent;
    };
    while (i < text.size()) {
        const std::size_t wordEnd = std::min(text.find(' ', i), text.size());
        const std::string_view word = text.substr(i, wordEnd - i);
        if (word.empty()) {   // a run of blanks between words
            // Blanks are dropped at the start of a line and when it is already full, so a break
            // never leaves them at the front of the next line.
            if (used > indent && used < width) {
                current += ' ';
                ++used;
            }
            ++i;
            continue;
        }
        std::span<const std::string_view> pieces(&word, 1);   // code page 437: the word whole
        // split is declared outside the loop because pieces only points into it; a span over the
        // temporary would dangle.
        if (utf8) pieces = split = Pieces(word);
        for (std::string_view piece : pieces) {
            std::size_t n = columns(piece);
            if (used + n > width && used > indent) flush();
            while (used + n > width) {   // a word longer than a line
                // used equals indent here, as the line was flushed or still empty. The indent is
                // at most half the width, so the subtraction cannot wrap around.
                const std::size_t room = width - used;
                std::size_t take = utf8 ? utext::FitColumns(piece, static_cast<int>(room)) : room;
                // A URL breaks after one of its "/", where the break reads as one.
                if (const std::size_t slash = piece.substr(0, take).rfind('/');
                    slash != std::string_view::npos && slash > 0)
                    take = slash + 1;
                // Nothing fits when the next character is wider than the room. One whole cluster
                // is taken anyway, making the line too wide, since otherwise the loop would never
                // end.
                if (take == 0) take = utext::NextCluster(piece, 0);
                current.append(piece.substr(0, take));
                piece.remove_prefix(take);
                flush();
                n = columns(piece);
            }
            current.append(piece);
            used += n;
        }
        i = wordEnd;
    }
    // When the last piece was cut up exactly, its flush left only the indent, and another would
    // add a blank line.
    if (used > indent) flush();
    return lines;
}

// Plain encoding: unlike ToUtf8Line it leaves tabs and controls alone and does not normalize.
std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

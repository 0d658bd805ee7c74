// SPDX-License-Identifier: MIT
#include "platform/text/unicode.h"

#include <atomic>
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

}   // namespace

namespace {

// What Columns asks of every character, for the characters below U+10000
// (every alphabet and the common CJK), from utf8proc: its columns as a
// cluster of its own, and whether it joins no neighbour. Kept in pages of
// 256 characters, each worked out when a text first has one of them, so
// that a text of one script touches little of utf8proc's tables; threads
// that meet a new page at once keep the first one made.
struct TCharInfo {
    int8_t Columns = 1;
    bool Alone = false;
    bool NfcKeeps = false;   // NFC leaves it whatever stands beside it
};

// Whether NFC leaves c as it is whatever stands beside it: a character
// that joins no neighbour, no mark, and its own NFC form (not a singleton
// such as the Kelvin sign, which NFC makes K).
bool KeptByNfc(char32_t c, bool alone) {
    const utf8proc_property_t* p = utf8proc_get_property(static_cast<utf8proc_int32_t>(c));
    if (!alone || p->combining_class != 0 || p->comp_exclusion) return false;
    if (p->decomp_seqindex == UINT16_MAX) return true;
    std::string one;
    AppendUtf8(one, c);
    utf8proc_uint8_t* result = nullptr;
    const auto n =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(one.data()), static_cast<utf8proc_ssize_t>(one.size()),
                     &result, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    const bool same =
        n >= 0 && std::string_view(reinterpret_cast<const char*>(result), static_cast<std::size_t>(n)) == one;
    std::free(result);
    return same;
}
constexpr char32_t InfoKept = 0x10000;

const TCharInfo& Info(char32_t c) {
    static std::atomic<TCharInfo*> pages[InfoKept / 256];
    std::atomic<TCharInfo*>& slot = pages[c >> 8];
    TCharInfo* page = slot.load(std::memory_order_acquire);
    if (!page) {
        auto* made = new TCharInfo[256];
        for (char32_t x = 0; x < 256; ++x) {
            const char32_t u = (c & ~char32_t{0xFF}) | x;
            const int n = CharColumns(u);
            made[x].Columns = static_cast<int8_t>(n > 0 ? n : 1);
            made[x].Alone =
                utf8proc_get_property(static_cast<utf8proc_int32_t>(u))->boundclass == UTF8PROC_BOUNDCLASS_OTHER;
            made[x].NfcKeeps = KeptByNfc(u, made[x].Alone);
        }
        if (slot.compare_exchange_strong(page, made, std::memory_order_acq_rel)) page = made;
        else delete[] made;   // another thread's page came first
    }
    return page[c & 0xFF];
}

// The columns of a text whose characters all stand alone (most lines):
// each is a cluster of its own. -1 for any other text.
int AloneColumns(std::string_view text) {
    int columns = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto b = static_cast<unsigned char>(text[at]);
        char32_t c;
        if (b < 0x80) {
            c = b;
            ++at;
        } else if (b >= 0xC2 && b <= 0xDF && at + 1 < text.size() && (text[at + 1] & 0xC0) == 0x80) {
            c = static_cast<char32_t>((b & 0x1F) << 6 | (text[at + 1] & 0x3F));
            at += 2;
        } else if (b >= 0xE1 && b <= 0xEC && at + 2 < text.size() && (text[at + 1] & 0xC0) == 0x80 &&
                   (text[at + 2] & 0xC0) == 0x80) {   // U+1000 to U+CFFF: no overlong form, no surrogate
            c = static_cast<char32_t>((b & 0x0F) << 12 | (text[at + 1] & 0x3F) << 6 | (text[at + 2] & 0x3F));
            at += 3;
        } else {
            return -1;
        }
        const TCharInfo& info = Info(c);
        if (!info.Alone) return -1;
        columns += info.Columns;
    }
    return columns;
}

}   // namespace

bool StandsAlone(char32_t c) {
    if (c < InfoKept) return Info(c).Alone;
    return utf8proc_get_property(static_cast<utf8proc_int32_t>(c))->boundclass == UTF8PROC_BOUNDCLASS_OTHER;
}

int Columns(std::string_view text) {
    if (const int alone = AloneColumns(text); alone >= 0) return alone;
    int columns = 0;
    for (std::size_t at = 0; at < text.size(); at = NextCluster(text, at)) {
        if (static_cast<unsigned char>(text[at]) < 0x80 &&
            (at + 1 == text.size() || static_cast<unsigned char>(text[at + 1]) < 0x80)) {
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
    const auto n =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(clean.data()),
                     static_cast<utf8proc_ssize_t>(clean.size()), &result, static_cast<utf8proc_option_t>(options));
    std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(result, &std::free);
    if (n < 0) return clean;   // only out of memory: the text as it is
    return std::string(reinterpret_cast<const char*>(result), static_cast<std::size_t>(n));
}

}   // namespace

char AsciiForm(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return static_cast<char>(c);
    std::string one;
    AppendUtf8(one, c);
    const std::string bare = Mapped(one, UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT | UTF8PROC_STRIPMARK);
    const bool printable = bare.size() == 1 && bare[0] >= 0x20 && bare[0] < 0x7F;
    return printable ? bare[0] : 0;
}

namespace {

// A character NFC leaves as it is whatever stands beside it (Info's).
bool NfcKeeps(char32_t c) { return c < 0x300 || (c < InfoKept && Info(c).NfcKeeps); }

// True when every character of valid UTF-8 text is one NFC keeps.
bool InNfcAlready(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const TDecoded d = Decode(text, at);
        if (!d.Valid || !NfcKeeps(d.Char)) return false;
        at += d.Length;
    }
    return true;
}

}   // namespace

std::string ToNfc(std::string_view text) {
    if (InNfcAlready(text)) return std::string(text);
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

char32_t DecomposedBase(char32_t c) {
    utf8proc_int32_t out[8];
    int boundary = 0;
    const auto n = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(c), out, 8, UTF8PROC_DECOMPOSE, &boundary);
    return n > 0 && n <= 8 ? static_cast<char32_t>(out[0]) : c;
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

}   // namespace utext

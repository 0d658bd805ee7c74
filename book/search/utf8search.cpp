// SPDX-License-Identifier: MIT
#include "book/search/utf8search.h"

#include <algorithm>
#include <map>

#include "book/search/textsearch.h"
#include "platform/text/cp437.h"
#include "platform/text/unicode.h"

namespace {

// The characters other than c that fold to c alone or to a text that
// starts with it (ß for s), from utf8proc's folding, worked out once.
const std::vector<char32_t>& FoldsTo(char32_t c) {
    static const std::map<char32_t, std::vector<char32_t>> inverse = [] {
        std::map<char32_t, std::vector<char32_t>> map;
        std::u32string folded;
        for (char32_t x = 0x41; x < 0x1F000; ++x) {
            folded.clear();
            utext::FoldChar(x, folded);
            if (!folded.empty() && folded[0] != x) map[folded[0]].push_back(x);
        }
        return map;
    }();
    static const std::vector<char32_t> none;
    const auto found = inverse.find(c);
    return found == inverse.end() ? none : found->second;
}

// The character at at, two-byte ones (most letters of the alphabets) at once.
utext::TDecoded DecodeAt(std::string_view line, std::size_t at) {
    const auto lead = static_cast<unsigned char>(line[at]);
    if (lead >= 0xC2 && lead <= 0xDF && at + 1 < line.size()) {
        const auto b = static_cast<unsigned char>(line[at + 1]);
        if ((b & 0xC0) == 0x80) return {static_cast<char32_t>((lead & 0x1F) << 6 | (b & 0x3F)), 2, true};
    }
    return utext::Decode(line, at);
}

std::string Utf8Of(char32_t c) {
    std::string s;
    AppendUtf8(s, c);
    return s;
}

}   // namespace

TUtf8Matcher::TUtf8Matcher(std::string_view text, bool matchCase)
    : Text(matchCase ? utext::ToNfc(text) : utext::FoldCase(text)), Chars(utext::ToUtf32(Text)), MatchCase(matchCase) {
    if (Text.empty()) return;
    // The forms each of the first two characters may take in a line: its
    // own, its decomposed base's, and (without case) the characters that
    // fold to either; of those that fold to more than one character only
    // the ones whose whole folding starts the text (ß for "ss..."). A form
    // that NFC replaces (the Kelvin sign) is left out: no line of a made
    // book holds it.
    auto forms = [&](char32_t c, std::size_t at) {
        std::vector<char32_t> chars{c};
        const char32_t base = utext::DecomposedBase(c);
        if (base != c) chars.push_back(base);
        std::u32string folded;
        if (!MatchCase)
            for (std::size_t i = 0, n = chars.size(); i < n; ++i)
                for (char32_t x : FoldsTo(chars[i])) {
                    folded.clear();
                    utext::FoldChar(x, folded);
                    const std::string x8 = Utf8Of(x);
                    if (utext::ToNfc(x8) == x8 &&
                        (folded.size() == 1 || std::string_view(Text).substr(at).starts_with(utext::ToUtf8(folded))))
                        chars.push_back(x);
                }
        std::vector<std::string> out;
        for (char32_t x : chars) {
            std::string s = Utf8Of(x);
            if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
        }
        return out;
    };
    // The probes look at the characters from the first on, up to one that a
    // line may hold decomposed (so that each stands at a known distance from
    // the match's start), at the two rarest of them, in their forms as long
    // as the character. The forms of other lengths (a decomposed base of the
    // first, a rare variant such as the wide o that folds to о, ß for "ss")
    // are looked for one by one, where the probes found nothing before.
    struct TPlace {
        std::size_t Offset;
        std::vector<std::string> Forms;
        int Commonness;
    };
    std::vector<TPlace> places;
    std::size_t offset = 0;
    for (std::size_t at = 0; at < Text.size() && places.size() < 16;) {
        const utext::TDecoded c = utext::Decode(Text, at);
        const std::vector<std::string> f = forms(c.Char, at);
        if (at == 0) Starts = f;
        // A letter that a line may hold decomposed moves the ones after it.
        if (at > 0 && utext::DecomposedBase(c.Char) != c.Char) break;
        const std::size_t n = c.Length;
        TPlace place{offset, {}, Commonness(static_cast<uint8_t>(c.Char < 0x80 ? c.Char : 0x80))};
        for (const std::string& s : f) {
            if (s.size() == n) place.Forms.push_back(s);
            else Extra.push_back({s, offset});
        }
        places.push_back(std::move(place));
        if (utext::DecomposedBase(c.Char) != c.Char) break;
        offset += n;
        at += n;
    }
    auto probe = [](const TPlace& place, TProbe& p) {
        p.Offset = place.Offset + place.Forms[0].size() - 1;
        for (const std::string& s : place.Forms) {
            const auto b = static_cast<uint8_t>(s.back());
            if (std::find(p.Bytes, p.Bytes + p.Count, b) != p.Bytes + p.Count) continue;
            if (p.Count == 4) return p.Count = 0, false;
            p.Bytes[p.Count++] = b;
        }
        return true;
    };
    // The rarest first; of as rare ones (letters of another script, all
    // alike to the table) the farthest from it, as text repeats its
    // neighbouring letters more than letters apart.
    std::vector<std::size_t> order(places.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return places[a].Commonness < places[b].Commonness; });
    for (std::size_t i : order)
        if (probe(places[i], First)) {
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                if (places[a].Commonness != places[b].Commonness) return places[a].Commonness < places[b].Commonness;
                return (a > i ? a - i : i - a) > (b > i ? b - i : i - b);
            });
            for (std::size_t j : order)
                if (j != i && probe(places[j], Second)) break;
                else Second = {};
            break;
        } else {
            First = {};
        }
    if (First.Count == 0) {   // no probe: each form of the first character looked for by itself
        Extra.clear();
        for (const std::string& f : Starts) Extra.push_back({f, 0});
    }
}

std::size_t TUtf8Matcher::MatchAt(std::string_view line, std::size_t at) const {
    std::size_t pos = at, k = 0;
    std::u32string folded;
    while (k < Chars.size()) {
        if (pos >= line.size()) return std::string_view::npos;
        const utext::TDecoded d = DecodeAt(line, pos);
        const std::size_t next = pos + d.Length;
        // Most characters stand alone: the next is ASCII, or both are of
        // the kind that no cluster rule joins.
        bool alone = next == line.size() || static_cast<unsigned char>(line[next]) < 0x80;
        if (!alone && d.Valid) alone = utext::StandsAlone(d.Char) && utext::StandsAlone(DecodeAt(line, next).Char);
        if (alone && d.Valid) {
            char32_t c = d.Char;
            if (c != Chars[k] && !MatchCase) {
                if (c < 0x80) {
                    c = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
                } else {
                    folded.clear();
                    utext::FoldChar(c, folded);
                    if (folded.size() != 1) goto cluster;   // ß: folded to more than one
                    c = folded[0];
                }
            }
            if (c != Chars[k]) return std::string_view::npos;
            ++k;
            pos = next;
            continue;
        }
    cluster:
        // A cluster of several characters (a letter and its marks), or a
        // character that folds to several: its whole form, normalized.
        const std::size_t end = utext::NextCluster(line, pos);
        const std::string_view cluster = line.substr(pos, end - pos);
        folded = utext::ToUtf32(MatchCase ? utext::ToNfc(cluster) : utext::FoldCase(cluster));
        if (std::u32string_view(Chars).substr(k, folded.size()) != folded) return std::string_view::npos;
        k += folded.size();
        pos = end;
    }
    return pos;
}

bytescan::TBytes TUtf8Matcher::Places(bytescan::TBytes x, const TProbe& p) {
    using namespace bytescan;
    TBytes m = x == Splat(p.Bytes[0]);
    for (int i = 1; i < p.Count; ++i) m |= x == Splat(p.Bytes[i]);
    return m;
}

// The first of the sixteen places from at marked in places that holds a
// match; kept out of line, off the way of the scan.
__attribute__((noinline)) TSpan TUtf8Matcher::Candidates(std::string_view line, std::size_t at,
                                                         bytescan::TBytes places) const {
    for (unsigned bits = bytescan::MoveMask(places); bits != 0; bits &= bits - 1) {
        const std::size_t start = at + static_cast<std::size_t>(__builtin_ctz(bits));
        if (const std::size_t end = MatchAt(line, start); end != std::string_view::npos) return {start, end - start};
    }
    return {};
}

TSpan TUtf8Matcher::Find(std::string_view line, std::size_t from) const {
    using namespace bytescan;
    if (Text.empty() || from >= line.size()) return {};
    std::size_t at = from;
    TSpan hit;
    if (First.Count > 0) {
        // Sixteen places a step, while every probe's byte lies in the line.
        const std::size_t reach = std::max(First.Offset, Second.Count ? Second.Offset : 0) + Width;
        for (; at + reach <= line.size(); at += Width) {
            TBytes both = Places(Load(line.data() + at + First.Offset), First);
            if (Second.Count) both &= Places(Load(line.data() + at + Second.Offset), Second);
            if (Any(both) && (hit = Candidates(line, at, both)).Found()) break;
        }
        for (; !hit.Found() && at < line.size(); ++at)
            if (const std::size_t end = MatchAt(line, at); end != std::string_view::npos) hit = {at, end - at};
    }
    // The other forms, before the probes' hit.
    for (const auto& [form, offset] : Extra) {
        const std::string_view before =
            line.substr(0, hit.Found() ? hit.At + offset + form.size() - 1 : std::string_view::npos);
        for (std::size_t p = before.find(form, from + offset); p != std::string_view::npos && p - offset < hit.At;
             p = before.find(form, p + 1))
            if (const std::size_t end = MatchAt(line, p - offset); end != std::string_view::npos) {
                hit = {p - offset, end - (p - offset)};
                break;
            }
    }
    return hit;
}

TSpan TUtf8Matcher::FindBackward(std::string_view line, std::size_t before) const {
    TSpan last;
    for (TSpan s = Find(line); s.Found() && s.At < before; s = Find(line, s.At + 1)) last = s;
    return last;
}

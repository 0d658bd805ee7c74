// SPDX-License-Identifier: MIT
// Lines into chapters as they come (tools/bookmake/plaintext.h).
#include <utility>
#include "platform/text/cp437.h"
#include "platform/text/unicode.h"
#include "tools/bookmake/plaintext.h"

// Cuts a text into lines and the lines into chapters, which go to a sink as they are done. The
// decoder takes blocks of bytes and hands on decoded lines, a very long one in pieces; AddPiece
// converts them, starts chapters by the rule, wraps at 78 columns and pushes the rows. Slot 0
// holds chapter 0 and slot 1 the later chapter being filled, a whole slot in one form, code page
// 437 or UTF-8. Chapter 0 reaches the sink last, since Finish may turn it into a contents list.
// The decoder's Finish comes before the maker's.
TChapterMaker::TChapterMaker(const TSplitRule& rule, TConversionReport& report, TChapterSink sink, TCharset charset)
    : Rule(rule), Report(report), Sink(std::move(sink)), Charset(charset) {
    InUtf8[0] = InUtf8[1] = Charset == csUtf8;
}

std::string TChapterMaker::Converted(std::u32string_view line, bool& utf8) {
    // Without a charset asked for, a line whose every character has a glyph
    // takes today's way into code page 437, the same bytes and breaks.
    utf8 = Charset == csUtf8 || (Charset == csAuto && !HasCp437Glyphs(line));
    return utf8 ? ToUtf8Line(line, Report) : ToCp437Line(line, Report);
}

void TChapterMaker::Promote(std::size_t slot) {
    // A second pass would read UTF-8 bytes as code page 437 and garble them, so the flag and the
    // lines change together.
    if (InUtf8[slot]) return;
    for (std::string& line : Chapters[slot]) line = Cp437TextToUtf8(line);
    InUtf8[slot] = true;
}

std::vector<std::string> TChapterMaker::Wrapped(std::string_view utf8) {
    std::u32string text;
    DecodeUtf8(utf8, text);
    if (Charset == csCp437) return WrapLine(ToCp437Line(text, Report));
    // The rows come back in UTF-8, so chapter 0 takes that form first; Pass may still bring it
    // back to code page 437.
    Promote(0);
    return WrapLine(ToUtf8Line(text, Report), 78, true);
}

std::size_t TChapterMaker::Columns(const std::string& line) const {
    // In code page 437 a byte is a column; in UTF-8 a character may take several bytes, so the
    // columns are counted.
    return InUtf8[0] ? static_cast<std::size_t>(utext::Columns(line)) : line.size();
}

// A chapter in UTF-8 form whose every character has a glyph goes out in
// code page 437 after all, when no charset was asked for.
bool TChapterMaker::Pass(std::size_t slot, std::size_t number, std::string& error) {
    TChapter& lines = Chapters[slot];
    // Passing tells the form of the lines while the sink runs; it is cleared once the sink
    // returns.
    Passing = InUtf8[slot];
    if (Passing && Charset == csAuto && HasCp437Glyphs(lines)) {
        for (std::string& line : lines) line = Utf8ToCp437(line);
        Passing = false;
    }
    const bool ok = Sink(number, lines, error);
    Passing = false;
    // The slot goes back to its starting form here but keeps its lines, so Flush has to clear them
    // before the next chapter is pushed.
    InUtf8[slot] = Charset == csUtf8;
    return ok;
}

bool TChapterMaker::Push(std::string line, bool utf8, std::string& error) {
    const std::size_t slot = Number == 0 ? 0 : 1;
    TChapter& chapter = Chapters[slot];
    if (chapter.size() >= static_cast<std::size_t>(MaxChapterLines)) {
        error = "chapter " + std::to_string(Number) + " has more than " + std::to_string(MaxChapterLines) +
                " lines; the reader holds " + std::to_string(MaxChapterLines) + " (split the text finer)";
        return false;
    }
    // One form a chapter: the first line that code page 437 cannot hold
    // turns the lines before it into UTF-8.
    if (utf8) Promote(slot);
    else if (InUtf8[slot]) line = Cp437TextToUtf8(line);
    chapter.push_back(std::move(line));
    ++LineCount;
    return true;
}

bool TChapterMaker::Flush(std::string& error) {
    // Chapter 0 stays in its slot until Finish, which may still replace its text.
    if (Number == 0) return true;
    const bool ok = Pass(1, Number, error);
    Chapters[1].clear();
    return ok;
}

bool TChapterMaker::StartChapter(const std::string& title, std::string& error) {
    // The finished chapter goes out before Number moves on, because Flush passes it under the
    // current number.
    if (!Flush(error)) return false;
    // Chapter 0 counts too, so the highest number allowed is MaxChapters - 1.
    if (++Number >= MaxChapters) {
        error =
            "more than " + std::to_string(MaxChapters) + " chapters; a book has at most " + std::to_string(MaxChapters);
        return false;
    }
    Headings.push_back(title);
    return true;
}

bool TChapterMaker::AddPiece(std::u32string_view line, bool lineStart, bool lineEnd, std::string& error) {
    bool utf8 = false;
    std::string converted = Converted(line, utf8);
    if (Rule.Heading) {
        TChapter& under = Chapters[Number == 0 ? 0 : 1];
        if (lineStart) {
            LineMatched = false;
            LineChapter = Number;
            // Where this line's rows begin, in case a later piece of it matches. With 10 rows in
            // the chapter and 50 from the first piece, a match in the second piece moves rows 10
            // to 59 into the new chapter.
            LineFrom = under.size();
            // The contents list the titles in UTF-8 unless all is code page 437.
            LineTitle = utf8 || Charset == csCp437 ? converted : Cp437TextToUtf8(converted);
        }
        // The pattern is matched against the decoded text, before the conversion can replace a
        // character.
        Utf8.clear();
        for (char32_t c : line) AppendUtf8(Utf8, c);
        // Once a piece has matched, the rest of the same line cannot start another chapter.
        if (!LineMatched && Rule.Heading->Matches(Utf8, lineStart, lineEnd)) {
            LineMatched = true;
            // Found past the line's first piece: its earlier pieces go into the chapter it starts.
            TChapter earlier;
            // Read before StartChapter, whose Pass sets the slot's form back.
            const bool earlierUtf8 = InUtf8[Number == 0 ? 0 : 1];   // the form they were kept in
            if (!lineStart && LineChapter == Number && LineFrom <= under.size()) {
                earlier.assign(std::make_move_iterator(under.begin() + static_cast<std::ptrdiff_t>(LineFrom)),
                               std::make_move_iterator(under.end()));
                under.resize(LineFrom);
                // Push counts these rows again when they enter the new chapter.
                LineCount -= earlier.size();
            }
            if (!StartChapter(LineTitle, error)) return false;
            for (std::string& piece : earlier)
                if (!Push(std::move(piece), earlierUtf8, error)) return false;
        }
    }
    const bool every = !Rule.Heading && Rule.EveryLines > 0;
    // Asked again before each row, as StartChapter changes the slot. Wrapped rows count, not
    // source lines: with EveryLines 1000, rows 0 to 999 fill chapter 0 and the next one opens
    // chapter 1.
    const auto fits = [&] {
        return !every || Chapters[Number == 0 ? 0 : 1].size() < static_cast<std::size_t>(Rule.EveryLines);
    };
    // The common case: no more bytes than columns, so no more columns.
    if (converted.size() <= 78 && (converted.empty() || converted.back() != ' ')) {
        if (!fits() && !StartChapter("", error)) return false;
        return Push(std::move(converted), utf8, error);
    }
    for (std::string& piece : WrapLine(converted, 78, utf8)) {
        if (!fits() && !StartChapter("", error)) return false;
        if (!Push(std::move(piece), utf8, error)) return false;
    }
    return true;
}

bool TChapterMaker::Finish(std::string& error) {
    if (!Flush(error)) return false;
    // Chapter 0 opens the book: when the text starts with a heading, it
    // lists the headings instead of standing empty.
    bool blank = true;
    // A chapter without rows counts as blank too, as when the first line is a heading.
    for (const std::string& l : Chapters[0]) blank = blank && l.find_first_not_of(' ') == std::string::npos;
    if (Rule.Heading && blank && !Headings.empty()) {
        Chapters[0] = {"Contents", ""};
        // The headings were kept in UTF-8 unless code page 437 was asked for, so the flag must say
        // the same; Pass may convert the list back.
        InUtf8[0] = Charset != csCp437;
        for (std::size_t i = 0; i < Headings.size(); ++i)
            for (std::string& piece : WrapLine("  " + std::to_string(i + 1) + "  " + Headings[i], 78, InUtf8[0]))
                Chapters[0].push_back(std::move(piece));
    }
    return Pass(0, 0, error);
}

bool TSourceLineDecoder::Emit(std::string_view bytes, const std::function<bool(std::u32string_view)>& line) {
    Decoded.clear();
    if (First) {
        // The byte order mark is looked for at the very start of the input; even an empty first
        // line uses up this chance.
        First = false;
        if (Utf8 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    }
    if (Utf8) {
        DecodeUtf8(bytes, Decoded);
    } else {
        for (unsigned char b : bytes) Decoded += b < 0x80 ? char32_t(b) : Cp437ToUnicode(b);
    }
    return line(Decoded);
}

bool TSourceLineDecoder::Cut(const std::function<bool(std::u32string_view)>& line) {
    // A line without end in sight is passed on in pieces, each broken at
    // a blank or between two characters.
    while (Pending.size() > MaxLine) {
        // The blank stays at the head of the next piece. One at position 0 is no use: it would
        // give an empty piece and the loop would not advance.
        std::size_t cut = Pending.rfind(' ', MaxLine);
        if (cut == std::string::npos || cut == 0) {
            // With no blank to cut at, UTF-8 steps back over continuation bytes: if the second
            // byte of a two-byte character sits at MaxLine, the cut falls before its first byte.
            cut = MaxLine;
            while (Utf8 && cut > 0 && (static_cast<unsigned char>(Pending[cut]) & 0xC0) == 0x80) --cut;
        }
        // Cutting marks a piece that does not end its line. InLine is set after the piece has gone
        // out, so the first one still counts as the line's start.
        Cutting = true;
        const bool ok = Emit(std::string_view(Pending).substr(0, cut), line);
        Cutting = false;
        InLine = true;
        if (!ok) return false;
        // The cut is below Pending's size, so some bytes remain and the line's last piece is left
        // to Feed or Finish.
        Pending.erase(0, cut);
    }
    return true;
}

bool TSourceLineDecoder::Feed(std::string_view block, const std::function<bool(std::u32string_view)>& line) {
    std::size_t i = 0;
    // A CR LF split between two blocks is one line end: after "a\r", the block "\nb" skips its LF
    // and adds no empty line.
    if (AfterCr && !block.empty() && block[0] == '\n') i = 1;
    AfterCr = false;
    while (i < block.size()) {
        std::size_t end = i;
        while (end < block.size() && block[end] != '\n' && block[end] != '\r') ++end;
        if (end == block.size()) {
            Pending.append(block.substr(i));
            return Cut(line);
        }
        bool ok;
        // A whole line inside the block goes out without a copy through Pending.
        if (Pending.empty() && end - i <= MaxLine) {
            ok = Emit(block.substr(i, end - i), line);
        } else {
            Pending.append(block.substr(i, end - i));
            ok = Cut(line) && Emit(Pending, line);
            InLine = false;
            Pending.clear();
        }
        if (!ok) return false;
        if (block[end] == '\r') {
            if (end + 1 < block.size()) {
                if (block[end + 1] == '\n') ++end;
            } else {
                AfterCr = true;
            }
        }
        i = end + 1;
    }
    return true;
}

bool TSourceLineDecoder::Finish(const std::function<bool(std::u32string_view)>& line) {
    // A text that ends with a line end has nothing pending and gets no extra empty line.
    if (Pending.empty()) return true;
    const bool ok = Emit(Pending, line);
    InLine = false;
    Pending.clear();
    return ok;
}

TChapters MakeChapters(std::string_view text, const TSplitRule& rule, TConversionReport& report, TCharset charset,
                       std::vector<bool>* utf8) {
    // Chapter 0 has its place from the start, since it arrives last; the others are appended in
    // order and land at their own numbers.
    TChapters chapters(1);
    std::vector<bool> kinds(1);
    // The sink needs the maker, which does not exist yet when the lambda is written; the pointer
    // is set before the first line goes in.
    TChapterMaker* made = nullptr;
    TChapterMaker maker(
        rule, report,
        [&](std::size_t number, const TChapter& lines, std::string&) {
            if (number == 0) {
                chapters[0] = lines;
                kinds[0] = made->PassingUtf8();
            } else {
                chapters.push_back(lines);
                kinds.push_back(made->PassingUtf8());
            }
            return true;
        },
        charset);
    made = &maker;
    std::string carry, error;
    // The whole text is judged first, because the decoder is told its form once, when it is made.
    report.WasUtf8 = ValidUtf8Block(text, carry) && carry.empty();
    TSourceLineDecoder splitter(report.WasUtf8);
    const auto add = [&](std::u32string_view line) {
        return maker.AddPiece(line, !splitter.Continues(), !splitter.GoesOn(), error);
    };
    // The decoder may still hold a last line without an end, which must reach the maker before
    // chapter 0 is passed.
    if (splitter.Feed(text, add) && splitter.Finish(add)) maker.Finish(error);
    if (utf8) *utf8 = kinds;
    return chapters;
}

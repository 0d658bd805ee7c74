// SPDX-License-Identifier: MIT
#include "tools/document/bookplan.h"

#include <algorithm>
#include "book/text/booklimits.h"
#include "platform/text/unicode.h"
#include "tools/document/pandoctree.h"

namespace {

// JoinShort measures sections against this; one with exactly 10 lines is no longer short.
constexpr int ShortSection = 10;   // lines at 78 columns
// Counted in lines at 40 columns, unlike ShortSection; a front text up to this length stays on the
// title page, in chapter 0.
constexpr int FrontAsChapter = 2000;   // a longer text before the first chapter is a chapter itself

bool HasHeading(const TBlock& b) {
    if (b.Kind == bkHeading) return true;
    for (const TBlock& k : b.Kids)
        if (HasHeading(k)) return true;
    return false;
}

// The first words of a block's text.
const std::string* FirstText(const TBlock& b) {
    // A code block's own text is passed over, so that code does not become a chapter's title. The
    // result points into the block and lasts as long as its text does.
    if (b.Kind != bkCode && !b.Text.Text.empty()) return &b.Text.Text;
    for (const TBlock& k : b.Kids)
        if (const std::string* t = FirstText(k)) return t;
    return nullptr;
}

// Runs of blanks and line breaks become one space: the first 2 words of " The  old\nhouse" are
// "The old". With a large count this just tidies the whole text, as TitleOf does for headings.
std::string FirstWords(const std::string& text, int count) {
    std::string out;
    std::size_t at = 0;
    for (int n = 0; n < count && at < text.size(); ++n) {
        const std::size_t start = text.find_first_not_of(" \n", at);
        if (start == std::string::npos) break;
        // The last word has no blank after it; find_first_of then gives npos, which min brings
        // down to the text's length.
        const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
        if (!out.empty()) out += ' ';
        out.append(text, start, end - start);
        at = end;
    }
    return out;
}

// The blocks in one list, Divs opened, and lists or quotes that hold
// headings opened into their items (the item's number or bullet kept in
// front of its first words).
void Flatten(std::vector<TBlock>& blocks, std::vector<TBlock>& out, int depth = 0) {
    for (TBlock& b : blocks) {
        // Blocks nested 64 deep or more are kept whole, which bounds the recursion. A list or
        // quote is opened only for a heading inside it, because the planning functions look for
        // headings in the flat list alone.
        const bool open =
            depth < 64 &&
            (b.Kind == bkDiv || ((b.Kind == bkBullets || b.Kind == bkNumbers || b.Kind == bkQuote) && HasHeading(b)));
        if (!open) {
            // Blocks are moved, not copied, so the caller's list is spent afterwards.
            out.push_back(std::move(b));
            continue;
        }
        if (b.Kind == bkDiv || b.Kind == bkQuote) {
            Flatten(b.Kids, out, depth + 1);
            continue;
        }
        for (std::size_t i = 0; i < b.Kids.size(); ++i) {
            TBlock& item = b.Kids[i];
            if (b.Kind == bkNumbers && !item.Kids.empty()) {
                TBlock* first = &item.Kids.front();
                while (first->Kind == bkDiv && !first->Kids.empty()) first = &first->Kids.front();
                if (first->Kind == bkHeading || first->Kind == bkPara) {
                    const std::string mark = std::to_string(b.Number + static_cast<int>(i)) + ". ";
                    first->Text.Text.insert(0, mark);
                    // The notes' positions count from the start of the text, so they move along
                    // with what was put in front: "3. " shifts them by 3.
                    for (TNoteMark& m : first->Text.Notes) m.At += static_cast<uint32_t>(mark.size());
                }
            }
            if (HasHeading(item)) Flatten(item.Kids, out, depth + 1);
            else {
                TBlock one;
                one.Kind = b.Kind;
                // An item without a heading becomes a list of one that keeps its place in the
                // count: in a list starting at 4, the item at index 2 gets number 6.
                one.Number = b.Number + static_cast<int>(i);
                one.Style = b.Style;
                one.Kids.push_back(std::move(item));
                out.push_back(std::move(one));
            }
        }
    }
}

// ODT keeps no title: short paragraphs that open it before any heading
// are its title, authors and date.
void TitleBlock(TDocument& doc) {
    if (!doc.Title.empty()) return;
    std::size_t n = 0;
    for (const TBlock& b : doc.Blocks) {
        if (b.Kind == bkHeading) break;
        // The first paragraph may have 120 bytes, the next ones 80. A longer one, a seventh one or
        // another kind of block before the first heading means ordinary text, and the document is
        // left as it is.
        if (b.Kind != bkPara || b.Text.Text.size() > (n == 0 ? 120u : 80u) || n == 6) return;
        ++n;
    }
    if (n == 0) return;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& t = doc.Blocks[i].Text.Text;
        // The test for a date is whether ShownDate changes the first ten characters. The first
        // such paragraph after the title becomes the date; a second one is listed with the
        // authors.
        const bool dateLike = t.size() <= 40 && ShownDate(t.substr(0, 10)) != t.substr(0, 10);
        if (i == 0) doc.Title = t;
        else if (dateLike && doc.Date.empty()) doc.Date = ShownDate(t);
        else doc.Authors.push_back(t);
    }
    // What was taken is removed, since TitlePage prints the title, authors and date itself and
    // would show them twice.
    doc.Blocks.erase(doc.Blocks.begin(), doc.Blocks.begin() + static_cast<long>(n));
}

// Lines of runs of blocks: at 40 columns for every block, added up once;
// at 78 columns only where a short section asks (a run of 40 lines or more
// at 40 columns has more than 10 at 78).
struct TWeights {
    // Keeps a reference to doc, and the sums go by block index, so the document must outlive this
    // object and its block list must stay unchanged.
    explicit TWeights(const TDocument& doc) : Doc(doc), Wide(doc, 78) {}
    std::vector<long> At40;   // running sums: lines of blocks [0, i), a blank after each
    long Lines40(std::size_t a, std::size_t b) const { return At40[b] - At40[a]; }
    long Lines78(std::size_t a, std::size_t b) const {
        // The callers only compare with ShortSection, so any figure well above 10 will do, and the
        // costly layout at 78 columns is kept for small runs.
        if (Lines40(a, b) >= 40) return 40;
        TLines lines, notes;
        Wide.Blocks(Doc.Blocks.data() + a, Doc.Blocks.data() + b, lines);
        // Wide is used again for later runs; taking its notes out now keeps them from piling up
        // there.
        Wide.Notes(notes);
        return static_cast<long>(lines.size());
    }
    const TDocument& Doc;
    mutable TLayout Wide;
};

TWeights Weigh(const TDocument& doc) {
    TWeights w(doc);
    TLayout narrow(doc, 40);
    TLines lines, scratch;
    w.At40.push_back(0);
    for (const TBlock& b : doc.Blocks) {
        lines.clear();
        narrow.Blocks(&b, &b + 1, lines);
        // Blocks of 3, 0 and 5 lines give the sums 0, 4, 4, 10: a block that lays out to nothing
        // gets no blank line either. The difference of two entries is then the length of any run,
        // without a new layout.
        w.At40.push_back(w.At40.back() + static_cast<long>(lines.size()) + (lines.empty() ? 0 : 1));
        narrow.Notes(scratch);   // the notes are not the block's own lines
        scratch.clear();
    }
    return w;
}

// The chapters' first blocks by headings, going down past wrappers.
std::vector<uint32_t> ByHeadings(const TDocument& doc, const TWeights& w, int& level) {
    // The search starts with the whole document and narrows to the inside of one section whenever
    // that section is a mere wrapper, such as a part that holds nearly all the chapters.
    std::size_t lo = 0, hi = doc.Blocks.size();
    while (true) {
        int top = 0;
        for (std::size_t i = lo; i < hi; ++i)
            if (doc.Blocks[i].Kind == bkHeading && (top == 0 || doc.Blocks[i].Level < top)) top = doc.Blocks[i].Level;
        std::vector<uint32_t> starts;
        for (std::size_t i = lo; i < hi; ++i)
            if (doc.Blocks[i].Kind == bkHeading && doc.Blocks[i].Level == top)
                starts.push_back(static_cast<uint32_t>(i));
        level = top == 0 ? 1 : top;
        // With more than three sections at the top level these are taken as the chapters; only one
        // to three are looked at for a wrapper.
        if (starts.empty() || starts.size() > 3) return starts;
        const long total = w.Lines40(lo, hi);
        std::size_t bigFrom = 0, bigTo = 0;
        for (std::size_t k = 0; k < starts.size(); ++k) {
            const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : hi;
            // A wrapper holds more than three quarters of the lines: with 90 of 100, 360 is over
            // 300. At most one section can pass, so there is no choice to make.
            if (w.Lines40(starts[k], end) * 4 > total * 3) bigFrom = starts[k], bigTo = end;
        }
        bool inner = false;
        for (std::size_t i = bigFrom + 1; bigTo > 0 && i < bigTo && !inner; ++i)
            inner = doc.Blocks[i].Kind == bkHeading;
        // Without a heading inside there is nothing to go down to, and the sections found stand.
        if (!inner) return starts;
        // The wrapper's own heading is left out, so each round looks at a smaller range and the
        // loop ends. Blocks before the new range fall to the front text, and blocks after it run
        // on into the last chapter.
        lo = bigFrom + 1, hi = bigTo;
    }
}

std::vector<uint32_t> BySpine(const TDocument& doc) {
    std::vector<uint32_t> starts;
    for (std::size_t i = 0; i < doc.Blocks.size(); ++i) {
        if (doc.Blocks[i].Kind != bkFileStart) continue;
        std::size_t k = i + 1;
        while (k < doc.Blocks.size() && doc.Blocks[k].Kind != bkFileStart) ++k;
        // A file mark followed at once by another mark or by the end has no content and starts no
        // chapter.
        if (k > i + 1) starts.push_back(static_cast<uint32_t>(i));
    }
    return starts;
}

// Short sections joined to the chapter after them (the last to the one before).
void JoinShort(std::vector<uint32_t>& starts, std::size_t end, const TWeights& w) {
    auto lines = [&](std::size_t k) { return w.Lines78(starts[k], k + 1 < starts.size() ? starts[k + 1] : end); };
    bool anyLong = false;
    for (std::size_t k = 0; k < starts.size(); ++k) anyLong = anyLong || lines(k) >= ShortSection;
    // When all sections are short, joining would melt the book into very few chapters, so they
    // stay as they are.
    if (!anyLong) return;
    std::vector<uint32_t> kept;
    bool carry = false;   // the chapter before was short and goes on into this one
    for (std::size_t k = 0; k < starts.size(); ++k) {
        if (!carry) kept.push_back(starts[k]);
        // The last section cannot be carried on, having none after it; the check after the loop
        // deals with it.
        carry = lines(k) < ShortSection && k + 1 < starts.size();
        // A joined run is measured as a whole and stops growing once it is long enough. Say
        // sections have 4, 8 and 30 lines: the first two are joined and come to about 12, so the
        // third starts its own chapter.
        if (carry && kept.back() != starts[k]) carry = w.Lines78(kept.back(), starts[k + 1]) < ShortSection;
    }
    // A short last chapter loses its start and so becomes the end of the one before; a sole
    // chapter stays.
    if (kept.size() > 1 && w.Lines78(kept.back(), end) < ShortSection) kept.pop_back();
    starts = kept;
}

// A run of blocks too long for a chapter, divided at its lower headings,
// else between blocks.
void Divide(const TDocument& doc, const TWeights& w, uint32_t from, uint32_t to, std::vector<uint32_t>& out) {
    // A single block is never cut, so a chapter can exceed the budget when one block does.
    if (w.Lines40(from, to) <= ChapterLineBudget || to - from < 2) {
        out.push_back(from);
        return;
    }
    int top = 0;
    // The search starts behind the first block: that is usually the heading that opened this run,
    // and it would only find itself again.
    for (uint32_t i = from + 1; i < to; ++i)
        if (doc.Blocks[i].Kind == bkHeading && (top == 0 || doc.Blocks[i].Level < top)) top = doc.Blocks[i].Level;
    if (top != 0) {
        std::vector<uint32_t> cuts = {from};
        for (uint32_t i = from + 1; i < to; ++i)
            if (doc.Blocks[i].Kind == bkHeading && doc.Blocks[i].Level == top) cuts.push_back(i);
        cuts.push_back(to);
        // Neighbours that fit together stay together.
        for (std::size_t k = 0; k + 1 < cuts.size();) {
            // Takes in sections as long as they fit. With a budget of 100 and sections of 40, 50
            // and 30 lines, the first two go together at 90 and the third stands alone.
            std::size_t e = k + 1;
            while (e + 1 < cuts.size() && w.Lines40(cuts[k], cuts[e + 1]) <= ChapterLineBudget) ++e;
            // The recursion ends because the whole run did not fit, so a group is always smaller
            // than it. A group still too long is divided at its next lower headings.
            Divide(doc, w, cuts[k], cuts[e], out);
            k = e;
        }
        return;
    }
    // No headings are left, so blocks fill a chapter until the next one would not fit. With a
    // budget of 100, blocks of 60, 50 and 40 lines give two chapters, one of 60 and one of 90.
    uint32_t start = from;
    for (uint32_t i = from + 1; i < to; ++i)
        if (w.Lines40(start, i + 1) > ChapterLineBudget) out.push_back(start), start = i;
    out.push_back(start);
}

std::string TitleOf(const TDocument& doc, uint32_t from, uint32_t to) {
    // A heading among the first 200 blocks gives the title, else the first eight words of text.
    // The search for a heading stops at the next file mark, but a mark that opens the chapter
    // itself is passed.
    for (uint32_t i = from; i < to && i < from + 200; ++i) {
        if (i > from && doc.Blocks[i].Kind == bkFileStart) break;
        if (doc.Blocks[i].Kind == bkHeading) return FirstWords(doc.Blocks[i].Text.Text, 1000);
    }
    for (uint32_t i = from; i < to && i < from + 200; ++i)
        if (const std::string* t = FirstText(doc.Blocks[i])) return FirstWords(*t, 8);
    return "";
}

}   // namespace

TBookPlan PlanBook(TDocument doc, const std::string& format, const std::string& stem) {
    TBookPlan plan;
    if (format == "odt") TitleBlock(doc);
    // Flattening comes before all measuring: chapter bounds, running sums and text places are
    // indexes into this flat list.
    Flatten(doc.Blocks, plan.Doc.Blocks);
    plan.Doc.Title = std::move(doc.Title);
    plan.Doc.Date = std::move(doc.Date);
    plan.Doc.Authors = std::move(doc.Authors);
    plan.Doc.Notes = std::move(doc.Notes);
    TDocument& d = plan.Doc;
    const uint32_t end = static_cast<uint32_t>(d.Blocks.size());
    // w refers to plan.Doc, so the block list must not change from here on; setting the title
    // below does not touch it.
    const TWeights w = Weigh(d);

    // The title: a single top-level heading that opens the document.
    if (d.Title.empty()) {
        int top = 0, count = 0;
        std::size_t first = end;
        for (std::size_t i = 0; i < end; ++i)
            if (d.Blocks[i].Kind == bkHeading) {
                if (first == end) first = i;
                // A higher heading restarts the count. Levels 1, 2, 2 give one heading at level 1,
                // which becomes the title; 1, 2, 1 give two, and the title is then stem.
                if (top == 0 || d.Blocks[i].Level < top) top = d.Blocks[i].Level, count = 0;
                if (d.Blocks[i].Level == top) ++count;
            }
        // Blocks before the heading are allowed as long as they take up no lines. The heading
        // itself stays in the text.
        if (first < end && count == 1 && d.Blocks[first].Level == top && w.Lines40(0, first) == 0)
            d.Title = d.Blocks[first].Text.Text;
        if (d.Title.empty()) d.Title = stem;
    }

    std::vector<uint32_t> starts = format == "epub" ? BySpine(d) : std::vector<uint32_t>{};
    // An EPUB with fewer than two files that hold content says nothing about its chapters, so its
    // headings decide, as in the other formats.
    if (starts.size() < 2) {
        starts = ByHeadings(d, w, plan.ChapterLevel);
        JoinShort(starts, end, w);
    }
    // A long text before the first chapter, or a document without any, is a chapter.
    const uint32_t firstStart = starts.empty() ? end : starts.front();
    // With no chapter found, firstStart is the end, so this weighs the whole document: a short one
    // remains on the title page alone, a longer one becomes a chapter that Divide may split.
    if (w.Lines40(0, firstStart) > FrontAsChapter) starts.insert(starts.begin(), 0);
    std::vector<uint32_t> divided;
    for (std::size_t k = 0; k < starts.size(); ++k)
        Divide(d, w, starts[k], k + 1 < starts.size() ? starts[k + 1] : end, divided);

    // Chapter 0 is the title page with the blocks before the first chapter. Each chapter ends
    // where the next begins, so no block is lost or shown twice.
    plan.Chapters.push_back({0, divided.empty() ? end : divided.front(), {}});
    for (std::size_t k = 0; k < divided.size(); ++k) {
        const uint32_t to = k + 1 < divided.size() ? divided[k + 1] : end;
        plan.Chapters.push_back({divided[k], to, {TitleOf(d, divided[k], to)}});
    }
    // Counted before any merging; TitlePage compares it with the final number of chapters to tell
    // whether parts were put together.
    plan.Parts = plan.Chapters.size() - 1;
    // Past the 999th: the last chapters take the rest, as many together as fit.
    if (plan.Chapters.size() > static_cast<std::size_t>(MaxChapter) + 1) {
        std::vector<TChapterPlan> tail;
        std::size_t k = plan.Chapters.size();
        // k - 1 numbered chapters are still untouched and tail holds the groups made so far.
        // Working from the back leaves the early chapters one part each.
        while (k > 1 && tail.size() + (k - 1) > static_cast<std::size_t>(MaxChapter)) {
            TChapterPlan group = plan.Chapters[--k];
            // Merging stops as soon as the count fits. If the limit were 5 with 7 chapters, 7
            // would take in 6 and then 5, provided they fit the budget, leaving 1 to 4 and one
            // group.
            while (k > 1 && tail.size() + (k - 1) + 1 > static_cast<std::size_t>(MaxChapter) &&
                   w.Lines40(plan.Chapters[k - 1].Begin, group.End) <= ChapterLineBudget) {
                const TChapterPlan& before = plan.Chapters[--k];
                group.Begin = before.Begin;
                group.Titles.insert(group.Titles.begin(), before.Titles.begin(), before.Titles.end());
            }
            tail.push_back(std::move(group));
        }
        plan.Chapters.resize(k);
        // The groups were gathered from last to first, so they go back in reverse.
        plan.Chapters.insert(plan.Chapters.end(), tail.rbegin(), tail.rend());
    }
    return plan;
}

namespace {

void Centred(const std::string& text, int width, TLines& out) {
    TLines lines;
    TLayout::Wrap(text, width, lines);
    // A line wider than the page gets no blanks, where a negative count would turn into a huge
    // size.
    for (std::string& l : lines)
        out.push_back(std::string(static_cast<std::size_t>(std::max(0, width - LineColumns(l)) / 2), ' ') + l);
}

void TitlePage(const TBookPlan& plan, TLayout& layout, TLines& page) {
    const TDocument& d = plan.Doc;
    const int width = layout.Width();
    page = {"", ""};
    Centred(d.Title, width, page);
    page.emplace_back();
    for (const std::string& a : d.Authors) Centred(a, width, page);
    if (!d.Date.empty()) {
        page.emplace_back();
        Centred(d.Date, width, page);
    }
    // Chapter 0 counts too, so the contents appear from two numbered chapters on.
    if (plan.Chapters.size() > 2) {
        page.insert(page.end(), {"", "", "Contents", ""});
        for (std::size_t k = 1; k < plan.Chapters.size(); ++k) {
            const std::vector<std::string>& titles = plan.Chapters[k].Titles;
            std::string title = titles.empty() ? "" : titles.front();
            const std::size_t shown = std::min<std::size_t>(titles.size(), 3);
            for (std::size_t t = 1; t < shown; ++t) title += "; " + titles[t];
            // A merged chapter shows its first three titles: with five, the entry ends in "; and 2
            // more parts".
            if (titles.size() > shown) title += "; and " + std::to_string(titles.size() - shown) + " more parts";
            const std::string mark = "  " + std::to_string(k) + "  ";
            TLines lines;
            // The title is wrapped to what the number leaves free, and later lines are indented by
            // as much, so they line up under the first.
            TLayout::Wrap(title, width - static_cast<int>(mark.size()), lines);
            for (std::size_t i = 0; i < lines.size(); ++i)
                page.push_back((i == 0 ? mark : std::string(mark.size(), ' ')) + lines[i]);
        }
        if (plan.Parts + 1 > plan.Chapters.size()) {
            page.emplace_back();
            TLayout::Wrap("The document has " + std::to_string(plan.Parts) + " parts, more than a book's " +
                              std::to_string(MaxChapter) +
                              " chapters: the last chapters hold several parts each, in order.",
                          width, page);
        }
    }
    TLines front;
    layout.Blocks(d.Blocks.data() + plan.Chapters[0].Begin, d.Blocks.data() + plan.Chapters[0].End, front);
    // Notes go after the front text and must come from the same layout, which gathered them while
    // laying out the blocks.
    layout.Notes(front);
    if (!front.empty()) {
        page.emplace_back();
        for (std::string& l : front) page.push_back(std::move(l));
    }
}

}   // namespace

TLines LayOutChapter(const TBookPlan& plan, std::size_t chapter, int width) {
    TLayout layout(plan.Doc, width, plan.ChapterLevel);
    TLines lines;
    if (chapter == 0) {
        TitlePage(plan, layout, lines);
        return lines;
    }
    // A chapter past the last gives no lines, which is not reported as an error.
    if (chapter >= plan.Chapters.size()) return lines;
    const TChapterPlan& c = plan.Chapters[chapter];
    layout.Blocks(plan.Doc.Blocks.data() + c.Begin, plan.Doc.Blocks.data() + c.End, lines);
    layout.Notes(lines);
    return lines;
}

TLines ChapterFileLines(const TBookPlan& plan, std::size_t chapter, int width, int margin) {
    TLines lines = LayOutChapter(plan, chapter, width);
    // An empty chapter still gets one line, because the byte order mark below needs one to stand
    // in.
    if (lines.empty()) lines.emplace_back();
    const std::string blanks(static_cast<std::size_t>(std::max(margin, 0)), ' ');
    for (std::string& l : lines)
        if (margin > 0 && !l.empty() && LineColumns(l) + margin <= MaxLineLength) l.insert(0, blanks);
    // Put in after the margin, so that the mark and not a blank is the first thing in the file.
    lines.front().insert(0, utext::ByteOrderMark);
    return lines;
}

namespace {

// The chapter's lines and the index of each block's first line.
TLines Located(const TBookPlan& plan, std::size_t chapter, int width, std::vector<uint32_t>& starts) {
    TLines lines;
    // Chapter 0 has no places by block, since its title and contents lines belong to none; the two
    // functions below take the empty result as the sign to use plain line numbers.
    if (chapter == 0 || chapter >= plan.Chapters.size()) return lines;
    const TChapterPlan& c = plan.Chapters[chapter];
    TLayout layout(plan.Doc, width, plan.ChapterLevel);
    // The chapter's notes are not laid out here, so the lines end with its last block.
    layout.Blocks(plan.Doc.Blocks.data() + c.Begin, plan.Doc.Blocks.data() + c.End, lines, &starts);
    return lines;
}

uint32_t Marks(const std::string& line) {
    uint32_t n = 0;
    // Blanks are left out because wrapping and indenting change them with the width. It counts
    // bytes, so a letter of two bytes in UTF-8 adds 2.
    for (char ch : line) n += ch != ' ';
    return n;
}

}   // namespace

// Turns a line into a place that does not hang on the width: the block, and how many marks of it
// stand before the line. LineOfPlace turns it back, perhaps at another width.
TTextPlace PlaceOfLine(const TBookPlan& plan, std::size_t chapter, int width, int line) {
    std::vector<uint32_t> starts;
    const TLines lines = Located(plan, chapter, width, starts);
    // Without located lines Chars carries the line number itself, and LineOfPlace returns it
    // unchanged.
    if (lines.empty() || line < 0) return {0, static_cast<uint32_t>(std::max(line, 0))};
    std::size_t k = 0;
    while (k + 1 < starts.size() && starts[k + 1] <= static_cast<uint32_t>(line)) ++k;
    TTextPlace place{plan.Chapters[chapter].Begin + static_cast<uint32_t>(k), 0};
    for (std::size_t l = k < starts.size() ? starts[k] : 0; l < static_cast<std::size_t>(line) && l < lines.size(); ++l)
        place.Chars += Marks(lines[l]);
    return place;
}

int LineOfPlace(const TBookPlan& plan, std::size_t chapter, int width, TTextPlace place) {
    std::vector<uint32_t> starts;
    const TLines lines = Located(plan, chapter, width, starts);
    if (lines.empty()) return static_cast<int>(place.Chars);
    const uint32_t begin = plan.Chapters[chapter].Begin;
    // A place outside this chapter leads to its top.
    if (place.Block < begin || place.Block - begin >= starts.size()) return 0;
    std::size_t l = starts[place.Block - begin];
    const std::size_t end = place.Block - begin + 1 < starts.size() ? starts[place.Block - begin + 1] : lines.size();
    // Stops at the line that holds the mark after place.Chars. With lines of 30, 30 and 20 marks,
    // 45 gives the second line and 60 the third. The block's last line is the furthest it goes,
    // even when Chars is larger.
    for (uint32_t seen = 0; l + 1 < end && l < lines.size(); ++l) {
        if (seen + Marks(lines[l]) > place.Chars) break;
        seen += Marks(lines[l]);
    }
    return static_cast<int>(l);
}

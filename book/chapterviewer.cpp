// SPDX-License-Identifier: MIT
#include "book/chapterviewer.h"

#include <algorithm>
#include <vector>

#include "book/patchblock.h"
#include "book/bookglobals.h"
#include "book/expandchapter.h"
#include "book/text/linecollection.h"
#include "book/numbers.h"
#include "book/paths.h"
#include "platform/dos/dos.h"
#include "platform/pc/video.h"
#include "platform/text/unicode.h"
#include "platform/tv/system/memory.h"
#include "platform/tv/dialogs/msgbox.h"
#include "platform/tv/program.h"
#include "platform/tv/windows/frame.h"
#include "platform/tv/windows/window.h"

namespace {

// Shows one chapter as a scrolling text view. The constructor loads the text into Lines, directly
// or through expansion, and sets Limit from it; a refused chapter clears Opened, which Valid
// reports. Keys are looked up in the viewer's own table, then in the plugged ones, and events that
// nothing takes go to the scroller. Draw paints the rows from Delta on, lays the marks and the
// search hit over them, and stores the scroll position in the bookmark record.
const std::string TooLongText = " is too long: a chapter has at most " + IntToStr(MaxChapterLines) + " lines.";

}   // namespace

TChapterViewer::TChapterViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                               TString<79>& fileName)
    : TScroller(bounds, aHScrollBar, aVScrollBar) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    ReadLines(fileName);
}

TChapterViewer::~TChapterViewer() { delete Lines; }

void TChapterViewer::ReadLines(TString<79>& fileName) {
    Opened = true;
    // A whole path: the work file's full name may be longer than 79 characters.
    std::string name = fileName.Str();
    const std::string chapter = BareName(name);
    Lines = new TLineCollection(5, 5);
    if (CompressedChapters) {
        int longest = 0;
        const TExpandResult expanded = ExpandChapterLines(name, *Lines, longest);
        SourceName = name;
        // Has to come before the limits are set: a refusal empties Lines and clears Opened, so
        // both limits become 0. A damaged chapter leaves Opened true and keeps the width and the
        // lines that were expanded.
        ShowExpansion(expanded, chapter);
        Limit.X = Opened ? longest : 0;
        Limit.Y = Lines->Count;
        return;
    }
    SourceName = name;
    dos::TFile file;
    if (name.empty() || file.Open(name, dos::omRead, dos::fkRegularOnly) != 0) {
        MessageBox("Cannot open file " + SourceName + ".", mfError | mfOKButton);
        Opened = false;
    } else {
        TTextRead read = Lines->ReadText(file, [] {
            pc::FlushScreenIfDue();   // the loading notice, once the read takes long
            return !LowMemory() && !(Application && Application->EndPending());
        });
        file.Close();
        if (read.TooLong) {
            Refuse(SourceName + TooLongText);
            read.Longest = 0;
        }
        Limit.X = read.Longest;
    }
    Limit.Y = Lines->Count;
}

// Empties the collection but keeps the object, since the callers still read Lines->Count for the
// limit afterwards.
void TChapterViewer::Refuse(const std::string& message) {
    Lines->FreeAll();
    MessageBox(message, mfError | mfOKButton);
    Opened = false;
}

void TChapterViewer::ShowExpansion(int expanded, const std::string& chapter) {
    switch (expanded) {
    case erCannotWrite: return Refuse("The work file " + SourceName + " could not be written.");
    case erCannotOpen: return Refuse("Cannot open file " + SourceName + ".");
    case erNoWorkPlace: return Refuse(NoWorkPlaceText());
    case erTooLong: return Refuse(SourceName + TooLongText);
    case erStopped: return Refuse("The expansion of " + chapter + " was stopped.");
    case erDamaged:
        // What could be expanded is shown, with word that it is not all.
        MessageBox("The compressed data of " + chapter + " is damaged: " + (Lines->Count > 0 ? "only part" : "none") +
                       " of it could be read.",
                   mfWarning | mfOKButton);
        return;
    default: return;   // erLowMemory: the window is refused for it, as any read that memory stops
    }
}

// ReadLines writes Limit directly, without telling the scroll bars; SetLimit passes the stored
// values on to them once the view is exposed.
void TChapterViewer::SetState(uint16_t aState, bool enable) {
    TScroller::SetState(aState, enable);
    if (enable && (aState & sfExposed)) SetLimit(Limit.X, Limit.Y);
}

bool TChapterViewer::Valid(uint16_t) { return Opened; }

void TChapterViewer::ChangeBounds(const TRect& bounds) {
    TScroller::ChangeBounds(bounds);
    ScrollTo(Delta.X, Delta.Y);
}

void TChapterViewer::ShowHit(int line, std::size_t col, std::size_t length) {
    HitLine = line;
    HitCol = col;
    HitLength = length;
    // The text moves sideways only when the hit stands outside the view.
    const auto [from, to] = ByteColumns(Lines->LineAt(line), col, length);
    int x = Delta.X;
    // With 78 columns in view from column 0, a hit in columns 100 to 105 gives x = 27 and ends at
    // the right edge. For a hit wider than the view the next test wins, so its start is shown.
    if (to > x + Size.X) x = to - Size.X;
    if (from < x) x = from;
    ScrollTo(x, line);
    // Repaints even when the scroll position did not change, so that a new hit on the same page
    // shows.
    DrawView();
}

// Gives the columns, the end not included, that length bytes from byte col take up. Outside UTF-8
// a byte is a column; in UTF-8 a two-byte é after three ASCII letters gives {3, 4}, not {3, 5}.
// col is cut to the line's length because substr throws beyond it.
std::pair<int, int> TChapterViewer::ByteColumns(std::string_view line, std::size_t col, std::size_t length) const {
    if (!Lines->Utf8) return {static_cast<int>(col), static_cast<int>(col + length)};
    // The columns of the text before the bytes, and of the bytes.
    const std::size_t start = std::min(col, line.size());
    const int from = utext::Columns(line.substr(0, start));
    return {from, from + utext::Columns(line.substr(start, length))};
}

namespace {

void FirstPage(TChapterViewer& v) { v.ScrollTo(v.Delta.X, 0); }
void LastPage(TChapterViewer& v) { v.ScrollTo(v.Delta.X, v.Limit.Y - v.Size.Y); }
void ColumnLeft(TChapterViewer& v) { v.ScrollTo(v.Delta.X - 1, v.Delta.Y); }
void ColumnRight(TChapterViewer& v) { v.ScrollTo(v.Delta.X + 1, v.Delta.Y); }

const TViewerKey OwnKeys[] = {
    {kbHome, 0, FirstPage},
    {kbEnd, 0, LastPage},
    {kbLeft, 0, ColumnLeft},
    {kbRight, 0, ColumnRight},
};

// A local static is built on the first call, so tables can be plugged even while other files'
// globals are being initialised.
std::vector<std::span<const TViewerKey>>& PluggedKeys() {
    static std::vector<std::span<const TViewerKey>> tables;
    return tables;
}

// An entry with a CharCode is matched by that alone; its KeyCode counts only when CharCode is 0.
const TViewerKey* KeyIn(std::span<const TViewerKey> table, const TEvent& event) {
    for (const TViewerKey& k : table)
        if (k.CharCode ? event.CharCode == k.CharCode : event.KeyCode == k.KeyCode) return &k;
    return nullptr;
}

}   // namespace

namespace {
TLineDoubleClick LineDoubleClick = nullptr;
}   // namespace

void PlugLineDoubleClick(TLineDoubleClick run) { LineDoubleClick = run; }

// Only the span is kept, so the array behind it must outlive its use by the viewers. Repeats are
// told by the array's address; where two tables hold the same key, the one plugged first wins.
void PlugViewerKeys(std::span<const TViewerKey> keys) {
    auto& tables = PluggedKeys();
    const bool plugged = std::any_of(tables.begin(), tables.end(),
                                     [&](std::span<const TViewerKey> t) { return t.data() == keys.data(); });
    if (!plugged) tables.push_back(keys);
}

void TChapterViewer::HandleEvent(TEvent& event) {
    if (event.What == evKeyDown) {
        const TViewerKey* key = KeyIn(OwnKeys, event);
        for (std::size_t i = 0; !key && i < PluggedKeys().size(); ++i) key = KeyIn(PluggedKeys()[i], event);
        if (key) {
            ClearEvent(event);
            key->Run(*this);
            return;
        }
    }
    if (event.What == evMouseDown && event.Double() && LineDoubleClick && MouseInView(event.Where)) {
        // The handler gets a line number counted from 0: with Delta.Y 40, a click on the view's
        // third row gives 42. In a short chapter it can lie past the last line. When the handler
        // returns false, the scroller gets the click.
        if (LineDoubleClick(*this, Delta.Y + MakeLocal(event.Where).Y)) return ClearEvent(event);
    }
    TScroller::HandleEvent(event);
}

void TChapterViewer::MarkHit(TDrawBuffer& b, std::string_view line, std::size_t col, std::size_t length, int firstCol,
                             int width, uint8_t attr) const {
    const auto [from, to] = ByteColumns(line, col, length);
    // Clips to the view and changes attributes only: columns 30 to 36 with firstCol 32 colour
    // cells 0 to 3.
    for (int x = std::max(from - firstCol, 0); x < to - firstCol && x < width; ++x) b.PutAttribute(x, attr);
}

// Adds a third entry to the scroller's palette, the colour Draw fetches with GetColor(3) for
// Marks.
TPalette& TChapterViewer::GetPalette() const {
    static TPalette palette(cpScroller "\x09", 3);
    return palette;
}

void TChapterViewer::Draw() {
    uint8_t color = static_cast<uint8_t>(GetColor(1));
    if (RestoreScrollPending) {
        // Cleared first: the scroll draws the view again from inside here.
        RestoreScrollPending = 0;
        ScrollTo(BookState.BookmarkRecord.ScrollX, BookState.BookmarkRecord.ScrollY);
    }
    // Each draw overwrites the saved position with the one shown, so a pending restore must be
    // done before this or its target is lost.
    BookState.BookmarkRecord.ScrollX = static_cast<int16_t>(Delta.X);
    BookState.BookmarkRecord.ScrollY = static_cast<int16_t>(Delta.Y);
    // Marks scrolled out of the view go for good.
    std::erase_if(Marks, [&](const TMark& m) { return m.Line < Delta.Y || m.Line >= Delta.Y + Size.Y; });
    const auto selected = static_cast<uint8_t>(GetColor(2)), marked = static_cast<uint8_t>(GetColor(3));
    TDrawBuffer b;   // each row blanks the columns it writes
    for (int y = 0; y < Size.Y; ++y) {
        b.MoveChar(0, ' ', color, Size.X);
        std::string_view line = Lines->LineAt(Delta.Y + y);
        // Outside UTF-8, a line that ends left of the view stays blank; the size test also keeps
        // the unsigned subtraction below from wrapping round.
        if (Lines->Utf8) b.MoveUtf8(0, line, color, Delta.X, Size.X);
        else if (static_cast<std::size_t>(Delta.X) < line.size())
            b.MoveBuf(0, line.data() + Delta.X, color,
                      static_cast<int>(std::min<std::size_t>(line.size() - Delta.X, Size.X)));
        for (const TMark& m : Marks)
            if (m.Line == Delta.Y + y) MarkHit(b, line, m.Col, m.Length, Delta.X, Size.X, marked);
        // Painted after the marks, so the hit's colour wins where they overlap.
        if (Delta.Y + y == HitLine) MarkHit(b, line, HitCol, HitLength, Delta.X, Size.X, selected);
        WriteLine(0, y, Size.X, 1, b);
    }
    // A scroll draws the view: the frame follows when the place shown changed.
    if (std::string place = PlaceText(); place != ShownPlace) {
        ShownPlace = std::move(place);
        if (auto* window = dynamic_cast<TWindow*>(Owner); window && window->Frame) window->Frame->DrawView();
    }
}

// The top is tested first, so a chapter that fits the view whole says " Top ". With 20 rows and
// 2000 lines, Delta.Y 40 gives " 41/2000 " and 1980 gives " End ".
std::string TChapterViewer::PlaceText() const {
    if (Delta.Y <= 0) return " Top ";
    if (Delta.Y + Size.Y >= Limit.Y) return " End ";
    return " " + IntToStr(Delta.Y + 1) + "/" + IntToStr(Limit.Y) + " ";
}

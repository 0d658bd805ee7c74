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
#include "platform/tv/windows/frame.h"
#include "platform/tv/windows/window.h"

namespace {

const std::string TooLongText = " is too long: a chapter has at most " + IntToStr(MaxChapterLines) + " lines.";

}  // namespace

TChapterViewer::TChapterViewer(const TRect& bounds, TScrollBar* aHScrollBar,
                               TScrollBar* aVScrollBar, TString<79>& fileName)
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
            return !LowMemory();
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
    ScrollTo(Delta.X, line);
    DrawView();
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

std::vector<std::span<const TViewerKey>>& PluggedKeys() {
    static std::vector<std::span<const TViewerKey>> tables;
    return tables;
}

const TViewerKey* KeyIn(std::span<const TViewerKey> table, const TEvent& event) {
    for (const TViewerKey& k : table)
        if (k.CharCode ? event.CharCode == k.CharCode : event.KeyCode == k.KeyCode) return &k;
    return nullptr;
}

}  // namespace

void PlugViewerKeys(std::span<const TViewerKey> keys) {
    auto& tables = PluggedKeys();
    const bool plugged = std::any_of(tables.begin(), tables.end(), [&](std::span<const TViewerKey> t) {
        return t.data() == keys.data();
    });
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
    TScroller::HandleEvent(event);
}

void TChapterViewer::MarkHit(TDrawBuffer& b, std::string_view line, int firstCol, int width) {
    const auto selected = static_cast<uint8_t>(GetColor(2));
    long from = static_cast<long>(HitCol), to = static_cast<long>(HitCol + HitLength);
    if (Lines->Utf8) {
        // The hit is bytes of the line: its columns are those of the text before it and in it.
        const std::size_t start = std::min(HitCol, line.size());
        from = utext::Columns(line.substr(0, start));
        to = from + utext::Columns(line.substr(start, HitLength));
    }
    for (long x = std::max(from - firstCol, 0L); x < to - firstCol && x < width; ++x)
        b.PutAttribute(static_cast<int>(x), selected);
}

void TChapterViewer::Draw() {
    uint8_t color = static_cast<uint8_t>(GetColor(1));
    if (RestoreScrollPending) {
        // Cleared first: the scroll draws the view again from inside here.
        RestoreScrollPending = 0;
        ScrollTo(BookmarkRecord.ScrollX, BookmarkRecord.ScrollY);
    }
    BookmarkRecord.ScrollX = static_cast<int16_t>(Delta.X);
    BookmarkRecord.ScrollY = static_cast<int16_t>(Delta.Y);
    for (int y = 0; y < Size.Y; ++y) {
        TDrawBuffer b;
        b.MoveChar(0, ' ', color, Size.X);
        std::string_view line = Lines->LineAt(Delta.Y + y);
        if (Lines->Utf8) b.MoveUtf8(0, line, color, Delta.X, Size.X);
        else if (static_cast<std::size_t>(Delta.X) < line.size())
            b.MoveBuf(0, line.data() + Delta.X, color, static_cast<int>(std::min<std::size_t>(line.size() - Delta.X, Size.X)));
        if (Delta.Y + y == HitLine) MarkHit(b, line, Delta.X, Size.X);
        WriteLine(0, y, Size.X, 1, b);
    }
    // A scroll draws the view: the frame follows when the place shown changed.
    if (std::string place = PlaceText(); place != ShownPlace) {
        ShownPlace = std::move(place);
        if (auto* window = dynamic_cast<TWindow*>(Owner); window && window->Frame) window->Frame->DrawView();
    }
}

std::string TChapterViewer::PlaceText() const {
    if (Delta.Y <= 0) return " Top ";
    if (Delta.Y + Size.Y >= Limit.Y) return " End ";
    return " " + IntToStr(Delta.Y + 1) + "/" + IntToStr(Limit.Y) + " ";
}

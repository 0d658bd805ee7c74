// SPDX-License-Identifier: MIT
// TChapterViewer: the text of one chapter file, read whole when the view is
// made and then only scrolled and drawn. Delta.Y is the line at the top;
// only the vertical scroll bar moves it. Delta.X is the first display
// column shown: where a line is wider than the view, Left and Right move
// the text by a column (there is no horizontal bar). Limit is (the longest
// line's columns, lines).
//
// A code page 437 chapter shows a byte a column; a UTF-8 one each
// character in its columns (a double-width character in two, one cut by
// either side of the view as a blank).
//
// Every draw stores the scroll offsets in BookmarkRecord (the scroll memory
// of bookmarks and print jobs); the first draw after RestoreScrollPending is
// set scrolls back to the offsets stored there and clears the flag.
//
// Refusals: a file that cannot be opened shows "Cannot open file NAME." and
// the viewer is not Valid. A chapter of more lines than the list holds
// (MaxChapterLines, the most the record's 16-bit offsets address) shows an
// error box naming the file and is not Valid either. Reading stops quietly
// when memory runs low (tested before each 64 KB block of the file), and
// ValidView then refuses the window, so a chapter is never shown in part.
// A read error ends the text where it happened.
//
// Keys go through one table: the viewer's own (Home and End go to the first
// and the last page; the vertical bar has no keys for them), then those that
// commands plug in (find, book/find/find.h). The text found last is drawn
// in the selected-text colour until the window goes; the other places of
// it that stood on screen when it was found (Marks) in the hit colour, the
// viewer's entry 3, until they leave the view or the next find.
//
// In a compressed book the chapter is expanded straight into the lines, the
// same bytes going to the work file (book/expandchapter.h); SourceName is
// the work file's full name.
// A chapter that cannot be opened, or a work file that cannot be made,
// refuses the window with "Cannot open file" and the work file's name; a
// failed write of the work file refuses it with an error box that says so,
// as does a text past MaxChapterLines ("too long") or an expansion that
// Esc stopped. A damaged chapter shows what could be expanded, after a
// warning box that names it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "platform/dos/pstring.h"
#include "book/text/linecollection.h"
#include "platform/tv/windows/scroller.h"

class TDrawBuffer;
class TChapterViewer;

// One key of a chapter viewer: its character when CharCode is not 0, else
// its key code; Run does what it stands for, and the key is used up.
struct TViewerKey {
    uint16_t KeyCode;
    uint8_t CharCode;
    void (*Run)(TChapterViewer& viewer);
};

// Adds keys to every chapter viewer's, after its own; a table plugged in
// again is not added twice.
void PlugViewerKeys(std::span<const TViewerKey> keys);

// What a double click on a line of text (from 0) does in every chapter
// viewer: true when it was used. One at a time; none by default.
using TLineDoubleClick = bool (*)(TChapterViewer& viewer, int line);
void PlugLineDoubleClick(TLineDoubleClick run);

class TChapterViewer : public TScroller {
public:
    // Reads fileName (SourceName keeps a copy) and reports a refusal itself.
    TChapterViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar, TString<79>& fileName);
    ~TChapterViewer() override;

    void Draw() override;
    TPalette& GetPalette() const override;   // the scroller's two, then the hit colour
    // The keys' table and the double click plugged in, then the scroller.
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;
    bool Valid(uint16_t command) override;

    // Where the view stands, as the frame shows it: " Top " on the first
    // page, " End " on the last, else " line/lines " for the line at the top.
    std::string PlaceText() const;

    // Scrolls line to the top and marks the text of length bytes from byte
    // col in it (its columns, in a UTF-8 line), moving the text sideways
    // when the hit stands outside the view.
    void ShowHit(int line, std::size_t col, std::size_t length);
    void ChangeBounds(const TRect& bounds) override;   // keeps Delta.X within the new width

    std::string SourceName;
    TLineCollection* Lines = nullptr;
    bool Opened = false;
    int HitLine = -1;   // the found text's place, or -1
    std::string ShownPlace;   // the place the frame shows
    std::size_t HitCol = 0, HitLength = 0;
    struct TMark {
        int Line;
        std::size_t Col, Length;
    };
    std::vector<TMark> Marks;   // the other places shown, in the hit colour

private:
    void ReadLines(TString<79>& fileName);
    // Frees the lines and shows why the view is not valid.
    void Refuse(const std::string& message);
    // What a compressed chapter's expansion (a TExpandResult) comes to.
    void ShowExpansion(int expanded, const std::string& chapter);
    // Draws the bytes [col, col + length) of line in b (a row from firstCol,
    // width wide) in attr, on the columns they take.
    void MarkHit(TDrawBuffer& b, std::string_view line, std::size_t col, std::size_t length, int firstCol, int width,
                 uint8_t attr) const;
    // The display columns the bytes [col, col + length) of line take, from and past the end.
    std::pair<int, int> ByteColumns(std::string_view line, std::size_t col, std::size_t length) const;
};

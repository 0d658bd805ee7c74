// SPDX-License-Identifier: MIT
// THelpViewer: a scroller that shows one help topic, wrapped to its width
// and wrapped again whenever its size changes (a resize or a zoom of its
// window), keeping the line at the top in view. Cross-references show in
// the keyword colour, the selected one in the selected-keyword colour. Tab
// and Shift-Tab select the next and the previous reference (round the
// topic), Enter or a double click follows the selected one, a click selects
// the one under the pointer, and Alt-F1 goes back to the topic followed
// from (within this viewer only), at the place it was left. A topic opened
// afresh shows from its first line, its first reference selected where it
// stands. The scroll bars, their keys and the wheel
// scroll. The viewer owns its help file.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/tv/windows/scroller.h"

class THelpFile;
class THelpTopic;

// Normal text, keyword, selected keyword: the help window's entries 6 to 8.
#define cpHelpViewer "\x06\x07\x08"

class THelpViewer : public TScroller {
public:
    THelpViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar, THelpFile* file,
                uint16_t context);
    ~THelpViewer() override;

    THelpFile* HFile;
    std::unique_ptr<THelpTopic> Topic;
    int Selected = -1;   // the selected cross-reference, -1 for none

    void ChangeBounds(const TRect& bounds) override;
    void Draw() override;
    TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    // Shows the topic of a context (the "no help" topic when it has none).
    void SwitchToTopic(uint16_t context);
    std::size_t HistoryDepth() const { return History.size(); }

private:
    struct TVisit {
        uint16_t Context;
        int Selected;
        TPoint Delta;
    };
    uint16_t Context;
    std::vector<TVisit> History;
    void Layout();
    void Select(int ref);
    void SelectFirst();
    void Follow();
    void GoBack();
};

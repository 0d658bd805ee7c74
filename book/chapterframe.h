// SPDX-License-Identifier: MIT
// TChapterFrame: the chapter window's frame, which shows on its bottom line,
// left of the resize corner, where in the chapter the window stands: the
// line at the top and the chapter's length (" 41/2000 "), or " Top " and
// " End " on the first and the last page, in the frame's own colour. The
// rest of the frame is the framework's.
#pragma once
#include <string>
#include "platform/tv/windows/frame.h"

class TChapterViewer;

class TChapterFrame : public TFrame {
public:
    using TFrame::TFrame;
    void Draw() override;
    // The window's viewer, set by the window once it has made it.
    TChapterViewer* Viewer = nullptr;
};

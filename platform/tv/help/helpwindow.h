// SPDX-License-Identifier: MIT
// THelpWindow: the modal "Help" window on a help file, opened at the topic
// of a help context. It is centred, 50 by 18 (less on a smaller desktop),
// movable, resizable and zoomable (by the frame with the mouse, or Ctrl-F5
// and F3, the keys the Window menu shows for these), and closed by Esc or
// its close icon. Its eight colours map onto the application's entries 64
// to 71 (frame passive, active, icons; scroll bar page, icons; help text,
// keyword, selected keyword). The window owns its viewer, the viewer the
// help file, the file its stream.
#pragma once
#include "platform/tv/windows/window.h"

class THelpFile;
class THelpViewer;

#define cpHelpWindow "\x40\x41\x42\x43\x44\x45\x46\x47"

class THelpWindow : public TWindow {
public:
    THelpWindow(THelpFile* file, uint16_t context);

    THelpViewer* Viewer;

    TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
};

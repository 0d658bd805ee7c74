// SPDX-License-Identifier: MIT
// TDemoApp: the framework demo's application: a menu bar, a status line,
// windows of numbered lines, a dialog with every control and message boxes.
// With fill lines it opens one window over the whole desktop that shows
// them, for the redraw benchmark.
#pragma once
#include <string>
#include <vector>
#include "platform/tv/application.h"

enum : uint16_t { cmOpenWindow = 100, cmDialog = 101, cmMessage = 102 };

class TDemoApp : public TApplication {
public:
    TDemoApp();
    // Opens a desktop-filling window titled title that shows lines.
    void OpenFillWindow(const std::string& title, std::vector<std::string> lines);

    static TMenuBar* InitMenuBar(TRect r);
    static TStatusLine* InitStatusLine(TRect r);
    void HandleEvent(TEvent& event) override;

private:
    void OpenWindow();
    void RunDialog();
    int WindowCount = 0;
};

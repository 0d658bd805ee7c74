// SPDX-License-Identifier: MIT
// tvdemo: the framework demo on the terminal.
//   tvdemo              menus, windows of numbered lines, a dialog, a message box
//   tvdemo --fill FILE  one window over the whole desktop showing FILE's lines
// A FILE that cannot be read ends the demo with a message on standard error
// and exit code 1, before the screen is taken.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/terminal/terminaldriver.h"
#include "tests/demo/demoapp.h"

int main(int argc, char** argv) {
    const char* fill = nullptr;
    std::vector<std::string> lines;
    if (argc == 3 && strcmp(argv[1], "--fill") == 0) {
        fill = argv[2];
        std::ifstream in(fill, std::ios::binary);
        std::string line;
        while (in && std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        if (!in.eof()) {
            fprintf(stderr, "tvdemo: cannot read %s\n", fill);
            return 1;
        }
    } else if (argc != 1) {
        fprintf(stderr, "usage: tvdemo [--fill FILE]\n");
        return 2;
    }

    TTerminalDriver driver;
    SetDriver(&driver);
    TDemoApp app;
    if (fill) app.OpenFillWindow(fill, std::move(lines));
    app.Run();
    return 0;
}

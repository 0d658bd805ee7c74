// SPDX-License-Identifier: MIT
// TApplication: the program with the standard commands of the desktop
// (cmTile, cmCascade) and the suspend and resume around a DOS shell.
#pragma once
#include "platform/tv/program.h"

class TApplication : public TProgram {
public:
    explicit TApplication(const TProgInit& init = {&TProgram::InitStatusLine, &TProgram::InitMenuBar,
                                                   &TProgram::InitDeskTop})
        : TProgram(init) {}

    void HandleEvent(TEvent& event) override;
    // Give the terminal back for a shell, and take it again afterwards: the
    // screen may have another size by then, so Resume lays out and redraws.
    virtual void Suspend();
    virtual void Resume();
};

// SPDX-License-Identifier: MIT
// The PC speaker. A tone goes to the pcspkr input device when the system
// has one we may write, else to the console's tone generator when the
// terminal is a Linux virtual console, else it is one terminal bell through
// the hook the framework registers. Either way the call blocks for the
// tone's duration, through Delay, so the fake clock measures it; with the
// fake clock no hardware is touched (the tone would last no real time).
#pragma once

namespace pc {

void Sound(unsigned hz, unsigned ms);   // hz 0: silence for ms

using BellHook = void (*)();
void SetBellHook(BellHook hook);

}   // namespace pc

// SPDX-License-Identifier: MIT
// The last work of a program that is ending (the place saved at a hangup)
// must not be cut short by a second ending signal: the terminal's end comes
// as end of input and as SIGHUP, in either order. HoldEndingSignals blocks the
// ending signals (endingsignals.h); one that comes afterwards stays
// pending and goes with the program's exit.
#pragma once

namespace dos {

void HoldEndingSignals();

}   // namespace dos

// SPDX-License-Identifier: MIT
// The signals that end a program of ours when they come from outside
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT), named here once for the reader, its
// tools and the children they start. While they are caught, one that comes
// is noted, interrupts the call under way (no restart), and makes a pipe
// readable, so that a poll loop wakes for it; the work asks EndingSignal
// between its steps, ends what it started, and may then end as the signal
// would have ended it.
#pragma once
#include <span>

namespace dos {

std::span<const int> EndingSignals();
// The one a terminal that has gone sends (SIGHUP), for an end by hangup
// that no signal brought (the terminal's end of input).
int HangupSignal();

// Catches them from here on (again after a Release); the handlers there
// were before come back with ReleaseEndingSignals.
void CatchEndingSignals();
void ReleaseEndingSignals();
bool CatchingEndingSignals();
// The first that came while they were caught, or 0.
int EndingSignal();
// Readable once one came; -1 while they are not caught.
int EndingSignalPipe();
// Ends the program as the signal that came (or SIGTERM) would have.
[[noreturn]] void EndByEndingSignal();

}   // namespace dos

// The signals that stop the making of a book (SIGINT, SIGTERM, SIGHUP):
// caught, so that the work can end pandoc and take away its scratch and
// half-made directories before the program goes the way the signal meant.
// Interrupted calls are not restarted; the work checks StopSignal between
// blocks, and a wait on a child polls StopPipe as well.
#pragma once

// Catches the stop signals from here on.
void CatchStopSignals();
// The stop signal that came, or 0.
int StopSignal();
// A descriptor that becomes readable once a stop signal came (-1 before CatchStopSignals).
int StopPipe();
// Ends the program as the signal that came would have ended it.
[[noreturn]] void EndByStopSignal();

#pragma once
// The wall clock in milliseconds that the gesture base reads. Headless there is no wall time
// worth reading, so it follows journal time (frames x 1000 / 60) unless a test sets it.
#include <cstdint>

namespace shell {

// Milliseconds now: the value a test set, else the journal's frames x 1000 / 60.
int64_t wallClockMillis();
// Holds the clock at `ms` until it is set again or bound back to journal time.
void setWallClockMillis(int64_t ms);
// Moves a held clock on by `ms`; on a bound clock it first holds it at its current value.
void advanceWallClockMillis(int64_t ms);
// Back to following journal time.
void bindWallClockToJournal();
bool wallClockIsHeld();

}  // namespace shell

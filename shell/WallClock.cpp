#include "shell/WallClock.h"

#include <cmath>

#include "engine/Director.h"

namespace shell {

namespace {
bool g_held = false;
int64_t g_heldMillis = 0;

int64_t journalMillis() {
    // Whole frames first, so that the division is exact integer arithmetic.
    const auto frames = static_cast<int64_t>(std::llround(eng::Director::instance().journalTime() * 60.0));
    return frames * 1000 / 60;
}
}  // namespace

int64_t wallClockMillis() { return g_held ? g_heldMillis : journalMillis(); }

void setWallClockMillis(int64_t ms) {
    g_held = true;
    g_heldMillis = ms;
}

void advanceWallClockMillis(int64_t ms) { setWallClockMillis(wallClockMillis() + ms); }

void bindWallClockToJournal() { g_held = false; }

bool wallClockIsHeld() { return g_held; }

}  // namespace shell

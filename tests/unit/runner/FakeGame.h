#pragma once
// A tiny game for the runner's tests: a menu with a button that plays two sounds and writes
// settings, a level screen with one tile and a level with a Menu button back to it.
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Types.h"
#include "runner/LevelTable.h"

namespace fake {

// Faults the level can be given.
struct Faults {
    bool stuckMenu = false;     // the level's Menu does nothing
    bool missingOnTap = false;  // a tap in the level makes a sprite of an image that does not exist
    bool slowFrame = false;     // the level's first frame takes 40 ms
};
extern Faults faults;

struct TouchRecord {
    eng::TouchPhase phase;
    unsigned long long frame;
    eng::Vec2 at;  // scene points, as the game converts them
};
// Every touch phase any fake screen received, in this process.
extern std::vector<TouchRecord> touches;
// What the host's entry points handed in.
extern std::vector<int> extras;
extern std::vector<std::string> imagePaths, imageUrls;

// Installs the game as the engine's game binding; the entry points too.
void install();

// The way the random player gets into the fake level.
std::vector<std::string> toLevelScreen();
std::vector<runner::LevelEntry> levelEntries();

}  // namespace fake

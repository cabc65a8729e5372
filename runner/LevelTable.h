#pragma once
// How a player gets into each level and out again, for the random player. Extended as the
// shell and the levels are built.
#include <string>
#include <vector>

namespace runner {

// The images of the buttons that leave a level for the level screen: the level overlay's
// Menu and the well-done popup's Menu. A level with a button of its own adds its image here.
extern const std::vector<std::string> kWayOutImages;

// The class of the level screen's first layer, which a way out must reach.
extern const char* const kLevelScreenClass;

// Play-script lines that take a freshly launched game through the title menu to the level
// screen. Empty until the menus exist.
extern const std::vector<std::string> kToLevelScreen;

// How a road shows it played its level to the end: as a rule the well-done popup; the trolley
// puzzle has none (a solved sub-level raises the stored progress and the picker comes back); the
// review screen has no end.
enum class LevelEnd { WellDone, PuzzleProgress, None };

// Per level, the lines that go on from the level screen into the level's first scene (the
// first lines of its road, up to its `expect scene`), and how its end is seen.
struct LevelEntry {
    int level = 0;
    std::vector<std::string> fromLevelScreen;
    LevelEnd end = LevelEnd::WellDone;
};
extern const std::vector<LevelEntry> kLevelEntries;

}  // namespace runner

#include "runner/LevelTable.h"

namespace runner {

const std::vector<std::string> kWayOutImages = {
    "Setting_menu.png",  // the level overlay's Menu and the well-done popup's Menu
};

const char* const kLevelScreenClass = "LevelScreen";

const std::vector<std::string> kToLevelScreen = {};

const std::vector<LevelEntry> kLevelEntries = {};

}  // namespace runner

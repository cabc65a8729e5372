// The tour counts level 7 done when its road solves a sub-level and comes back to the picker,
// and not when the road merely passes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Game.h"
#include "runner/Tour.h"
#include "shell/GameBinding.h"

namespace fs = std::filesystem;

namespace {

// Runs the tour on a temporary folder holding just this road and returns the printed report. The
// process id in the folder's name keeps test processes running side by side apart.
std::string tourOfLevel7(const std::string& road) {
    const fs::path dir = fs::temp_directory_path() / ("pelvaro-tour-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The unnamed stream closes at the end of this statement, so the road is fully written before
    // the tour starts.
    std::ofstream(dir / "level07.play") << road;
    shell::installGame();
    std::ostringstream out;
    runner::TourOptions o;
    o.roadsDir = dir.string();
    o.out = &out;
    runner::runTour(o);
    eng::newProcess(1);
    fs::remove_all(dir);
    return out.str();
}

// A road file that cannot be opened gives an empty string, not an error.
std::string readRoad() {
    std::ifstream in(std::string(PELVARO_TEST_DIR) + "/scripts/roads/level07.play");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(Level7Tour, TheRoadThroughASubLevelCountsAsCompleted) {
    const std::string out = tourOfLevel7(readRoad());
    EXPECT_NE(out.find("level 7: completed"), std::string::npos) << out;
}

TEST(Level7Tour, ARoadThatOnlyReachesThePickerDoesNot) {
    const std::string road = readRoad();
    // If the marker text were gone from the road, find() would give npos and substr() would keep
    // the whole road.
    const std::string upToPicker = road.substr(0, road.find("# Only button 1 is open"));
    const std::string out = tourOfLevel7(upToPicker);
    EXPECT_NE(out.find("level 7: FAILED"), std::string::npos) << out;
    // The reason is checked too, so a road that breaks off with some other failure does not pass
    // here.
    EXPECT_NE(out.find("without reaching the level's end"), std::string::npos) << out;
}

}  // namespace

#include "runner/LevelTable.h"

#include <string>

namespace runner {

const std::vector<std::string> kWayOutImages = {
    "Setting_menu.png",  // the level overlay's Menu and the well-done popup's Menu
};

const char* const kLevelScreenClass = "LevelScreen";

const std::vector<std::string> kToLevelScreen = {
    "expect scene MainScreen within 3",
    "wait 1",
    "tap-node image:MainScreen_Play.png",
    "expect scene LevelScreen within 2",
};

namespace {

// The level screen's paging.
constexpr int kTilesPerPage = 4;
constexpr int kPages = 4;

// One row per level the random player and the tour can enter: its number, the class of its
// first scene's layer, and how its end is seen.
struct LevelRow {
    int level;
    const char* sceneClass;
    LevelEnd end = LevelEnd::WellDone;
};

// clang-format off
const LevelRow kLevelRows[] = {
    {1, "Phase1"},
    {2, "Phase_1_TexiView"},
    {3, "Phase2"},
    {4, "Phase6_Waiting_Room_View"},
    {5, "Phase3"},
    {6, "Phase_10_Luggage_Collection"},
    {7, "Phase5_LevelSelection", LevelEnd::PuzzleProgress},
    {8, "Phase5"},
    {9, "P789_Go_To_Plane"},
    {10, "Phase4"},
    {11, "Phase11_plane_insdie_view"},
    {12, "Phase5"},
    {13, "P14_Take_Off_Bus"},
    {14, "Phase6"},
    {15, "WriteAReview", LevelEnd::None},
};
// clang-format on

// The tiles take taps 2 s after the level screen is built (it runs 0.1 s after a Menu tap's
// fade), Skip 1 s after the story popup.
LevelEntry throughStory(const LevelRow& row) {
    LevelEntry e;
    e.level = row.level;
    e.end = row.end;
    e.fromLevelScreen = {"wait 2"};
    // The screen opens on the page of the last level played: back to the first page (Previous
    // is dimmed there and does nothing), then on to the level's own.
    const int page = (row.level - 1) / kTilesPerPage + 1;
    if (page > 1) {
        for (int i = 1; i < kPages; ++i) e.fromLevelScreen.push_back("tap-node image:Setting_Pre_I.png");
        for (int i = 1; i < page; ++i) e.fromLevelScreen.push_back("tap-node image:Setting_Next_I.png");
    }
    const std::vector<std::string> toStory = {
        "tap-node image:LS_Thumb_" + std::to_string(row.level) + ".png",
        "expect scene StoryPopup within 2",
        "wait 1.2",
        "tap-node image:SP_Skip.png",
        std::string("expect scene ") + row.sceneClass + " within 2",
    };
    e.fromLevelScreen.insert(e.fromLevelScreen.end(), toStory.begin(), toStory.end());
    return e;
}

std::vector<LevelEntry> levelEntries() {
    std::vector<LevelEntry> entries;
    for (const LevelRow& row : kLevelRows) entries.push_back(throughStory(row));
    return entries;
}

}  // namespace

const std::vector<LevelEntry> kLevelEntries = levelEntries();

}  // namespace runner

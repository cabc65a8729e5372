#include "runner/LevelTable.h"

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

const std::vector<LevelEntry> kLevelEntries = {
    {1,
     {
         // The tiles take taps 2 s after the level screen is built (it runs 0.1 s after a Menu
         // tap's fade), Skip 1 s after the story popup.
         "wait 2",
         "tap-node image:LS_Thumb_1.png",
         "expect scene StoryPopup within 2",
         "wait 1.2",
         "tap-node image:SP_Skip.png",
         "expect scene Phase1 within 2",
     }},
    {2,
     {
         "wait 2",
         "tap-node image:LS_Thumb_2.png",
         "expect scene StoryPopup within 2",
         "wait 1.2",
         "tap-node image:SP_Skip.png",
         "expect scene Phase_1_TexiView within 2",
     }},
    {3,
     {
         "wait 2",
         "tap-node image:LS_Thumb_3.png",
         "expect scene StoryPopup within 2",
         "wait 1.2",
         "tap-node image:SP_Skip.png",
         "expect scene Phase2 within 2",
     }},
    {4,
     {
         "wait 2",
         "tap-node image:LS_Thumb_4.png",
         "expect scene StoryPopup within 2",
         "wait 1.2",
         "tap-node image:SP_Skip.png",
         "expect scene Phase6_Waiting_Room_View within 2",
     }},
};

}  // namespace runner

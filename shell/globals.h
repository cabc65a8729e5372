#pragma once
// The game's cross-scene state: one plain global per fact, and the design-space factors.
#include <string>
#include <vector>

#include "engine/Director.h"

// --- globals with a live reader ---
extern int whichLevel;
extern int WhichPlane;
extern int Phase5_Level;
extern bool isIphone5;
extern bool isIphone6;
extern bool isIphone;
extern int I5_Width;
extern int music;
extern int effects;
extern bool isLevelScreen;
extern bool isshowFullAdAtLevelScreenFromService;
extern bool isMoreAppShowFromService;
extern std::string MoreAppPath;
extern int LevelMaxTroly[25];
extern int LevelMaxBox[22];
extern int LevelBoxSize[25];

// --- written by the host's callbacks, read by nothing in the core ---
extern bool FullAdClosed;
extern std::vector<std::string> MoreAppImgPath;
extern std::vector<std::string> MoreAppImgUrl;
extern std::vector<std::string> MoreAppBTNImgPath;
extern std::vector<std::string> MoreAppBTNImgUrl;
extern std::vector<int> MoreAppExtras;
extern int MoreInterstitialDisplayRate;
extern int MoreInterstitialRefreshRate;
extern int MoreBTNRefreshRate;
extern float ScalePixels;
extern bool IsScaleWithAnimation;

// --- written, with no reader ---
extern int LanguageID;
extern bool isMainScreen;
extern bool IsWellDonePopup;
extern int runningView;

namespace shell {
// Every global back to its value at process start (the runner's new-process reset).
void resetGlobals();
// A global's value as text, by name; false for an unknown name.
bool readGlobal(const std::string& name, std::string& value);
}  // namespace shell

// Design-to-window factors, from the engine's window size at every use.
inline float posX() {
    const eng::Size s = eng::Director::instance().getWinSize();
    return s.width / (s.width < s.height ? 768.0f : 1024.0f);
}
inline float posY() {
    const eng::Size s = eng::Director::instance().getWinSize();
    return s.height / (s.width > s.height ? 768.0f : 1024.0f);
}
#define POSX (posX())
#define POSY (posY())
// The uniform scale.
#define AVGSCALE ((POSX + POSY) / 2.0f)

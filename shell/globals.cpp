/*
 * Defines the game's shared mutable state, with a reset to the start values and a lookup of single
 * values by name. The scalar start values stand both in the definitions and in resetGlobals, so a
 * changed default or a new global has to be entered in both places; the tables take both copies
 * from one macro. Nothing here locks, so callers on other threads have to hand their reads and
 * writes to the engine's thread.
 */
#include "shell/globals.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

int whichLevel = 0;
int WhichPlane = 1;
int Phase5_Level = 1;
bool isIphone5 = false;
bool isIphone6 = false;
bool isIphone = false;
int I5_Width = 0;
int music = 1;
int effects = 1;
bool isLevelScreen = false;
bool isshowFullAdAtLevelScreenFromService = false;
bool isMoreAppShowFromService = false;
std::string MoreAppPath;

// Each table's start values, written once: the new-process reset restores them.
#define PELVARO_LEVEL_MAX_TROLY \
    { 0, 1, 3, 2, 2, 3, 4, 2, 3, 3, 3, 4, 4, 4, 4, 4, 5, 4, 5, 5, 5, 0, 0, 0, 0 }
// Shorter than the two 25-entry tables: 21 is the last valid index here, so an index that suits
// them can run past this one.
#define PELVARO_LEVEL_MAX_BOX \
    { 0, 25, 25, 16, 18, 19, 24, 22, 33, 29, 38, 25, 30, 25, 30, 30, 32, 32, 39, 39, 40, 0 }
#define PELVARO_LEVEL_BOX_SIZE \
    { 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0 }

int LevelMaxTroly[25] = PELVARO_LEVEL_MAX_TROLY;
int LevelMaxBox[22] = PELVARO_LEVEL_MAX_BOX;
int LevelBoxSize[25] = PELVARO_LEVEL_BOX_SIZE;

namespace {
// Constant copies, because the tables above are plain writable arrays and would no longer hold
// their start values once something changed them.
constexpr int kLevelMaxTroly[25] = PELVARO_LEVEL_MAX_TROLY;
constexpr int kLevelMaxBox[22] = PELVARO_LEVEL_MAX_BOX;
constexpr int kLevelBoxSize[25] = PELVARO_LEVEL_BOX_SIZE;

// N is deduced from both arrays, so tables of different lengths fail to compile instead of being
// copied short or past the end.
template <size_t N>
void restore(int (&table)[N], const int (&start)[N]) {
    std::copy(std::begin(start), std::end(start), std::begin(table));
}
}  // namespace

bool FullAdClosed = false;
std::vector<std::string> MoreAppImgPath;
std::vector<std::string> MoreAppImgUrl;
std::vector<std::string> MoreAppBTNImgPath;
std::vector<std::string> MoreAppBTNImgUrl;
std::vector<int> MoreAppExtras;
int MoreInterstitialDisplayRate = 3;
int MoreInterstitialRefreshRate = 3;
int MoreBTNRefreshRate = 3;
float ScalePixels = 100.0f;
bool IsScaleWithAnimation = false;

int LanguageID = 10;
bool isMainScreen = false;
bool IsWellDonePopup = false;
int runningView = 0;

namespace shell {

void resetGlobals() {
    whichLevel = 0;
    WhichPlane = 1;
    Phase5_Level = 1;
    isIphone5 = isIphone6 = isIphone = false;
    I5_Width = 0;
    music = effects = 1;
    isLevelScreen = false;
    isshowFullAdAtLevelScreenFromService = false;
    isMoreAppShowFromService = false;
    MoreAppPath.clear();
    restore(LevelMaxTroly, kLevelMaxTroly);
    restore(LevelMaxBox, kLevelMaxBox);
    restore(LevelBoxSize, kLevelBoxSize);
    FullAdClosed = false;
    MoreAppImgPath.clear();
    MoreAppImgUrl.clear();
    MoreAppBTNImgPath.clear();
    MoreAppBTNImgUrl.clear();
    MoreAppExtras.clear();
    MoreInterstitialDisplayRate = MoreInterstitialRefreshRate = MoreBTNRefreshRate = 3;
    ScalePixels = 100.0f;
    IsScaleWithAnimation = false;
    LanguageID = 10;
    isMainScreen = false;
    IsWellDonePopup = false;
    runningView = 0;
}

namespace {
std::string text(bool b) { return b ? "true" : "false"; }
std::string text(int i) { return std::to_string(i); }
// %g keeps up to six significant digits and drops trailing zeros: 100.0f reads as "100".
std::string text(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}
}  // namespace

// Names match exactly, case included, and value stays untouched when none does. The tables and
// string lists have no line here, so "LevelMaxBox" returns false.
bool readGlobal(const std::string& name, std::string& value) {
// #g turns the global's own identifier into the name to compare, and text(g) picks its overload by
// the global's type.
#define PELVARO_GLOBAL(g) \
    if (name == #g) {     \
        value = text(g);  \
        return true;      \
    }
    PELVARO_GLOBAL(whichLevel)
    PELVARO_GLOBAL(WhichPlane)
    PELVARO_GLOBAL(Phase5_Level)
    PELVARO_GLOBAL(isIphone5)
    PELVARO_GLOBAL(isIphone6)
    PELVARO_GLOBAL(isIphone)
    PELVARO_GLOBAL(I5_Width)
    PELVARO_GLOBAL(music)
    PELVARO_GLOBAL(effects)
    PELVARO_GLOBAL(isLevelScreen)
    PELVARO_GLOBAL(isshowFullAdAtLevelScreenFromService)
    PELVARO_GLOBAL(isMoreAppShowFromService)
    PELVARO_GLOBAL(FullAdClosed)
    PELVARO_GLOBAL(MoreInterstitialDisplayRate)
    PELVARO_GLOBAL(MoreInterstitialRefreshRate)
    PELVARO_GLOBAL(MoreBTNRefreshRate)
    PELVARO_GLOBAL(ScalePixels)
    PELVARO_GLOBAL(IsScaleWithAnimation)
    PELVARO_GLOBAL(LanguageID)
    PELVARO_GLOBAL(isMainScreen)
    PELVARO_GLOBAL(IsWellDonePopup)
    PELVARO_GLOBAL(runningView)
#undef PELVARO_GLOBAL
    if (name == "MoreAppPath") {
        value = MoreAppPath;
        return true;
    }
    return false;
}

}  // namespace shell

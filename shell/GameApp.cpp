#include "shell/GameApp.h"

#include <iterator>
#include <vector>

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "shell/SkeletonCache.h"
#include "shell/SplashScreen.h"
#include "shell/TransitionRoundFade.h"
#include "shell/globals.h"
#include "shell/host/GoogleAnalytics.h"
#include "shell/host/demoClass.h"

namespace {

constexpr int kDefaultLanguage = 13;
constexpr int kWideEdgeOffset = 44;

struct FrameSize {
    float width, height;
};
// Tall phones, both orientations.
constexpr FrameSize kTallFrames[] = {{750, 1334}, {1242, 2208}, {1334, 750}, {2208, 1242}};
// Further wide screens that get the wide layout at classification.
constexpr FrameSize kWideFrames[] = {{320, 568}, {640, 1136}, {568, 320}, {1136, 640}};

template <size_t N>
bool isOneOf(const eng::Size& s, const FrameSize (&sizes)[N]) {
    for (const FrameSize& f : sizes)
        if (s.width == f.width && s.height == f.height) return true;
    return false;
}

void applyContextAttributes(eng::View* view) {
    view->setContextAttributes(
        std::vector<int>(std::begin(GameApp::kContextAttributes), std::end(GameApp::kContextAttributes)));
}

}  // namespace

GameApp::~GameApp() = default;

void GameApp::initContextAttributes() {
    // A view that the host start-up made takes them now; one the launch makes takes them there.
    if (eng::View* view = eng::Director::instance().getView()) applyContextAttributes(view);
}

bool GameApp::onLaunch() {
    auto& director = eng::Director::instance();
    auto& store = eng::Settings::instance();

    // 1. The view.
    eng::View* view = director.getView();
    if (!view) {
        view = director.createView();
        applyContextAttributes(view);
    }

    // 2. Language.
    LanguageID = store.getBool("IsLocalAppLanguage") ? store.getInt("MyMultiLanguageID") : kDefaultLanguage;
    demoClass::My_LanguageCodeIs(LanguageID);

    // 3. The skeleton cache's bookkeeping of the last process.
    shell::SkeletonCache::instance().resetBookkeeping();

    // 4. No design size yet, so the window size is the device's frame size.
    const eng::Size frame = director.getWinSize();
    if (isOneOf(frame, kTallFrames)) isIphone6 = true;
    if (isOneOf(frame, kTallFrames) || isOneOf(frame, kWideFrames)) {
        isIphone5 = true;
        I5_Width = kWideEdgeOffset;
    }

    // 5.
    store.setFloat("AdScaleRatio", 1.0f);
    store.flush();

    // 6. The trolley puzzle's progress: stored as it is on later launches, no range check.
    if (store.getBool("GameLaunchFirstTime")) {
        Phase5_Level = store.getInt("Phase5_Level");
    } else {
        store.setBool("GameLaunchFirstTime", true);
        Phase5_Level = 1;
        store.setInt("Phase5_Level", 1);
        store.flush();
    }

    // 7. The scene replacement reads it.
    store.setFloat("Scale_Ratio", 1.0f);
    store.flush();

    // 8.
    store.setBool("Ad_Gravity_Bottom", false);
    store.flush();

    // 9.
    GoogleAnalytics::setTrackerWithTrackingId(kTrackingId);

    // 10. Every scene takes its wide layout, whatever the screen.
    isIphone5 = true;
    I5_Width = kWideEdgeOffset;

    // 11. Exact fit: the design canvas is stretched to the window, aspect ratio not kept.
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    view->setDesignResolutionSize(1024, 768);

    // Every replacement from here on carries the game's additions; the first scene does not.
    shell::installSceneReplacement();

    // 12.
    director.runWithScene(SplashScreen::createScene());
    return true;
}

void GameApp::onBackground() {
    eng::Director::instance().pause();
    auto& audio = eng::Audio::instance();
    audio.pauseAllEffects();
    audio.setEffectsVolume(0.0f);
    // The music is not paused: it plays on silently.
    audio.setMusicVolume(0.0f);
}

void GameApp::onForeground() {
    eng::Director::instance().resume();
    auto& audio = eng::Audio::instance();
    audio.resumeAllEffects();
    // A switch turned off on the title menu stays silent.
    if (music == 1) audio.setMusicVolume(1.0f);
    if (effects == 1) audio.setEffectsVolume(1.0f);
}

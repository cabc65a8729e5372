/*
 * Drives the splash screen and the title menu frame by frame and judges them by node state, the
 * running scene and the entries the journal gained. Each test keeps the journal position in `from`
 * before it acts, so entries made during start-up do not count. The title tests share a fixture
 * that runs a probe subclass of the menu, and the parameterized ones add a table of cases on top
 * of it. Times are usually checked from both sides, just before and just after the expected
 * moment. Once a test has left the menu it asks the director, the journal or the audio engine and
 * no longer the menu layer.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "engine/Audio.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "shell/LevelScreen.h"
#include "shell/MainScreen.h"
#include "shell/MoreAppBTNCommon.h"
#include "shell/ParticleSetup.h"
#include "shell/SplashScreen.h"
#include "shell/globals.h"

namespace {

// --- splash ---

TEST_F(MenusTest, SplashTakesNoInputAndKeepsItsLoadingLabelUnseen) {
    eng::Scene* scene = SplashScreen::createScene();
    run(scene);
    auto* splash = layerOf<SplashScreen>(scene);
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(eng::EventDispatcher::instance().listenersOf(splash).empty());
    eng::Label* loading = nullptr;
    // The loop does not stop at the first match, so with several labels the last one added would
    // be the one checked.
    for (eng::Node* child : splash->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child)) loading = label;
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getString(), "Loading...");
    EXPECT_EQ(loading->getOpacity(), 0);
}

// One row per value of the setting, since the poll must act on true and do nothing on false.
struct ObbCase {
    bool loaded;
    bool leaves;  // the title menu follows 0.5 s later
};

class MenusCheckObbTest : public MenusTest, public ::testing::WithParamInterface<ObbCase> {};

TEST_P(MenusCheckObbTest, LeavesHalfASecondAfterTheKeyTurnsTrueAndClearsIt) {
    eng::Scene* scene = SplashScreen::createScene();
    run(scene);
    auto* splash = layerOf<SplashScreen>(scene);
    splash->unschedule(&SplashScreen::RunMyScene);  // only the poll may leave
    eng::Settings::instance().setBool("isObbLoaded", GetParam().loaded);
    const size_t from = mark();
    // Called directly instead of waiting for the scheduler, so the half second is counted from a
    // known frame.
    splash->CheckOBB(0);
    // Holds in both cases: a true key must have been cleared, a false one must not have been
    // changed. The flush count below tells the two apart.
    EXPECT_EQ(eng::Settings::instance().getBool("isObbLoaded"), false);
    EXPECT_EQ(count("setting flush", {}, from), GetParam().leaves ? 1 : 0);
    // 29 frames are 0.483 s, just short of the half second; the two further frames below make 31,
    // or 0.517 s, just past it.
    step(29);
    EXPECT_EQ(director().getRunningScene()->title(), "SplashScreen");
    step(2);
    EXPECT_EQ(director().getRunningScene()->title(), GetParam().leaves ? "MainScreen" : "SplashScreen");
}

INSTANTIATE_TEST_SUITE_P(Obb, MenusCheckObbTest,
                         ::testing::Values(ObbCase{true, true}, ObbCase{false, false}));

// --- title menu ---

class ProbeMainScreen : public MainScreen {
public:
    using MainScreen::AddMoreAppButton;
    using MainScreen::boy_;
    using MainScreen::girl_;
    using MainScreen::musicSwitch_;
    using MainScreen::play_;
    using MainScreen::share_;
    using MainScreen::titleLogo_;
    using MainScreen::voiceSwitch_;
};

// Puts the title menu on screen for each test. The probe type only widens access to protected
// members, so the menu behaves as MainScreen does.
class MenusTitleTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        scene = eng::sceneWith<ProbeMainScreen>();
        run(scene);
        menu = layerOf<ProbeMainScreen>(scene);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use `menu`
        // without checking it again.
        ASSERT_NE(menu, nullptr);
    }
    // Looks at direct children only; a node nested deeper is not counted.
    int childrenOf(const char* className) const {
        int n = 0;
        for (eng::Node* child : menu->getChildren())
            if (child->className() == className) ++n;
        return n;
    }
    eng::Scene* scene = nullptr;
    ProbeMainScreen* menu = nullptr;
};

// One timer call: the random numbers fed to it and what it must queue and play as a result.
struct IdleCase {
    const char* who;
    // Handed out in this order. The list must be exactly as long as the number of draws the timer
    // makes, because the test ends by checking that none is left.
    std::vector<uint32_t> draws;
    std::vector<std::string> queued;  // track 0, current first
    const char* sound;                // null for none
};

class MenusIdleTimerTest : public MenusTitleTest, public ::testing::WithParamInterface<IdleCase> {};

// Only an empty track 0 lets the timers act, so the test empties it first.
TEST_P(MenusIdleTimerTest, AnEmptyTrackTakesFromThePlaylist) {
    const IdleCase& c = GetParam();
    const bool girl = std::string(c.who) == "girl";
    // Both timers are tested by the same body; the name in the case picks the skeleton here and
    // the matching timer method below.
    eng::SkeletonNode* skeleton = girl ? menu->girl_ : menu->boy_;
    skeleton->clearTracks();
    // Drops numbers still scripted from before, so the timer's first draw is the first one of the
    // case.
    eng::platformRandom().clearScript();
    for (uint32_t v : c.draws) eng::platformRandom().script(v);
    const size_t from = mark();
    if (girl)
        menu->RandomAnimation(0);
    else
        menu->Boy_Idle_Animation(0);
    std::vector<std::string> queued;
    for (const eng::TrackEntry* e : skeleton->queueOf(0)) queued.push_back(e->name());
    EXPECT_EQ(queued, c.queued);
    // This counts sounds of every name, and the check below counts the expected one. Both being 1
    // means that nothing else was played.
    EXPECT_EQ(count("sound play", {}, from), c.sound ? 1 : 0);
    if (c.sound) {
        EXPECT_EQ(count("sound play", c.sound, from), 1);
    }
    // A number left over means that the timer took another branch, with fewer draws than the case
    // expects.
    EXPECT_EQ(eng::platformRandom().scriptedLeft(), 0u);
}

// The girl's rows show that some choices need a second draw: 4 alone settles on the tap, while 3
// is followed by 1 and 2 by 5. Each of the boy's rows settles with one draw.
INSTANTIATE_TEST_SUITE_P(Playlist, MenusIdleTimerTest,
                         ::testing::Values(IdleCase{"girl", {4}, {"Tap", "Idle"}, "Front_Girl_1_Tap.mp3"},
                                           IdleCase{"girl", {3, 1}, {"Claping"}, nullptr},
                                           IdleCase{"girl", {2, 5}, {"Idle"}, nullptr},
                                           IdleCase{
                                               "boy", {7}, {"Claping", "Idle"}, "Boy_Cross_Clapping.mp3"},
                                           IdleCase{"boy", {6}, {"Idle_EB", "Idle"}, nullptr}));

// The counterpart of the playlist test: the track is not emptied here, so the timers fire but must
// queue nothing.
TEST_F(MenusTitleTest, IdleTimersLeaveACharacterAloneWhileItsTrackHoldsAnEntry) {
    const size_t from = mark();
    seconds(25);  // two rounds of both timers
    EXPECT_EQ(count("animation queued", {}, from), 0);
    EXPECT_EQ(menu->girl_->queueOf(0).size(), 1u);
}

TEST_F(MenusTitleTest, TheShareButtonPhotographsTheMenuWithoutItsButtons) {
    seconds(4);                           // the switches have slid in
    menu->share_->setPosition(512, 384);  // normally parked out of reach
    const size_t from = mark();
    eng::Vec2 at = centreOf(menu->share_);
    touch(eng::TouchPhase::Began, at);
    step();
    EXPECT_FALSE(eng::EventDispatcher::instance().isEnabled());
    EXPECT_EQ(count("render save", MainScreen::kShareImage, from), 1);
    EXPECT_TRUE(std::filesystem::exists(dir() + "/" + MainScreen::kShareImage));
    // One frame after the touch the four buttons must be visible, so whatever hides them for the
    // picture has to show them again within that same frame.
    for (eng::Node* b :
         {static_cast<eng::Node*>(menu->play_), static_cast<eng::Node*>(menu->share_),
          static_cast<eng::Node*>(menu->musicSwitch_), static_cast<eng::Node*>(menu->voiceSwitch_)})
        EXPECT_TRUE(b->isVisible());
    // Input is still off after 2.9 s and on again 0.2 s later, which places its return at about 3
    // s. Without that return the menu would stay deaf to touches.
    seconds(2.9);
    EXPECT_FALSE(eng::EventDispatcher::instance().isEnabled());
    seconds(0.2);
    EXPECT_TRUE(eng::EventDispatcher::instance().isEnabled());
}

TEST_F(MenusTitleTest, PlayGoesOnWhenItsSparkleOverlayCannotBeMade) {
    seconds(4);
    const eng::Vec2 at = centreOf(menu->play_);
    const size_t from = mark();
    // Armed right before the touch, so that the failure hits the layer created by the tap and not
    // an earlier one.
    eng::Layer::failNextInit();
    touch(eng::TouchPhase::Began, at);
    step();
    EXPECT_EQ(childrenOf("ParticleSetup"), 0);
    EXPECT_EQ(count("sound play", "Other button.mp3", from), 1);
    // Covers the 0.4 s wait before the transition and the 0.6 s iris, 1.0 s together, with a
    // little to spare.
    seconds(1.1);
    EXPECT_EQ(director().getRunningScene()->title(), "LevelScreen");
}

TEST_F(MenusTitleTest, APromotionButtonThatCannotBeMadeIsLeftOut) {
    ASSERT_EQ(childrenOf("MoreAppBTNCommon"), 1);
    // The menu already holds the button from its own start-up, so a failed second one must leave
    // the count at 1 and must not crash the call.
    eng::Layer::failNextInit();
    menu->AddMoreAppButton();
    EXPECT_EQ(childrenOf("MoreAppBTNCommon"), 1);
}

// Play is tapped 0.3 s after the menu appears, before its music, host call and title voice are
// due. If they were not cancelled they would fire during the departure and sound over the next
// screen.
TEST_F(MenusTitleTest, PlayCallsOffTheStartUpThatHasNotHappenedYet) {
    seconds(0.3);
    const size_t from = mark();
    touch(eng::TouchPhase::Began, centreOf(menu->play_));
    step();
    seconds(2.0);  // through the step and the whole iris
    EXPECT_EQ(director().getRunningScene()->title(), "LevelScreen");
    EXPECT_EQ(count("music start", MainScreen::kMusic, from), 0);
    EXPECT_EQ(count("host call", "AppActivity.mainScreenTrue", from), 0);
    EXPECT_EQ(count("sound play", MainScreen::kTitleVoice, from), 0);
    EXPECT_EQ(eng::Audio::instance().currentMusic(), LevelScreen::kMusic);
}

// The logo's opacity is its lock: taps count only at 255.
TEST_F(MenusTitleTest, TheLogoTakesNoTapWhileItEntersNorWithinFiveSecondsOfATap) {
    int frame = 1;
    // Counting starts at 1, so the loop ends with `frame` at 114, and the six further steps bring
    // it to 120, which is 2.0 s.
    for (; frame < 114; ++frame) {  // 1.9 s
        ASSERT_NE(menu->titleLogo_->getOpacity(), 255) << "frame " << frame;
        step();
    }
    step(6);  // 2.0 s in
    ASSERT_EQ(menu->titleLogo_->getOpacity(), 255);
    const size_t from = mark();
    touch(eng::TouchPhase::Began, centreOf(menu->titleLogo_));
    step();
    EXPECT_EQ(count("sound play", MainScreen::kTitleVoice, from), 1);
    // A tapped logo is held at 254, one below the value that accepts taps, so it is locked without
    // visibly fading. The tap comes 2.0 s into the entrance, so the 6.0 s mark falls about 240
    // frames into this loop; a reset to 255 at that point would unlock the logo early and fail
    // here.
    for (int f = 0; f < 295; ++f) {  // past the entrance's own 6.0 s safety net
        ASSERT_EQ(menu->titleLogo_->getOpacity(), 254) << "frame " << f;
        step();
    }
    // With the frame after the touch and the 295 of the loop this makes 302 frames, just past the
    // 300 of five seconds.
    step(6);
    EXPECT_EQ(menu->titleLogo_->getOpacity(), 255);
}

// One way out of the menu, chosen by whether a full-screen ad was asked for.
struct PlayCase {
    bool adAsked;
    const char* transition;  // kind and duration, as journaled
    int interstitials;
};

class MenusPlayBranchTest : public MenusTitleTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(MenusPlayBranchTest, PlayLeavesForTheLevelScreenAfterFourTenths) {
    const PlayCase& c = GetParam();
    seconds(4);
    // Has to be set before the touch, because the tap starts the path that depends on it.
    isshowFullAdAtLevelScreenFromService = c.adAsked;
    const size_t from = mark();
    touch(eng::TouchPhase::Began, centreOf(menu->play_));
    step();
    // Nothing may start by 0.38 s and exactly one transition must have started by 0.42 s, which
    // pins the delay to about 0.4 s.
    seconds(0.38);
    EXPECT_EQ(count("transition start", {}, from), 0);
    seconds(0.04);
    const auto& events = eng::Journal::instance().events();
    int transitions = 0;
    for (size_t i = from; i < events.size(); ++i) {
        if (events[i].kind != "transition start") continue;
        ++transitions;
        EXPECT_EQ(events[i].subject, "LevelScreen");
        EXPECT_EQ(events[i].extra, c.transition);
    }
    // Needed because the checks inside the loop would pass unnoticed if no transition had been
    // journaled at all.
    EXPECT_EQ(transitions, 1);
    EXPECT_EQ(count("host call", "ZyvActivity.showInterstitialAd", from), c.interstitials);
}

// Without an ad the menu leaves by the 0.6 s iris; with one it uses a 0.1 s fade and asks the host
// for the interstitial once.
INSTANTIATE_TEST_SUITE_P(Branches, MenusPlayBranchTest,
                         ::testing::Values(PlayCase{false, "iris 0.600", 0},
                                           PlayCase{true, "fade 0.100", 1}));

// --- cross-promotion button ---

class MenusPromotionTest : public MenusTitleTest {
protected:
    // Gives the first promotion button among the menu's children, or null if there is none, so
    // callers assert on it first.
    MoreAppBTNCommon* button() const {
        for (eng::Node* child : menu->getChildren())
            if (auto* b = dynamic_cast<MoreAppBTNCommon*>(child)) return b;
        return nullptr;
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The path is
    // returned even if writing failed, with the test already marked as failed.
    std::string image(const std::string& name, int w, int h) const {
        std::string path = dir() + "/" + name;
        EXPECT_TRUE(eng::writeBlankPng(path, w, h));
        return path;
    }
};

TEST_F(MenusPromotionTest, ShowsOnceAndKeepsItsFirstImage) {
    MoreAppBTNCommon* promo = button();
    ASSERT_NE(promo, nullptr);
    const std::string first = image("promo.png", 90, 70);
    MoreAppPath = first;
    isMoreAppShowFromService = true;
    step();
    ASSERT_TRUE(promo->button()->isVisible());
    EXPECT_EQ(promo->button()->getContentSize(), eng::Size(90, 70));
    EXPECT_EQ(promo->button()->getPosition(), eng::Vec2(1024 - 65, 768 - 100));

    // Both globals change after the button has appeared. It must neither take the new image nor
    // hide when the flag goes back to false.
    MoreAppPath = image("other.png", 40, 40);
    isMoreAppShowFromService = false;
    step(3);
    EXPECT_TRUE(promo->button()->isVisible());
    EXPECT_EQ(promo->button()->imageName(), first);
}

TEST_F(MenusPromotionTest, WaitsFrameByFrameForTheFileToArrive) {
    MoreAppBTNCommon* promo = button();
    ASSERT_NE(promo, nullptr);
    MoreAppPath = dir() + "/late.png";
    isMoreAppShowFromService = true;
    // The flag is set but the file does not exist yet. The button must stay hidden with no size
    // and keep looking, as the single step after the file is written is enough to show it.
    step(5);
    EXPECT_FALSE(promo->button()->isVisible());
    EXPECT_EQ(promo->button()->getContentSize(), eng::Size(0, 0));
    image("late.png", 64, 48);
    step();
    EXPECT_TRUE(promo->button()->isVisible());
    EXPECT_EQ(promo->button()->getContentSize(), eng::Size(64, 48));
}

// The menu's own listener still sees a touch that the button reported.
TEST_F(MenusPromotionTest, ATapOnTheButtonReachesTheMenuToo) {
    MoreAppBTNCommon* promo = button();
    ASSERT_NE(promo, nullptr);
    MoreAppPath = image("promo.png", 90, 70);
    isMoreAppShowFromService = true;
    step();
    // Over the girl, so that the menu's reaction can be heard.
    promo->button()->setPosition(menu->girl_->getPosition() + eng::Vec2(0, 150));
    const size_t from = mark();
    tap(centreOf(promo->button()));
    EXPECT_EQ(count("host call", "AppActivity.MoreAppBTNOnClickListenerF", from), 1);
    EXPECT_EQ(count("sound play", MainScreen::kGirlTapSound, from), 1);
}

}  // namespace

/*
 * Checks the overlay a level puts over itself: a Menu button that leaves for the level screen, a
 * spoken reminder after 25 idle seconds, and the popup that follows a finished level. SetUp adds
 * one overlay to the level; the tests drive it with simulated touches and stepped frames, and
 * judge it by its buttons and by the journal of sounds, screens and transitions. The level number
 * has to be set before the overlay that depends on it is created, and mark() has to come before
 * the events a test wants to count.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "OverlayFixture.h"
#include "engine/Actions.h"
#include "engine/Random.h"
#include "shell/SettingButton.h"
#include "shell/WellDonePopup.h"

namespace {

const std::vector<std::string> kReminders = {
    "Hey she is waiting, where are you_.mp3",
    "Hey, she is getting late,hurry up. where are you_.mp3",
    "Hey, we are not done yet ,where are you_.mp3",
};

bool isReminder(const std::string& file) {
    return std::find(kReminders.begin(), kReminders.end(), file) != kReminders.end();
}

// Counts its own timer, so a test can see the Menu stop the level.
class TickingLevel : public TestLevel {
public:
    // Read before and after the Menu tap: an unchanged value shows that the timer has stopped.
    int ticks = 0;
    void tick(float) { ++ticks; }
};

class SettingButtonTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        settings = addOverlay();
    }
    // Leaves earlier overlays in place, so a test that calls this after SetUp has two of them on
    // the level.
    SettingButton* addOverlay() {
        SettingButton* s = eng::createInline<SettingButton>();
        EXPECT_NE(s, nullptr);
        level->addChild(s, SettingButton::kUsualZOrder);
        return s;
    }
    // Filters the journal of started sounds down to the reminder clips and keeps its order, so
    // back() is the newest reminder and the gap between neighbours is the reminder's period.
    std::vector<eng::JournalEvent> reminders() const {
        std::vector<eng::JournalEvent> out;
        for (const auto& e : since("sound play"))
            if (isReminder(e.subject)) out.push_back(e);
        return out;
    }
    // A spot of the level that no button covers.
    static constexpr eng::Vec2 kOpenSpot{512, 300};

    SettingButton* settings = nullptr;
};

// --- layout ---

struct Layout {
    int level;
    // Relative to the level, not the screen, which is how x can be -60 while the button is still
    // fully visible.
    eng::Vec2 menu;
};

class LayoutTest : public SettingButtonTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(LayoutTest, MenuSitsWhereTheLevelNeedsIt) {
    whichLevel = GetParam().level;
    // SetUp made its overlay before the level number was set, so the layout is checked on a second
    // one made now.
    SettingButton* s = addOverlay();
    EXPECT_EQ(s->menuButton()->getPosition(), GetParam().menu);
    EXPECT_FLOAT_EQ(s->menuButton()->getScaleX(), 0.95f);
    EXPECT_FLOAT_EQ(s->menuButton()->getScaleY(), 1.0f);
    EXPECT_EQ(s->menuButton()->getLocalZOrder(), 30);
    // Next and Previous are never armed, wherever they stand.
    for (eng::Sprite* parked : {s->nextButton(), s->previousButton()}) {
        EXPECT_EQ(parked->getOpacity(), 0);
        EXPECT_FALSE(parked->isVisible());
    }
    // The level's squeeze brings the Menu on screen.
    const eng::Rect box = s->menuButton()->worldBoundingBox();
    EXPECT_GT(box.minX(), 0);
    // The extra 0.001 above the screen height of 768 leaves room for float rounding in the scaled
    // box.
    EXPECT_LT(box.maxY(), 768.001f);
}

// Levels 5 and 6 sit on either side of a change of position: x is -60 for 5 and 50 for 6. Level 15
// is back at -60.
INSTANTIATE_TEST_SUITE_P(Levels, LayoutTest,
                         ::testing::Values(Layout{1, {-60, 703}}, Layout{5, {-60, 703}}, Layout{6, {50, 703}},
                                           Layout{8, {50, 703}}, Layout{13, {50, 703}},
                                           Layout{15, {-60, 703}}));

TEST_F(SettingButtonTest, ReportsItsScreenAndSwitchesInputBackOn) {
    // Input is turned off first; without this the check below would hold even if the overlay left
    // the dispatcher alone.
    eng::EventDispatcher::instance().setEnabled(false);
    mark();
    addOverlay();
    EXPECT_TRUE(eng::EventDispatcher::instance().isEnabled());
    EXPECT_EQ(count("screen", "Pelvaro : SettingButton"), 1);
}

// --- the idle reminder ---

TEST_F(SettingButtonTest, RemindsEvery25SecondsWithoutATouchAndStopsEveryEffect) {
    const double start = now();
    // Played as a loop, so it cannot simply run out during the 25 s; if it is silent afterwards,
    // something stopped it.
    eng::Audio::instance().playEffect("ambience.mp3", true);
    // 25 s are 1500 frames at 60 a second, so this ends one frame before the reminder is due.
    step(1499);
    EXPECT_TRUE(reminders().empty());
    step();
    auto r = reminders();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NEAR(r[0].time - start, 25.0, kFrameEps);
    EXPECT_FALSE(isPlaying("ambience.mp3"));
    EXPECT_TRUE(isPlaying(r[0].subject));

    wait(25.0);
    r = reminders();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_NEAR(r[1].time - r[0].time, 25.0, kFrameEps);
    // Only the newest reminder plays.
    EXPECT_EQ(eng::Audio::instance().playing().size(), 1u);
}

TEST_F(SettingButtonTest, ReminderClipIsDrawnFromTheThreeByTheEngineRandom) {
    std::vector<std::string> heard;
    // With even draws, the chance that one given clip is missing from 30 reminders is (2/3)^30,
    // about 5 in a million, so all three can be expected here.
    for (int i = 0; i < 30; ++i) {
        wait(25.0);
        heard.push_back(reminders().back().subject);
    }
    for (const std::string& clip : kReminders)
        EXPECT_NE(std::find(heard.begin(), heard.end(), clip), heard.end()) << clip;
}

TEST_F(SettingButtonTest, EveryClaimedTouchRestartsTheCountFromItsEnd) {
    // A count that ignored the touch would end 5 s after the press. One restarted by the press
    // instead of the release would end 24.5 s after the release, since the finger stays down for
    // 30 frames, and the 24.9 s wait would catch that too.
    wait(20.0);
    press(kOpenSpot);
    step(30);
    release(kOpenSpot);
    const double released = now();
    wait(24.9);
    EXPECT_TRUE(reminders().empty());
    wait(0.2);
    auto r = reminders();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NEAR(r[0].time - released, 25.0, kFrameEps);
}

TEST_F(SettingButtonTest, AMovingFingerSuspendsTheReminderUntilItLifts) {
    press(kOpenSpot);
    // The changing x makes successive positions differ, so these are real moves and not a finger
    // at rest. There are 3600 of them, far more than the 1500 frames of one reminder period.
    for (int i = 0; i < 60 * 60; ++i) move({kOpenSpot.x + static_cast<float>(i % 50), kOpenSpot.y});
    EXPECT_TRUE(reminders().empty());
    release(kOpenSpot);
    const double released = now();
    wait(25.0);
    auto r = reminders();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NEAR(r[0].time - released, 25.0, kFrameEps);
}

TEST_F(SettingButtonTest, ACancelledTouchEndsLikeARelease) {
    press(kOpenSpot);
    move({kOpenSpot.x + 40, kOpenSpot.y});
    // Hidden while the finger is down, so a visible Menu after the cancel proves that a cancel
    // also runs the step that shows the buttons at the end of a touch.
    settings->HideUI();
    cancel({kOpenSpot.x + 40, kOpenSpot.y});
    EXPECT_TRUE(settings->menuButton()->isVisible());
    const double cancelled = now();
    wait(25.0);
    auto r = reminders();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NEAR(r[0].time - cancelled, 25.0, kFrameEps);
}

TEST_F(SettingButtonTest, TouchingStopsAPlayingReminder) {
    wait(25.0);
    ASSERT_EQ(reminders().size(), 1u);
    const std::string clip = reminders()[0].subject;
    press(kOpenSpot);
    EXPECT_FALSE(isPlaying(clip));
}

TEST_F(SettingButtonTest, ReminderKeepsCountingAndStoppingEffectsWhileTouchIsDisabled) {
    settings->DisableTouch();
    eng::Audio::instance().playEffect("ambience.mp3", true);
    tap(kOpenSpot);  // the overlay no longer hears it
    // Shortened by two frames for the time the tap has taken. The wait therefore ends 25 s after
    // the overlay was set up, and a count restarted by the tap would not have fired yet.
    wait(25.0 - 2.0 / 60);
    ASSERT_EQ(reminders().size(), 1u);
    EXPECT_FALSE(isPlaying("ambience.mp3"));
}

// --- Menu ---

TEST_F(SettingButtonTest, MenuStopsTheLevelAndLeavesForTheLevelScreenAfterAnAd) {
    // The overlay from SetUp goes away so that the tap below has a single Menu to hit; from here
    // on the test uses s, which hangs under the ticking level.
    settings->removeFromParent();
    auto* ticking = eng::createInline<TickingLevel>();
    const eng::RefPtr<TickingLevel> keep(ticking);  // outlives its scene
    scene->addChild(ticking);
    SettingButton* s = eng::createInline<SettingButton>();
    ticking->addChild(s, SettingButton::kUsualZOrder);
    ticking->schedule(&TickingLevel::tick, 0.1f);
    // Long enough to be still running at the tap, so a count of 0 running actions afterwards means
    // the Menu stopped it.
    ticking->runAction(eng::DelayTime::create(30));
    eng::Audio::instance().playEffect("ambience.mp3", true);
    step(6);
    const int ticksBefore = ticking->ticks;
    mark();

    tapNode(s->menuButton());
    const double tapped = timeOf("sound play", "Other button.mp3");
    ASSERT_GE(tapped, 0);
    EXPECT_FALSE(isPlaying("ambience.mp3"));
    EXPECT_EQ(ticking->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(s->touchListenerEnabled());
    wait(1.0);
    // At one tick per 0.1 s, a timer left running would have added about ten ticks during the
    // wait.
    EXPECT_EQ(ticking->ticks, ticksBefore);
    const auto ads = hostCalls("showInterstitialAd");
    const auto transitions = since("transition start");
    ASSERT_EQ(transitions.size(), 1u);
    EXPECT_EQ(transitions[0].subject, "LevelScreen");
    EXPECT_EQ(transitions[0].extra, "fade 0.100");
    EXPECT_NEAR(transitions[0].time - tapped, 0.4, kFrameEps);
    ASSERT_EQ(ads.size(), 1u);
    // The ad and the transition belong to the same moment, 0.4 s after the tap; neither waits for
    // the other to finish.
    EXPECT_NEAR(ads[0].time, transitions[0].time, kFrameEps);
    EXPECT_EQ(runningTitle(), "LevelScreen");
}

// The first tap switches the touch listener off, so the second one finds nobody listening during
// the 0.4 s before the transition.
TEST_F(SettingButtonTest, MenuTappedTwiceActsOnce) {
    tapNode(settings->menuButton());
    tapNode(settings->menuButton());
    wait(1.0);
    EXPECT_EQ(count("sound play", "Other button.mp3"), 1);
    EXPECT_EQ(since("transition start").size(), 1u);
}

// Hiding affects only what is drawn: the button still takes a tap where it stands. To make it deaf
// a level has to call DisableTouch, as the next test does.
TEST_F(SettingButtonTest, HiddenMenuStillLeaves) {
    settings->HideUI();
    EXPECT_FALSE(settings->menuButton()->isVisible());
    tapNode(settings->menuButton());
    wait(1.0);
    EXPECT_EQ(runningTitle(), "LevelScreen");
}

TEST_F(SettingButtonTest, DisabledMenuIgnoresTapsUntilEnabledAgain) {
    settings->DisableTouch();
    tapNode(settings->menuButton());
    wait(1.0);
    EXPECT_EQ(runningTitle(), "TestLevel");
    EXPECT_EQ(count("sound play", "Other button.mp3"), 0);
    settings->EnableTouch();
    tapNode(settings->menuButton());
    wait(1.0);
    EXPECT_EQ(runningTitle(), "LevelScreen");
}

TEST_F(SettingButtonTest, EveryTouchEndShowsTheButtonsAgain) {
    settings->HideUI();
    for (eng::Sprite* b : {settings->menuButton(), settings->nextButton(), settings->previousButton()})
        EXPECT_FALSE(b->isVisible());
    tap(kOpenSpot);
    for (eng::Sprite* b : {settings->menuButton(), settings->nextButton(), settings->previousButton()})
        EXPECT_TRUE(b->isVisible());
    // Shown, Next and Previous are still unseen.
    EXPECT_EQ(settings->nextButton()->getOpacity(), 0);
}

TEST_F(SettingButtonTest, NeverSwallowsATouch) {
    int levelTouches = 0;
    auto* listener = eng::TouchListener::create();
    // Returning true claims the touch for this listener. Both taps must arrive here, one with the
    // overlay listening and one with it switched off.
    listener->onTouchBegan = [&](eng::Touch*, eng::Event*) {
        ++levelTouches;
        return true;
    };
    eng::EventDispatcher::instance().addListener(listener, level);
    tap(kOpenSpot);
    settings->DisableTouch();
    tap(kOpenSpot);
    EXPECT_EQ(levelTouches, 2);
}

// --- level complete ---

TEST_F(SettingButtonTest, CompletePhaseAddsTheWellDonePopupTwoSecondsLater) {
    // The reminder count stands at 10 s when the level is completed, so a count left running would
    // speak 15 s later, well inside the 60 s wait at the end.
    wait(10.0);
    const double completed = now();
    settings->CompletePhase();
    EXPECT_FALSE(settings->touchListenerEnabled());
    // One frame short of the 2 s delay, so the popup must not exist yet; the single step after the
    // check brings it.
    wait(2.0 - 1.0 / 60);
    EXPECT_EQ(settings->getChildByTag(SettingButton::kWellDoneTag), nullptr);
    step();
    eng::Node* popup = settings->getChildByTag(SettingButton::kWellDoneTag);
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(dynamic_cast<WellDonePopup*>(popup), nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), SettingButton::kWellDoneZOrder);
    EXPECT_NEAR(timeOf("screen", "Pelvaro : WellDonePopup") - completed, 2.0, kFrameEps);
    // The reminder is gone for good.
    wait(60.0);
    EXPECT_TRUE(reminders().empty());
}

TEST_F(SettingButtonTest, CompletePhaseStopsAPlayingReminder) {
    wait(25.0);
    ASSERT_EQ(reminders().size(), 1u);
    settings->CompletePhase();
    EXPECT_FALSE(isPlaying(reminders()[0].subject));
}

TEST_F(SettingButtonTest, CompletePhaseTwiceOpensOnePopup) {
    settings->CompletePhase();
    step(30);
    // Comes half a second after the first call, while the popup is still pending, which is when a
    // second timer could be started by mistake.
    settings->CompletePhase();
    wait(5.0);
    int popups = 0;
    // The comparison counts as 1 for a popup and 0 for any other child. The cast is used because a
    // lookup by tag returns one node and could not reveal a second.
    for (eng::Node* c : settings->getChildren()) popups += dynamic_cast<WellDonePopup*>(c) != nullptr;
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(count("sound play", "welldone.mp3"), 1);
}

TEST_F(SettingButtonTest, CompletePhaseRunsAsAOneShotTimerOnTheOverlay) {
    // Levels may schedule CompletePhase as a timer callback, so its signature has to stay one that
    // scheduleOnce accepts. The popup is then due after 1 s + 2 s, the 3 s waited below.
    settings->scheduleOnce(&SettingButton::CompletePhase, 1.0f);
    wait(3.0);
    EXPECT_NE(settings->getChildByTag(SettingButton::kWellDoneTag), nullptr);
}

TEST_F(SettingButtonTest, WithThePopupOpenTheOverlayRefusesEveryTouch) {
    settings->CompletePhase();
    wait(2.5);
    settings->EnableTouch();  // a level switching it on again changes nothing
    tapNode(settings->menuButton());
    wait(1.0);
    EXPECT_EQ(runningTitle(), "TestLevel");
}

}  // namespace

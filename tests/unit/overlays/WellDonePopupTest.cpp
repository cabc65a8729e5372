/*
 * Drives the popup shown after a won level through stepped frames and checks its text, voices,
 * layout, buttons and exits. Each test starts with complete(), which raises CompletePhase on a
 * SettingButton, waits for the popup and keeps it in the fixture together with the time it was
 * found. Later waits count from that moment, so their lengths decide whether the first-second
 * lock, the voices or a transition have already passed. Results come from the journal entries
 * since the last mark(), from the nodes themselves and from two globals, whichLevel and
 * IsWellDonePopup.
 */
#include <string>
#include <vector>

#include "OverlayFixture.h"
#include "shell/SettingButton.h"
#include "shell/StoryPopup.h"
#include "shell/WellDonePopup.h"

namespace {

// A level won: CompletePhase on its overlay, the popup added 2.0 s later.
class WellDoneTest : public OverlayTest {
protected:
    // Returns nothing because ASSERT_* can only be used in a void function; the results are handed
    // over in the fields below.
    void complete(int levelNumber) {
        // Set before the phase is raised, because the popup takes its praise, voice and scale from
        // the level number.
        whichLevel = levelNumber;
        settings = eng::createInline<SettingButton>();
        ASSERT_NE(settings, nullptr);
        level->addChild(settings, SettingButton::kUsualZOrder);
        // Marked before the phase, so that everything the completion causes is inside the window
        // that since() and soundsPlayed() read.
        mark();
        settings->CompletePhase();
        wait(2.0);
        // A missing tag or a child of another type both end as null here, and the next line
        // reports it.
        popup = dynamic_cast<WellDonePopup*>(settings->getChildByTag(SettingButton::kWellDoneTag));
        ASSERT_NE(popup, nullptr);
        // Zero point for the voice timing: the popup is on the stage by now and its own clock has
        // just begun.
        opened = now();
    }
    eng::Sprite* background() const {
        // The first sprite child with this image wins. A child that is no sprite gives a null
        // cast, which the `s &&` test skips before the name is read.
        for (eng::Node* c : popup->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(c); s && s->imageName() == "EP_Transparent_Bg.png")
                return s;
        return nullptr;
    }

    SettingButton* settings = nullptr;
    WellDonePopup* popup = nullptr;
    double opened = 0;
};

// One level with what its popup must say and play. An empty voice means that only the common
// welldone.mp3 is expected.
struct PraiseCase {
    int level;
    const char* text;
    const char* voice;
};

// WellDoneTest already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class PraiseTest : public WellDoneTest, public ::testing::WithParamInterface<PraiseCase> {};

TEST_P(PraiseTest, ShowsTheLevelsPraiseAndPlaysBothVoicesTogetherAtOneSecond) {
    const PraiseCase& c = GetParam();
    complete(c.level);
    EXPECT_EQ(popup->praiseText(), c.text);
    // Stops two frames of 1/60 s short of the second, at about 0.967 s, to show that nothing has
    // started early. The next wait covers those two frames.
    wait(1.0 - 2.0 / 60);
    EXPECT_TRUE(soundsPlayed().empty());
    wait(2.0 / 60);
    std::vector<std::string> expected = {"welldone.mp3"};
    // Looks at the first character, so an empty string adds nothing to the list.
    if (*c.voice) expected.push_back(c.voice);
    EXPECT_EQ(soundsPlayed(), expected);
    // The list above proves which sounds played and in what order; this proves that neither lagged
    // behind the other.
    for (const auto& e : since("sound play")) EXPECT_NEAR(e.time - opened, 1.0, kFrameEps);
}

// Levels 1 to 14 have their own text and voice. 15 and 0 lie just outside that range and must give
// empty praise with the common voice alone.
INSTANTIATE_TEST_SUITE_P(
    Levels, PraiseTest,
    ::testing::Values(
        PraiseCase{1, "Great!! Visa is approved now. Now Angelica can go on her holiday.",
                   "Great Visa is approved now Now.mp3"},
        PraiseCase{2, "Nice!! Boarding pass procedure is complete now. Well Done.",
                   "Nice Boarding pass procedure is complete.mp3"},
        PraiseCase{3, "Well Done. Angelica has passed the airport security.",
                   "Angelica has passed the airport security.mp3"},
        PraiseCase{4, "Great!! That's the announcement of Angelica's flight.",
                   "Great Thats the announcement of Angelicas flight.mp3"},
        PraiseCase{5, "Nice Job!! You have checked all the system of the plane & the plane is shining.",
                   "You have checked all the system of the plane.mp3"},
        PraiseCase{6, "Great!! Luggage is transported to the flight.",
                   "Luggage is transported to the flight.mp3"},
        PraiseCase{7, "Fantastic!! You have performed really well in aeroplane destination game.",
                   "You have controlled the runway flights very well1.mp3"},
        PraiseCase{8, "Excellent work!! The flight is looking clean and clear.",
                   "The flight is looking clean and clear.mp3"},
        PraiseCase{9, "Nice!! Angelica is reached for her flight.", "Angelica is reached for her flight.mp3"},
        PraiseCase{10, "Superb!! You have completed a great simulation of the aeroplane.",
                   "You have completed a great simulation of the aeroplane.mp3"},
        PraiseCase{11, "Wow!! Angelica is totally enjoying the flight services.",
                   "Wow Angelica is totally enjoying the flight services.mp3"},
        PraiseCase{12, "Wow!! The air travel services are great.", "The air travel services are great.mp3"},
        PraiseCase{13, "Great job!! You have helped Angelica to find her luggage.",
                   "You have helped Angelica to find her luggage.mp3"},
        PraiseCase{
            14,
            "Excellent!! Angelica reached to her holiday destination city without any discomfort. You have "
            "helped her so much. Great job.",
            "Excellent Angelica reached to her holiday destination.mp3"},
        PraiseCase{15, "", ""}, PraiseCase{0, "", ""}));

TEST_F(WellDoneTest, LaysOutItsButtonsFortyBelowTheirPlaces) {
    complete(3);
    EXPECT_EQ(popup->getPositionY(), -40);
    // The place is relative to the popup, which sits at -40: 424 - 40 = 384, so the background
    // still lands in the middle of a 768-high screen.
    EXPECT_EQ(background()->getPositionY(), 384 + 40);
    EXPECT_FLOAT_EQ(background()->getScaleX(), 1.5f);
    EXPECT_NEAR(popup->menuButton()->getPositionX(), 427, 1e-3);
    EXPECT_NEAR(popup->menuButton()->getPositionY(), 269.27, 1e-3);
    EXPECT_NEAR(popup->replayButton()->getPositionX(), 558, 1e-3);
    EXPECT_NEAR(popup->replayButton()->getPositionY(), 267.27, 1e-3);
    EXPECT_FLOAT_EQ(popup->replayButton()->getScaleY(), 0.95f);
    // The button exists but must be hidden in both ways, by opacity and by visibility.
    EXPECT_EQ(popup->nextButton()->getOpacity(), 0);
    EXPECT_FALSE(popup->nextButton()->isVisible());
    EXPECT_FLOAT_EQ(popup->getScaleX(), 1.0f);
}

// Level 3 in the test before gives a horizontal scale of 1.0, level 6 gives 0.8. The vertical
// scale is not looked at.
TEST_F(WellDoneTest, LevelSixSqueezesThePopupToo) {
    complete(6);
    EXPECT_FLOAT_EQ(popup->getScaleX(), 0.8f);
}

TEST_F(WellDoneTest, MenuPulsesFromHalfASecond) {
    complete(2);
    EXPECT_EQ(popup->menuButton()->getNumberOfRunningActions(), 0);
    wait(0.5);
    EXPECT_EQ(popup->menuButton()->getNumberOfRunningActions(), 1);
    wait(0.6);
    // The tolerance accepts 1.06 to 1.08, so the check does not hang on the exact frame of the
    // pulse.
    EXPECT_NEAR(popup->menuButton()->getScaleX(), 1.07f, 0.01f);
}

TEST_F(WellDoneTest, TapsInTheFirstSecondDoNothing) {
    complete(2);
    tapNode(popup->replayButton());
    tapNode(popup->menuButton());
    // Longer than the lock and than Menu's own delay of 0.6 s, so a tap that was merely put off
    // would show up too.
    wait(1.5);
    // Counts the button sound by name, because the voices rightly start during this wait.
    EXPECT_EQ(count("sound play", "Other button.mp3"), 0);
    EXPECT_TRUE(since("transition start").empty());
}

TEST_F(WellDoneTest, MenuStopsTheVoicesAndFadesToTheLevelScreenAfterAnAd) {
    complete(4);
    // Past the first-second lock, and with both voices already started, so that there is something
    // for the tap to stop.
    wait(1.5);
    // Raised by hand, so that finding it false afterwards proves the tap cleared it.
    IsWellDonePopup = true;
    tapNode(popup->menuButton());
    const double tapped = timeOf("sound play", "Other button.mp3");
    ASSERT_GE(tapped, 0);
    EXPECT_FALSE(isPlaying("welldone.mp3"));
    EXPECT_FALSE(isPlaying("Great Thats the announcement of Angelicas flight.mp3"));
    EXPECT_FALSE(IsWellDonePopup);
    // Covers the 0.6 s before the transition and its 0.1 s fade, with 0.3 s to spare before the
    // running scene is read.
    wait(1.0);
    const auto transitions = since("transition start");
    ASSERT_EQ(transitions.size(), 1u);
    EXPECT_EQ(transitions[0].subject, "LevelScreen");
    EXPECT_EQ(transitions[0].extra, "fade 0.100");
    EXPECT_NEAR(transitions[0].time - tapped, 0.6, kFrameEps);
    const auto ads = hostCalls("showInterstitialAd");
    ASSERT_EQ(ads.size(), 1u);
    // The ad is tied to the start of the transition, not to the tap.
    EXPECT_NEAR(ads[0].time, transitions[0].time, kFrameEps);
    EXPECT_EQ(runningTitle(), "LevelScreen");
}

TEST_F(WellDoneTest, MenuThenReplayWithinTheWaitOnlyLeavesByMenu) {
    complete(4);
    wait(1.5);
    tapNode(popup->menuButton());
    // Falls within the 0.6 s before Menu leaves. The single button sound counted below shows that
    // this tap was ignored altogether, not just outrun.
    tapNode(popup->replayButton());
    wait(1.0);
    EXPECT_EQ(count("sound play", "Other button.mp3"), 1);
    const auto transitions = since("transition start");
    ASSERT_EQ(transitions.size(), 1u);
    EXPECT_EQ(transitions[0].subject, "LevelScreen");
}

TEST_F(WellDoneTest, ReplayOpensTheSameLevelsStoryPopupUnderAHalfSecondIris) {
    complete(5);
    wait(1.5);
    tapNode(popup->replayButton());
    const double tapped = timeOf("sound play", "Other button.mp3");
    ASSERT_GE(tapped, 0);
    EXPECT_FALSE(isPlaying("welldone.mp3"));
    const auto transitions = since("transition start");
    ASSERT_EQ(transitions.size(), 1u);
    EXPECT_EQ(transitions[0].subject, "StoryPopup");
    EXPECT_EQ(transitions[0].extra, "iris 0.500");
    // Replay leaves in the frame of the tap, unlike Menu with its 0.6 s delay.
    EXPECT_NEAR(transitions[0].time, tapped, kFrameEps);
    // Outlasts the 0.5 s iris, after which the new scene is the running one.
    wait(0.6);
    EXPECT_EQ(runningTitle(), "StoryPopup");
    EXPECT_EQ(whichLevel, 5);
    // The same intro plays again from its start.
    mark();
    wait(1.0);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"Plane Maintenance_intro_1.mp3"}));
    EXPECT_TRUE(hostCalls("showInterstitialAd").empty());
}

TEST_F(WellDoneTest, ReplayCancelsVoicesStillPendingSoNoneStartsOverTheNewIntro) {
    complete(9);
    // Lift the first-second lock by hand, so Replay is tapped before the voices are due and the
    // old scene is still there, under the half-second iris, when they would be.
    background()->stopAllActions();
    // 36 frames are 0.6 s. The voices would be due at 1.0 s, which is 0.4 s after the tap and so
    // still inside the 0.5 s iris.
    step(36);
    tapNode(popup->replayButton());
    ASSERT_EQ(since("transition start").size(), 1u);
    // Runs past both the moment the voices were due and the end of the iris.
    wait(1.5);
    EXPECT_EQ(count("sound play", "welldone.mp3"), 0);
    EXPECT_EQ(count("sound play", "Angelica is reached for her flight.mp3"), 0);
    EXPECT_EQ(runningTitle(), "StoryPopup");
}

TEST_F(WellDoneTest, BackDoesNothing) {
    complete(1);
    wait(1.5);
    // Marked again once the voices have started, so that the empty sound list below speaks of the
    // Back key alone.
    mark();
    eng::Director::instance().queueKey(eng::KeyCode::Back, false);
    eng::Director::instance().queueKey(eng::KeyCode::Back, true);
    step(2);
    wait(1.0);
    EXPECT_TRUE(since("transition start").empty());
    EXPECT_TRUE(soundsPlayed().empty());
}

}  // namespace

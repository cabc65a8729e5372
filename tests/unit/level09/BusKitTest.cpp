// The bus-scene kit on a probe scene of its own, with level 9's and level 13's drive columns:
// where the drive stops, what a press and a release do, the segment looks, the hint hand, the
// delayed sparkle and the two blinks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Level09Fixture.h"
#include "engine/Random.h"
#include "levels/cabin_flight/BusScene.h"
#include "shell/Helpers.h"
#include "shell/LevelScaffold.h"
#include "shell/SettingButton.h"
#include "shell/Vehicals.h"
#include "shell/Vocabulary.h"
#include "shell/globals.h"

namespace {

// A bus scene with nothing but the kit's nodes: the bus at (-84, -50), the joystick and its hand
// at (974, 468), the side-view girl, the overlay and the particles.
template <int Column>
class BusProbe : public BusScene {
public:
    // Column 9 takes the drive constants kGoToPlane and every other value falls to kBackToBus, so
    // a mistyped column would quietly run the level 13 drive.
    BusProbe() : BusScene(Column == 9 ? kGoToPlane : kBackToBus) { setClassName("BusProbe"); }
    bool init() override {
        if (!eng::Layer::init()) return false;
        settingButton_ = shell::addOverlay<SettingButton>(this, shell::kOverlayZ);
        vehicle_ = shell::addOverlay<Vehicals>(this, 1);
        vehicle_->CreateVehical(Vehicals::kBus);
        vehicle_->setPosition(-84, -50);
        // Standing, as both drive scenes have it before the first press.
        busSkeleton()->setAnimation(0, "bus_stop_and_idle", true);
        joystick_ = createSprite(this, "Phase2_Joystick.png", 974, 468, 0);
        // The hand starts on the joystick's own spot, and its z of 10000 against the joystick's 0
        // draws it on top.
        joystickHand_ = createSprite(this, "Indication_Hand.png", 974, 468, 10000);
        sideGirl_ = eng::SkeletonNode::create("airport_side_final.json", "airport_side_final.atlas", 1.0f);
        sideGirl_->setAnimation(0, "front_look_idle_sad", true);
        addChild(sideGirl_, 11);
        buildCompletionParticles();
        // The drive moves the vehicle, the joystick and the overlay, and the blinks act on the two
        // skeletons, so all of these are built before either starts.
        startDrive();
        armBlinks();
        input_ = shell::listenAsLevel(this, &BusProbe::keysOn);
        return true;
    }
    // Passed to listenAsLevel as a callback. It reaches the keys through input_, so it may run
    // only after init has stored the result there.
    void keysOn(float) { input_.keys->setEnabled(true); }
    // The layer slides left during a drive, so the touch is turned into layer coordinates before
    // it is compared with the joystick. Returning true for any point means that touches off the
    // joystick also reach onTouchEnded.
    bool onTouchBegan(eng::Touch* touch, eng::Event*) override {
        pressJoystick(convertToNodeSpace(touch->getLocation()));
        return true;
    }
    void onTouchEnded(eng::Touch*, eng::Event*) override { releaseJoystick(); }

    bool joystickGateOpen() const override { return gateOpen; }
    // Each of the three arrival hooks adds one entry to steps, so the vector shows both the order
    // of the hooks and how far the arrival had got at each.
    void afterParkingJoystick() override { steps.push_back(stepNow()); }
    void afterStoppingEffects() override { steps.push_back(stepNow()); }
    void afterArrivalSnap() override { steps.push_back(stepNow()); }
    // One entry reads like "15516 parked hint": the bus x cut to a whole number, then whether the
    // joystick is parked, then whether the hint is still scheduled.
    std::string stepNow() const {
        return std::to_string(static_cast<int>(vehicle_->getPositionX())) +
               (joystick_->getPositionX() == shell::kParkedXY ? " parked" : "") +
               (isScheduled(&BusScene::Moving_Hint) ? " hint" : "");
    }

    // Open by default so that a test can drive at once; closing it must hold the bus at -84
    // however long the joystick is pressed.
    bool gateOpen = true;
    std::vector<std::string> steps;

private:
    shell::LevelInput input_;
};

// A screen point, not a layer point. It stays good for every press during the drive, because the
// joystick's layer x grows by as much as the layer moves left.
const eng::Vec2 kJoystick(974, 468);

class BusKitTest : public Level09Test {
public:
    template <int Column>
    BusProbe<Column>* startProbe() {
        return startScene<BusProbe<Column>>(eng::sceneWith<BusProbe<Column>>());
    }
    // Frames until the drive has stopped, at most `limit`.
    template <class Probe>
    int driveToTheStop(Probe* probe, int limit = 1000) {
        // The touch is still down when this returns, so a caller that wants to press again must
        // release first. The press itself drives one frame, which is why n starts at 1.
        press(kJoystick);
        int n = 1;
        // The limit turns a drive that never stops into a failed expectation instead of a hang.
        // Level 9 needs 313 frames and level 13 needs 573, both well under 1000.
        while (!probe->isBusArrived() && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
};

// --- where the drive stops ---

TEST_F(BusKitTest, Level9SnapsToItsStopOnFrame313WithNothingMovingOnScreen) {
    auto* probe = startProbe<9>();
    press(kJoystick);
    // The press frame drove once; 311 more reach 15516, 16 past the stop.
    frames(311);
    EXPECT_FLOAT_EQ(probe->vehicle()->getPositionX(), 15516.0f);
    EXPECT_FLOAT_EQ(probe->getPositionX(), -15600.0f);
    EXPECT_FALSE(probe->isBusArrived());
    // While driving, the controls stand at the same screen places.
    EXPECT_FLOAT_EQ(probe->joystick()->getPositionX() + probe->getPositionX(), 974.0f);
    EXPECT_FLOAT_EQ(probe->settingButton()->getPositionX() + probe->getPositionX(), 0.0f);
    frames(1);
    EXPECT_TRUE(probe->isBusArrived());
    EXPECT_FALSE(probe->isBusMoving());
    // The snap takes 16 off the bus, 15516 to 15500, and gives the same 16 back to the layer,
    // -15600 to -15584. Their sum stays -84, so the bus does not jump on screen.
    EXPECT_FLOAT_EQ(probe->vehicle()->getPositionX(), 15500.0f);
    EXPECT_FLOAT_EQ(probe->getPositionX(), -15584.0f);
    EXPECT_FLOAT_EQ(probe->vehicle()->getPositionX() + probe->getPositionX(), -84.0f);
    // Parked first, then the hint cancelled and the effects stopped, snapped last.
    EXPECT_EQ(probe->steps, (std::vector<std::string>{"15516 parked hint", "15516 parked", "15500 parked"}));
    EXPECT_EQ(probe->joystickHand()->getScale(), 0.0f);
    EXPECT_EQ(count("sound stop-all", ""), 1);
    release();
    frames(60 * 5);
    EXPECT_FLOAT_EQ(probe->vehicle()->getPositionX(), 15500.0f);
}

TEST_F(BusKitTest, Level13RollsAloneOverItsLastFramesAndStopsOnItsMark) {
    auto* probe = startProbe<13>();
    press(kJoystick);
    float lastLayerX = probe->getPositionX();
    int aloneFrames = 0;
    while (!probe->isBusArrived()) {
        const float before = probe->vehicle()->getPositionX();
        frames(1);
        // The arriving frame sets the bus back from 14216 to 14200 instead of adding 25, so the
        // loop must leave before the step is checked.
        if (probe->isBusArrived()) break;
        EXPECT_FLOAT_EQ(probe->vehicle()->getPositionX() - before, 25.0f);
        // From -84 at 25 a frame the bus passes 14141, 14166, 14191 and 14216. Only the frames
        // that begin at 14166 and 14191 lie beyond 14150 and still roll, which gives the two
        // frames with a resting layer.
        if (before > 14150.0f) {
            ++aloneFrames;
            EXPECT_FLOAT_EQ(probe->getPositionX(), lastLayerX);
        } else {
            EXPECT_FLOAT_EQ(probe->joystick()->getPositionX() + probe->getPositionX(), 974.0f);
            EXPECT_FLOAT_EQ(probe->settingButton()->getPositionX() + probe->getPositionX(), 5.0f);
        }
        lastLayerX = probe->getPositionX();
    }
    EXPECT_EQ(aloneFrames, 2);
    EXPECT_FLOAT_EQ(probe->vehicle()->getPositionX(), 14200.0f);
    EXPECT_EQ(probe->steps.size(), 3u);
}

// --- presses and releases ---

TEST_F(BusKitTest, APressStartsTheBusAndItsSoundAndTheReleaseStopsBoth) {
    // The columns differ in what a press hides: level 9 hides the hand and keeps the buttons,
    // level 13 the reverse. Level 13 also plays the engine sound a second time within six frames
    // of the release.
    struct Case {
        int column;
        bool handHidden, buttonsHidden, engineAfterRelease;
    };
    for (const Case& c : {Case{9, true, false, false}, Case{13, false, true, true}}) {
        SCOPED_TRACE(c.column);
        // The two probes are unrelated template instances that share only BusScene, so the cast
        // gives both branches one pointer type.
        BusScene* probe = c.column == 9 ? static_cast<BusScene*>(startProbe<9>()) : startProbe<13>();
        run("press " + at(kJoystick) + "\n");
        EXPECT_TRUE(probe->isBusMoving());
        EXPECT_TRUE(probe->isBusSoundOn());
        EXPECT_EQ(current(probe->busSkeleton()), "bus_animation");
        EXPECT_EQ(played("bus sound new.mp3"), 1);
        EXPECT_EQ(!probe->joystickHand()->isVisible(), c.handHidden);
        EXPECT_EQ(!probe->settingButton()->menuButton()->isVisible(), c.buttonsHidden);
        frames(30);
        release();
        EXPECT_FALSE(probe->isBusMoving());
        EXPECT_FALSE(probe->isBusSoundOn());
        EXPECT_EQ(current(probe->busSkeleton()), "bus_stop");
        EXPECT_EQ(count("sound stop-all", ""), 1);
        EXPECT_TRUE(probe->settingButton()->menuButton()->isVisible());
        frames(6);
        EXPECT_EQ(played("bus sound new.mp3"), c.engineAfterRelease ? 2 : 1);
    }
}

TEST_F(BusKitTest, APressWhileTheBusRollsOnlyKeepsItRolling) {
    auto* probe = startProbe<9>();
    // The bus is set rolling without a press, so the press below finds it already moving and must
    // not repeat the start: no sound, no new animation for the girl, no smoke.
    probe->vehicle()->SetVehicalOn();
    mark();
    press(kJoystick);
    EXPECT_TRUE(probe->isBusMoving());
    EXPECT_FALSE(probe->isBusSoundOn());
    EXPECT_EQ(played("bus sound new.mp3"), 0);
    EXPECT_EQ(count("animation set", "airport_side_final"), 0);
    EXPECT_EQ(count("particles reset", "CarSmokeParticle.plist"), 0);
    EXPECT_TRUE(probe->joystickHand()->isVisible());
    frames(9);
    // The press frame and these nine make ten driving frames of 50, so the bus stands at -84 + 500
    // = 416.
    EXPECT_FLOAT_EQ(probe->vehicle()->getPositionX(), -84.0f + 10 * 50.0f);
    // No sound of its own, so the release stops none.
    release();
    EXPECT_EQ(count("sound stop-all", ""), 0);
}

TEST_F(BusKitTest, TheJoystickDoesNothingBeforeTheGateOpensNorAfterTheArrival) {
    auto* probe = startProbe<9>();
    probe->gateOpen = false;
    press(kJoystick);
    frames(10);
    EXPECT_FALSE(probe->isBusMoving());
    EXPECT_FLOAT_EQ(probe->vehicle()->getPositionX(), -84.0f);
    release();
    probe->gateOpen = true;
    driveToTheStop(probe);
    release();
    // Even with the joystick back where a finger can reach it.
    probe->joystick()->setPosition(kJoystick.x - probe->getPositionX(), kJoystick.y);
    // The first drive has already played the engine sound, so the count below has to begin here.
    mark();
    press(kJoystick);
    frames(10);
    EXPECT_FALSE(probe->isBusMoving());
    EXPECT_EQ(played("bus sound new.mp3"), 0);
    EXPECT_FLOAT_EQ(probe->vehicle()->getPositionX(), 15500.0f);
}

TEST_F(BusKitTest, ReleasingATouchThatDidNotDriveOnlyShowsTheOverlay) {
    auto* probe = startProbe<9>();
    // The engine sound and the hidden overlay are set up by hand, so a release that wrongly
    // stopped the sound, or failed to bring the buttons back, would show.
    probe->sound_bus();
    probe->settingButton()->HideUI();
    tap({300, 300});
    EXPECT_TRUE(probe->settingButton()->menuButton()->isVisible());
    EXPECT_EQ(count("sound stop-all", ""), 0);
    EXPECT_EQ(count("sound stop", "bus sound new.mp3"), 0);
}

// --- segment looks ---

TEST_F(BusKitTest, ADriveInManyPressesGivesEachSegmentItsLookOnce) {
    auto* probe = startProbe<9>();
    // Bursts of 5 to 40 frames, each followed by a pause: several presses fall in one segment.
    const int bursts[] = {5, 40, 7, 3, 25, 11, 2, 33, 6, 17};
    for (int i = 0; !probe->isBusArrived() && i < 200; ++i) {
        press(kJoystick);
        // One frame less than the burst, because the press has already driven one. Ten bursts make
        // 149 frames, so the 313 frames of the drive end in the third round, far below the cap of
        // 200 presses.
        frames(bursts[i % 10] - 1);
        release();
        frames(3);
    }
    ASSERT_TRUE(probe->isBusArrived());
    std::vector<std::string> looks;
    for (const std::string& name : queuedNames("airport_side_final"))
        if (name.rfind("bus_animation_boy_", 0) == 0) looks.push_back(name);
    EXPECT_EQ(looks, (std::vector<std::string>{"bus_animation_boy_iblink", "bus_animation_boy_side_view",
                                               "bus_animation_boy_iblink", "bus_animation_boy_side_view",
                                               "bus_animation_boy_iblink", "bus_animation_boy_side_view",
                                               "bus_animation_boy_iblink"}));
    // 15500 / 1781.25 is about 8.7, so the drive ends in segment 8. Segments 2 to 8 give the seven
    // looks above, the even ones iblink and the odd ones side view.
    EXPECT_EQ(probe->lastBusSegment(), 8);
}

TEST_F(BusKitTest, TheFirstTwoSegmentsQueueNothing) {
    auto* probe = startProbe<9>();
    press(kJoystick);
    // x 3478 after 71 frames: still below 2 x 1781.25.
    frames(70);
    release();
    // The 71 driven frames reach -84 + 71 x 50 = 3466, short of 3562.5 where segment 2 begins.
    EXPECT_LT(probe->vehicle()->getPositionX(), 2 * 1781.25f);
    std::vector<std::string> names = queuedNames("airport_side_final");
    for (const std::string& name : names)
        EXPECT_EQ(name.rfind("bus_animation_boy_", 0), std::string::npos) << name;
    EXPECT_EQ(probe->lastBusSegment(), 1);
}

// --- the hint hand ---

TEST_F(BusKitTest, TheHandComesBack20sAfterTheLastDrivingFrameOverTheJoystick) {
    auto* probe = startProbe<9>();
    eng::Sprite* hand = probe->joystickHand();
    // A moment's drive every 19 s keeps it away.
    for (int i = 0; i < 3; ++i) {
        press(kJoystick);
        frames(4);
        release();
        // 19 s falls just short of the 20 s delay, so the hand stays away only if each drive
        // starts the wait afresh.
        seconds(19);
        EXPECT_EQ(hand->getScale(), 0.0f);
        EXPECT_EQ(hand->getNumberOfRunningActions(), 0);
    }
    // The last driving frame was 4 frames before the release, 19 s ago.
    frames(58);
    // Still idle after 58 frames and moving after the next one, which pins the delay to a single
    // frame.
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0);
    frames(1);
    EXPECT_GT(hand->getNumberOfRunningActions(), 0);
    frames(1);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_FLOAT_EQ(hand->getScale(), 0.9f);
    // Where the joystick is now, not where the hand was built.
    EXPECT_EQ(hand->getPosition(), probe->joystick()->getPosition());
    // Three presses of five driving frames each move the layer 750, so the joystick's layer x is
    // about 1724. A hand left at 974 would be off screen.
    EXPECT_GT(probe->joystick()->getPositionX(), 974.0f + 50 * 14);
    // The next driving frame puts it away again.
    press(kJoystick);
    EXPECT_EQ(hand->getScale(), 0.0f);
    release();
}

// --- the delayed sparkle ---

TEST_F(BusKitTest, ALaterSparkleRequestReplacesAPendingOne) {
    auto* probe = startProbe<9>();
    probe->ShowToolParticle({100, 200}, 1.0f);
    seconds(0.5);
    probe->ShowToolParticle({300, 400}, 1.0f);
    // This is 89 frames after the first request, which would have sounded at frame 60 had it
    // survived, and one frame before the second is due.
    frames(59);
    EXPECT_EQ(played("particle 1.mp3"), 0);
    frames(1);
    EXPECT_EQ(played("particle 1.mp3"), 1);
    EXPECT_EQ(probe->toolParticle()->getPosition(), eng::Vec2(300, 400));
    EXPECT_EQ(probe->toolParticle()->restartCount(), 1);
    // A further two seconds show that the delayed sparkle fires once and does not repeat.
    seconds(2);
    EXPECT_EQ(played("particle 1.mp3"), 1);
    // Delay 0: at once, silent.
    probe->ShowToolParticle({500, 600}, 0.0f);
    EXPECT_EQ(probe->toolParticle()->getPosition(), eng::Vec2(500, 600));
    EXPECT_EQ(probe->toolParticle()->restartCount(), 2);
    frames(2);
    EXPECT_EQ(played("particle 1.mp3"), 1);
}

// --- blinks ---

TEST_F(BusKitTest, TheCrewBlinksOnlyOnTheExactIdle) {
    auto* probe = startProbe<9>();
    eng::SkeletonNode* bus = probe->busSkeleton();
    struct Case {
        const char* running;
        bool blinks;
    };
    // The second name begins with the whole of the first, so a prefix match would queue a new
    // blink during a blink. Setting the animation anew for each case also clears what the last one
    // queued.
    for (const Case& c : {Case{"bus_stop_and_idle", true}, Case{"bus_stop_and_idle_iblink", false},
                          Case{"bus_animation", false}, Case{"bus_stop", false}}) {
        bus->setAnimation(0, c.running, true);
        probe->EyeBlinkCharacterInCar();
        EXPECT_EQ(bus->queuedCount(0), c.blinks ? 2u : 0u) << c.running;
    }
}

TEST_F(BusKitTest, TheSadBlinkTakesTheLowestBitOfOneDraw) {
    auto* probe = startProbe<9>();
    eng::SkeletonNode* girl = probe->sideGirl();
    // An odd draw gives the blink and an even one the look around. 0xFFFFFFFF would be -1 as a
    // signed number, whose remainder by 2 is -1, so it checks that the bit itself is tested.
    for (unsigned draw : {1u, 2u, 0xFFFFFFFFu}) {
        girl->setAnimation(0, "front_look_idle_sad", true);
        eng::platformRandom().script(draw);
        probe->EyeBlinkCharacterFrontSad();
        const auto queue = girl->queueOf(0);
        ASSERT_EQ(queue.size(), 3u);
        EXPECT_EQ(queue[1]->name(),
                  (draw & 1u) ? "front_look_idle_iblink_sad" : "front_look_idle_looking_around_sad");
        EXPECT_EQ(queue[2]->name(), "front_look_idle_sad");
        EXPECT_TRUE(queue[2]->loop);
    }
    // The plain idle lacks the _sad ending, so the sad blink must leave it alone.
    girl->setAnimation(0, "front_look_idle", true);
    probe->EyeBlinkCharacterFrontSad();
    EXPECT_EQ(girl->queuedCount(0), 0u);
}

TEST_F(BusKitTest, AnHourOfBlinksKeepsBothQueuesShort) {
    auto* probe = startProbe<9>();
    probe->vehicle()->SetVehicalOff();
    std::size_t longestBus = 0, longestGirl = 0;
    // Each turn steps one second, whatever the variable is called, so 3600 turns make the hour.
    for (int minute = 0; minute < 60 * 60; ++minute) {
        seconds(1);
        longestBus = std::max(longestBus, probe->busSkeleton()->queuedCount(0));
        longestGirl = std::max(longestGirl, probe->sideGirl()->queuedCount(0));
    }
    // Two entries are one blink and the idle after it. A longer queue would mean that blinks are
    // added faster than they play.
    EXPECT_LE(longestBus, 2u);
    EXPECT_LE(longestGirl, 2u);
    // Without this floor the queues would also stay short if the blinks had simply stopped; over
    // 500 in 3600 s is more than one every 7.2 s.
    EXPECT_GT(count("animation started", "airport_side_final", "bus_stop_and_idle_iblink"), 500);
}

}  // namespace

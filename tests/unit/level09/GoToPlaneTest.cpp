// Level 9 where a play script cannot look: the skeleton data its timers rely on, the aircraft
// of each choice, the playlists, the bus door's reach, the shared reaction counter, the
// take-off taken once, a lock while a second finger holds the joystick, and an hour idle.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Level09Fixture.h"
#include "shell/Helpers.h"
#include "shell/HintAnimation.h"
#include "shell/SettingButton.h"
#include "shell/Vehicals.h"
#include "shell/globals.h"

namespace {

using Level = P789_Go_To_Plane;

// Each test builds its own scene through startLevel(), which also sets the journal mark, so
// played() and count() leave out whatever earlier tests recorded. Time moves only when a test
// steps it, at 60 frames a second: seconds(5.1) is 306 frames. Points given to tap() and press()
// are screen points, while tapLevel() and tapNode() take points of the level layer and add its
// scroll. A touch lock is observed through the listener being disabled.
class GoToPlaneTest : public Level09Test {};

// --- building ---

TEST_F(GoToPlaneTest, AFailedLayerGivesNoLevelAndNoCrash) {
    // The failure is armed once for each of the two calls, as both build a layer. They report it
    // differently: create() returns null, while createScene() still returns a scene, only without
    // a layer.
    eng::Layer::failNextInit();
    EXPECT_EQ(Level::create(), nullptr);
    eng::Layer::failNextInit();
    eng::Scene* scene = Level::createScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->firstLayer(), nullptr);
}

// No time is stepped between the start and the tap, so the door has to be ready as soon as
// startLevel() returns.
TEST_F(GoToPlaneTest, TheStopDoorIsTakenInTheFirstFrames) {
    Level* level = startLevel();
    tap({700, 500});
    EXPECT_EQ(level->boardingStep(), Level::kBoarding);
    EXPECT_EQ(played("door open.mp3"), 1);
    EXPECT_EQ(played("need to catch the bus.mp3"), 0);
}

// --- the data ---

TEST_F(GoToPlaneTest, EachBlinkedIdleAndItsBlinkPlayWithinTheirTimer) {
    Level* level = startLevel();
    struct Pair {
        eng::SkeletonNode* skeleton;
        const char* idle;
        const char* blink;
        float timer;
    };
    // The timers queue an idle and a blink as a pair. The girl has two rows because either of two
    // looks can follow the same sad idle, and each must fit into her 3.0 s.
    const Pair pairs[] = {
        {level->busSkeleton(), "bus_stop_and_idle", "bus_stop_and_idle_iblink", 3.5f},
        {level->sideGirl(), "front_look_idle_sad", "front_look_idle_iblink_sad", 3.0f},
        {level->sideGirl(), "front_look_idle_sad", "front_look_idle_looking_around_sad", 3.0f},
    };
    for (const Pair& p : pairs) {
        const float idle = GetAnimationDuration(p.skeleton, p.idle);
        const float blink = GetAnimationDuration(p.skeleton, p.blink);
        // A duration of zero would let the sum below pass without showing anything, so both
        // animations must have a length first.
        EXPECT_GT(idle, 0.0f) << p.idle;
        EXPECT_GT(blink, 0.0f) << p.blink;
        // The pair must be over before the next timer tick. If it ran longer, every tick would
        // leave a remainder waiting and the track would grow for as long as the level stands idle.
        EXPECT_LT(idle + blink, p.timer) << p.idle << " + " << p.blink;
    }
}

TEST_F(GoToPlaneTest, TheGirlNeverStandsInTheStopDoor) {
    Level* level = startLevel();
    // Six seconds are checked frame by frame, so even a single frame of overlap on her way fails,
    // and the message gives that frame.
    for (int frame = 0; frame < 6 * 60; ++frame) {
        ASSERT_FALSE(level->sideGirl()->getBoundingBox().intersectsRect(level->stopDoorRect())) << frame;
        frames(1);
    }
    // So the boarding tap counts toward no reaction, and its 5.0 s lock holds.
    for (int i = 0; i < 3; ++i) tapLevel(level, {600, 390});
    // Zero alone is not enough, since a third counted tap also brings the counter back to 0. The
    // length of the lock tells the cases apart: a reaction locks touch for 2.0 s, and this lock
    // still holds after 4.9 s.
    EXPECT_EQ(level->tapCount(), 0);
    EXPECT_EQ(level->boardingStep(), Level::kBoarding);
    seconds(4.9);
    EXPECT_FALSE(level->touchListener()->isEnabled());
    seconds(0.1);
    EXPECT_TRUE(level->touchListener()->isEnabled());
}

// --- the aircraft of each choice ---

TEST_F(GoToPlaneTest, TheFirstAircraftStands40FurtherRightOnItsOwnWheels) {
    struct Case {
        int plane;
        float layerX;
        const char* connector;
        int connectorZ;
        eng::Vec2 firstTyre;
        float lastTyreScale;
    };
    // Aircraft 2 to 4 share one layout and differ only in their images. Aircraft 1 has its own
    // connector, drawn one z higher, its own tyre place and an unscaled last tyre.
    const Case cases[] = {
        {1, 16495, "PlaneTyreConnector.png", 2, {499, 325}, 1.0f},
        {2, 16455, "PlaneTyreConnector2.png", 1, {444, 342}, 1.1f},
        {3, 16455, "PlaneTyreConnector2.png", 1, {444, 342}, 1.1f},
        {4, 16455, "PlaneTyreConnector2.png", 1, {444, 342}, 1.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plane);
        // The choice is a global that the level uses while it is being built, so it must be set
        // before startLevel().
        WhichPlane = c.plane;
        Level* level = startLevel();
        EXPECT_EQ(level->planeLayer()->getPosition(), eng::Vec2(c.layerX, -45));
        EXPECT_FLOAT_EQ(level->planeLayer()->getScaleX(), 0.8f);
        EXPECT_EQ(level->planeBody()->imageName(), "Phs3_Plane" + std::to_string(c.plane) + "_Object1.png");
        EXPECT_TRUE(level->planeBody()->isFlippedX());
        EXPECT_EQ(level->tyreConnector()->imageName(), c.connector);
        EXPECT_EQ(level->tyreConnector()->getLocalZOrder(), c.connectorZ);
        EXPECT_EQ(level->tyre(0)->getPosition(), c.firstTyre);
        EXPECT_FLOAT_EQ(level->tyre(4)->getScaleX(), c.lastTyreScale);
        EXPECT_EQ(level->planeDoor()->imageName(), "P14_door" + std::to_string(c.plane) + ".png");
        // The door has the same place for all four aircraft: the shift of 40 applies to the plane
        // layer, not to the door.
        EXPECT_EQ(level->planeDoor()->getPosition(), eng::Vec2(17087, 460));
    }
    // The global outlives this test, so the first aircraft is put back for the tests that run
    // after it in the same process.
    WhichPlane = 1;
}

// --- the playlists ---

TEST_F(GoToPlaneTest, TheGirlsPlaylistEndsInHerSadLoopAndThePolicemansInALastLook) {
    Level* level = startLevel();
    level->CharacterExpressionSideView();
    level->Polish_Man_Expression();
    struct Case {
        eng::SkeletonNode* skeleton;
        std::map<std::string, int> counts;
        std::string last;
        bool lastLoops;
    };
    // The counts add up to 44 entries for the girl and 47 for the policeman, the sizes the
    // reaction test expects. Changing a playlist means changing both places.
    const Case cases[] = {
        {level->sideGirl(),
         {{"front_look_idle", 25},
          {"front_look_idle_iblink", 8},
          {"front_look_idle_looking_around", 5},
          {"front_look_idle_normal", 4},
          {"front_look_idle_iblink_sad", 1},
          {"front_look_idle_sad", 1}},
         "front_look_idle_sad",
         true},
        {level->policeman(),
         {{"Idle", 4},
          {"Idle_EB", 2},
          {"front_look_idle", 24},
          {"front_look_idle_iblink", 8},
          {"front_look_idle_looking_around", 8},
          {"front_look_idle_looking_around_sad", 1}},
         "front_look_idle_looking_around_sad",
         false},
    };
    for (const Case& c : cases) {
        const auto queue = c.skeleton->queueOf(0);
        std::map<std::string, int> counts;
        int loops = 0;
        for (const eng::TrackEntry* e : queue) {
            ++counts[e->name()];
            loops += e->loop ? 1 : 0;
        }
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(queue.back()->name(), c.last);
        // One loop in the whole queue, together with a looping last entry, puts the girl's only
        // loop at the end. The policeman's list must have none.
        EXPECT_EQ(loops, c.lastLoops ? 1 : 0);
        EXPECT_EQ(queue.back()->loop, c.lastLoops);
    }
    // A restart drops the rest and begins again.
    frames(60 * 5);
    level->CharacterExpressionSideView();
    EXPECT_EQ(level->sideGirl()->queueOf(0).size(), 44u);
    EXPECT_EQ(current(level->sideGirl()), "front_look_idle");
}

// --- the bus door at the aircraft ---

TEST_F(GoToPlaneTest, TheBusDoorIsReachedFrom15965To16285AndFrom267To587) {
    struct Case {
        float x, y;
        bool opens;
    };
    // Each side is tried once on the edge and once just beyond it, which shows that the edges
    // belong to the reach. It is a square of 320 by 320.
    const Case cases[] = {
        {15965, 400, true},  {16285, 400, true}, {15964.9f, 400, false}, {16285.5f, 400, false},
        {16100, 267, true},  {16100, 587, true}, {16100, 266.5f, false}, {16100, 587.5f, false},
        {16290, 340, false},  // the door's rightmost 15 units are out of reach
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
        // An opened door changes the boarding step, so every point gets a fresh level and its own
        // drive.
        Level* level = startLevel();
        driveToAircraft(level);
        // The taps depend on this scroll: level x 15965 lands at screen x 381, and 16285 at 701.
        // With another resting place the cases would test other screen points.
        ASSERT_FLOAT_EQ(level->getPositionX(), -15584.0f);
        tapLevel(level, {c.x, c.y});
        EXPECT_EQ(level->isBusDoorOpen(), c.opens);
        EXPECT_EQ(level->boardingStep(), c.opens ? Level::kBusDoorOpen : Level::kBoarding);
    }
}

TEST_F(GoToPlaneTest, AQuickDoorTapAfterTheArrivalKeepsTheDoorOpen) {
    Level* level = startLevel();
    driveToAircraft(level);
    // Within the 0.2 s before the engine goes off.
    tapLevel(level, {16175, 462});
    ASSERT_TRUE(level->isBusDoorOpen());
    EXPECT_EQ(current(level->busSkeleton()), "bus_stop_and_open_the_door");
    // This second passes the moment the engine goes off, which must not replace the door animation
    // with that of a standing bus.
    seconds(1);
    EXPECT_EQ(current(level->busSkeleton()), "bus_stop_and_open_the_door");
    seconds(4);
    EXPECT_EQ(current(level->busSkeleton()), "bus_stop_and_open_the_door_normal_idle");
}

// --- the reactions ---

TEST_F(GoToPlaneTest, GirlAndPolicemanShareOneCounterAndTheGirlReactsEitherWay) {
    Level* level = startLevel();
    seconds(6);
    const eng::Vec2 girl = {level->sideGirl()->getPositionX(), 200};
    tapLevel(level, girl);
    tapLevel(level, girl);
    EXPECT_EQ(level->tapCount(), 2);
    // The policeman is far along the road: bring him on screen.
    level->policeman()->setPosition(850, 131);
    // This is the third tap on the shared counter, after two on the girl, so it sets off the
    // reaction and returns the count to 0.
    tapNode(level, level->policeman());
    EXPECT_EQ(level->tapCount(), 0);
    EXPECT_EQ(current(level->sideGirl()), "user_hit_on_charecter_face_when_on_flore");
    EXPECT_EQ(current(level->policeman()), "Idle");
    EXPECT_FALSE(level->touchListener()->isEnabled());
    // 0.1 s later her playlist takes over, 2.0 s later his starts.
    frames(6);
    EXPECT_EQ(current(level->sideGirl()), "front_look_idle");
    EXPECT_EQ(level->sideGirl()->queueOf(0).size(), 44u);
    // With the 6 frames before, this makes 120, the 2.0 s after which his playlist starts and
    // touch comes back.
    frames(114);
    EXPECT_EQ(level->policeman()->queueOf(0).size(), 47u);
    EXPECT_TRUE(level->touchListener()->isEnabled());
    // Three on the girl: her own reaction, her playlist 2.0 s later.
    for (int i = 0; i < 3; ++i) tapLevel(level, girl);
    EXPECT_EQ(current(level->sideGirl()), "user_hit_on_charecter_face");
    seconds(2);
    EXPECT_EQ(level->sideGirl()->queueOf(0).size(), 44u);
}

// --- a held joystick and a lock ---

TEST_F(GoToPlaneTest, ALockWhileASecondFingerHoldsTheJoystickStopsTheBus) {
    Level* level = startLevel();
    seconds(1);
    tap({700, 500});
    seconds(5.1);
    // The scripts drive a single finger, so the joystick is held by a touch sent straight to the
    // engine. That leaves the scripted finger free to tap.
    secondFinger(eng::TouchPhase::Began, {974, 468});
    frames(30);
    ASSERT_TRUE(level->isBusMoving());
    // The other finger taps where the hidden girl stood: the third tap locks touch for 2.0 s.
    for (int i = 0; i < 3; ++i) tapLevel(level, {580, 200});
    EXPECT_FALSE(level->touchListener()->isEnabled());
    // With the listener off, no release can arrive to stop the bus, so the lock itself has to end
    // both the drive and its sound.
    EXPECT_FALSE(level->isBusMoving());
    EXPECT_FALSE(level->isBusSoundOn());
    const float x = level->vehicle()->getPositionX();
    // Three seconds outlast the 2.0 s lock, so this also shows that the bus does not set off again
    // by itself when touch returns.
    seconds(3);
    EXPECT_FLOAT_EQ(level->vehicle()->getPositionX(), x);
    // The held finger's release never reaches the scene; the next press drives again.
    secondFinger(eng::TouchPhase::Ended, {974, 468});
    press({974, 468});
    EXPECT_TRUE(level->isBusMoving());
    release();
}

// --- the take-off ---

TEST_F(GoToPlaneTest, TheAircraftTakesOffOnceAndInputStaysOffToTheEnd) {
    Level* level = startLevel();
    walkToTheStairs(level);
    // A new mark leaves out the sounds of the drive and the walk, so the counts below start at the
    // tap on the door.
    mark();
    tapNode(level, level->planeDoor());
    EXPECT_EQ(level->boardingStep(), Level::kTakingOff);
    EXPECT_FALSE(level->planeDoor()->isVisible());
    // Taken just after the take-off begins, this number is the baseline: a second take-off would
    // add actions to the layer.
    const int planeActions = level->planeLayer()->getNumberOfRunningActions();
    // A second tap on the hidden door, and a reaction whose lock would end after the burst.
    seconds(2);
    tapLevel(level, {level->planeDoor()->getPositionX(), level->planeDoor()->getPositionY()});
    EXPECT_EQ(level->planeLayer()->getNumberOfRunningActions(), planeActions);
    EXPECT_EQ(played("plane sound.mp3"), 2);
    seconds(4.5);
    const eng::Vec2 girl = {level->sideGirl()->getPositionX(), level->sideGirl()->getPositionY() + 50};
    // The loop ends early if touch is already off. Either way it must be off afterwards.
    for (int i = 0; i < 3 && level->touchListener()->isEnabled(); ++i) tapLevel(level, girl);
    EXPECT_FALSE(level->touchListener()->isEnabled());
    seconds(2);
    EXPECT_EQ(played("plane sound.mp3"), 3);
    EXPECT_EQ(count("particles reset", "PhaseCompleteParticle.plist"), 1);
    EXPECT_NEAR(level->getPositionX(), -16384.0f - 1000.0f, 1.0f);
    // Four seconds in half-second steps go past the end of a 2.0 s reaction lock, so a timer that
    // turned touch back on would be seen.
    for (int i = 0; i < 8; ++i) {
        seconds(0.5);
        EXPECT_FALSE(level->touchListener()->isEnabled()) << i;
    }
    EXPECT_EQ(count("screen", "Pelvaro : WellDonePopup"), 1);
    EXPECT_EQ(count("particles reset", "PhaseCompleteParticle.plist"), 1);
}

// --- an hour idle ---

TEST_F(GoToPlaneTest, AnHourAtTheStopOrAtTheAircraftKeepsEveryQueueShort) {
    for (bool atTheAircraft : {false, true}) {
        SCOPED_TRACE(atTheAircraft ? "at the aircraft" : "at the stop");
        Level* level = startLevel();
        if (atTheAircraft) driveToAircraft(level);
        std::size_t longest = 0;
        for (int s = 0; s < 3600; ++s) {
            seconds(1);
            // Only samples after s = 200 count, because until then the long playlists may still be
            // waiting on the tracks.
            for (eng::SkeletonNode* k :
                 {level->busSkeleton(), level->sideGirl(), level->backGirl(), level->policeman()})
                longest = std::max(longest, s > 200 ? k->queuedCount(0) : std::size_t{0});
        }
        // Once the playlists have played out, only the blinks queue, two entries at a time.
        EXPECT_LE(longest, 2u);
        if (!atTheAircraft) {
            // rfind with position 0 can match only at the very start, so a result of 0 means the
            // name begins with this prefix. The sad idle and its blinks all qualify.
            EXPECT_EQ(current(level->sideGirl()).rfind("front_look_idle", 0), 0u);
        }
    }
}

}  // namespace

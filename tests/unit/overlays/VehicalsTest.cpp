/*
 * Checks the three vehicles that Vehicals can build, chosen by a type number: 1 the cab, 2 the
 * bus, 3 the tug. make() adds an empty Vehicals to the level and then calls CreateVehical, which
 * builds the skeleton and any extras; only after that do the door and engine moves have something
 * to act on. Tables of cases hold the expected build and the expected animations and sounds of
 * each move, and track0() turns the animation queue into text to compare with them. A number
 * without a vehicle builds nothing, and its moves have no effect.
 */
#include <string>
#include <vector>

#include "OverlayFixture.h"
#include "engine/Audio.h"
#include "engine/Particles.h"
#include "engine/Skeleton.h"
#include "shell/Vehicals.h"

namespace {

class VehicalsTest : public OverlayTest {
protected:
    // A type without a vehicle would still return the node, just without children, so tests use
    // skeletonOf() to reach what was built.
    Vehicals* make(int type) {
        Vehicals* v = eng::createInline<Vehicals>();
        EXPECT_NE(v, nullptr);
        level->addChild(v, 1);
        v->CreateVehical(type);
        return v;
    }
    // Must follow the type numbers of CreateVehical. A type without a skeleton gives null, which
    // callers have to check before using the result.
    static eng::SkeletonNode* skeletonOf(Vehicals* v) {
        switch (v->type()) {
            case 1:
                return v->cabSkeleton;
            case 2:
                return v->busSkeleton;
            case 3:
                return v->tugSkeleton;
            default:
                return nullptr;
        }
    }
    // Track 0 as "current [queued ...]" with loop marks.
    static std::vector<std::string> track0(eng::SkeletonNode* s) {
        std::vector<std::string> out;
        for (const eng::TrackEntry* e : s->queueOf(0))
            out.push_back(e->name() + (e->loop ? " loop" : " once"));
        return out;
    }
};

struct Build {
    int type;
    const char* skeleton;
    const char* animation;
    float scale;
    // Relative to the vehicle node, not to the screen.
    eng::Vec2 position;
};

class BuildTest : public VehicalsTest, public ::testing::WithParamInterface<Build> {};

TEST_P(BuildTest, CreatesTheSkeletonOfItsType) {
    const Build& b = GetParam();
    Vehicals* v = make(b.type);
    eng::SkeletonNode* s = skeletonOf(v);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->skeletonName(), b.skeleton);
    // The driving animation is already looping right after the build, without a call to
    // SetVehicalOn.
    EXPECT_EQ(track0(s), (std::vector<std::string>{std::string(b.animation) + " loop"}));
    EXPECT_FLOAT_EQ(s->getScaleX(), b.scale);
    EXPECT_FLOAT_EQ(s->getScaleY(), b.scale);
    EXPECT_EQ(s->getPosition(), b.position);
    EXPECT_EQ(s->getParent(), v);
    EXPECT_EQ(s->getLocalZOrder(), 0);
    // Counts the skeleton pointers that are set. Exactly 1 means that the other two stayed null,
    // so one node never holds two vehicles.
    int built = 0;
    for (eng::SkeletonNode* any : {v->cabSkeleton, v->busSkeleton, v->tugSkeleton}) built += any != nullptr;
    EXPECT_EQ(built, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Types, BuildTest,
    ::testing::Values(
        Build{1, "airport_side_final", "car_animation_boy_iblink", 0.2f, {472.116516f, 238.165924f}},
        Build{2, "airport_side_final", "bus_animation", 0.24f, {472.116516f, 238.165924f}},
        Build{3, "Trolly", "Run", 1.0f, {472.116516f, 170.0f}}));

TEST_F(VehicalsTest, CabCarriesItsMeterAndSmoke) {
    Vehicals* cab = make(1);
    ASSERT_NE(cab->meterSprite, nullptr);
    EXPECT_EQ(cab->meterSprite->imageName(), "Phase_1_Meter_1.png");
    EXPECT_EQ(cab->meterSprite->getPosition(), eng::Vec2(610, 440));
    EXPECT_EQ(cab->meterSprite->getParent(), cab);
    ASSERT_NE(cab->smokeParticle, nullptr);
    EXPECT_EQ(cab->smokeParticle->plist(), "CarSmokeParticle.plist");
    EXPECT_EQ(cab->smokeParticle->getParent(), cab->cabSkeleton);
    // In the skeleton's own units, which its scale of 0.2 shrinks: -1200 * 0.2 = -240 and 300 *
    // 0.2 = 60, so the smoke appears 240 to the left of the cab's origin and 60 above it.
    EXPECT_EQ(cab->smokeParticle->getPosition(), eng::Vec2(-1200, 300));
    EXPECT_EQ(cab->smokeParticle->getLocalZOrder(), -1);
    EXPECT_FLOAT_EQ(cab->smokeParticle->getScale(), 2.0f);
    EXPECT_TRUE(cab->smokeParticle->isActive());
    EXPECT_EQ(cab->sleepParticle, nullptr);
}

TEST_F(VehicalsTest, BusCarriesSmokeAndStoppedSleepParticles) {
    Vehicals* bus = make(2);
    ASSERT_NE(bus->smokeParticle, nullptr);
    // With the bus scaled by 0.24, this is -372 and 73.2 as seen from the vehicle node.
    EXPECT_EQ(bus->smokeParticle->getPosition(), eng::Vec2(-1550, 305));
    EXPECT_EQ(bus->smokeParticle->getLocalZOrder(), -1);
    ASSERT_NE(bus->sleepParticle, nullptr);
    EXPECT_EQ(bus->sleepParticle->plist(), "Sleeping_Particle.plist");
    EXPECT_EQ(bus->sleepParticle->getParent(), bus->busSkeleton);
    EXPECT_EQ(bus->sleepParticle->getPosition(), eng::Vec2(0, 1050));
    EXPECT_EQ(bus->sleepParticle->getLocalZOrder(), 1);
    // Built together with the bus but not emitting yet, unlike the smoke; SetVehicalOn is what
    // starts it.
    EXPECT_FALSE(bus->sleepParticle->isActive());
    EXPECT_EQ(bus->meterSprite, nullptr);
}

// Code that handles all three types has to test these pointers for null before using them.
TEST_F(VehicalsTest, TugHasNoParticles) {
    Vehicals* tug = make(3);
    EXPECT_EQ(tug->smokeParticle, nullptr);
    EXPECT_EQ(tug->sleepParticle, nullptr);
    EXPECT_EQ(tug->meterSprite, nullptr);
}

TEST_F(VehicalsTest, ReportsItsScreenAndSwitchesInputBackOn) {
    // Input is off beforehand, so the check fails unless building the vehicle switches it on
    // again.
    eng::EventDispatcher::instance().setEnabled(false);
    make(2);
    EXPECT_TRUE(eng::EventDispatcher::instance().isEnabled());
    EXPECT_EQ(count("screen", "Pelvaro : Vehicals"), 1);
}

enum class Move { Open, Close, On, Off };

// One move on one vehicle type and what it must leave behind. The two empty lists differ in
// meaning: an empty track says the animations stay as they were, while empty sounds says that none
// was started.
struct MoveCase {
    int type;
    Move move;
    std::vector<std::string> track;   // track 0 afterwards; empty: untouched
    std::vector<std::string> sounds;  // effects started
    bool stopsAll;
};

class MoveTest : public VehicalsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, PlaysItsAnimationsAndSounds) {
    const MoveCase& c = GetParam();
    Vehicals* v = make(c.type);
    eng::SkeletonNode* s = skeletonOf(v);
    // Needed for the rows with an empty track, where the move must leave exactly this queue in
    // place.
    const std::vector<std::string> before = track0(s);
    // A looping sound that has nothing to do with the vehicle; whether it survives the move shows
    // if all effects were stopped or none.
    eng::Audio::instance().playEffect("ambience.mp3", true);
    // Has to follow the build and the ambience, or their sounds would be counted as the move's.
    mark();
    switch (c.move) {
        case Move::Open:
            v->OpenDoor();
            break;
        case Move::Close:
            v->CloseDoor();
            break;
        case Move::On:
            v->SetVehicalOn();
            break;
        case Move::Off:
            v->SetVehicalOff();
            break;
    }
    EXPECT_EQ(track0(s), c.track.empty() ? before : c.track);
    EXPECT_EQ(soundsPlayed(), c.sounds);
    EXPECT_EQ(count("sound stop-all", ""), c.stopsAll ? 1 : 0);
    EXPECT_EQ(isPlaying("ambience.mp3"), !c.stopsAll);
}

// The cab is the only type whose moves start or stop sounds. Switching off plays a stopping
// animation once and queues an idle loop behind it, for all three types. The tug has no door, so
// Open and Close leave its running loop alone.
INSTANTIATE_TEST_SUITE_P(
    Moves, MoveTest,
    ::testing::Values(
        MoveCase{1, Move::Open, {"car_stop_and_open_the_door once"}, {"Car door open.mp3"}, false},
        MoveCase{
            1, Move::Close, {"car_stop_and_empty_and_close_the_door once"}, {"Car door close.mp3"}, false},
        MoveCase{1, Move::On, {"car_animation_boy_iblink loop"}, {"Car sound.mp3"}, false},
        MoveCase{1, Move::Off, {"car_stop once", "car_stop_and_idle loop"}, {}, true},
        MoveCase{2, Move::Open, {"bus_stop_and_open_the_door once"}, {}, false},
        MoveCase{2, Move::Close, {"bus_close_the_door_after_drop_the_charecter once"}, {}, false},
        MoveCase{2, Move::On, {"bus_animation loop"}, {}, false},
        MoveCase{2, Move::Off, {"bus_stop once", "bus_stop_and_idle loop"}, {}, false},
        MoveCase{3, Move::Open, {}, {}, false}, MoveCase{3, Move::Close, {}, {}, false},
        MoveCase{3, Move::On, {"Run loop"}, {}, false},
        MoveCase{3, Move::Off, {"Run_Break once", "Idle loop"}, {}, false}));

TEST_F(VehicalsTest, CabEngineLoopsUntilTheCabStops) {
    Vehicals* cab = make(1);
    cab->SetVehicalOn();
    const auto plays = since("sound play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].extra, "loop");
    // Five seconds on, the sound must still be playing because it loops; nothing but SetVehicalOff
    // ends it in this test.
    wait(5.0);
    EXPECT_TRUE(isPlaying("Car sound.mp3"));
    cab->SetVehicalOff();
    EXPECT_FALSE(isPlaying("Car sound.mp3"));
}

TEST_F(VehicalsTest, CabDoorOpensOverTheTracksWhileTheBusClearsThemFirst) {
    Vehicals* cab = make(1);
    Vehicals* bus = make(2);
    // Track 1 is filled by hand on both vehicles, because the moves themselves are checked on
    // track 0 and would not show what happens to other tracks.
    cab->cabSkeleton->setAnimation(1, "car_animation", true);
    bus->busSkeleton->setAnimation(1, "bus_animation_boy_iblink", true);
    cab->OpenDoor();
    bus->OpenDoor();
    EXPECT_NE(cab->cabSkeleton->getCurrent(1), nullptr);
    EXPECT_EQ(bus->busSkeleton->getCurrent(1), nullptr);
}

TEST_F(VehicalsTest, ParticlesFollowTheEngine) {
    Vehicals* bus = make(2);
    bus->SetVehicalOff();
    // Switching off ends the smoke that has been running since the build. The sleep particles were
    // stopped already and must stay so.
    EXPECT_FALSE(bus->smokeParticle->isActive());
    EXPECT_FALSE(bus->sleepParticle->isActive());
    bus->SetVehicalOn();
    EXPECT_TRUE(bus->smokeParticle->isActive());
    EXPECT_TRUE(bus->sleepParticle->isActive());
    // Exactly one restart, from SetVehicalOn; neither the build nor SetVehicalOff may add to the
    // count.
    EXPECT_EQ(bus->smokeParticle->restartCount(), 1);
    EXPECT_EQ(bus->sleepParticle->restartCount(), 1);

    Vehicals* cab = make(1);
    cab->SetVehicalOff();
    EXPECT_FALSE(cab->smokeParticle->isActive());
    cab->SetVehicalOn();
    EXPECT_TRUE(cab->smokeParticle->isActive());
}

TEST_F(VehicalsTest, MovesRunAsOneShotTimersOnTheVehicle) {
    Vehicals* bus = make(2);
    // The moves are passed as timer callbacks, so their signatures must stay ones that
    // scheduleOnce accepts.
    bus->scheduleOnce(&Vehicals::SetVehicalOff, 0.5f);
    bus->scheduleOnce(&Vehicals::CloseDoor, 1.0f);
    step(30);
    EXPECT_EQ(track0(bus->busSkeleton)[0], "bus_stop once");
    // Frame 60 is the 1.0 s of CloseDoor. Its animation replaces the whole queue, including the
    // idle loop that SetVehicalOff had put behind the stop.
    step(30);
    EXPECT_EQ(track0(bus->busSkeleton),
              (std::vector<std::string>{"bus_close_the_door_after_drop_the_charecter once"}));
}

// No row for the type, or no type yet: nothing moves, nothing sounds, nothing is built.
class UntypedTest : public VehicalsTest, public ::testing::WithParamInterface<int> {};

TEST_P(UntypedTest, DoesNothingAtAll) {
    Vehicals* v = eng::createInline<Vehicals>();
    ASSERT_NE(v, nullptr);
    level->addChild(v, 1);
    // 0 stands for a node on which CreateVehical was never called; the other values do call it,
    // with a number that has no vehicle.
    if (GetParam() != 0) v->CreateVehical(GetParam());
    mark();
    v->OpenDoor();
    v->CloseDoor();
    v->SetVehicalOn();
    v->SetVehicalOff();
    // Due after 0.1 s and so run within the 0.5 s wait: the move must also do nothing when a timer
    // calls it.
    v->scheduleOnce(&Vehicals::SetVehicalOff, 0.1f);
    wait(0.5);
    EXPECT_EQ(v->getChildrenCount(), 0u);
    EXPECT_TRUE(since("sound play").empty());
    EXPECT_TRUE(since("sound stop-all").empty());
    EXPECT_TRUE(since("animation set").empty());
    // An unknown number is still remembered as the type, so a nonzero type() does not prove that a
    // skeleton exists.
    EXPECT_EQ(v->type(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Types, UntypedTest, ::testing::Values(0, 4, -1, 100));

}  // namespace

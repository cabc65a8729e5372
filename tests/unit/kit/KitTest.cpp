// The level kit that every level speaks: each piece on a plain running scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../shell/ShellFixture.h"
#include "engine/Actions.h"
#include "engine/Journal.h"
#include "engine/Random.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "runner/LevelTable.h"
#include "shell/DragKit.h"
#include "shell/HintAnimation.h"
#include "shell/IdlePlaylist.h"
#include "shell/JoystickDrive.h"
#include "shell/LevelRouting.h"
#include "shell/LevelScaffold.h"
#include "shell/ParticleSetup.h"
#include "shell/PassengerKit.h"
#include "shell/SettingButton.h"
#include "shell/Vocabulary.h"

namespace {

// The effects started since the journal was cleared, in order, with their start times.
struct Played {
    double time;
    std::string file;
};
std::vector<Played> played() {
    std::vector<Played> out;
    for (const eng::JournalEvent& e : eng::Journal::instance().events())
        if (e.kind == "sound play") out.push_back({e.time, e.subject});
    return out;
}
std::vector<std::string> playedFiles() {
    std::vector<std::string> out;
    for (const Played& p : played()) out.push_back(p.file);
    return out;
}
// Counts the restarts of one particle system, told apart by its plist name, since the journal was
// last cleared.
int resets(const std::string& plist) {
    int n = 0;
    for (const eng::JournalEvent& e : eng::Journal::instance().events())
        if (e.kind == "particles reset" && e.subject == plist) ++n;
    return n;
}

}  // namespace

// --- the vocabulary ---

TEST(Vocabulary, MarkersAreTheGamesOwnValues) {
    EXPECT_EQ(shell::kParked, eng::Vec2(100000, 100000));
    EXPECT_EQ(shell::kOpacityArmed, 255);
    EXPECT_EQ(shell::kOpacityUsed, 254);
    // This tag and the z-order after it are also defined in SettingButton. The two sides must
    // agree, so changing one alone fails here.
    EXPECT_EQ(shell::kWellDoneTag, SettingButton::kWellDoneTag);
    EXPECT_EQ(shell::kOverlayZ, SettingButton::kUsualZOrder);
    EXPECT_EQ(shell::kActiveItemTag, 500);
}

TEST(Vocabulary, NumberedNamesTakeOneOrTwoNumbers) {
    EXPECT_EQ(shell::numbered("Phs1_Passport_Stamp%d.png", 3), "Phs1_Passport_Stamp3.png");
    EXPECT_EQ(shell::numbered("Phs1_Passport_Stamp_Ticket%d_%d.png", 4, 2),
              "Phs1_Passport_Stamp_Ticket4_2.png");
    // A long pattern is cut, never overrun.
    const std::string longName(300, 'a');
    // The full result would have 301 characters, 300 letters and one digit, so a size under 300
    // shows the cut.
    EXPECT_LT(shell::numbered((longName + "%d").c_str(), 1).size(), 300u);
}

class KitTest : public RunningSceneTest {
protected:
    void SetUp() override {
        RunningSceneTest::SetUp();
        // Drops what the base setup journaled, so that the tests count only their own events.
        eng::Journal::instance().clear();
    }
    // The journal's clock, which can be compared with the time stamped on an event.
    double now() const { return eng::Journal::instance().time(); }
};

// Compares two ways of taking the headphones off. hideHeadphones sets the slot's alpha to 0 and
// keeps the attachment, emptyHeadphones drops the attachment and keeps the alpha at 1. Both are
// also called on a skeleton without these slots, which must be accepted.
TEST_F(KitTest, HeadphonesAreHiddenWhereTheSkeletonHasThem) {
    eng::SkeletonNode* girl = eng::SkeletonNode::create("Girl_1.json", "Girl_1.atlas", 1.0f);
    eng::SkeletonNode* boy = eng::SkeletonNode::create("Boy_3.json", "Boy_3.atlas", 1.0f);
    ASSERT_NE(girl->findSlot("Tool/Headphone_L"), nullptr);
    ASSERT_EQ(boy->findSlot("Tool/Headphone_L"), nullptr);
    shell::hideHeadphones(girl);
    shell::hideHeadphones(boy);
    for (const char* slot : {"Tool/Headphone_L", "Tool/Headphone_R"}) {
        EXPECT_FLOAT_EQ(girl->findSlot(slot)->color.a, 0.0f) << slot;
        EXPECT_TRUE(girl->findSlot(slot)->hasAttachment) << slot;
    }
    // A new skeleton is needed: the first one already has alpha 0 and couldn't show that
    // emptyHeadphones leaves the colour alone.
    eng::SkeletonNode* other = eng::SkeletonNode::create("Girl_1.json", "Girl_1.atlas", 1.0f);
    shell::emptyHeadphones(other);
    shell::emptyHeadphones(boy);
    EXPECT_FALSE(other->findSlot("Tool/Headphone_R")->hasAttachment);
    EXPECT_FLOAT_EQ(other->findSlot("Tool/Headphone_R")->color.a, 1.0f);
}

// The argument counts pairs, so footsteps(2) plays four sounds, left foot first. FootstepPair
// remembers between calls which foot is next, and reset() returns it to the left: after left,
// right, left the next step would be the right one, but the reset makes it left again.
TEST_F(KitTest, FootstepsAlternateLeftAndRight) {
    layer->runAction(shell::footsteps(2));
    step(60 * 3);
    EXPECT_EQ(playedFiles(),
              (std::vector<std::string>{"foot L-1.mp3", "foot R-1.mp3", "foot L-1.mp3", "foot R-1.mp3"}));
    eng::Journal::instance().clear();
    shell::FootstepPair pair;
    pair.step();
    pair.step();
    pair.step();
    pair.reset();
    pair.step();
    EXPECT_EQ(playedFiles(),
              (std::vector<std::string>{"foot L-1.mp3", "foot R-1.mp3", "foot L-1.mp3", "foot L-1.mp3"}));
}

TEST_F(KitTest, StepPairsHoldEachStepItsOwnTime) {
    layer->runAction(shell::stepPairs("stair foot left.mp3", 0.7f, "stair foot right.mp3", 0.7f, 2));
    // At 60 frames a second 0.7 seconds are 42 frames. After 41 the right foot must still be
    // silent, and one more frame brings it in.
    step(41);
    EXPECT_EQ(playedFiles(), (std::vector<std::string>{"stair foot left.mp3"}));
    step(1);
    EXPECT_EQ(playedFiles(), (std::vector<std::string>{"stair foot left.mp3", "stair foot right.mp3"}));
    step(60 * 3);
    EXPECT_EQ(playedFiles().size(), 4u);
}

// --- the scaffold ---

namespace {
// A minimal level for the kit to work on. Its two methods are handed over as timer callbacks that
// switch the listeners back on, so input has to be filled from listenAsLevel before either of them
// runs.
class ProbeLevel : public eng::Layer {
public:
    void EnableTouch(float) { input.touch->setEnabled(true); }
    void EnabledKeyBack(float) { input.keys->setEnabled(true); }
    shell::LevelInput input;
};
}  // namespace

TEST_F(KitTest, TheOpeningAddsTheOverlaysAskedForAtTheirZOrders) {
    auto* level = eng::createInline<ProbeLevel>();
    layer->addChild(level);
    // The three z-orders belong to the hint, the particle and the settings button, in that order.
    // kNone leaves its overlay out, which is why the level ends up with two children and a null
    // particle.
    const shell::OpenedLevel opened =
        shell::openLevel(level, {"Pelvaro : Probe", {1000, shell::LevelOverlays::kNone, 99}});
    ASSERT_NE(opened.hint, nullptr);
    EXPECT_EQ(opened.particle, nullptr);
    ASSERT_NE(opened.settings, nullptr);
    EXPECT_EQ(opened.hint->getParent(), level);
    EXPECT_EQ(opened.hint->getLocalZOrder(), 1000);
    EXPECT_EQ(opened.settings->getLocalZOrder(), 99);
    EXPECT_EQ(level->getChildrenCount(), 2u);
    // Opening a level must also reach the host's mainScreenFalse method, which shows up as a "host
    // call" event.
    bool notTitle = false;
    for (const eng::JournalEvent& e : eng::Journal::instance().events())
        if (e.kind == "host call" && e.subject.find("mainScreenFalse") != std::string::npos) notTitle = true;
    EXPECT_TRUE(notTitle);
}

TEST_F(KitTest, KeysComeOnAfterASecondAndALockEndsByTheMemberTimer) {
    auto* level = eng::createInline<ProbeLevel>();
    layer->addChild(level);
    // Switched off beforehand, so that the check after the call proves that listenAsLevel turns
    // the dispatcher on.
    eng::EventDispatcher::instance().setEnabled(false);
    level->input = shell::listenAsLevel(level, &ProbeLevel::EnabledKeyBack);
    EXPECT_TRUE(eng::EventDispatcher::instance().isEnabled());
    EXPECT_TRUE(level->input.touch->isEnabled());
    EXPECT_FALSE(level->input.keys->isEnabled());
    // Just over one second of frames. Touch is on from the start, while the keys wait for the
    // EnabledKeyBack timer.
    step(61);
    EXPECT_TRUE(level->input.keys->isEnabled());

    // Switches the listener off at once and leaves it to the EnableTouch timer to switch it on
    // again.
    shell::lockInput(level, level->input.touch, &ProbeLevel::EnableTouch, 1.0f);
    EXPECT_FALSE(level->input.touch->isEnabled());
    step(30);
    // A second lock restarts the wait: the later one wins.
    shell::lockInput(level, level->input.touch, &ProbeLevel::EnableTouch, 1.0f);
    // This is 75 frames after the first lock but only 45 after the second. Touch still being off
    // shows that the first timer no longer counts, and 16 more frames take the second one past its
    // 60.
    step(45);
    EXPECT_FALSE(level->input.touch->isEnabled());
    step(16);
    EXPECT_TRUE(level->input.touch->isEnabled());
}

namespace {
// Logs what reaches it as "began 0", "moved 1", ...; claims every began.
class FingerLog : public eng::Layer {
public:
    bool onTouchBegan(eng::Touch* t, eng::Event*) override { return note("began", t); }
    void onTouchMoved(eng::Touch* t, eng::Event*) override { note("moved", t); }
    void onTouchEnded(eng::Touch* t, eng::Event*) override { note("ended", t); }
    void onTouchCancelled(eng::Touch* t, eng::Event*) override { note("cancelled", t); }
    std::vector<std::string> seen;

private:
    // Returns true so that onTouchBegan can log and claim the touch in one expression. The other
    // handlers ignore the result.
    bool note(const char* what, const eng::Touch* t) {
        seen.push_back(std::string(what) + " " + std::to_string(t->getId()));
        return true;
    }
};
}  // namespace

TEST_F(KitTest, OneFingerAtATimeIgnoresASecondUntilTheFirstIsUpOrVoided) {
    using P = eng::TouchPhase;
    struct Case {
        const char* name;
        shell::Fingers fingers;
        std::vector<std::pair<P, int>> touches;
        std::vector<std::string> seen;
    };
    // In the second row finger 1 is ignored from its began to its ended, not just at the start. In
    // the third row finger 0 comes back while finger 1 is held and is dropped, and its next began
    // is taken because finger 1 has been cancelled by then.
    const Case cases[] = {
        {"every finger",
         shell::Fingers::Any,
         {{P::Began, 0}, {P::Began, 1}, {P::Ended, 1}, {P::Ended, 0}},
         {"began 0", "began 1", "ended 1", "ended 0"}},
        {"a second finger while one is held",
         shell::Fingers::One,
         {{P::Began, 0}, {P::Began, 1}, {P::Moved, 1}, {P::Moved, 0}, {P::Ended, 1}, {P::Ended, 0}},
         {"began 0", "moved 0", "ended 0"}},
        {"the next finger once the first is up",
         shell::Fingers::One,
         {{P::Began, 0}, {P::Ended, 0}, {P::Began, 1}, {P::Began, 0}, {P::Cancelled, 1}, {P::Began, 0}},
         {"began 0", "ended 0", "began 1", "cancelled 1", "began 0"}},
    };
    for (const Case& c : cases) {
        // Each case gets its own level and listener, so no held finger carries over. The level is
        // removed at the end of the case to keep it from receiving the touches of the next one.
        auto* level = eng::createInline<FingerLog>();
        layer->addChild(level);
        shell::listenToTouches(level, c.fingers);
        for (const auto& [phase, id] : c.touches) {
            eng::Director::instance().queueTouch(phase, id, {500, 400});
            step();
        }
        EXPECT_EQ(level->seen, c.seen) << c.name;
        layer->removeChild(level);
    }
}

TEST_F(KitTest, OneFingerAtATimeIsFreedWhenTheHeldTouchIsVoided) {
    // Input switched off under a held finger voids it without an end: the next finger is taken.
    for (bool wholeDispatcher : {true, false}) {
        auto* level = eng::createInline<FingerLog>();
        layer->addChild(level);
        eng::TouchListener* listener = shell::listenToTouches(level, shell::Fingers::One);
        auto& d = eng::Director::instance();
        d.queueTouch(eng::TouchPhase::Began, 0, {500, 400});
        step();
        if (wholeDispatcher) {
            eng::EventDispatcher::instance().setEnabled(false);
            eng::EventDispatcher::instance().setEnabled(true);
        } else {
            listener->setEnabled(false);
            listener->setEnabled(true);
        }
        d.queueTouch(eng::TouchPhase::Began, 1, {500, 400});
        step();
        // The level hears neither "ended 0" nor "cancelled 0". The one-finger rule therefore can't
        // wait for either of them before it lets finger 1 in.
        EXPECT_EQ(level->seen, (std::vector<std::string>{"began 0", "began 1"})) << wholeDispatcher;
        layer->removeChild(level);
    }
}

TEST_F(KitTest, EveryLevelIsRoutedAndNothingElse) {
    for (int level = shell::kFirstLevel; level <= shell::kLastLevel; ++level)
        EXPECT_NE(shell::createLevelScene(level), nullptr) << level;
    // The numbers on either side of the levels must give nullptr and not fall back to some level.
    EXPECT_EQ(shell::createLevelScene(0), nullptr);
    EXPECT_EQ(shell::createLevelScene(16), nullptr);
}

// A row is a list of script lines. Page turns start at index 1, the tap on the level's tile comes
// at index t, the SP_Skip tap at t + 3 and the expected scene at t + 4.
TEST(LevelTable, EachRowGoesFromItsTileThroughTheStoryToItsScene) {
    std::set<int> seen;
    for (const runner::LevelEntry& e : runner::kLevelEntries) {
        // insert() reports false when the number is already in the set, which catches a level
        // listed twice.
        EXPECT_TRUE(seen.insert(e.level).second) << "level " << e.level << " twice";
        const auto& lines = e.fromLevelScreen;
        // Page turns (levels past the first page) come before the tile.
        const std::string tile = "tap-node image:LS_Thumb_" + std::to_string(e.level) + ".png";
        const auto at = std::find(lines.begin(), lines.end(), tile);
        ASSERT_NE(at, lines.end()) << "level " << e.level;
        const size_t t = static_cast<size_t>(at - lines.begin());
        // Guards the reads of lines[t + 3] and lines[t + 4] further down.
        ASSERT_GE(lines.size(), t + 5);
        // The lines between the first one and the tile must all be page turns. Calling rfind with
        // position 0 looks only at the start of the line, so it works as a prefix test.
        for (size_t i = 1; i < t; ++i)
            EXPECT_EQ(lines[i].rfind("tap-node image:Setting_", 0), 0u) << lines[i];
        // The first page holds levels 1 to 4. Level 4 must have no page turn before its tile,
        // level 5 at least one.
        EXPECT_EQ(t > 1, e.level > 4) << "level " << e.level;
        EXPECT_EQ(lines[t + 3], "tap-node image:SP_Skip.png");
        EXPECT_EQ(lines[t + 4].rfind("expect scene ", 0), 0u) << lines[t + 4];
    }
    // The loop would pass on an empty table, so a few levels are required by number.
    EXPECT_TRUE(seen.count(1) && seen.count(4) && seen.count(9));
}

// --- the drag kit ---

TEST_F(KitTest, ADraggedItemFollowsAtItsGripAndFliesHomePulsing) {
    eng::Sprite* item = eng::Sprite::create("Clap_Hand.png");
    layer->addChild(item);
    item->setPosition(100, 100);
    shell::Drag drag;
    EXPECT_FALSE(drag.active());
    EXPECT_EQ(drag.id(), shell::Drag::kNone);
    // Touch 3 holds the item with a grip of (0, 60), an offset added to the finger's position: a
    // finger at (400, 300) puts the item at (400, 360).
    drag.take(item, 3, {0, 60});
    EXPECT_EQ(drag.id(), 3);
    drag.follow({400, 300});
    EXPECT_EQ(item->getPosition(), eng::Vec2(400, 360));
    // Hands the item back and forgets the touch, which leaves the caller to decide where the item
    // goes.
    EXPECT_EQ(drag.end(), item);
    EXPECT_FALSE(drag.active());
    drag.follow({0, 0});  // nothing held: nothing moves
    EXPECT_EQ(item->getPosition(), eng::Vec2(400, 360));

    EXPECT_FALSE(shell::isActiveItem(item));
    // An item counts as active while an action tagged kActiveItemTag runs on it. flyHome starts
    // such an action, and stopping it by the tag at the end of the test makes the item inactive
    // again.
    shell::flyHome(item, {100, 100}, 0.5f, shell::AfterHome::Pulse);
    EXPECT_TRUE(shell::isActiveItem(item));
    // Forty frames are about 0.67 seconds, enough for the flight of 0.5. The pulse that follows
    // must leave the position at home.
    step(40);
    EXPECT_NEAR(item->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(item->getPositionY(), 100, 1e-3);
    item->stopActionByTag(shell::kActiveItemTag);
    EXPECT_FALSE(shell::isActiveItem(item));
}

namespace {
// Connects a ToolSparkle to a layer's timer: show() is given the layer and one of its methods to
// call after the delay, and that method fires the sparkle.
class SparkleLevel : public eng::Layer {
public:
    void ResetToolCompleteParticle(float) { sparkle.fire(); }
    void ShowToolParticle(const eng::Vec2& p, float d) {
        sparkle.show(this, &SparkleLevel::ResetToolCompleteParticle, p, d);
    }
    shell::ToolSparkle sparkle;
};
}  // namespace

TEST_F(KitTest, TheLastSparkleRequestWins) {
    auto* level = eng::createInline<SparkleLevel>();
    layer->addChild(level);
    level->sparkle.build(level, "ToolCompleteParticle.plist", 5646);
    ASSERT_NE(level->sparkle.system(), nullptr);
    EXPECT_EQ(level->sparkle.system()->getLocalZOrder(), 5646);

    level->ShowToolParticle({100, 100}, 1.0f);
    step(30);
    level->ShowToolParticle({300, 200}, 1.0f);
    const double second = now();
    // The first request was due 60 frames after it was made, and by now 89 have passed. No restart
    // yet means that the second request replaced its time, and the position check below shows that
    // it replaced the place as well.
    step(59);
    EXPECT_EQ(resets("ToolCompleteParticle.plist"), 0);
    step(2);
    EXPECT_EQ(resets("ToolCompleteParticle.plist"), 1);
    EXPECT_EQ(level->sparkle.system()->getPosition(), eng::Vec2(300, 200));
    ASSERT_EQ(played().size(), 1u);
    EXPECT_EQ(played()[0].file, "particle 1.mp3");
    // Measured from the second request, with one and a half frames of tolerance because timers run
    // on whole frames.
    EXPECT_NEAR(played()[0].time - second, 1.0, 1.5 / 60);
    // Two more seconds show that the timer fires once and doesn't repeat.
    step(120);
    EXPECT_EQ(resets("ToolCompleteParticle.plist"), 1);

    // Delay 0 restarts at once; silent unless asked to sound.
    level->ShowToolParticle({5, 6}, 0.0f);
    EXPECT_EQ(resets("ToolCompleteParticle.plist"), 2);
    EXPECT_EQ(played().size(), 1u);
}

// The First or Last choice changes the order only for fire(). A sparkle started by now() sounds
// before its restart in both cases, hence the same last two entries in both lists.
TEST_F(KitTest, TheSparkleSoundsBeforeOrAfterItsRestartAsAsked) {
    for (auto sound : {shell::ToolSparkle::Sound::First, shell::ToolSparkle::Sound::Last}) {
        eng::Journal::instance().clear();
        shell::ToolSparkle sparkle(sound, shell::ToolSparkle::Immediate::WithSound);
        sparkle.build(layer, "ToolCompleted.plist", 50);
        // Cleared a second time, so that anything build() journals stays out of the comparison.
        eng::Journal::instance().clear();
        sparkle.fire();
        sparkle.now({1, 1});
        std::vector<std::string> kinds;
        for (const eng::JournalEvent& e : eng::Journal::instance().events()) kinds.push_back(e.kind);
        const std::vector<std::string> first = {"sound play", "particles reset", "sound play",
                                                "particles reset"};
        const std::vector<std::string> last = {"particles reset", "sound play", "sound play",
                                               "particles reset"};
        EXPECT_EQ(kinds, sound == shell::ToolSparkle::Sound::First ? first : last);
    }
}

// --- the joystick drive ---

namespace {
// A road layer with a vehicle on it, and a drive that moves both. The callbacks just count and
// record what the drive reports. They capture this, so a rig must stay where it was built and not
// be copied or moved.
struct DriveRig {
    explicit DriveRig(eng::Node* parent, const shell::DriveValues& v, float startX) : drive(v) {
        road = eng::Layer::create();
        parent->addChild(road);
        vehicle = eng::Node::create();
        road->addChild(vehicle);
        vehicle->setPositionX(startX);
        drive.attach(road, vehicle);
        drive.onArrival = [this] { ++arrivals; };
        drive.onSegment = [this](int s, int previous) { segments.push_back({s, previous}); };
        drive.keepOnScreen = [this](float layerX) { keptAt.push_back(layerX); };
    }
    // The vehicle's place on screen.
    float onScreen() const { return road->getPositionX() + vehicle->getPositionX(); }
    eng::Layer* road = nullptr;
    eng::Node* vehicle = nullptr;
    shell::JoystickDrive drive;
    int arrivals = 0;
    std::vector<std::pair<int, int>> segments;
    std::vector<float> keptAt;
};
// The values are the x of the stop, the x up to which the road scrolls along, and the distance per
// frame. For the bus that means a stop at 14200, scrolling up to 14150 and steps of 25.
const shell::DriveValues kLevel9{15500, 15500, 50};
const shell::DriveValues kLevel13Bus{14200, 14150, 25};
}  // namespace

TEST_F(KitTest, ALevel9DriveSnapsToItsStopWithoutAJumpOnScreen) {
    DriveRig rig(layer, kLevel9, -84);
    // Takes the place of the rig's own handler in order to snap from inside the arrival callback.
    // Steps of 50 from -84 never land on 15500: 312 of them reach 15516, so the vehicle goes back
    // by 16 and the road has to make up the same distance.
    rig.drive.onArrival = [&rig] {
        ++rig.arrivals;
        rig.drive.snapToArrival();
    };
    ASSERT_TRUE(rig.drive.press());
    const float screenX = rig.onScreen();
    int frames = 0;
    // The frame limit keeps a drive that never arrives from hanging the test.
    while (!rig.drive.arrived() && frames < 1000) {
        rig.drive.frame();
        ++frames;
        // The road moves back by as much as the vehicle moves forward, so their sum stays the
        // same. This must also hold in the frame that snaps.
        ASSERT_FLOAT_EQ(rig.onScreen(), screenX) << "frame " << frames;
    }
    EXPECT_EQ(rig.arrivals, 1);
    EXPECT_FALSE(rig.drive.driving());
    EXPECT_FLOAT_EQ(rig.vehicle->getPositionX(), 15500);
    // Segments 2 to 8, each once, in turn.
    std::vector<int> seen;
    for (auto [s, previous] : rig.segments) seen.push_back(s);
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    // The first report goes from segment 1 to 2. The segment the drive starts in isn't reported by
    // itself.
    EXPECT_EQ(rig.segments.front().second, 1);
    // Arrived is final: a press does nothing, frames move nothing.
    EXPECT_FALSE(rig.drive.press());
    const float x = rig.vehicle->getPositionX();
    rig.drive.frame();
    EXPECT_EQ(rig.arrivals, 1);
    EXPECT_FLOAT_EQ(rig.vehicle->getPositionX(), x);
}

// Whether the road follows depends on the vehicle's x before the step. The frame that starts at
// 14150 still scrolls and brings the road to -13075, the one that starts at 14175 doesn't.
TEST_F(KitTest, PastTheScrollEndOnlyTheVehicleMoves) {
    DriveRig rig(layer, kLevel13Bus, 14100);
    rig.road->setPositionX(-13000);
    rig.drive.press();
    rig.drive.frame();  // 14100 -> 14125, the camera follows
    EXPECT_FLOAT_EQ(rig.road->getPositionX(), -13025);
    rig.drive.frame();  // 14150: at the limit, the camera still follows
    rig.drive.frame();  // 14175: past it, only the bus moves
    EXPECT_FLOAT_EQ(rig.road->getPositionX(), -13075);
    rig.drive.frame();
    EXPECT_FLOAT_EQ(rig.road->getPositionX(), -13075);
    EXPECT_FLOAT_EQ(rig.vehicle->getPositionX(), 14200);
    EXPECT_EQ(rig.arrivals, 0);
    // Arrival is noticed one frame after the vehicle has reached 14200. This fifth frame doesn't
    // keep the controls either, so keptAt holds four entries.
    rig.drive.frame();
    EXPECT_EQ(rig.arrivals, 1);
    // The controls were kept only on driving frames, from the layer x before the step.
    EXPECT_EQ(rig.keptAt, (std::vector<float>{-13000, -13025, -13050, -13075}));
}

TEST_F(KitTest, AStandingVehicleNeitherMovesNorQueuesButTheCabKeepsItsControls) {
    shell::DriveValues cab{14250, 14100, 20};
    // With this set, keepOnScreen is also called while the vehicle stands, which explains the one
    // entry in keptAt before the first press.
    cab.keepControlsWhileStanding = true;
    DriveRig rig(layer, cab, 5000);
    rig.drive.frame();
    EXPECT_FLOAT_EQ(rig.vehicle->getPositionX(), 5000);
    EXPECT_TRUE(rig.segments.empty());
    EXPECT_EQ(rig.keptAt.size(), 1u);
    // The result tells whether the vehicle was driving: false here, where nothing was pressed, and
    // true after the press below.
    EXPECT_FALSE(rig.drive.release());
    rig.drive.press();
    rig.drive.frame();
    EXPECT_EQ(rig.segments, (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_TRUE(rig.drive.release());
    // Stopping and starting inside one segment queues nothing more.
    rig.drive.press();
    rig.drive.frame();
    EXPECT_EQ(rig.segments.size(), 1u);
    EXPECT_FLOAT_EQ(rig.drive.currentStep(), 20);
}

// --- idle playlists ---

TEST_F(KitTest, AnIdleBatchIsSkippedOnAFullQueueOrAHiddenSkeleton) {
    eng::SkeletonNode* girl = eng::SkeletonNode::create("Girl_1.json", "Girl_1.atlas", 1.0f);
    layer->addChild(girl);
    girl->setAnimation(0, "Idle", true);
    // Each entry gives an animation, a repeat count and a loop flag. One batch adds 5 + 1 + 1 = 7
    // to the queue behind the Idle that is already playing.
    const shell::IdleEntry list[] = {{"Idle", 5}, {"Idle_EB"}, {"Sad", 1, true}};
    EXPECT_TRUE(shell::queueIdle(girl, list));
    EXPECT_EQ(girl->queuedCount(0), 7u);
    // Batches go on until the queue holds the limit, then stop, however long the timer runs.
    int queued = 1;
    for (int i = 0; i < 100; ++i) queued += shell::queueIdle(girl, list) ? 1 : 0;
    // A batch is added whole as long as the queue is below the limit, so the queue may pass the
    // limit by less than one batch. No frame is stepped in between, so nothing leaves the queue
    // and five batches make 35 entries.
    EXPECT_EQ(queued, 5);
    EXPECT_LT(girl->queuedCount(0), shell::kIdleQueueLimit + 7);
    girl->clearTracks();
    girl->setVisible(false);
    // The queue was just emptied, so it is the hidden skeleton alone that makes this call refuse.
    EXPECT_FALSE(shell::queueIdle(girl, list));
    EXPECT_EQ(girl->queuedCount(0), 0u);
    girl->setVisible(true);
    // Makes the named animation the current one and queues a single batch behind it.
    shell::restartIdle(girl, "Idle", list);
    ASSERT_NE(girl->getCurrent(0), nullptr);
    EXPECT_EQ(girl->getCurrent(0)->animation->name, "Idle");
    EXPECT_EQ(girl->queuedCount(0), 7u);
}

// A replacing playlist clears what was queued, takes every entry with its delay, hidden or not,
// and holds no more however often it runs.
TEST_F(KitTest, AReplacingPlaylistClearsFirstAndKeepsItsDelays) {
    eng::SkeletonNode* girl = eng::SkeletonNode::create("Girl_1.json", "Girl_1.atlas", 1.0f);
    layer->addChild(girl);
    girl->setVisible(false);
    const shell::IdleEntry list[] = {{"Idle"}, {"Idle", 2, false, 2.0f}, {"Idle_EB", 1, true}};
    for (int i = 0; i < 50; ++i) shell::replaceIdle(girl, list);
    const std::vector<const eng::TrackEntry*> queue = girl->queueOf(0);
    // The entries add up to 1 + 2 + 1. The repeated Idle appears as two entries, and each carries
    // the delay of 2 seconds.
    ASSERT_EQ(queue.size(), 4u);
    EXPECT_EQ(queue[0]->animation->name, "Idle");
    EXPECT_DOUBLE_EQ(queue[1]->delay, 2.0);
    EXPECT_DOUBLE_EQ(queue[2]->delay, 2.0);
    EXPECT_TRUE(queue[3]->loop);
}

// --- the passenger kit ---

TEST_F(KitTest, TheShuffleFromTheBackUsesOneDrawAPlaceAndReachesEveryOrder) {
    eng::RandomSource& r = eng::platformRandom();
    // Draws 3, 2, 1 swap every place with itself: the order stays.
    for (uint32_t v : {3u, 2u, 1u}) r.script(v);
    // Holds no values yet: shuffleFromBack writes the numbers 1 to 4 itself before it swaps them.
    int order[4];
    shell::shuffleFromBack(order);
    EXPECT_EQ(std::vector<int>(order, order + 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(r.scriptedLeft(), 0u);
    // Draws 0, 0, 0: the last place swaps with the first, and so on down.
    for (uint32_t v : {0u, 0u, 0u}) r.script(v);
    // Starting from 1 2 3 4, swapping the fourth place with the first gives 4 2 3 1, the third
    // with the first gives 3 2 4 1, and the second with the first gives 2 3 4 1.
    shell::shuffleFromBack(order);
    EXPECT_EQ(std::vector<int>(order, order + 4), (std::vector<int>{2, 3, 4, 1}));

    std::set<std::vector<int>> orders;
    for (int i = 0; i < 2000; ++i) {
        shell::shuffleFromBack(order);
        std::vector<int> o(order, order + 4);
        std::vector<int> sorted = o;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3, 4}));
        orders.insert(o);
    }
    // Four places have 4 * 3 * 2 * 1 = 24 orders. With 2000 shuffles each one should come up about
    // 83 times, so a missing order points to the shuffle and not to chance.
    EXPECT_EQ(orders.size(), 24u);
}

TEST_F(KitTest, BusyOrWaitingPassengersKeepTheirLookButStillDraw) {
    eng::SkeletonNode* p[3];
    for (auto*& s : p) {
        s = eng::SkeletonNode::create("Girl_1.json", "Girl_1.atlas", 1.0f);
        layer->addChild(s);
        s->setAnimation(0, "Idle", true);
    }
    p[0]->setTag(10);  // waiting for its high five
    p[1]->runAction(eng::DelayTime::create(5.0));
    p[2]->setTag(3);
    EXPECT_EQ(shell::passengerWithTag(p, 3), 3);
    // Zero stands for no passenger with that tag.
    EXPECT_EQ(shell::passengerWithTag(p, 7), 0);
    eng::RandomSource& r = eng::platformRandom();
    // One draw for each passenger. The first two are used up without effect, because p[0] carries
    // the waiting tag 10 passed to the call and p[1] has an action running. The third draw, 1,
    // gives p[2] its look to the right. If a busy passenger took no draw, the later ones would get
    // the wrong numbers.
    for (uint32_t v : {0u, 0u, 1u}) r.script(v);
    shell::randomIdleLooks(p, nullptr, 3, 10, 1);
    EXPECT_EQ(r.scriptedLeft(), 0u);
    EXPECT_EQ(p[0]->queuedCount(1), 0u);
    EXPECT_EQ(p[1]->queuedCount(1), 0u);
    ASSERT_NE(p[2]->getCurrent(1), nullptr);
    EXPECT_EQ(p[2]->getCurrent(1)->animation->name, "Idle_Looking_Right");
    // The look leaves an action running on the passenger, the same condition that made p[1] count
    // as busy.
    EXPECT_GT(p[2]->getNumberOfRunningActions(), 0);
}

TEST_F(KitTest, TheClapHandFliesToTheTouchClapsAndIsParked) {
    shell::ClapHand clap;
    clap.create(layer, 1000);
    EXPECT_EQ(clap.hand()->getPosition(), shell::kParked);
    EXPECT_EQ(clap.hand()->getLocalZOrder(), 1000);
    // The flight takes more than 10 and at most 14 frames. The sound belongs to the arrival and
    // not to the touch, so it must still be missing after the first 10.
    clap.clap({700, 400});
    step(10);
    EXPECT_TRUE(played().empty());
    step(4);
    EXPECT_NEAR(clap.hand()->getPositionX(), 700, 1e-2);
    EXPECT_NEAR(clap.hand()->getPositionY(), 400, 1e-2);
    ASSERT_EQ(played().size(), 1u);
    EXPECT_EQ(played()[0].file, "Hi_5.mp3");
    step(20);
    // Back at the parking place after the clap, with the glow at its plain scale of 1.
    EXPECT_EQ(clap.hand()->getPosition(), shell::kParked);
    EXPECT_FLOAT_EQ(clap.glow()->getScale(), 1.0f);
}

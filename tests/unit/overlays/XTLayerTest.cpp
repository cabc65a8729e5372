/*
 * Checks how XTLayer turns raw touches into taps, double taps, long taps and swipes, and when it
 * listens for touches at all. GestureProbe overrides the hooks and writes each gesture as text, so
 * a test compares the whole sequence and also notices a gesture too many. Two clocks are in play:
 * the length of a stroke comes from a wall clock held by hand, while the double-tap window runs on
 * stepped frames. A test therefore sets the milliseconds first and then waits some frames before
 * it expects a tap. The last test checks that wall clock itself.
 */
#include <cmath>
#include <string>
#include <vector>

#include "OverlayFixture.h"
#include "engine/EventDispatcher.h"
#include "shell/XTLayer.h"

namespace {

// Records every gesture hook as a line.
class GestureProbe : public XTLayer {
public:
    std::vector<std::string> gestures;
    // Counted apart from the gestures, so that a stroke which yields none can still be seen to
    // have ended.
    int ended = 0;
    // Kept as numbers, because they are compared with a tolerance; both stay 0 until a swipe
    // arrives.
    float lastDistance = 0, lastSpeed = 0;

    void xtTapGesture(eng::Vec2 p) override { gestures.push_back("tap " + at(p)); }
    void xtDoubleTapGesture(eng::Vec2 p) override { gestures.push_back("double " + at(p)); }
    void xtLongTapGesture(eng::Vec2 p) override { gestures.push_back("long " + at(p)); }
    void xtSwipeGesture(XTTouchDirection d, float distance, float speed) override {
        // The direction is written as its enum number; in the cases below 0 is right, 1 left, 2
        // down and 3 up.
        gestures.push_back("swipe " + std::to_string(static_cast<int>(d)));
        lastDistance = distance;
        lastSpeed = speed;
    }
    void xtTouchesEnded(eng::Vec2) override { ++ended; }

private:
    // Rounds to the nearest whole unit, so an end point of 290.4 reads as 290.
    static std::string at(eng::Vec2 p) {
        return std::to_string(static_cast<int>(std::lround(p.x))) + "," +
               std::to_string(static_cast<int>(std::lround(p.y)));
    }
};

class XTLayerTest : public OverlayTest {
protected:
    void SetUp() override {
        // Must come first, since the probe is hung beside the level that the base fixture
        // provides.
        OverlayTest::SetUp();
        probe = eng::createInline<GestureProbe>();
        ASSERT_NE(probe, nullptr);
        level->getParent()->addChild(probe, 1);  // a sibling of the level, unsqueezed
    }

    // A touch from `from` to `to` taking `ms` on a held clock, with or without a move between.
    void stroke(eng::Vec2 from, eng::Vec2 to, int64_t ms, bool withMove = false) {
        // The clock stands at 10000 for the press and is moved just before the release, so a
        // stroke of 300 ms reads exactly 10000 and 10300 however many frames pass.
        shell::setWallClockMillis(10000);
        press(from);
        // The move goes to the midpoint, which is enough for the layer to see that the finger
        // travelled.
        if (withMove) move({(from.x + to.x) / 2, (from.y + to.y) / 2});
        shell::setWallClockMillis(10000 + ms);
        release(to);
    }

    GestureProbe* probe = nullptr;
};

TEST_F(XTLayerTest, WithoutGestureInputNoHookEverRuns) {
    tap({300, 300});
    wait(0.5);
    // 500 units are 48.8 % of the width, done in 100 ms: a clear swipe if gesture input were on.
    stroke({100, 300}, {600, 300}, 100);
    EXPECT_TRUE(probe->gestures.empty());
    EXPECT_EQ(probe->ended, 0);
    EXPECT_TRUE(eng::EventDispatcher::instance().listenersOf(probe).empty());
    // Its exit finds gesture input off and removes nothing.
    probe->removeFromParent();
    step();
}

struct StrokeCase {
    const char* name;
    eng::Vec2 from, to;
    // Time on the held wall clock, not in frames.
    int64_t ms;
    bool withMove;
    std::vector<std::string> expected;  // after the double-tap window has passed
};

class StrokeTest : public XTLayerTest, public ::testing::WithParamInterface<StrokeCase> {};

// The cases sit on both sides of each limit. Across, 310 / 1024 is 30.3 % and swipes; upwards, 220
// / 768 is 28.6 % and stays a tap. The diagonal covers 43.9 % of the width but only 26 % of the
// height, so it counts as a swipe across. In time, 300 ms still swipes and 500 ms does not; 1999
// ms is a tap and 2000 ms a long tap. A finger that moved without making a swipe gives no gesture.
TEST_P(StrokeTest, EndsInTheRightGesture) {
    const StrokeCase& c = GetParam();
    probe->xtTouchEnabled(true);
    stroke(c.from, c.to, c.ms, c.withMove);
    // 30 frames, twice the double-tap window, so a single tap has been reported by now.
    wait(0.5);
    EXPECT_EQ(probe->gestures, c.expected) << c.name;
    // The end hook runs once whatever the gesture was, even when there was none.
    EXPECT_EQ(probe->ended, 1);
}

// 40 % of the width is 409.6, of the height 307.2; the threshold is 30 %, strictly exceeded.
INSTANTIATE_TEST_SUITE_P(
    Gestures, StrokeTest,
    ::testing::Values(
        StrokeCase{"left", {700, 400}, {290.4f, 400}, 300, false, {"swipe 1"}},
        StrokeCase{"right", {200, 400}, {609.6f, 400}, 300, false, {"swipe 0"}},
        StrokeCase{"up", {500, 100}, {500, 407.2f}, 300, false, {"swipe 3"}},
        StrokeCase{"down", {500, 600}, {500, 292.8f}, 300, false, {"swipe 2"}},
        StrokeCase{"diagonal leaning across", {200, 300}, {650, 500}, 200, false, {"swipe 0"}},
        // 29.3 %: no swipe; the finger never moved, so it is a tap at the end point
        StrokeCase{"travel under the threshold", {200, 400}, {500, 400}, 300, false, {"tap 500,400"}},
        StrokeCase{"travel just over the threshold", {200, 400}, {510, 400}, 300, false, {"swipe 0"}},
        StrokeCase{
            "vertical travel under the threshold", {500, 100}, {500, 320}, 300, false, {"tap 500,320"}},
        StrokeCase{"swipe time reached", {700, 400}, {290.4f, 400}, 500, false, {"tap 290,400"}},
        StrokeCase{"slow swipe with a move", {700, 400}, {290.4f, 400}, 600, true, {}},
        StrokeCase{"held long", {400, 400}, {405, 402}, 2500, false, {"long 405,402"}},
        StrokeCase{"held exactly the long-tap time", {400, 400}, {400, 400}, 2000, false, {"long 400,400"}},
        StrokeCase{"just under the long-tap time", {400, 400}, {400, 400}, 1999, false, {"tap 400,400"}},
        StrokeCase{"tap that wandered", {400, 400}, {420, 400}, 100, true, {}}),
    [](const ::testing::TestParamInfo<StrokeCase>& param) {
        // GoogleTest allows only letters, digits and underscores in these names, so "held long"
        // becomes "held_long". Names must also stay distinct after this change.
        std::string n = param.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(XTLayerTest, SwipePassesDistanceAndSpeedInUnitsPerMillisecond) {
    probe->xtTouchEnabled(true);
    stroke({700, 400}, {290.4f, 400}, 300);
    ASSERT_EQ(probe->gestures, (std::vector<std::string>{"swipe 1"}));
    EXPECT_NEAR(probe->lastDistance, 409.6f, 1e-3);
    // Distance over held time: 409.6 units in 300 ms is about 1.365.
    EXPECT_NEAR(probe->lastSpeed, 409.6f / 300, 1e-5);
}

TEST_F(XTLayerTest, SwipeWithinOneMillisecondCountsOneMillisecond) {
    probe->xtTouchEnabled(true);
    // Press and release read the same time here. Dividing by 0 would give an infinite speed;
    // counted as 1 ms, the speed equals the distance.
    stroke({700, 400}, {290.4f, 400}, 0);
    ASSERT_EQ(probe->gestures, (std::vector<std::string>{"swipe 1"}));
    EXPECT_TRUE(std::isfinite(probe->lastSpeed));
    EXPECT_NEAR(probe->lastSpeed, 409.6f, 1e-3);
}

// The window opens when the first tap ends and closes 15 frames later; input comes before
// timers in a frame, so a tap ending in the closing frame still counts.
struct TapCase {
    int taps;
    // Measured from the end of one tap to the end of the next; not used when there is only one
    // tap.
    int framesBetweenEnds;
    std::vector<std::string> expected;
};

class TapWindowTest : public XTLayerTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapWindowTest, CountsTapsInsideTheWindow) {
    const TapCase& c = GetParam();
    probe->xtTouchEnabled(true);
    for (int i = 0; i < c.taps; ++i) {
        // For 15 frames between ends this steps 13 and the tap itself adds 2.
        if (i > 0) step(c.framesBetweenEnds - 2);  // a tap is two frames: down, up
        tap({300, 200});
    }
    // Lets the window opened by the last tap run out, so that a tap still held back is reported.
    wait(1.0);
    EXPECT_EQ(probe->gestures, c.expected);
}

// At 16 frames the first window has closed, so each tap is reported alone. Three taps ending 4
// frames apart all fall in one window and give nothing, neither a double nor a single.
INSTANTIATE_TEST_SUITE_P(DoubleTap, TapWindowTest,
                         ::testing::Values(TapCase{1, 0, {"tap 300,200"}}, TapCase{2, 4, {"double 300,200"}},
                                           TapCase{2, 15, {"double 300,200"}},
                                           TapCase{2, 16, {"tap 300,200", "tap 300,200"}},
                                           TapCase{3, 4, {}}));

TEST_F(XTLayerTest, OneByOneModeGivesTheSameGesturesAndACancelIsNoGesture) {
    // Chosen before input is switched on, so the first listener is already of this kind.
    probe->xtTouchMode(eng::Layer::TouchMode::OneByOne);
    probe->xtTouchEnabled(true);
    auto listeners = eng::EventDispatcher::instance().listenersOf(probe);
    ASSERT_EQ(listeners.size(), 1u);
    EXPECT_EQ(listeners[0]->type(), eng::EventListener::Type::TouchOneByOne);

    // stroke() always releases, so this one is written out: 200 ms, short enough to be a swipe if
    // it were not cancelled.
    shell::setWallClockMillis(500);
    press({700, 400});
    shell::setWallClockMillis(700);
    cancel({290.4f, 400});
    // The same stroke cancelled is no swipe, and no end reaches the layer's hooks.
    EXPECT_TRUE(probe->gestures.empty());
    EXPECT_EQ(probe->ended, 0);
    // A second stroke shows that the cancelled one left nothing behind that spoils the next.
    shell::setWallClockMillis(1000);
    press({700, 400});
    shell::setWallClockMillis(1200);
    release({290.4f, 400});
    EXPECT_EQ(probe->gestures, (std::vector<std::string>{"swipe 1"}));
    EXPECT_EQ(probe->ended, 1);
}

TEST_F(XTLayerTest, ChangingTheModeWhileOnSwapsTheListenerKind) {
    probe->xtTouchEnabled(true);
    auto before = eng::EventDispatcher::instance().listenersOf(probe);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0]->type(), eng::EventListener::Type::TouchAllAtOnce);
    probe->xtTouchMode(eng::Layer::TouchMode::OneByOne);
    auto after = eng::EventDispatcher::instance().listenersOf(probe);
    // Still exactly one: the new listener takes the place of the old one. With both in place a
    // touch would be handled twice.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0]->type(), eng::EventListener::Type::TouchOneByOne);
}

TEST_F(XTLayerTest, SwitchingOffOrLeavingTheStageRemovesTheListener) {
    probe->xtTouchEnabled(true);
    probe->xtTouchEnabled(false);
    EXPECT_TRUE(eng::EventDispatcher::instance().listenersOf(probe).empty());
    tap({300, 200});
    wait(0.5);
    EXPECT_TRUE(probe->gestures.empty());

    probe->xtTouchEnabled(true);
    // Leaving the parent drops the parent's reference, and the probe is still read afterwards. The
    // release() at the end balances this.
    probe->retain();
    probe->removeFromParent();
    EXPECT_FALSE(probe->isTouchEnabled());
    EXPECT_TRUE(eng::EventDispatcher::instance().listenersOf(probe).empty());
    probe->release();
}

TEST_F(OverlayTest, WallClockFollowsJournalFramesUntilHeld) {
    // Bound first, so the outcome does not depend on a clock that was held before.
    shell::bindWallClockToJournal();
    // Between frames the clock reads the frames stepped so far; inside a frame, that frame's time.
    const auto frames = static_cast<int64_t>(std::llround(eng::Director::instance().journalTime() * 60));
    // Multiplied before the whole-number division, which drops the remainder: 1 frame is 16 ms, 3
    // frames are 50 ms.
    EXPECT_EQ(shell::wallClockMillis(), frames * 1000 / 60);
    step(3);
    EXPECT_EQ(shell::wallClockMillis(), (frames + 3) * 1000 / 60);
    shell::setWallClockMillis(42);
    // Frames pass but a held clock does not follow them; only the explicit advance below moves it,
    // from 42 to 50.
    step(10);
    EXPECT_EQ(XTLayer::millisecondNow(), 42);
    shell::advanceWallClockMillis(8);
    EXPECT_EQ(XTLayer::millisecondNow(), 50);
    shell::bindWallClockToJournal();
    EXPECT_FALSE(shell::wallClockIsHeld());
    // The clock returns to the journal's time: 3 frames plus the 10 stepped while it was held make
    // 13.
    EXPECT_EQ(shell::wallClockMillis(), (frames + 13) * 1000 / 60);
}

}  // namespace

/*
 * Checks the hint overlay's hand, ring and arrow sprites by starting a hint, stepping to chosen
 * times and reading opacity, scale, position and running actions. The hand serves both the blink
 * and the slides, so many tests start one form after another was cut short and make sure that no
 * scale, visibility or action is left behind. Times given to `at` count from the end of SetUp, not
 * from the latest hint call, so a hint started later has its start time added to its own delays.
 */
#include <vector>

#include "OverlayFixture.h"
#include "shell/HintAnimation.h"

namespace {

// Adds a hint to the running level and keeps its three sprites at hand. The positions and scales
// read from them are their own values, so the level's horizontal squeeze does not show in the
// numbers.
class HintTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        hint = eng::createInline<HintAnimation>();
        ASSERT_NE(hint, nullptr);
        level->addChild(hint, 5);
        hand = hint->handSprite();
        ring = hint->ringSprite();
        arrow = hint->arrowSprite();
    }
    // Steps to `seconds` after the call (frames counted from the frame after it).
    void at(double seconds) {
        // Rounds to the nearest frame so that times like 119.0 / 60 land exactly. Only the
        // difference is stepped: `at(0.5)` followed by `at(0.9)` runs 30 frames and then 24. Times
        // must therefore not go backwards within a test.
        const int target = static_cast<int>(std::lround(seconds * 60));
        step(target - elapsedFrames_);
        elapsedFrames_ = target;
    }

    HintAnimation* hint = nullptr;
    eng::Sprite* hand = nullptr;
    eng::Sprite* ring = nullptr;
    eng::Sprite* arrow = nullptr;

private:
    // Counts only frames stepped through `at`. A bare `step()` is not included, so an `at` after
    // it would arrive that many frames late.
    int elapsedFrames_ = 0;
};

TEST_F(HintTest, StartsWithEveryPartUnseen) {
    for (eng::Sprite* s : {hand, ring, arrow}) {
        EXPECT_EQ(s->getOpacity(), 0);
        EXPECT_EQ(s->getPosition(), eng::Vec2(1000000, 1000000));
        EXPECT_FLOAT_EQ(s->getScale(), 1.0f);
        EXPECT_EQ(s->getNumberOfRunningActions(), 0);
    }
}

// (time, opacity) along the blink's 1.5 s cycle.
struct Sample {
    double t;
    int opacity;
};

TEST_F(HintTest, BlinkFadesInHoldsFadesOutAndPausesForever) {
    hint->BlinkHint({300, 200});
    EXPECT_EQ(hand->getPosition(), eng::Vec2(300, 200));
    // The samples describe a cycle that is opaque from 0.5 to 1.0 s and clear from 1.3 to 1.5 s.
    // Later values are the same points in later cycles: 2.8 is 1.3 s into the second, 3.5 is 0.5 s
    // into the third.
    const std::vector<Sample> samples = {{0.5, 255}, {0.9, 255}, {1.0, 255}, {1.3, 0},        {1.45, 0},
                                         {2.0, 255}, {2.5, 255}, {2.8, 0},   {3.0 + 0.5, 255}};
    for (const Sample& s : samples) {
        at(s.t);
        EXPECT_EQ(hand->getOpacity(), s.opacity) << "at " << s.t;
    }
    at(4.75);  // fading in, 0.25 s into the fourth cycle
    EXPECT_GT(hand->getOpacity(), 0);
    EXPECT_LT(hand->getOpacity(), 255);
    EXPECT_TRUE(hand->isVisible());
}

TEST_F(HintTest, DelayedBlinkShowsNothingUntilTheDelayThenBlinksInMidCycle) {
    hint->BlinkHint({300, 200}, 2.0f);
    // The blink already runs during the delay and the hand is hidden by scale 0, so opacity would
    // be the wrong thing to check. The last value is the final frame before 2.0 s.
    for (double t : {0.1, 0.5, 1.0, 1.9, 119.0 / 60}) {
        at(t);
        EXPECT_FLOAT_EQ(hand->getScaleX(), 0.0f) << "at " << t;
    }
    at(2.0);
    EXPECT_FLOAT_EQ(hand->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(hand->getScaleY(), 1.0f);
    // 2.0 s is 0.5 s into the second cycle: the hold at full opacity.
    EXPECT_EQ(hand->getOpacity(), 255);
    at(2.8);
    EXPECT_EQ(hand->getOpacity(), 0);
    at(3.5);
    EXPECT_EQ(hand->getOpacity(), 255);
    EXPECT_EQ(hand->getPosition(), eng::Vec2(300, 200));
}

TEST_F(HintTest, PlainBlinkAfterACutShortDelayedBlinkIsSeen) {
    hint->BlinkHint({300, 200}, 5.0f);
    at(1.0);
    hint->HideHint();
    // Hiding must give the scale back: a plain blink at scale 0 would run its fades without
    // anything to see. The 40 frames below are 0.67 s, inside the hold at full opacity.
    hint->BlinkHint({100, 100});
    step(40);
    EXPECT_FLOAT_EQ(hand->getScaleX(), 1.0f);
    EXPECT_GT(hand->getOpacity(), 0);
}

// A delayed blink cut short leaves the hand at scale 0 unless what comes next restores it: each
// later form on the hand, and putting it away, do.
TEST_F(HintTest, EveryHandFormAfterACutShortDelayedBlinkIsSeenAtFullSize) {
    using Form = void (*)(HintAnimation*);
    // The lambdas capture nothing, which lets them convert to the plain function pointer type. Two
    // forms follow the cut blink directly and two go through HideHint first, as each path has to
    // restore the scale by itself.
    const std::pair<const char*, Form> forms[] = {
        {"one-way slide", [](HintAnimation* h) { h->OneWayHintAnimation(0, 100, 200, 600, 250, -1, 2); }},
        {"two-way slide", [](HintAnimation* h) { h->TwoWayHintAnimation(0, 100, 200, 600, 250, -1, 2); }},
        {"hide, then one-way slide",
         [](HintAnimation* h) {
             h->HideHint();
             h->OneWayHintAnimation(0, 100, 200, 600, 250, -1, 2);
         }},
        {"hide, then two-way slide",
         [](HintAnimation* h) {
             h->HideHint();
             h->TwoWayHintAnimation(0, 100, 200, 600, 250, -1, 2);
         }},
    };
    for (const auto& [name, form] : forms) {
        SCOPED_TRACE(name);
        // Starts every round from the same bad state: the delay lasts 6 frames and is cut after 3,
        // while the hand is still at scale 0.
        hint->BlinkHint({300, 200}, 0.1f);
        step(3);  // cut well inside the delay
        form(hint);
        // Half a second is well past the 0.1 s delay of the cut blink, so a leftover of it would
        // have acted by now, and still inside the two-second slide, where the hand has to be
        // visible.
        step(30);
        EXPECT_FLOAT_EQ(hand->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(hand->getScaleY(), 1.0f);
        EXPECT_EQ(hand->getOpacity(), 255);
        EXPECT_TRUE(hand->isVisible());
    }
    // Put away, the hand already has its size back for whatever comes next.
    hint->BlinkHint({300, 200}, 5.0f);
    step(3);
    hint->HideHint();
    EXPECT_FLOAT_EQ(hand->getScaleX(), 1.0f);
    EXPECT_EQ(hand->getOpacity(), 0);
}

TEST_F(HintTest, RingWithoutDelayShowsAtOnceAndPulsesBetweenItsBounds) {
    hint->RoundHint({400, 300}, 0);
    EXPECT_EQ(ring->getLocalZOrder(), 100000);
    EXPECT_EQ(ring->getPosition(), eng::Vec2(400, 300));
    step();
    EXPECT_EQ(ring->getOpacity(), 255);
    EXPECT_NEAR(ring->getScaleX(), 0.8f, 0.02f);
    // Both start outside the possible range, so the first reading replaces them.
    float low = 10, high = 0;
    // 62 frames are 1.033 s, slightly more than a cycle, so the 186 frames reach both ends of the
    // pulse.
    for (int f = 0; f < 62 * 3; ++f) {  // three cycles of 1.02 s
        step();
        low = std::min(low, ring->getScaleX());
        high = std::max(high, ring->getScaleX());
    }
    EXPECT_NEAR(low, 0.3f, 1e-4);
    EXPECT_NEAR(high, 0.8f, 1e-4);
}

TEST_F(HintTest, RingTurnsOpaqueOnlyAfterItsDelay) {
    hint->RoundHint({400, 300}, 1.0f);
    // The last frame before the delay ends. The later check is at frame 62, two frames after the
    // nominal 60.
    at(59.0 / 60);
    EXPECT_EQ(ring->getOpacity(), 0);
    EXPECT_LT(ring->getScaleX(), 1.0f);  // the pulse runs unseen meanwhile
    at(62.0 / 60);
    EXPECT_EQ(ring->getOpacity(), 255);
}

TEST_F(HintTest, SlideShowsAfterItsDelayThenRepeatsUntilHidden) {
    hint->OneWayHintAnimation(3.0f, 100, 200, 600, 250, -1, 2);
    // The hand is placed at the start of the slide at once, 50 to the right of the x passed in,
    // while it is still unseen.
    EXPECT_EQ(hand->getPosition(), eng::Vec2(150, 200));
    at(2.9);
    EXPECT_EQ(hand->getOpacity(), 0);
    EXPECT_EQ(hand->getPosition(), eng::Vec2(150, 200));
    at(3.0);
    EXPECT_EQ(hand->getOpacity(), 255);
    at(4.0);
    EXPECT_NEAR(hand->getPositionX(), 400, 1e-3);
    // One frame before the end, 119 of the slide's 120 frames are done, so x is 150 + 495.83 =
    // 645.83. Seeing the hand this far along shows that it does not jump back early.
    at(299.0 / 60);
    EXPECT_NEAR(hand->getPositionX(), 150 + 500 * 119.0 / 120, 1e-2);
    EXPECT_NEAR(hand->getPositionY(), 200 + 50 * 119.0 / 120, 1e-2);
    // At the end of the slide it hides and jumps back at once.
    at(5.0);
    EXPECT_EQ(hand->getPosition(), eng::Vec2(150, 200));
    EXPECT_FALSE(hand->isVisible());
    at(5.1);
    EXPECT_FALSE(hand->isVisible());
    at(5.2);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getOpacity(), 255);
    // Cycles of 2.2 s go on: the tenth shows again 3.0 + 22 s after the call.
    at(24.9);
    EXPECT_FALSE(hand->isVisible());
    at(25.0);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getPosition(), eng::Vec2(150, 200));
    // The whole repeating slide counts as one action on the hand, so repeating for 25 s has not
    // piled up further ones.
    EXPECT_EQ(hand->getNumberOfRunningActions(), 1);
    hint->HideHint();
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0);
    EXPECT_EQ(hand->getOpacity(), 0);
}

TEST_F(HintTest, ArrowSlideMarksItselfByFullOpacity) {
    hint->OneWayHintAnimation_telqa(0.5f, 100, 200, 100, 500, -1, 1);
    EXPECT_EQ(arrow->getPosition(), eng::Vec2(150, 200));
    at(0.4);
    // Compared with 255 and not with 0, since only full opacity marks the arrow as shown.
    EXPECT_NE(arrow->getOpacity(), 255);
    at(0.5);
    EXPECT_EQ(arrow->getOpacity(), 255);
    at(1.0);
    EXPECT_NEAR(arrow->getPositionY(), 350, 1e-3);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0);  // the hand is not the arrow
    hint->HideHint();
    EXPECT_EQ(arrow->getOpacity(), 255);  // the arrow has no hide
}

TEST_F(HintTest, SlideCutWhileHiddenStillShowsNextTime) {
    hint->OneWayHintAnimation(0, 100, 200, 600, 250, -1, 1);
    // With a one-second slide the hidden gap runs from 1.0 to 1.2 s, so the cut falls in the
    // middle of it. Invisibility is separate from opacity and would outlast the cut if the next
    // slide did not undo it.
    at(1.1);  // hidden, waiting to show at the start again
    ASSERT_FALSE(hand->isVisible());
    hint->HideHint();
    hint->OneWayHintAnimation(0.5f, 100, 200, 600, 250, -1, 1);
    // The second slide starts at 1.1 s and waits 0.5 s, so this is 0.1 s after it is due to show.
    at(1.7);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getOpacity(), 255);
}

TEST_F(HintTest, HideStopsBlinkAndRingAtOnceAndALaterRingFadesInAgain) {
    hint->BlinkHint({300, 200});
    hint->RoundHint({400, 300}, 0);
    at(0.7);
    hint->HideHint();
    for (eng::Sprite* s : {hand, ring}) {
        // Hiding parks the sprites at a different place from the one they have on creation.
        EXPECT_EQ(s->getPosition(), eng::Vec2(10000, 100000));
        EXPECT_EQ(s->getOpacity(), 0);
        EXPECT_EQ(s->getNumberOfRunningActions(), 0);
    }
    hint->RoundHint({100, 100}, 0.5f);
    // The second ring is asked for at 0.7 s with a delay of 0.5 s, so it is due at 1.2 s; the two
    // checks lie 0.1 s on either side.
    at(1.1);
    EXPECT_EQ(ring->getOpacity(), 0);
    at(1.3);
    EXPECT_EQ(ring->getOpacity(), 255);
}

TEST_F(HintTest, HideRoundHintLeavesTheHandBlinking) {
    hint->BlinkHint({300, 200});
    hint->RoundHint({400, 300}, 0);
    at(0.2);
    hint->HideRoundHint();
    EXPECT_EQ(ring->getNumberOfRunningActions(), 0);
    EXPECT_EQ(ring->getOpacity(), 0);
    EXPECT_GT(hand->getNumberOfRunningActions(), 0);
    at(0.5);
    EXPECT_EQ(hand->getOpacity(), 255);
}

TEST_F(HintTest, SlideOnTheHandReplacesItsBlink) {
    hint->BlinkHint({300, 200});
    at(1.3);  // faded out
    hint->OneWayHintAnimation(1.0f, 0, 0, 200, 0, -1, 2);
    EXPECT_EQ(hand->getPosition(), eng::Vec2(50, 0));
    at(2.2);  // a blink would be fading in again by now
    EXPECT_EQ(hand->getOpacity(), 0);
    // The slide was asked for at 1.3 s with a one-second delay. At 2.5 s it has run 0.2 of its 2
    // s, a tenth of the 200 points, so x is 70.
    at(2.3);
    EXPECT_EQ(hand->getOpacity(), 255);
    at(2.5);
    EXPECT_NEAR(hand->getPositionX(), 50 + 200 * 0.1, 1e-3);
}

}  // namespace

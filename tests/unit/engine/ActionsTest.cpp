/*
 * Checks when the engine's actions start, hand over and end, and the values they leave, by
 * stepping frames by hand. Expected numbers follow from 60 frames a second, so 0.5 s is 30 frames.
 * Probe actions write their starts and stops to a log with the frame number; where frames are
 * compared, frame() is read before the action is run, as the count begins there. The easing table
 * needs no engine and calls easeValue directly.
 */
#include <cmath>

#include "Fixture.h"
#include "engine/Sprite.h"

using namespace eng;

// The action is added at frame f0, takes its first step in f0 + 1 and, being 1.0 s long, stops in
// its 60th frame, f0 + 60, not one later.
TEST_F(EngineTest, ActionRunInAFrameStartsInTheNextAndLengthsEndOnExactFrames) {
    std::vector<std::string> log;
    Node* n = Node::create();
    layer->addChild(n);
    const auto f0 = frame();
    n->runAction(ProbeAction::create(1.0, &log, "a"));
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);  // counts at once
    step(60);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "start a @" + std::to_string(f0 + 1));
    EXPECT_EQ(log[1], "stop a @" + std::to_string(f0 + 60));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

// The first voice ends at frame 30 and the second starts in that same frame, with the instant call
// between them costing no time. The second lasts 15 frames, so the whole ends at 45; a frame lost
// at each handover would shift the last entries.
TEST_F(EngineTest, SequenceHandsOverInTheSameFrameAndRunsInstantsWhereTheyStand) {
    std::vector<std::string> log;
    Node* n = Node::create();
    layer->addChild(n);
    const auto f0 = frame();
    int calls = 0;
    n->runAction(Sequence::create(ProbeAction::create(0.5, &log, "voice1"),
                                  CallFunc::create([&] { ++calls; }),
                                  ProbeAction::create(0.25, &log, "voice2")));
    step(45);
    const std::vector<std::string> want = {
        "start voice1 @" + std::to_string(f0 + 1), "stop voice1 @" + std::to_string(f0 + 30),
        "start voice2 @" + std::to_string(f0 + 30), "stop voice2 @" + std::to_string(f0 + 45)};
    EXPECT_EQ(log, want);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(EngineTest, RemovalNeverCallsStopHooks) {
    std::vector<std::string> log;
    Node* n = Node::create();
    layer->addChild(n);
    n->runAction(Sequence::create(ProbeAction::create(3.0, &log, "voice"), DelayTime::create(1)));
    auto* tagged = ProbeAction::create(3.0, &log, "tagged");
    tagged->setTag(500);
    n->runAction(tagged);
    step(10);
    n->stopActionByTag(500);
    n->stopAllActions();
    // The probes last 3 s, or 180 frames, so 200 more frames would show a late stop if a removed
    // action were still running.
    step(200);
    EXPECT_EQ(log.size(), 2u);  // the two starts, no stop
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

// The first call removes the sequence that is running it, so the engine must cope with that and
// not go on to the second call.
TEST_F(EngineTest, StopAllActionsInsideACallStepEndsTheSequence) {
    Node* n = Node::create();
    layer->addChild(n);
    int after = 0;
    n->runAction(
        Sequence::create(CallFunc::create([n] { n->stopAllActions(); }), CallFunc::create([&] { ++after; })));
    step(3);
    EXPECT_EQ(after, 0);
}

TEST_F(EngineTest, SpawnCutsShorterMembersAtTheirOwnEnd) {
    std::vector<std::string> log;
    Node* n = Node::create();
    layer->addChild(n);
    const auto f0 = frame();
    n->runAction(Spawn::create(ProbeAction::create(0.5, &log, "short"), DelayTime::create(1.0)));
    // Halfway through, the 0.5 s member has stopped at frame 30 while the 1.0 s delay keeps the
    // spawn counted as one running action until frame 60.
    step(30);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "stop short @" + std::to_string(f0 + 30));
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    step(30);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(EngineTest, RepeatRestartsItsBodyAndTakesAnUnsignedCount) {
    std::vector<std::string> log;
    Node* n = Node::create();
    layer->addChild(n);
    n->runAction(Repeat::create(ProbeAction::create(0.1, &log, "r"), 3));
    // Three rounds of 0.1 s take 18 frames, so 30 leave room to spare.
    step(30);
    EXPECT_EQ(log.size(), 6u);  // three starts, three stops
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);

    // -1 arrives as 4294967295: effectively endless, and a zero-length body runs once a frame.
    int calls = 0;
    n->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), static_cast<unsigned>(-1)));
    step(10);
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
}

// Both moves add their change per frame instead of writing a fixed position, so they can overlap,
// and a jump made by other code survives.
TEST_F(EngineTest, MovesStackAndKeepPositionsSetMeanwhile) {
    Node* n = Node::create();
    layer->addChild(n);
    n->runAction(MoveBy::create(1.0, {100, 0}));
    n->runAction(MoveTo::create(1.0, {0, 60}));
    step(30);
    n->setPositionX(n->getPositionX() + 1000);  // other code moves it meanwhile
    // The move-by takes x to 100 / 60 = 1.67 in the first frame, so the move-to starts there and
    // contributes -1.67. The end is 100 + 1000 - 1.67 = 1098.33.
    step(30);
    // The move-to took its change from where the first frame of the move-by had put it.
    EXPECT_NEAR(n->getPositionX(), 1100 - 100.0 / 60, 1e-2);
    EXPECT_NEAR(n->getPositionY(), 60, 1e-3);
}

TEST_F(EngineTest, ScalesRotationsAndFadesEndExactly) {
    Node* n = Node::create();
    layer->addChild(n);
    n->setScale(0.8f);
    n->runAction(ScaleTo::create(0.3, 0.5f));
    n->runAction(RotateTo::create(0.3, 180));
    n->setOpacity(0);
    std::vector<int> seen;
    n->runAction(FadeIn::create(0.3));
    // 0.3 s is 18 frames, so the last step lands on the end, where the exact comparisons below
    // allow no rounding residue. The recorded opacities must never fall on the way up.
    for (int i = 0; i < 18; ++i) {
        step();
        seen.push_back(n->getOpacity());
    }
    EXPECT_EQ(n->getScale(), 0.5f);
    EXPECT_EQ(n->getRotation(), 180.0f);
    EXPECT_EQ(n->getOpacity(), 255);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(EngineTest, EasedSequenceFiresInstantsOnceAndEndsOnExactValues) {
    Node* n = Node::create();
    layer->addChild(n);
    n->setScale(1.0f);
    int fired = 0;
    // Back-in-out overshoots and bounce-in-out runs backwards: instants fire once all the same.
    for (auto ease : {EaseBackInOut, EaseBounceInOut}) {
        n->runAction(ease(Sequence::create(ScaleTo::create(0.5, 2.0f), CallFunc::create([&] { ++fired; }),
                                           ScaleTo::create(0.5, 1.5f))));
        // Two halves of 0.5 s make 60 frames, plus one to spare. Each easing adds one call, hence
        // two in total at the end.
        step(61);
        EXPECT_EQ(n->getScale(), 1.5f);
    }
    EXPECT_EQ(fired, 2);
}

TEST(Easing, FormulasAtTheirKnownPoints) {
    struct Case {
        EaseKind kind;
        double t, param, want;
    } cases[] = {
        {EaseKind::BackOut, 1.0, 0, 1.0},
        {EaseKind::BackIn, 0.5, 0, -0.0876975},
        {EaseKind::BounceOut, 1 / 2.75, 0, 1.0},
        {EaseKind::ExponentialOut, 1.0, 0, 1.0},
        {EaseKind::ExponentialInOut, 0.5, 0, 0.5},
        {EaseKind::SineOut, 0.5, 0, std::sin(3.14159265358979 / 4)},
        {EaseKind::InOut, 0.25, 2.0, 0.125},
        {EaseKind::ElasticInOut, 0.0, 0.25, 0.0},
        {EaseKind::ElasticInOut, 1.0, 0.5, 1.0},
        {EaseKind::BounceInOut, 0.5, 0, 0.5},
    };
    // The wanted values can be worked by hand: InOut with exponent 2 at 0.25 gives 0.5 * (2 *
    // 0.25)^2 = 0.125, and BackIn at 0.5 gives 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975,
    // below zero because it pulls back first.
    for (const auto& c : cases)
        EXPECT_NEAR(easeValue(c.kind, c.t, c.param), c.want, 1e-6) << static_cast<int>(c.kind);
}

TEST_F(EngineTest, FrameAnimationShowsFrameOneFirstAndKeepsTheLast) {
    Sprite* s = Sprite::create("");
    layer->addChild(s);
    s->runAction(Animate::create(Animation::create({"a.png", "b.png", "c.png"}, 0.1)));
    step();
    EXPECT_EQ(s->imageName(), "a.png");
    // Three images of 0.1 s last 18 frames; after 21 the animation is over and its last image must
    // still be there.
    step(20);
    EXPECT_EQ(s->imageName(), "c.png");
}

TEST_F(EngineTest, ActionsHeldWhileTheNodeIsNotRunning) {
    std::vector<std::string> log;
    Node* n = Node::create();
    // Nothing else owns the node during the 30 frames before it gets a parent, so the test holds
    // its own reference and releases it at the end.
    n->retain();
    n->runAction(ProbeAction::create(0.1, &log, "held"));
    step(30);
    EXPECT_TRUE(log.empty());
    layer->addChild(n);
    // 0.1 s is 6 frames, counted from when the node joined the layer: the 30 frames before that
    // used up none of it.
    step(6);
    EXPECT_EQ(log.size(), 2u);
    n->release();
}

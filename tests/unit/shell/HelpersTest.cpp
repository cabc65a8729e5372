/*
 * Checks the shell's free helper functions: sprites and backgrounds that take the screen scale,
 * tap sounds, tap scale effects, skeleton animation queries and a text lookup. Tests that depend
 * on the scale run in a window where POSX and POSY differ, so a swapped or forgotten factor shows
 * up as a wrong number. The rest run in a launched game whose first scene was replaced by a plain
 * one. Both fixtures leave a running scene with one layer; tests attach nodes to it and step
 * frames to let their actions advance.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Skeleton.h"
#include "shell/Helpers.h"
#include "shell/globals.h"

namespace {

using HelpersTest = RunningSceneTest;

// A window that is not the design size, so that POSX and POSY are not 1: the frame size before
// any design size is set.
class UnscaledWindowTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The frame size has to be set before the view is created from it. The factors are the
        // window over the 1024 by 768 design size: 2048 / 1024 = 2 and 1152 / 768 = 1.5.
        // ShellTest::TearDown puts the usual size back for the next test.
        director().setNextFrameSize(2048, 1152);  // POSX 2, POSY 1.5
        director().createView();
        ASSERT_FLOAT_EQ(POSX, 2.0f);
        ASSERT_FLOAT_EQ(POSY, 1.5f);
        scene = eng::Scene::create();
        layer = eng::Layer::create();
        scene->addChild(layer);
        director().runWithScene(scene);
        step();
    }
    eng::Scene* scene = nullptr;
    eng::Layer* layer = nullptr;
};

// A class of the game's own, derived from the layer.
class GameLayer : public eng::Layer {};

// One way of calling createSprite, with the z-order it should give. The overloads have different
// signatures, so each is reached through a small wrapper that fits the one pointer type here.
// Forms that pass no z-order expect 0.
struct SpriteForm {
    const char* name;
    eng::Sprite* (*make)(eng::Node* parent);
    int wantZ;
};

eng::Sprite* byXY(eng::Node* p) { return createSprite(p, "LS_Thumb_1.png", 100.0f, 200.0f); }
eng::Sprite* byXYZ(eng::Node* p) { return createSprite(p, "LS_Thumb_1.png", 100.0f, 200.0f, 12); }
eng::Sprite* byPoint(eng::Node* p) { return createSprite(p, "LS_Thumb_1.png", eng::Vec2(100, 200)); }
eng::Sprite* byPointZ(eng::Node* p) { return createSprite(p, "LS_Thumb_1.png", eng::Vec2(100, 200), 12); }

class CreateSpriteTest : public UnscaledWindowTest, public ::testing::WithParamInterface<SpriteForm> {};

TEST_P(CreateSpriteTest, TakesTheScreenScaleOnlyUnderALayer) {
    const SpriteForm& form = GetParam();
    // The inherited create would make a plain eng::Layer, so an object of the derived class is
    // built by hand: new, init, then autorelease.
    auto* gameLayer = new GameLayer();
    gameLayer->init();
    gameLayer->autorelease();
    eng::Node* plain = eng::Node::create();
    layer->addChild(gameLayer);
    layer->addChild(plain);

    // Only the direct parent's class decides the scale. The plain node hangs under a layer and
    // still expects 1, while gameLayer shows that a class derived from the layer counts as one.
    // The position stays (100, 200) in every case.
    struct Case {
        eng::Node* parent;
        float sx, sy;
    } cases[] = {{layer, 2.0f, 1.5f}, {gameLayer, 2.0f, 1.5f}, {plain, 1.0f, 1.0f}, {scene, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        eng::Sprite* s = form.make(c.parent);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getParent(), c.parent);
        EXPECT_EQ(s->imageName(), "LS_Thumb_1.png");
        EXPECT_EQ(s->getPosition(), eng::Vec2(100, 200));
        EXPECT_FLOAT_EQ(s->getScaleX(), c.sx);
        EXPECT_FLOAT_EQ(s->getScaleY(), c.sy);
        EXPECT_EQ(s->getLocalZOrder(), form.wantZ);
    }
}

INSTANTIATE_TEST_SUITE_P(Helpers, CreateSpriteTest,
                         ::testing::Values(SpriteForm{"XY", byXY, 0}, SpriteForm{"XYZ", byXYZ, 12},
                                           SpriteForm{"Point", byPoint, 0},
                                           SpriteForm{"PointZ", byPointZ, 12}),
                         [](const ::testing::TestParamInfo<SpriteForm>& i) {
                             // GoogleTest needs these names to be unique and made of letters,
                             // digits or underscores.
                             return std::string(i.param.name);
                         });

TEST_F(UnscaledWindowTest, BackgroundUsesTheWideImageUnscaledOrElseTheImageAtTheScreenScale) {
    struct Case {
        bool wideLayout;
        const char* wide;
        const char* wantImage;
        float sx, sy;
    } cases[] = {
        {true, "EP_Transparent_Bg.png", "EP_Transparent_Bg.png", 1.0f, 1.0f},
        {true, nullptr, "Phase_2_Boardingview_FROUNT-BACKGROUND.png", 2.0f, 1.5f},
        {false, "EP_Transparent_Bg.png", "Phase_2_Boardingview_FROUNT-BACKGROUND.png", 2.0f, 1.5f},
    };
    for (const Case& c : cases) {
        // The global is set directly because this fixture does not launch the game. The
        // new-process reset in TearDown clears it again.
        isIphone5 = c.wideLayout;
        eng::Sprite* s = createBackground(layer, "Phase_2_Boardingview_FROUNT-BACKGROUND.png", c.wide);
        EXPECT_EQ(s->getParent(), layer);
        EXPECT_EQ(s->imageName(), c.wantImage);
        EXPECT_EQ(s->getPosition(), eng::Vec2(1024, 576));  // the window centre
        EXPECT_FLOAT_EQ(s->getScaleX(), c.sx);
        EXPECT_FLOAT_EQ(s->getScaleY(), c.sy);
    }
}

TEST_F(HelpersTest, BothTapSoundsPlayTheButtonEffectOnce) {
    auto& audio = eng::Audio::instance();
    for (void (*tap)() : {TapSound, TapButtonSound}) {
        // Silences the previous tap's voice, so that the count of one below belongs to this tap
        // alone.
        audio.stopAllEffects();
        tap();
        ASSERT_EQ(audio.playing().size(), 1u);
        EXPECT_EQ(audio.playing().begin()->second.file, "Other button.mp3");
        EXPECT_FALSE(audio.playing().begin()->second.loop);
    }
}

TEST_F(UnscaledWindowTest, ScaleInOutEffectOnceDipsAndEndsAtTheAverageScaleUnderTag5556) {
    eng::Node* n = eng::Node::create();
    layer->addChild(n);
    // The effect works towards absolute scales, not relative to this one. The average is (2 + 1.5)
    // / 2 = 1.75, so the dip after 12 frames is 0.9 * 1.75 = 1.575, and a start at 3 must leave no
    // trace.
    n->setScale(3.0f);  // whatever scale it had before
    ScaleInOutEffectOnce(n);
    ASSERT_NE(n->getActionByTag(5556), nullptr);
    step(12);
    EXPECT_NEAR(n->getScaleX(), 0.9f * 1.75f, 1e-4);
    EXPECT_NEAR(n->getScaleY(), 0.9f * 1.75f, 1e-4);
    step(12);
    EXPECT_FLOAT_EQ(n->getScaleX(), 1.75f);
    EXPECT_FLOAT_EQ(n->getScaleY(), 1.75f);
    EXPECT_EQ(n->getActionByTag(5556), nullptr);
}

TEST_F(UnscaledWindowTest, TapEffectSwellsThenOvershootsAndSettlesAtTheAverageScale) {
    eng::Node* n = eng::Node::create();
    layer->addChild(n);
    TapEffect(n);
    // Both extremes start outside the expected range, so the first sample that counts replaces
    // them.
    float highest = 0.0f, lowestAfterPeak = 10.0f;
    for (int i = 0; i < 24; ++i) {
        step();
        highest = std::max(highest, n->getScaleX());
        // Lows are collected only once the swell has passed 1.8. The small scales on the way up
        // would otherwise satisfy the overshoot check below by themselves.
        if (highest > 1.8f) lowestAfterPeak = std::min(lowestAfterPeak, n->getScaleX());
    }
    EXPECT_GT(highest, 1.8f);
    EXPECT_LT(lowestAfterPeak, 1.75f);  // the back-out easing goes past the end and comes back
    EXPECT_FLOAT_EQ(n->getScaleX(), 1.75f);
    EXPECT_FLOAT_EQ(n->getScaleY(), 1.75f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(HelpersTest, AnimationDurationIsTheFirstExactMatchOrZero) {
    auto* girl = eng::SkeletonNode::create("Girl_1.json", "Girl_1.atlas");
    EXPECT_FLOAT_EQ(GetAnimationDuration(girl, "Hi"), 2.58f);
    EXPECT_FLOAT_EQ(GetAnimationDuration(girl, "Idle_EB"), 1.5f);
    // The match is on case and on the whole name: neither "hi" nor the prefix "Idle_E" of an
    // existing animation finds anything, and a miss gives 0.
    EXPECT_FLOAT_EQ(GetAnimationDuration(girl, "hi"), 0.0f);
    EXPECT_FLOAT_EQ(GetAnimationDuration(girl, "Idle_E"), 0.0f);
    EXPECT_FLOAT_EQ(GetAnimationDuration(girl, ""), 0.0f);
}

TEST_F(HelpersTest, RunningAnimationIsTrackZerosCurrentEntryOnly) {
    auto* girl = eng::SkeletonNode::create("Girl_1.json", "Girl_1.atlas");
    layer->addChild(girl);
    EXPECT_FALSE(CompareRunningAnimation(girl, "Idle"));  // no entry
    // Fills three places an animation can be: current on track 0, queued on track 0, and current
    // on track 1. Only the first may compare as running.
    girl->setAnimation(0, "Idle", true);
    girl->addAnimation(0, "Clap", false);
    girl->setAnimation(1, "Hi", false);
    EXPECT_TRUE(CompareRunningAnimation(girl, "Idle"));
    EXPECT_FALSE(CompareRunningAnimation(girl, "Clap"));  // queued
    EXPECT_FALSE(CompareRunningAnimation(girl, "Hi"));    // another track
    EXPECT_FALSE(CompareRunningAnimation(girl, "idle"));
}

TEST_F(HelpersTest, PrintAllAnimationLogsEveryAnimationInDataOrder) {
    auto* girl = eng::SkeletonNode::create("Girl_1.json", "Girl_1.atlas");
    // Taken after the skeleton is made, because making one writes a log line of its own that would
    // upset the line count.
    const size_t log0 = logSize();
    PrintAllAnimation(girl);
    const auto lines = logSince(log0);
    const auto& anims = girl->data()->animations();
    ASSERT_EQ(lines.size(), anims.size());
    EXPECT_EQ(lines[0], "Idle,2.000000");
    EXPECT_EQ(lines[20], "Hi,2.580000");
}

TEST_F(HelpersTest, TextLookupReturnsItsArgument) {
    const std::string text = "Level 3";
    EXPECT_EQ(ZyvMultiLanguageString(text), text.c_str());
}

}  // namespace

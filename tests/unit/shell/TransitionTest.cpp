/*
 * Checks what replacing the running scene does to the two scenes involved, both directly and
 * through a timed round fade. Each test hands a new scene to the director and then looks at its
 * state at once or after stepping a known number of frames. The fade is itself the running scene
 * while it lasts: it hides one scene and shows the other at half time, and gives way to the
 * incoming scene at the end. A stored vertical scale, read from the shared store, is applied to
 * whichever scene is being switched to.
 */
#include <cmath>
#include <limits>
#include <string>

#include "ShellFixture.h"
#include "engine/Actions.h"
#include "engine/EventDispatcher.h"
#include "engine/Sprite.h"
#include "shell/TransitionRoundFade.h"

namespace {

class Counted : public eng::Layer {
public:
    // Raised by the listener that countingScene attaches, so it stays 0 while input is held back.
    int touches = 0;
};

class TransitionTest : public RunningSceneTest {
protected:
    // A scene of one layer that counts the touches it receives.
    static eng::Scene* countingScene(Counted** out) {
        eng::Scene* s = eng::Scene::create();
        // The layer is built by hand, so autorelease gives up the creation reference and the scene
        // keeps the layer alive as its child. The pointer handed out through `out` is therefore
        // good only while that scene lives.
        auto* l = new Counted();
        l->init();
        // The journal test expects this name as the subject of the transition's entry.
        l->setClassName("Incoming");
        l->autorelease();
        s->addChild(l);
        auto* listener = eng::TouchListener::create();
        listener->onTouchBegan = [l](eng::Touch*, eng::Event*) {
            ++l->touches;
            return true;
        };
        eng::EventDispatcher::instance().addListener(listener, l);
        *out = l;
        return s;
    }
    // The touch is only queued here; the next step delivers or drops it.
    static void touch() { director().queueTouch(eng::TouchPhase::Began, 1, {512, 384}); }
    // Counts over the whole journal, so a test that wants only its own drops must subtract an
    // earlier count.
    static int dropped() {
        int n = 0;
        for (const auto& e : eng::Journal::instance().events())
            if (e.kind == "input dropped") ++n;
        return n;
    }
};

// Follows a one-second fade at 60 frames a second: entered on frame N, scenes swapped on N + 30,
// handed over on N + 60.
TEST_F(TransitionTest, IrisSwapsAtHalfHandsOverAtTheEndAndLetsNoInputThrough) {
    Counted* in = nullptr;
    eng::Scene* incoming = countingScene(&in);
    eng::Scene* outgoing = director().getRunningScene();
    TransitionRoundFade* iris = nullptr;
    // Posted work runs inside the next step, so `iris` stays null until then and the fade is both
    // created and entered in that one frame.
    director().post([&] {
        iris = TransitionRoundFade::create(1.0f, incoming);
        director().replaceScene(iris);
    });
    step();  // frame N: asked for and entered
    // Read after the entering step, so every later frame number is counted from the fade's first
    // frame.
    const auto n = frame();
    ASSERT_EQ(director().getRunningScene(), iris);
    EXPECT_FALSE(eng::EventDispatcher::instance().isEnabled());
    EXPECT_FALSE(incoming->isVisible());
    // The tag is too large for a signed int, so the lookup needs the explicit cast.
    eng::Node* mask = iris->getChildByTag(static_cast<int>(0xFADEFADEu));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(static_cast<eng::Sprite*>(mask)->imageName(), "RoundFade_Mask.png");
    EXPECT_EQ(mask->getLocalZOrder(), 2);
    // The mask starts at 17 times its size and is down to 1 at the swap, which is checked again on
    // frame N + 30.
    EXPECT_FLOAT_EQ(mask->getScale(), 17.0f);
    EXPECT_EQ(mask->getPosition(), eng::Vec2(512, 384));

    const int dropped0 = dropped();
    // Runs frames N + 1 to N + 29, one touch each, and stops just short of the swap.
    while (frame() < n + 29) {
        touch();
        step();
    }
    EXPECT_FALSE(incoming->isVisible());
    EXPECT_TRUE(outgoing->isVisible());
    step();  // N + 30
    EXPECT_TRUE(incoming->isVisible());
    EXPECT_FALSE(outgoing->isVisible());
    EXPECT_FLOAT_EQ(mask->getScale(), 1.0f);
    while (frame() < n + 59) {
        touch();
        step();
    }
    EXPECT_EQ(director().getRunningScene(), iris);
    touch();
    step();  // N + 60: the input of this frame comes before the hand-over
    EXPECT_EQ(director().getRunningScene(), incoming);
    EXPECT_TRUE(eng::EventDispatcher::instance().isEnabled());
    EXPECT_EQ(in->touches, 0);
    // 29 touches before the swap, 29 after it and one on the last frame make 59; the step onto N +
    // 30 had none.
    EXPECT_EQ(dropped() - dropped0, 59);
    touch();
    step();  // N + 61
    EXPECT_EQ(in->touches, 1);
}

TEST_F(TransitionTest, IrisIsJournaledAsItsOwnKindAndLeavesNoMaskBehind) {
    Counted* in = nullptr;
    eng::Scene* incoming = countingScene(&in);
    // Created outside a frame, so the outgoing scene is already known before the replacement is
    // even asked for.
    TransitionRoundFade* iris = TransitionRoundFade::create(0.6f, incoming);
    ASSERT_NE(iris, nullptr);
    EXPECT_STREQ(iris->transitionKind(), "iris");
    EXPECT_EQ(iris->outScene(), scene);
    director().replaceScene(iris);
    step();
    const auto& e = eng::Journal::instance().events();
    // Searches from the end to find the latest start, whatever was journaled before it.
    auto it = std::find_if(e.rbegin(), e.rend(),
                           [](const eng::JournalEvent& j) { return j.kind == "transition start"; });
    ASSERT_NE(it, e.rend());
    EXPECT_EQ(it->subject, "Incoming");
    EXPECT_EQ(it->extra, "iris 0.600");
    // 0.6 seconds are 36 frames, counted after the step that entered the fade.
    step(36);
    EXPECT_EQ(director().getRunningScene(), incoming);
    EXPECT_EQ(incoming->getChildByTag(static_cast<int>(0xFADEFADEu)), nullptr);
}

// Everything is checked straight after replaceScene with no step between, so these effects cannot
// be waiting for the next frame.
TEST_F(TransitionTest, ReplacementStopsTheOutgoingScenesOwnActionsAtOnceAndLeavesItsChildrens) {
    eng::Node* child = eng::Node::create();
    layer->addChild(child);
    scene->runAction(eng::RepeatForever::create(eng::DelayTime::create(0.5)));
    child->runAction(eng::RepeatForever::create(eng::DelayTime::create(0.5)));
    scene->setScaleY(0.5f);
    step(3);
    Counted* in = nullptr;
    director().replaceScene(TransitionRoundFade::create(1.0f, countingScene(&in)));
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0);
    EXPECT_EQ(child->getNumberOfRunningActions(), 1);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 1.0f);
}

// One stored value and the scale it should lead to. When `present` is false the store is cleared
// and `value` is ignored; `name` becomes the end of the test's name.
struct StoredRatio {
    const char* name;
    bool present;
    float value;
    float want;
};

class ScaleRatioTest : public RunningSceneTest, public ::testing::WithParamInterface<StoredRatio> {};

TEST_P(ScaleRatioTest, TheIncomingSceneTakesTheStoredVerticalScaleAndTheOutgoingOneStandsUpright) {
    const StoredRatio& r = GetParam();
    if (r.present) {
        store().setFloat("Scale_Ratio", r.value);
    } else {
        store().clearAll();
    }
    // A scale other than 1 makes the reset of the outgoing scene visible.
    scene->setScaleY(0.6f);
    eng::Scene* next = eng::Scene::create();
    director().replaceScene(next);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(next->getScaleY(), r.want);
    EXPECT_FLOAT_EQ(next->getScaleX(), 1.0f);
    // The scale is set when the replacement is asked for; the step that makes the scene current
    // must not change it again.
    step();
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_FLOAT_EQ(next->getScaleY(), r.want);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Only a finite ratio above zero is used, so 0.8 gives 0.8, while a missing key, zero, a negative
// number, NaN and both infinities give 1.
INSTANTIATE_TEST_SUITE_P(
    Replacement, ScaleRatioTest,
    ::testing::Values(StoredRatio{"AsLaunched", true, 1.0f, 1.0f},
                      StoredRatio{"HostWrote08", true, 0.8f, 0.8f}, StoredRatio{"Missing", false, 0.0f, 1.0f},
                      StoredRatio{"Zero", true, 0.0f, 1.0f}, StoredRatio{"Negative", true, -0.8f, 1.0f},
                      StoredRatio{"NaN", true, kNaN, 1.0f}, StoredRatio{"Infinite", true, kInf, 1.0f},
                      StoredRatio{"MinusInfinite", true, -kInf, 1.0f}),
    [](const ::testing::TestParamInfo<StoredRatio>& i) { return std::string(i.param.name); });

TEST_F(TransitionTest, UnderAnIrisTheRatioReachesTheIncomingSceneAtTheHandOver) {
    store().setFloat("Scale_Ratio", 0.8f);
    Counted* in = nullptr;
    eng::Scene* incoming = countingScene(&in);
    auto* iris = TransitionRoundFade::create(1.0f, incoming);
    // The hand-over drops the director's hold on the fade, and its scale is still read after that.
    iris->retain();
    director().replaceScene(iris);
    EXPECT_FLOAT_EQ(iris->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(incoming->getScaleY(), 1.0f);
    // One frame to enter and 60 to play the second.
    step(61);
    EXPECT_EQ(director().getRunningScene(), incoming);
    EXPECT_FLOAT_EQ(incoming->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(iris->getScaleY(), 1.0f);  // the transition was the outgoing scene
    iris->release();
}

// Built on the plain shell fixture with no scene running, so the replacement hook has no outgoing
// scene. The stored 0.8 is then not applied and the scene's own action survives.
TEST_F(ShellTest, TheFirstSceneIsRunWithoutTheReplacementsAdditions) {
    store().setFloat("Scale_Ratio", 0.8f);
    shell::installSceneReplacement();
    eng::Scene* first = eng::Scene::create();
    first->runAction(eng::RepeatForever::create(eng::DelayTime::create(1.0)));
    director().replaceScene(first);  // nothing runs yet: this is the first scene
    step();
    EXPECT_EQ(director().getRunningScene(), first);
    EXPECT_FLOAT_EQ(first->getScaleY(), 1.0f);
    EXPECT_EQ(first->getNumberOfRunningActions(), 1);
}

}  // namespace

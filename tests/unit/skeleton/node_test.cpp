/*
 * Checks a skeleton node as part of a scene: its boxes under transforms, its slots and how frames
 * move its animation. The box and slot tests work on nodes directly, while the frame tests put
 * them in a running scene and step the director. Time passes only for a node that is on the stage
 * while the director is not paused, whether or not it can be seen.
 */
#include "engine/Scene.h"
#include "skeleton_fixture.h"

using namespace eng;

namespace {

// Allows a thousandth of a unit for rounding in the transforms; `what` names the failing case.
void expectRect(const Rect& r, float x, float y, float w, float h, const char* what) {
    EXPECT_NEAR(r.origin.x, x, 1e-3) << what;
    EXPECT_NEAR(r.origin.y, y, 1e-3) << what;
    EXPECT_NEAR(r.size.width, w, 1e-3) << what;
    EXPECT_NEAR(r.size.height, h, 1e-3) << what;
}

}  // namespace

// A negative scale mirrors the box about the node's position, and the result must still have a
// positive size. Flipped in x, the edges are 100 - 120 = -20 and 100 + 40 = 140, so the width
// stays 160. Flipped in y, the box runs from 50 - 330 = -280 up to 50.
TEST_F(SkeletonTest, TheBoundingBoxIsTheDataBoxUnderTheNodeTransform) {
    // Box x from -40 to 120, y from 0 to 330; the node sits at (100, 50).
    struct Case {
        const char* what;
        float sx, sy;
        Rect expected;
    };
    const Case cases[] = {
        {"plain", 1, 1, {60, 50, 160, 330}},        {"half", 0.5f, 0.5f, {80, 50, 80, 165}},
        {"stretched", 2, 0.5f, {20, 50, 320, 165}}, {"flipped x", -1, 1, {-20, 50, 160, 330}},
        {"flipped y", 1, -1, {60, -280, 160, 330}}, {"zero", 0, 0, {100, 50, 0, 0}},
    };
    for (const Case& c : cases) {
        SkeletonNode* node = hero();
        node->setPosition(100, 50);
        node->setScale(c.sx, c.sy);
        const Rect box = node->getBoundingBox();
        expectRect(box, c.expected.origin.x, c.expected.origin.y, c.expected.size.width,
                   c.expected.size.height, c.what);
        // The node's position lies on the lower or upper edge of the box, so edges count as
        // inside. At scale zero the box shrinks to that point and contains nothing, not even the
        // point itself.
        EXPECT_EQ(box.containsPoint({100, 50}), c.sx != 0) << c.what;
    }
    // Visibility and opacity have no effect on the box.
    SkeletonNode* hidden = hero();
    hidden->setVisible(false);
    hidden->setOpacity(0);
    expectRect(hidden->getBoundingBox(), -40, 0, 160, 330, "hidden");
}

// The layer scales about x = 512, half the design width, so a node's world box both shrinks and
// shifts. The bounding box ignores the layer because it is given in the parent's space.
TEST_F(SkeletonTest, TheWorldBoxFollowsALayerSqueezedAboutItsCentre) {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    layer->setScaleX(0.8f);
    scene->addChild(layer);
    SkeletonNode* node = hero();
    node->setPosition(100, 50);
    layer->addChild(node);
    // x maps to 512 + (x - 512) * 0.8: 60 -> 150.4, 220 -> 278.4.
    expectRect(node->worldBoundingBox(), 150.4f, 50, 128, 330, "squeezed");
    expectRect(node->getBoundingBox(), 60, 50, 160, 330, "parent space");
}

// Slot names must match exactly, including case. Changes go to the node's own slots, and the
// set-up pose is restored from the data.
TEST_F(SkeletonTest, SlotsAreFoundByNameChangedAndResetToTheSetUpPose) {
    SkeletonNode* node = hero();
    ASSERT_EQ(node->slots().size(), 2u);
    EXPECT_EQ(node->findSlot("tool/drink"), nullptr);
    EXPECT_EQ(node->findSlot("Nope"), nullptr);
    Slot* phone = node->findSlot("Tool/Headphone_L");
    Slot* drink = node->findSlot("Tool/Drink");
    ASSERT_NE(phone, nullptr);
    ASSERT_NE(drink, nullptr);
    EXPECT_FLOAT_EQ(drink->color.r, 0.5f);
    EXPECT_FLOAT_EQ(drink->color.g, 0.25f);
    EXPECT_FLOAT_EQ(drink->color.a, 0.0f);
    EXPECT_FALSE(drink->hasAttachment);
    EXPECT_EQ(phone->attachment, "Headphone_L");

    phone->color.a = 0.0f;
    drink->color.a = 1.0f;
    // An empty name removes the attachment: the flag is cleared along with the text.
    node->setAttachment("Tool/Headphone_L", "");
    node->setAttachment("Tool/Drink", "Cup");
    node->setAttachment("Nope", "Cup");  // left alone
    EXPECT_FALSE(node->findSlot("Tool/Headphone_L")->hasAttachment);
    EXPECT_EQ(node->findSlot("Tool/Headphone_L")->attachment, "");
    EXPECT_TRUE(node->findSlot("Tool/Drink")->hasAttachment);
    EXPECT_EQ(node->findSlot("Tool/Drink")->attachment, "Cup");

    node->setSlotsToSetupPose();
    // Looked up again so that the checks do not depend on the old pointers outliving the reset.
    phone = node->findSlot("Tool/Headphone_L");
    drink = node->findSlot("Tool/Drink");
    EXPECT_FLOAT_EQ(phone->color.a, 1.0f);
    EXPECT_TRUE(phone->hasAttachment);
    EXPECT_EQ(phone->attachment, "Headphone_L");
    EXPECT_FLOAT_EQ(drink->color.a, 0.0f);
    EXPECT_FALSE(drink->hasAttachment);
    // The data itself never changes.
    EXPECT_FLOAT_EQ(node->data()->slots()[0].color.a, 1.0f);
}

// Adds a running scene with one layer. The step in SetUp makes the scene current before a test
// adds nodes to it.
class SkeletonFrameTest : public SkeletonTest {
protected:
    void SetUp() override {
        SkeletonTest::SetUp();
        scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        Director::instance().runWithScene(scene);
        stepFrames(1);
    }
    // Gives -1 when track 0 has no entry, which cannot be mistaken for an entry that is still at
    // time 0.
    static double played(SkeletonNode* n) { return n->getCurrent(0) ? n->getCurrent(0)->time : -1.0; }

    Scene* scene = nullptr;
    Layer* layer = nullptr;
};

// Invisible nodes and nodes under a parent of scale zero keep time with the visible one. The node
// without a parent stays at 0.
TEST_F(SkeletonFrameTest, OnlyRunningNodesAdvanceAndNothingWhilePaused) {
    constexpr double f = Director::kFrame;
    SkeletonNode* running = hero();
    SkeletonNode* hidden = hero();
    SkeletonNode* squashed = hero();
    // Nothing else holds this node, as it is never added to a parent, so the test keeps it alive
    // over the frames.
    RefPtr<SkeletonNode> loose(hero());
    Node* flat = Node::create();
    flat->setScale(0);
    hidden->setVisible(false);
    layer->addChild(running);
    layer->addChild(hidden);
    layer->addChild(flat);
    flat->addChild(squashed);
    for (SkeletonNode* n : {running, hidden, squashed, loose.get()}) n->setAnimation(0, "idle", true);

    // Set between frames: the next frame advances it by one frame.
    stepFrames(1);
    EXPECT_NEAR(played(running), f, 1e-12);
    EXPECT_NEAR(played(hidden), f, 1e-12);
    EXPECT_NEAR(played(squashed), f, 1e-12);
    EXPECT_EQ(played(loose.get()), 0.0);

    Director::instance().pause();
    stepFrames(10);
    EXPECT_NEAR(played(running), f, 1e-12);
    Director::instance().resume();
    // Only one frame is added after the pause; the ten paused frames are not made up for.
    stepFrames(1);
    EXPECT_NEAR(played(running), 2 * f, 1e-12);

    // Off the stage it holds; back on, it goes on where it stopped.
    RefPtr<SkeletonNode> keep(running);
    running->removeFromParentAndCleanup(false);
    stepFrames(5);
    EXPECT_NEAR(played(running), 2 * f, 1e-12);
    layer->addChild(running);
    stepFrames(1);
    EXPECT_NEAR(played(running), 3 * f, 1e-12);
}

// At 60 frames a second "tap" lasts 60 frames, and 120 at half speed. The queued "walk" takes over
// within the frame that completes it.
TEST_F(SkeletonFrameTest, FramesEndAOneSecondEntryOnItsSixtiethFrameAndTimeScaleHalvesIt) {
    SkeletonNode* normal = hero();
    SkeletonNode* slow = hero();
    slow->setTimeScale(0.5f);
    layer->addChild(normal);
    layer->addChild(slow);
    for (SkeletonNode* n : {normal, slow}) {
        n->setAnimation(0, "tap", false);
        n->addAnimation(0, "walk", true);
    }
    stepFrames(59);
    EXPECT_EQ(normal->getCurrent(0)->name(), "tap");
    stepFrames(1);
    EXPECT_EQ(normal->getCurrent(0)->name(), "walk");
    // The slow node has played 60 / 60 * 0.5 = 0.5 seconds by now.
    EXPECT_NEAR(slow->getCurrent(0)->time, 0.5, 1e-9);
    // This brings the total to 119 frames, one short of the slow node's end.
    stepFrames(59);
    EXPECT_EQ(slow->getCurrent(0)->name(), "tap");
    stepFrames(1);
    EXPECT_EQ(slow->getCurrent(0)->name(), "walk");
}

TEST_F(SkeletonFrameTest, ADestroyedNodeLeavesTheFrameLoop) {
    {
        RefPtr<SkeletonNode> gone(hero());
        layer->addChild(gone.get());
        gone->setAnimation(0, "idle", true);
        stepFrames(1);
        // Once the parent has let go, the end of this block drops the test's own reference.
        gone->removeFromParent();
    }
    stepFrames(2);  // the node is freed; the advance must not reach it
    Director::instance().replaceScene(Scene::create());
    SkeletonNode* next = hero();
    // The new scene is only pending until a frame runs, so it is reached as the next scene, not
    // the running one.
    Director::instance().getNextScene()->addChild(next);
    next->setAnimation(0, "walk", true);
    stepFrames(3);
    EXPECT_EQ(next->getCurrent(0)->name(), "walk");
    EXPECT_GT(next->getCurrent(0)->time, 0.0);
}

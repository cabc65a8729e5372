/*
 * Checks the node tree: how positions and boxes pass through scale, anchor and rotation, how
 * children are ordered, and when scenes are swapped and freed. Geometry cases compare with numbers
 * worked out by hand, within a small tolerance for float rounding. Scene cases ask the Director
 * for a replacement and then step frames, since the new scene takes over during a step and not in
 * the call itself. A fade of 1.0 spans 60 such frames.
 */
#include "Fixture.h"
#include "engine/Label.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"
#include "engine/Transition.h"

using namespace eng;

TEST_F(EngineTest, SqueezedLayerMapsAboutItsCentre) {
    layer->setScaleX(0.8f);
    Node* n = Node::create();
    n->setPosition(100, 200);
    layer->addChild(n);
    const Vec2 w = n->convertToWorldSpace({0, 0});
    // The scale works about the middle of the 1024 wide layer: 512 - 412 * 0.8 = 182.4. About the
    // left edge it would have been 80.
    EXPECT_NEAR(w.x, 512 + (100 - 512) * 0.8, 1e-3);
    EXPECT_NEAR(w.y, 200, 1e-3);
    const Vec2 back = layer->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 100, 1e-3);
}

TEST_F(EngineTest, BoundingBoxesFollowAnchorScaleAndRotation) {
    Node* n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200, 100);
    // The wanted rectangle is given as left, bottom, width and height. With the anchor in the
    // middle it stays centred on (200, 100): scaled by 2 and 0.5 the size is 200 by 25, so the
    // corner is (100, 87.5). A mirrored node must still give a positive width, and a quarter turn
    // swaps width and height.
    struct Case {
        float sx, sy, rot;
        Rect want;
    } cases[] = {
        {1, 1, 0, {150, 75, 100, 50}},
        {-1, 1, 0, {150, 75, 100, 50}},
        {2, 0.5f, 0, {100, 87.5f, 200, 25}},
        {1, 1, 90, {175, 50, 50, 100}},
    };
    for (const auto& c : cases) {
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rot);
        const Rect b = n->getBoundingBox();
        EXPECT_NEAR(b.minX(), c.want.minX(), 1e-3);
        EXPECT_NEAR(b.minY(), c.want.minY(), 1e-3);
        EXPECT_NEAR(b.size.width, c.want.size.width, 1e-3);
        EXPECT_NEAR(b.size.height, c.want.size.height, 1e-3);
    }
}

TEST(Rects, EdgesCountAndEmptyRectanglesNeverHit) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.containsPoint({0, 0}));
    EXPECT_TRUE(r.containsPoint({10, 10}));
    EXPECT_FALSE(r.containsPoint({10.01f, 5}));
    EXPECT_TRUE(r.intersectsRect(Rect(10, 10, 5, 5)));  // touching edges
    EXPECT_FALSE(r.intersectsRect(Rect(10.5f, 0, 5, 5)));
    // A rectangle without width covers nothing, so even a point on its edge misses, and the
    // intersection is refused from either side.
    const Rect flat(0, 0, 0, 10);
    EXPECT_FALSE(flat.containsPoint({0, 5}));
    EXPECT_FALSE(flat.intersectsRect(r));
    EXPECT_FALSE(r.intersectsRect(flat));
}

TEST_F(EngineTest, ZeroScaleIsSafeAndNeverHit) {
    Node* parent = Node::create();
    parent->setScale(0);
    layer->addChild(parent);
    Node* child = Node::create();
    child->setContentSize({50, 50});
    parent->addChild(child);
    // A scale of 0 cannot be undone, so the conversion answers with a point far outside any real
    // box. A NaN or infinite value could upset the comparisons made with it later.
    const Vec2 p = child->convertToNodeSpace({100, 100});
    EXPECT_EQ(p.x, -1e9f);
    EXPECT_FALSE(std::isnan(p.y));
    EXPECT_FALSE(child->getBoundingBox().containsPoint(p));
    EXPECT_EQ(child->worldBoundingBox().size.width, 0);
    Sprite* empty = Sprite::create();
    // The sprite has no picture and so an empty box, which must not be hit even at its own origin.
    EXPECT_FALSE(empty->getBoundingBox().containsPoint({0, 0}));
}

TEST_F(EngineTest, ChildrenDrawByZThenArrivalAndAZChangeMakesTheNewest) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    layer->addChild(a, 1);
    layer->addChild(b, 0);
    layer->addChild(c, 1);
    EXPECT_EQ(layer->getChildren(), (std::vector<Node*>{b, a, c}));
    // The z is already 1, yet setting it counts as a fresh arrival and moves a behind c in the
    // list.
    a->setLocalZOrder(1);
    EXPECT_EQ(layer->getChildren(), (std::vector<Node*>{b, c, a}));
    c->setTag(7);
    a->setTag(7);
    // The list now reads b, c, a, so c is met before a.
    EXPECT_EQ(layer->getChildByTag(7), c);  // first by order of addition... c was added after a
}

TEST_F(EngineTest, LabelMetricAndOpacityMarkers) {
    Label* l = Label::createWithSystemFont("Hello\nab", "Arial", 20);
    // The longer line of 5 characters sets the width of 50, and two lines of 20 give the height of
    // 40.
    EXPECT_EQ(l->getContentSize(), Size(50, 40));
    l->setString("");
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    l->setOpacity(254);
    // 254 has to come back unrounded, as code may use such a near-full value as a marker.
    EXPECT_EQ(l->getOpacity(), 254);
    EXPECT_EQ(l->getTag(), -1);
}

TEST_F(EngineTest, SceneReplacementFreesTheOldSceneWhole) {
    // Taken while the fixture's scene and layer are still alive.
    const size_t before = Ref::liveCount();
    Scene* next = Scene::create();
    Layer* l = Layer::create();
    next->addChild(l);
    for (int i = 0; i < 20; ++i) {
        Sprite* s = Sprite::create("x.png");
        l->addChild(s);
        // The endless action and the pending timer must not keep their sprite alive once the scene
        // goes.
        s->runAction(RepeatForever::create(DelayTime::create(1)));
        s->scheduleOnce([](float) {}, 5.0f, "k");
    }
    Director::instance().replaceScene(next);
    step();
    ASSERT_EQ(Director::instance().getRunningScene(), next);
    Director::instance().replaceScene(Scene::create());
    step();
    // The 22 nodes and their actions are gone; the new empty scene remains.
    EXPECT_LE(Ref::liveCount(), before + 1);
}

TEST_F(EngineTest, FadeTransitionKeepsInputOffSwapsAtHalfAndHandsOver) {
    Scene* in = Scene::create();
    auto* fade = TransitionFade::create(1.0, in);
    Director::instance().replaceScene(fade);
    // The first step only starts the transition; the 60 frames of the fade are the steps after it.
    step();
    EXPECT_FALSE(EventDispatcher::instance().isEnabled());
    // The incoming scene already runs, so its timers and actions can go on, but it stays hidden
    // until the middle.
    EXPECT_TRUE(in->isRunning());
    EXPECT_FALSE(in->isVisible());
    step(30);
    EXPECT_TRUE(in->isVisible());
    // The outgoing scene can still be read here because the transition has not yet handed over.
    EXPECT_FALSE(scene->isVisible());
    step(29);
    EXPECT_FALSE(EventDispatcher::instance().isEnabled());
    // The 60th frame of the fade ends it: the incoming scene becomes the running one and input
    // comes back in the same step.
    step();
    EXPECT_EQ(Director::instance().getRunningScene(), in);
    EXPECT_TRUE(EventDispatcher::instance().isEnabled());
}

TEST_F(EngineTest, ReplacingDuringATransitionReplacesItSafely) {
    Director::instance().replaceScene(TransitionFade::create(1.0, Scene::create()));
    step(10);
    Scene* other = Scene::create();
    Director::instance().replaceScene(other);
    step();
    EXPECT_EQ(Director::instance().getRunningScene(), other);
    // The fade was cut off after 10 frames, so its normal end never came; input must be switched
    // on again all the same.
    EXPECT_TRUE(EventDispatcher::instance().isEnabled());
}

// A render texture holds what was drawn since its last clear, across several begin/end passes
// (a capture and then a cut drawn over it), and a clear empties it.
TEST_F(EngineTest, ARenderTextureKeepsEveryDrawingSinceItsLastClear) {
    RenderTexture* texture = RenderTexture::create(1024, 768);
    layer->addChild(texture);
    Sprite* a = Sprite::create("Arrow_Indication.png");
    Sprite* b = Sprite::create("Indication_Hand.png");
    texture->clear(0, 0, 0, 1);
    texture->begin();
    texture->visit(a);
    texture->end();
    texture->begin();
    texture->visit(b);
    texture->end();
    // Stops the test here on a wrong size, since the next lines index both entries.
    ASSERT_EQ(texture->lastCapture().size(), 2u);
    EXPECT_EQ(texture->lastCapture()[0].image, "Arrow_Indication.png");
    EXPECT_EQ(texture->lastCapture()[1].image, "Indication_Hand.png");
    texture->visit(a);  // outside begin/end: nothing
    EXPECT_EQ(texture->lastCapture().size(), 2u);
    texture->clear(0, 0, 0, 0);
    EXPECT_TRUE(texture->lastCapture().empty());
    // Drawn into for ever without a clear, it stays bounded.
    texture->begin();
    for (int i = 0; i < 10000; ++i) texture->visit(a);
    texture->end();
    EXPECT_LE(texture->lastCapture().size(), 4096u);
}

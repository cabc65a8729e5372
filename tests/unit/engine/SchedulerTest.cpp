/*
 * Checks on which frame timers fire and in what order a frame does its work. Ticker notes the
 * frame index of each call, so a case reads frame() first, arms a timer, steps, and compares
 * against that start plus the delay times 60. Arming a callback that is already armed on the same
 * node replaces its timer, and several cases rest on that rule.
 */
#include "Fixture.h"

using namespace eng;

namespace {
class Ticker : public Node {
public:
    static Ticker* create() { return makeAutoreleased<Ticker>(); }
    void tick(float) { fires.push_back(Director::instance().frameIndex()); }
    // Arms itself again from within its own call, while the timer that is firing is a one-shot
    // under the same callback.
    void rearmSelf(float) {
        fires.push_back(Director::instance().frameIndex());
        scheduleOnce(&Ticker::rearmSelf, 0.5f);
    }
    void update(float) override { ++updates; }
    std::vector<unsigned long long> fires;
    int updates = 0;
};
}  // namespace

TEST_F(EngineTest, OneShotFiresOnItsFrameAndADelayZeroOneWaitsForTheNextFrame) {
    Ticker* t = Ticker::create();
    layer->addChild(t);
    const auto f0 = frame();
    t->scheduleOnce(&Ticker::tick, 1.0f);
    // Steps twice the delay, so that a one-shot firing again would show up as a second entry.
    step(120);
    ASSERT_EQ(t->fires.size(), 1u);
    EXPECT_EQ(t->fires[0], f0 + 60);

    t->fires.clear();
    const auto f1 = frame();
    t->scheduleOnce(&Ticker::tick, 0.0f);
    // Delay zero must not mean a call from inside scheduleOnce; the callback waits for the next
    // frame.
    EXPECT_TRUE(t->fires.empty());
    step();
    ASSERT_EQ(t->fires.size(), 1u);
    EXPECT_EQ(t->fires[0], f1 + 1);
}

TEST_F(EngineTest, ArmingAnArmedCallbackRestartsItWithTheNewValues) {
    Ticker* t = Ticker::create();
    layer->addChild(t);
    const auto f0 = frame();
    t->schedule(&Ticker::tick, 0.5f);  // repeating
    step(20);
    // Comes at frame 20, before the first repeat would have fired at 30. Nothing of the 20 frames
    // is credited, so the call falls on 20 + 60 = 80.
    t->scheduleOnce(&Ticker::tick, 1.0f);  // replaces it, delay counted anew
    step(200);
    ASSERT_EQ(t->fires.size(), 1u);
    EXPECT_EQ(t->fires[0], f0 + 20 + 60);
}

TEST_F(EngineTest, GeneralFormCallsRepeatPlusOneTimesAndOneShotsMayRearmThemselves) {
    Ticker* t = Ticker::create();
    layer->addChild(t);
    const auto f0 = frame();
    // The arguments are interval, repeats and first delay: 0.5 gives frame 30, then one repeat 15
    // frames later gives 45.
    t->schedule(&Ticker::tick, 0.25f, 1, 0.5f);  // "runs twice"
    step(120);
    const std::vector<unsigned long long> want = {f0 + 30, f0 + 45};
    EXPECT_EQ(t->fires, want);

    Ticker* r = Ticker::create();
    layer->addChild(r);
    r->scheduleOnce(&Ticker::rearmSelf, 0.5f);
    // Calls fall on frames 30, 60 and 90 after arming, the third on the very last step, so a
    // re-arm that lost even one frame would leave two.
    step(90);
    EXPECT_EQ(r->fires.size(), 3u);
}

TEST_F(EngineTest, TimersDueTogetherFireInArmingOrderAndUpdatesEveryFrame) {
    std::vector<std::string> order;
    Node* a = Node::create();
    Node* b = Node::create();
    layer->addChild(a);
    layer->addChild(b);
    b->scheduleOnce([&](float) { order.push_back("b"); }, 0.5f, "x");
    a->scheduleOnce([&](float) { order.push_back("a"); }, 0.5f, "x");
    // Replaces the first timer of b, so "b" is never logged and "b2" takes its place after a in
    // the arming order.
    b->scheduleOnce([&](float) { order.push_back("b2"); }, 0.5f, "x");  // re-arm: a new arming
    step(30);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b2"}));

    Ticker* t = Ticker::create();
    layer->addChild(t);
    t->scheduleUpdate();
    step(10);
    EXPECT_EQ(t->updates, 10);
}

TEST_F(EngineTest, PauseStopsTimersActionsAndInputButNotPostedWork) {
    Ticker* t = Ticker::create();
    layer->addChild(t);
    t->scheduleOnce(&Ticker::tick, 0.1f);
    Director::instance().pause();
    int posted = 0;
    Director::instance().post([&] { ++posted; });
    // Ten times the 6 frames the timer needs, yet it must not fire while paused; the posted work
    // runs once.
    step(60);
    EXPECT_TRUE(t->fires.empty());
    EXPECT_EQ(posted, 1);
    Director::instance().resume();
    // The full 6 frames are still to be waited, as the pause used up none of the delay.
    step(6);
    EXPECT_EQ(t->fires.size(), 1u);
}

TEST_F(EngineTest, FrameOrderPostedInputTimersActionsThenSwap) {
    std::vector<std::string> order;
    auto* l = TouchListener::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        order.push_back("input");
        return true;
    };
    Node* n = Node::create();
    n->setContentSize({1024, 768});
    layer->addChild(n);
    EventDispatcher::instance().addListener(l, n);
    n->scheduleOnce([&](float) { order.push_back("timer"); }, 0.0f, "t");
    // Asks for the new scene from the last of the logged stages, so a swap in this same step must
    // come after the actions.
    n->runAction(CallFunc::create([&] {
        order.push_back("action");
        Scene* next = Scene::create();
        Director::instance().replaceScene(next);
    }));
    Director::instance().post([&] { order.push_back("posted"); });
    Director::instance().queueTouch(TouchPhase::Began, 0, {10, 10});
    // The search below begins here, so that a scene start recorded earlier cannot pass for this
    // swap.
    const size_t before = Journal::instance().size();
    step();
    // The four were set up in a different order, so the result shows the frame's own order and not
    // that of the calls.
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "input", "timer", "action"}));
    bool swapped = false;
    for (size_t i = before; i < Journal::instance().size(); ++i)
        swapped |= Journal::instance().events()[i].kind == "scene running";
    EXPECT_TRUE(swapped);  // the swap came in the same frame
}

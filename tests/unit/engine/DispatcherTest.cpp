/*
 * Checks how touch and key input travels from the Director's queue through the EventDispatcher to
 * listeners bound to nodes. Most cases bind a Probe listener that writes name and phase to a
 * shared log, send phases through touch(), and compare the whole log, so an extra or misplaced
 * delivery fails as surely as a lost one. The nodes get no size or position, so delivery here does
 * not depend on where the touch lands. Each touch() costs one frame, because queued input is
 * handed out while a frame is stepped.
 */
#include "Fixture.h"

using namespace eng;

namespace {
struct Probe {
    std::vector<std::string> log;
    // The three lambdas keep the Probe's address, so it must stay where it is and outlive any
    // touch sent. With claim false the listener still logs its began but refuses the rest of the
    // touch.
    TouchListener* add(Node* node, const std::string& name, bool claim = true) {
        auto* l = TouchListener::create();
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + " began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        EventDispatcher::instance().addListener(l, node);
        return l;
    }
};

// Takes scene coordinates and queues them in the UI form, whose y runs downwards: (100, 100)
// becomes (100, 668) on the 768 high view.
void touch(TouchPhase p, float x = 100, float y = 100) {
    Director::instance().queueTouch(p, 0, Director::instance().convertToUI({x, y}));
    stepFrames(1);
}
}  // namespace

TEST_F(EngineTest, BeganGoesToEveryListenerFrontMostFirstLaterPhasesOnlyToClaimers) {
    Probe p;
    Node* back = Node::create();
    Node* front = Node::create();
    layer->addChild(back, 1);
    layer->addChild(front, 2);
    p.add(back, "back");
    // Refusing the touch must neither hide the began from the node behind nor let "front" see the
    // later phases.
    p.add(front, "front", false);
    touch(TouchPhase::Began);
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    EXPECT_EQ(p.log, (std::vector<std::string>{"front began", "back began", "back moved", "back ended"}));
}

TEST_F(EngineTest, AListenerSwitchedOffMidTouchGetsNothingMoreOfIt) {
    Probe p;
    Node* n = Node::create();
    layer->addChild(n);
    TouchListener* l = p.add(n, "n");
    touch(TouchPhase::Began);
    l->setEnabled(false);
    touch(TouchPhase::Moved);
    // Switching the listener on again does not give back the claim, so the end that follows stays
    // unheard.
    l->setEnabled(true);
    touch(TouchPhase::Ended);
    EXPECT_EQ(p.log, (std::vector<std::string>{"n began"}));
    // A listener that missed the began never gets that touch.
    TouchListener* late = p.add(n, "late");
    (void)late;
    touch(TouchPhase::Began);
    // Both listeners of the node hear the new touch, in registration order, which puts "late"
    // last.
    EXPECT_EQ(p.log.back(), "late began");
}

TEST_F(EngineTest, DispatcherSwitchDropsInputAndVoidsTouchesThatAreDown) {
    Probe p;
    Node* n = Node::create();
    layer->addChild(n);
    p.add(n, "n");
    touch(TouchPhase::Began);
    EventDispatcher::instance().setEnabled(false);
    touch(TouchPhase::Moved);
    // The touch that was down is void once the dispatcher has been off; its end must not reach the
    // listener although input is on again.
    EventDispatcher::instance().setEnabled(true);
    touch(TouchPhase::Ended);
    EXPECT_EQ(p.log, (std::vector<std::string>{"n began"}));
    bool dropped = false;
    for (const auto& e : Journal::instance().events()) dropped |= e.kind == "input dropped";
    EXPECT_TRUE(dropped);
}

TEST_F(EngineTest, SwitchingTheDispatcherOffInsideADispatchStopsIt) {
    Probe p;
    Node* a = Node::create();
    Node* b = Node::create();
    layer->addChild(a, 1);
    layer->addChild(b, 2);
    p.add(a, "a");
    auto* l = TouchListener::create();
    l->onTouchBegan = [](Touch*, Event*) {
        // The node b lies in front at z 2, so this runs before the turn of "a", which must then be
        // skipped within the same began.
        EventDispatcher::instance().setEnabled(false);
        return true;
    };
    EventDispatcher::instance().addListener(l, b);
    touch(TouchPhase::Began);
    EXPECT_TRUE(p.log.empty());
}

TEST_F(EngineTest, ListenersOfNodesNotRunningGetNothingAndRemovalInAHandlerIsSafe) {
    Probe p;
    Node* off = Node::create();
    // The node is never added to the running scene, which is what silences its listener.
    p.add(off, "off");
    Node* self = Node::create();
    layer->addChild(self);
    auto* l = TouchListener::create();
    l->onTouchBegan = [self](Touch*, Event*) {
        self->removeFromParent();
        return true;
    };
    EventDispatcher::instance().addListener(l, self);
    touch(TouchPhase::Began);
    // The claimer's node has left the scene by now, so the end is sent for a touch whose listener
    // is gone.
    touch(TouchPhase::Ended);
    EXPECT_TRUE(p.log.empty());
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(EngineTest, KeyboardBackReachesEnabledListenersAndTouchLocationsConvert) {
    int backs = 0;
    auto* k = KeyboardListener::create();
    k->onKeyReleased = [&](KeyCode c, Event*) { backs += c == KeyCode::Back; };
    EventDispatcher::instance().addListener(k, layer);
    Director::instance().queueKey(KeyCode::Back, true);
    step();
    k->setEnabled(false);
    Director::instance().queueKey(KeyCode::Back, true);
    step();
    EXPECT_EQ(backs, 1);

    const Vec2 v = Director::instance().convertToUI({256, 192});
    EXPECT_NEAR(v.x, 256, 1e-3);
    // The y axis is mirrored in the 768 high view, 768 - 192 = 576, while x stays as it is;
    // converting back gives 192 again.
    EXPECT_NEAR(v.y, 576, 1e-3);
    const Vec2 g = Director::instance().convertToGL(v);
    EXPECT_NEAR(g.y, 192, 1e-3);
}

// What each node owns (actions, timers, listeners, children), kept so that work on one node
// costs what that node has: the rules of the layer must hold across many removals.
#include "Fixture.h"
#include "engine/EventDispatcher.h"
#include "engine/Scheduler.h"
#include "engine/Transition.h"

using namespace eng;

namespace {

// A multiple of 3, so that keeping each third node leaves exactly 100.
constexpr int kNodes = 300;

// The layer holds the nodes and the returned pointers are borrowed. Index order is also order of
// arrival, which the tests below use as the expected order.
std::vector<Node*> children(Layer* layer, int n) {
    std::vector<Node*> out;
    for (int i = 0; i < n; ++i) {
        Node* c = Node::create();
        layer->addChild(c);
        out.push_back(c);
    }
    return out;
}

// Logs its exit; the one named "b" adds a newcomer to its parent as it goes.
class ExitProbe : public Node {
public:
    static ExitProbe* create(std::string name, std::vector<std::string>* log) {
        auto* n = new ExitProbe();
        n->name_ = std::move(name);
        n->log_ = log;
        n->autorelease();
        return n;
    }
    // The newcomer, with z 0 and tag 99, arrives while the parent is still taking its children
    // out. Logging comes first, so the list shows the order in which the exits began.
    void onExit() override {
        log_->push_back(name_);
        if (name_ == "b" && getParent()) getParent()->addChild(Node::create(), 0, 99);
        Node::onExit();
    }

private:
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
};

}  // namespace

TEST_F(EngineTest, ActionsStepInStartOrderAcrossNodesWhateverWasStoppedBefore) {
    std::vector<int> order;
    const std::vector<Node*> nodes = children(layer, kNodes);
    auto logCall = [&order](int i) { return CallFunc::create([&order, i] { order.push_back(i); }); };
    for (int i = 0; i < kNodes; ++i) nodes[i]->runAction(logCall(i));
    // Two thirds stopped: enough dead entries for the manager to drop them.
    for (int i = 0; i < kNodes; ++i)
        if (i % 3 != 0) nodes[i]->stopAllActions();
    // 100 of the 300 actions are left, and the count must leave out the stopped ones even if their
    // entries were still held.
    EXPECT_EQ(ActionManager::instance().size(), static_cast<size_t>(kNodes / 3));
    // Node 1 was stopped above. Its new action must not slip back into the old place between nodes
    // 0 and 3.
    nodes[1]->runAction(logCall(1001));  // run later, steps later
    step();
    std::vector<int> want;
    // Expected are 0, 3, 6 up to 297, then 1001: 101 calls in all, each action finishing in the
    // single step.
    for (int i = 0; i < kNodes; i += 3) want.push_back(i);
    want.push_back(1001);
    EXPECT_EQ(order, want);
    EXPECT_EQ(ActionManager::instance().size(), 0u);
}

TEST_F(EngineTest, StoppingByTagOrPointerTouchesOnlyThatNodesActions) {
    Node* a = Node::create();
    Node* b = Node::create();
    layer->addChild(a);
    layer->addChild(b);
    Action* shared = RepeatForever::create(DelayTime::create(1));
    Action* first = DelayTime::create(5);
    Action* second = DelayTime::create(5);
    first->setTag(7);
    second->setTag(7);
    a->runAction(first);
    a->runAction(second);
    // The same tag on another node, to show that a search by tag stays within the node asked.
    b->runAction(DelayTime::create(5))->setTag(7);
    a->runAction(shared);
    b->stopAction(shared);  // not run on b: nothing happens
    EXPECT_EQ(a->getNumberOfRunningActions(), 3);
    a->stopActionByTag(7);  // the first in start order, on a only
    // Both actions of a carry tag 7, so one stop takes the first and leaves the second to be
    // found.
    EXPECT_EQ(a->getActionByTag(7), second);
    EXPECT_EQ(b->getNumberOfRunningActions(), 1);
    a->stopAction(shared);
    // Of the three actions run on a, the tag took one and the pointer another.
    EXPECT_EQ(ActionManager::instance().actionsOf(a), std::vector<Action*>{second});
}

TEST_F(EngineTest, TimersFireInArmingOrderAfterManyCancelsAndARearmGoesLast) {
    std::vector<int> order;
    const std::vector<Node*> nodes = children(layer, kNodes);
    for (int i = 0; i < kNodes; ++i)
        nodes[i]->scheduleOnce([&order, i](float) { order.push_back(i); }, 0.0f, "k");
    for (int i = 0; i < kNodes; ++i)
        if (i % 3 != 0) nodes[i]->unscheduleAllCallbacks();
    EXPECT_EQ(Scheduler::instance().timerCount(), static_cast<size_t>(kNodes / 3));
    // The key "k" is already armed on this node, so the new callback replaces the old one and also
    // loses its place at the head.
    nodes[0]->scheduleOnce([&order](float) { order.push_back(1000); }, 0.0f, "k");  // re-armed
    EXPECT_TRUE(nodes[0]->isScheduled("k"));
    EXPECT_FALSE(nodes[1]->isScheduled("k"));
    step();
    std::vector<int> want;
    // Starts at 3 because node 0 now fires last, as 1000, and its first callback not at all.
    for (int i = 3; i < kNodes; i += 3) want.push_back(i);
    want.push_back(1000);
    EXPECT_EQ(order, want);
    EXPECT_EQ(Scheduler::instance().timerCount(), 0u);
}

TEST_F(EngineTest, RemoveAllChildrenExitsTheLastFirstCleansUpAndKeepsANewcomer) {
    std::vector<std::string> exits;
    Node* parent = Node::create();
    layer->addChild(parent);
    // Holds the removed nodes alive, so their state can still be read after the parent has let go
    // of them.
    std::vector<RefPtr<Node>> kept;
    for (const char* name : {"a", "b", "c"}) {
        Node* n = ExitProbe::create(name, &exits);
        parent->addChild(n);
        n->runAction(RepeatForever::create(DelayTime::create(1)));
        n->schedule([](float) {}, 1.0f, "tick");
        // Each child gets an endless action, a repeating timer and a listener, one of each kind of
        // thing that clean-up has to take away.
        EventDispatcher::instance().addListener(TouchListener::create(), n);
        kept.emplace_back(n);
    }
    parent->removeAllChildren();
    EXPECT_EQ(exits, (std::vector<std::string>{"c", "b", "a"}));
    // The node that "b" added during the removal survives it. A loop that ran until the list was
    // empty would have taken it too.
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(parent->getChildren()[0]->getTag(), 99);
    for (const RefPtr<Node>& n : kept) {
        EXPECT_EQ(n->getParent(), nullptr);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0);
        EXPECT_FALSE(n->isScheduled("tick"));
        EXPECT_TRUE(EventDispatcher::instance().listenersOf(n.get()).empty());
    }

    // Without clean-up everything is held, paused, and goes on once the node is back.
    Node* held = Node::create();
    parent->addChild(held);
    int ticks = 0;
    held->schedule([&ticks](float) { ++ticks; }, 0.0f, "tick");
    // Without this reference the parent's removal could free the node before it is added again.
    RefPtr<Node> keep(held);
    parent->removeAllChildren(false);
    step(3);
    EXPECT_EQ(ticks, 0);
    // The timer was armed before the removal and is not armed again here, so the ticks below come
    // from the one that was kept. With interval 0 it fires once a frame, giving 2 for two steps.
    parent->addChild(held);
    step(2);
    EXPECT_EQ(ticks, 2);
}

namespace {
// Records the order in which listeners hear a began. The listeners refuse the touch, so one touch
// gives one entry for each listener reached, and they keep this object's address, so it must not
// move.
struct Order {
    std::vector<std::string> log;
    void add(Node* n, const std::string& name) {
        auto* l = TouchListener::create();
        l->onTouchBegan = [this, name](Touch*, Event*) {
            log.push_back(name);
            return false;
        };
        EventDispatcher::instance().addListener(l, n);
    }
    // Calls the dispatcher directly instead of queueing, so no frame passes and nothing but the
    // scene's present state decides the order. The end closes touch 0 before the next call uses
    // the same id.
    std::vector<std::string> touch() {
        log.clear();
        EventDispatcher::instance().dispatchTouch(TouchPhase::Began, 0, {10, 10});
        EventDispatcher::instance().dispatchTouch(TouchPhase::Ended, 0, {10, 10});
        return log;
    }
};
}  // namespace

TEST_F(EngineTest, TouchOrderFollowsEveryChangeOfTheScene) {
    using V = std::vector<std::string>;
    Order o;
    Node* a = Node::create();
    Node* b = Node::create();
    Node* under = Node::create();  // drawn before a, its parent
    Node* over = Node::create();   // drawn after a
    layer->addChild(a, 1);
    layer->addChild(b, 2);
    a->addChild(under, -1);
    a->addChild(over, 0);
    o.add(a, "a");
    o.add(b, "b");
    o.add(under, "under");
    o.add(over, "over");
    o.add(layer, "layer");
    o.add(b, "b2");  // one node's listeners keep their registration order
    // Front to back is the reverse of drawing: b at z 2 first, then the subtree of a with "over"
    // before its parent and "under" after it, and the layer behind all its children here.
    EXPECT_EQ(o.touch(), (V{"b", "b2", "over", "a", "under", "layer"}));
    EXPECT_EQ(o.touch(), (V{"b", "b2", "over", "a", "under", "layer"}));

    // The whole subtree moves with a, so "under", for all its z of -1, now comes before b.
    a->setLocalZOrder(3);
    EXPECT_EQ(o.touch(), (V{"over", "a", "under", "b", "b2", "layer"}));
    b->removeFromParent();
    Node* late = Node::create();
    layer->addChild(late, 3);  // the newest of its z
    o.add(late, "late");
    // Both late and a have z 3; the one added last is drawn later and so is served first.
    EXPECT_EQ(o.touch(), (V{"late", "over", "a", "under", "layer"}));
    RefPtr<Node> keep(a);
    a->removeFromParentAndCleanup(false);  // not running: its listeners wait
    EXPECT_EQ(o.touch(), (V{"late", "layer"}));
    // No listener is registered again: those of a and its two children waited with their nodes and
    // take their new place at z 4.
    layer->addChild(a, 4);
    EXPECT_EQ(o.touch(), (V{"over", "a", "under", "late", "layer"}));
}

TEST_F(EngineTest, DuringATransitionTheIncomingSceneIsServedBeforeTheOutgoingOne) {
    using V = std::vector<std::string>;
    Order o;
    o.add(layer, "out");
    Scene* in = Scene::create();
    Layer* inLayer = Layer::create();
    in->addChild(inLayer);
    o.add(inLayer, "in");
    auto* t = TransitionFade::create(1.0, in);
    Node* mask = Node::create();
    // In an ordinary parent a child with negative z is served after it, as "under" was above; here
    // the mask still comes before the transition.
    t->addChild(mask, -5);  // a transition's own children come after it, whatever their z
    o.add(mask, "mask");
    o.add(t, "transition");
    Director::instance().replaceScene(t);
    step();
    // A running transition keeps the dispatcher off, so it must be switched on by hand or no
    // listener would be reached.
    EventDispatcher::instance().setEnabled(true);
    EXPECT_EQ(o.touch(), (V{"mask", "transition", "in", "out"}));
}

TEST_F(EngineTest, AHandlerThatRemovesLaterListenersNodesIsSafe) {
    Order o;
    Node* front = Node::create();
    layer->addChild(front, 2);
    std::vector<Node*> back = children(layer, 5);
    for (Node* n : back) o.add(n, "back");
    auto* l = TouchListener::create();
    // Reacts to the began alone, so the end sent by touch() does not run the removal a second time
    // on nodes that may be gone.
    l->onTouchBegan = [&back](Touch*, Event*) {
        for (Node* n : back) n->removeFromParent();
        return false;
    };
    EventDispatcher::instance().addListener(l, front);
    // The front node at z 2 is served first, and the five behind it lose their nodes before their
    // turn comes.
    EXPECT_TRUE(o.touch().empty());
    EXPECT_EQ(layer->getChildrenCount(), 1u);
}

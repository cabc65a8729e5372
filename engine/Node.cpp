/*
 * Keeps a tree of nodes whose children are retained and sorted by (z, arrival), and builds
 * matrices from each node's placement up the parent chain. Adding a child to a running node enters
 * its subtree; removal exits it if it runs, cleans it up on request, then drops the parent link
 * and the reference. Actions, timers and listeners are held with singleton managers, to which the
 * node passes itself as owner. Changes of order or running state bump a shared version number, so
 * an order cached elsewhere can be told stale.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/EventDispatcher.h"
#include "engine/Scheduler.h"

namespace eng {

namespace {
// Shared by all nodes and only counted up, so no two nodes hold the same arrival number and the
// sibling order has no ties.
unsigned long long g_arrival = 0;
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// Draw order among siblings: by z, ties by arrival.
bool drawsBefore(const Node* a, const Node* b) {
    return a->getLocalZOrder() < b->getLocalZOrder() ||
           (a->getLocalZOrder() == b->getLocalZOrder() && a->arrivalOrder() < b->arrivalOrder());
}
}  // namespace

unsigned long long Node::graphVersion_ = 0;

Node* Node::create() { return makeAutoreleased<Node>(); }

Node::Node() : arrival_(++g_arrival) {}

Node::~Node() {
    for (Node* c : children_) {
        // A child retained elsewhere outlives this node, so its parent link must go before the
        // release. No exit or cleanup calls are made from here.
        c->parent_ = nullptr;
        c->release();
    }
    children_.clear();
    // The managers refer to this node by address, so each must let go of it before its memory
    // does.
    ActionManager::instance().removeAllFromTarget(this);
    Scheduler::instance().cancelAll(this);
    Scheduler::instance().removeUpdate(this);
    EventDispatcher::instance().removeListenersForNode(this);
}

// --- children ---

void Node::insertChild(Node* child) {
    // Draw order by z, ties by arrival: a child goes after every sibling of its z.
    children_.insert(std::upper_bound(children_.begin(), children_.end(), child, drawsBefore), child);
    graphChanged();
}

std::vector<Node*>::iterator Node::findChild(Node* child) {
    // Children stay sorted by (z, arrival), which no two share.
    auto it = std::lower_bound(children_.begin(), children_.end(), child, drawsBefore);
    if (it != children_.end() && *it == child) return it;
    // Reached when the binary search misses, as for a node that is not in the list; end() then
    // means not found.
    return std::find(children_.begin(), children_.end(), child);
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        auto& sib = parent_->children_;
        // The binary search compares the node's present z and arrival, so it must leave the list
        // before either one changes.
        auto it = parent_->findChild(this);
        if (it != sib.end()) sib.erase(it);
    }
    localZ_ = z;
    // A new arrival number puts the node last among the siblings of its z, even if z is the same:
    // A, B, C at z 0 become B, C, A after A is set to 0 again.
    arrival_ = ++g_arrival;
    if (parent_) parent_->insertChild(this);
}

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int z, int tag) {
    // A child that already has a parent is refused, not moved: remove it from the old parent
    // first.
    if (!child || child == this || child->parent_) return;
    // The tree's own reference, given back when the child is removed or this node is destroyed.
    child->retain();
    child->parent_ = this;
    child->localZ_ = z;
    child->tag_ = tag;
    child->arrival_ = ++g_arrival;
    insertChild(child);
    // Entered only once linked and listed, so the handlers can see the parent. Under a node that
    // is not running, the child waits for that node's onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(Node* child, bool cleanup) {
    auto it = findChild(child);
    // During its own exit handlers a child still has parent_ set but has left the list; a nested
    // removal ends here instead of releasing it twice.
    if (it == children_.end()) return;
    children_.erase(it);
    graphChanged();
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The link lasts through the exit and cleanup calls, which may still need the parent. The
    // release comes last, since it may destroy the child.
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child && child->parent_ == this) detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // One pass, last child first as one removal after another would go. A child added meanwhile
    // (by an exit handler) stays.
    std::vector<Node*> gone;
    // The handlers below work on an emptied children_, so what they add or remove there cannot
    // upset this pass's iterators.
    gone.swap(children_);
    graphChanged();
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
        Node* child = *it;
        if (child->running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Children are kept in draw order; the first added wins among equals.
    Node* best = nullptr;
    // The whole list is scanned because draw order is not arrival order: a match at z 5 with
    // arrival 3 beats one at z 0 with arrival 8. Setting a node's z renews its arrival, so it then
    // counts as added later.
    for (Node* c : children_)
        if (c->tag_ == tag && (!best || c->arrival_ < best->arrival_)) best = c;
    return best;
}

void Node::collectDrawOrder(std::vector<Node*>& out) {
    size_t i = 0;
    // Relies on the sort by z: this loop stops at the first child of z 0 or more and the second
    // goes on from there. Children at -1, 0 and 2 give -1, this node, 0, 2.
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) children_[i]->collectDrawOrder(out);
    out.push_back(this);
    for (; i < children_.size(); ++i) children_[i]->collectDrawOrder(out);
}

// --- transforms ---

Affine Node::nodeToParentTransform() const {
    const double ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
    const double rx = rotX_ * kDegToRad, ry = rotY_ * kDegToRad;
    Affine m;
    // rotY_ turns the x axis and rotX_ the y axis, so equal angles rotate and unequal ones skew.
    // At 90 degrees and scale 1, a = 0, b = -1, c = 1, d = 0: the x axis points down, which is
    // clockwise with y up.
    m.a = std::cos(ry) * scaleX_;
    m.b = -std::sin(ry) * scaleX_;
    m.c = std::sin(rx) * scaleY_;
    m.d = std::cos(rx) * scaleY_;
    // Adding the anchor offset cancels the one subtracted below, so an unscaled, unrotated box has
    // its origin at position_, while scale and rotation still pivot on the anchor.
    const double px = position_.x + (ignoreAnchorForPosition_ ? ax : 0.0);
    const double py = position_.y + (ignoreAnchorForPosition_ ? ay : 0.0);
    // Chooses the translation that lands the anchor on (px, py). Size 100 x 50, anchor (0.5, 0.5)
    // and position (200, 100), unrotated at scale 1, put the origin at (150, 75).
    m.tx = px - (m.a * ax + m.c * ay);
    m.ty = py - (m.b * ax + m.d * ay);
    return m;
}

Affine Node::nodeToWorldTransform() const {
    Affine m = nodeToParentTransform();
    // Parents multiply on the left because their matrix applies after the child's. Nothing is
    // cached, so each call walks up to the root.
    for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
    return m;
}

bool Node::worldTransformInvertible() const { return nodeToWorldTransform().invertible(); }

Affine Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    const Affine m = nodeToWorldTransform();
    if (!m.invertible()) return {-1e9f, -1e9f};
    return m.inverse().apply(world);
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const { return nodeToWorldTransform().apply(local); }

Rect Node::getBoundingBox() const {
    const Rect r = localBox();
    const Rect box = nodeToParentTransform().applyRect(r);
    // A zero-sized content rectangle stays unhittable, whatever the transform.
    if (r.empty()) return {box.origin.x, box.origin.y, 0, 0};
    return box;
}

Rect Node::worldBoundingBox() const {
    const Rect r = localBox();
    const Rect box = nodeToWorldTransform().applyRect(r);
    if (r.empty()) return {box.origin.x, box.origin.y, 0, 0};
    return box;
}

// --- running state ---

void Node::onEnter() {
    running_ = true;
    graphChanged();
    // Handlers may add children, so the loop goes by index and reads the size again each time;
    // iterators could dangle.
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* c = children_[i];
        // A child added by a handler during this loop was already entered by addChild, since
        // running_ is set by then.
        if (!c->running_) c->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->onExitTransitionDidStart();
}

void Node::onExit() {
    // Cleared before the children exit, so a child added by one of their handlers is not entered.
    running_ = false;
    graphChanged();
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* c = children_[i];
        if (c->running_) c->onExit();
    }
}

// Does not touch the tree or the running state. Removal with cleanup false skips this, leaving the
// node's actions, timers and listeners registered.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    EventDispatcher::instance().removeListenersForNode(this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->cleanup();
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (action) ActionManager::instance().add(action, this);
    return action;
}

void Node::stopAllActions() { ActionManager::instance().removeAllFromTarget(this); }

void Node::stopAction(Action* action) {
    if (action) ActionManager::instance().remove(action, this);
}

void Node::stopActionByTag(int tag) { ActionManager::instance().removeByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return ActionManager::instance().getByTag(tag, this); }

// --- timers ---

void Node::scheduleSelector(Selector sel, float interval, unsigned repeat, float delay) {
    Ref* self = this;
    // Timers are keyed by (selector, name): selector timers leave the name empty, closure timers
    // pass a null selector. The closure holds a plain pointer without retaining the node; the
    // destructor's cancelAll ends the timer first.
    Scheduler::instance().arm(
        this, {sel, {}}, [self, sel](float dt) { (self->*sel)(dt); }, interval, repeat, delay);
}

void Node::unscheduleSelector(Selector sel) { Scheduler::instance().cancel(this, {sel, {}}); }

bool Node::isSelectorScheduled(Selector sel) const { return Scheduler::instance().isArmed(this, {sel, {}}); }

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    // The interval is passed as the initial delay too.
    Scheduler::instance().arm(this, {nullptr, key}, std::move(fn), interval, kRepeatForever, interval);
}

void Node::schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Scheduler::instance().arm(this, {nullptr, key}, std::move(fn), interval, repeat, delay);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    // With no repeats there is nothing for an interval to space, so only the delay matters.
    Scheduler::instance().arm(this, {nullptr, key}, std::move(fn), 0.0, 0, delay);
}

void Node::unschedule(const std::string& key) { Scheduler::instance().cancel(this, {nullptr, key}); }

bool Node::isScheduled(const std::string& key) const {
    return Scheduler::instance().isArmed(this, {nullptr, key});
}

void Node::unscheduleAllCallbacks() { Scheduler::instance().cancelAll(this); }

void Node::scheduleUpdate() { Scheduler::instance().addUpdate(this); }

void Node::unscheduleUpdate() { Scheduler::instance().removeUpdate(this); }

}  // namespace eng

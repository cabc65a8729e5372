/*
 * Decides which listeners receive a touch or a key, and in what order. Listeners belong to nodes,
 * and the draw order of the running scene, front-most first, sets who is asked first. For a touch,
 * the began phase settles who takes part, and later phases of that finger go only to those
 * listeners. Handlers may remove listeners, delete nodes or turn input off in mid-event, so
 * dispatch works on retained copies and checks again before each call.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <utility>

#include "engine/Director.h"
#include "engine/Journal.h"
#include "engine/Node.h"
#include "engine/Pool.h"
#include "engine/Transition.h"

namespace eng {

// --- touches ---

Vec2 Touch::getLocation() const { return Director::instance().convertToGL(view_); }
// Only view pixels are stored; each call converts them with the view and design size of that
// moment.
Vec2 Touch::getPreviousLocation() const { return Director::instance().convertToGL(prevView_); }
Vec2 Touch::getStartLocation() const { return Director::instance().convertToGL(startView_); }

// The old position must be saved before it is overwritten. At the start both are the same point,
// so the first movement is zero.
void Touch::setTouchInfo(int id, const Vec2& view, bool start) {
    id_ = id;
    prevView_ = start ? view : view_;
    view_ = view;
    if (start) startView_ = view;
}

// --- listeners ---

void EventListener::setEnabled(bool on) {
    // Only the step from on to off counts. A claim remembers the generation it was made under, so
    // turning a listener off and on again does not bring its old touches back.
    if (enabled_ && !on) ++generation_;
    enabled_ = on;
}

// The new listener is in the release pool and lives past the drain only if something retains it,
// as addListener does.
TouchListener* TouchListener::create() {
    auto* l = new TouchListener();
    l->autorelease();
    return l;
}

TouchAllAtOnceListener* TouchAllAtOnceListener::create() {
    auto* l = new TouchAllAtOnceListener();
    l->autorelease();
    return l;
}

KeyboardListener* KeyboardListener::create() {
    auto* l = new KeyboardListener();
    l->autorelease();
    return l;
}

// --- dispatcher ---

EventDispatcher& EventDispatcher::instance() {
    static EventDispatcher d;
    return d;
}

// A listener serves one node at a time: adding one that is already registered does nothing, and it
// must be removed first.
void EventDispatcher::addListener(EventListener* listener, Node* node) {
    if (!listener || !node || listener->node_) return;
    listener->retain();
    listener->node_ = node;
    listener->order_ = nextOrder_++;
    // Taken before the push, when the size is the index the listener is about to get.
    slots_[listener] = listeners_.size();
    listeners_.push_back(listener);
    node->listeners_.push_back(listener);
    ++version_;
}

void EventDispatcher::removeListener(EventListener* listener) {
    // Only what is registered is looked at: a listener already removed may be gone.
    auto slot = slots_.find(listener);
    if (slot == slots_.end()) return;
    // A hole is left instead of closing the gap, so the indices kept for all other listeners stay
    // right and a removal needs no shifting.
    listeners_[slot->second] = nullptr;
    slots_.erase(slot);
    ++holes_;
    ++version_;
    auto& own = listener->node_->listeners_;
    auto it = std::find(own.begin(), own.end(), listener);
    if (it != own.end()) own.erase(it);
    listener->node_ = nullptr;
    // Claims still held on this listener become stale, even if it is registered again before the
    // finger lifts.
    ++listener->generation_;
    // This may be the last reference, so nothing below touches the listener.
    listener->release();
    if (worthCompacting(holes_, slots_.size())) compact();
}

// Drops the holes and records the new index of each listener that stays; the two must change
// together, or a later removal would clear the wrong place.
void EventDispatcher::compact() {
    sweep(listeners_, [this](EventListener* l, size_t at) {
        if (!l) return false;
        slots_[l] = at;
        return true;
    });
    holes_ = 0;
}

void EventDispatcher::removeListenersForNode(Node* node) {
    if (node->listeners_.empty()) return;
    // Copied because each removal erases from the node's own list.
    const SmallVector<EventListener*> gone = node->listeners_;
    for (EventListener* l : gone) removeListener(l);
}

std::vector<EventListener*> EventDispatcher::listenersOf(const Node* node) const {
    return {node->listeners_.begin(), node->listeners_.end()};
}

// Gives back the reference that each claim and each all-at-once entry holds. It can run inside a
// handler, which is why dispatchTouch keeps its own copies.
void EventDispatcher::voidClaims() {
    for (auto& [id, claims] : claims_)
        for (Claim& c : claims) c.listener->release();
    claims_.clear();
    for (auto& [id, ls] : allAtOnce_)
        for (EventListener* l : ls) l->release();
    allAtOnce_.clear();
    touches_.clear();
}

// A claim counts only while the listener is on and its generation is still the one it claimed
// with.
bool EventDispatcher::holds(const EventListener* listener, int id) const {
    const auto it = claims_.find(id);
    if (it == claims_.end() || !listener->isEnabled()) return false;
    for (const Claim& c : it->second)
        if (c.listener == listener && c.generation == listener->generation()) return true;
    return false;
}

// Setting the same value again does nothing and is not journaled.
void EventDispatcher::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    Journal::instance().record(on ? "dispatcher on" : "dispatcher off");
    // A touch that is down now gets no later phase, even once input is back.
    if (!on) voidClaims();
}

namespace {

// Where a node comes in the running scene's draw order, as a key that sorts the same way: the
// part of the scene it is in, then the (z, arrival) of each node on its way down, then a mark
// for the node itself that sorts after its children with z < 0 and before the others. False
// for a node outside the running scene.
using DrawKey = std::vector<std::pair<long long, unsigned long long>>;

// Collected from the node up to its root and then reversed, so that comparing two keys starts at
// the root. The key is usable only when the result is true.
bool drawKey(const Node* n, const Scene* running, DrawKey& key) {
    key.clear();
    key.emplace_back(-1, 0);
    const Node* root = n;
    for (const Node* p = n->getParent(); p; p = p->getParent()) {
        // Doubling z leaves odd numbers free for the node's own mark. Children at z -1 and 0 give
        // -2 and 0, and the parent's -1 falls between them.
        key.emplace_back(2LL * root->getLocalZOrder(), root->arrivalOrder());
        root = p;
    }
    // A transition draws its outgoing scene, its incoming one, itself, then all its children.
    long long part = 0;
    // A root other than the running scene counts only if it is one of the two scenes of a running
    // transition.
    if (root != running) {
        const auto* t = dynamic_cast<const TransitionScene*>(running);
        if (!t) return false;
        if (root == t->outScene())
            part = 0;
        else if (root == t->inScene())
            part = 1;
        else
            return false;
    } else if (dynamic_cast<const TransitionScene*>(running)) {
        // The transition's own listener gets 2 and its children 3, so both come in front of the
        // two scenes' listeners.
        part = n == running ? 2 : 3;
    }
    key.emplace_back(part, 0);
    std::reverse(key.begin(), key.end());
    return true;
}

}  // namespace

// Keeps one sorted list per listener type and rebuilds it only when the node graph, the
// registrations or the running scene changed. The result refers to that stored list, which a
// handler's changes can cause to be rebuilt, so callers that run handlers copy it first.
const std::vector<EventListener*>& EventDispatcher::ordered(EventListener::Type type) {
    Order& o = orders_[static_cast<int>(type)];
    Scene* scene = Director::instance().getRunningScene();
    if (o.valid && o.graph == Node::graphVersion() && o.listeners == version_ && o.scene == scene)
        return o.list;
    o.valid = true;
    o.graph = Node::graphVersion();
    o.listeners = version_;
    o.scene = scene;
    o.list.clear();
    if (!scene) return o.list;
    std::vector<std::pair<DrawKey, EventListener*>> found;
    DrawKey key;
    for (EventListener* l : listeners_) {
        // Whether a listener is enabled is not tested here: setEnabled does not change the
        // version, so a stored list could not notice. That test is made at delivery.
        if (!l || l->type() != type || !l->node_->isRunning() || !drawKey(l->node_, scene, key)) continue;
        found.emplace_back(key, l);
    }
    // Front-most first; several on one node keep their registration order.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return b.first < a.first; });
    o.list.reserve(found.size());
    for (auto& f : found) o.list.push_back(f.second);
    return o.list;
}

namespace {
// Asked again before each handler, since an earlier one may have changed the answer. Registration
// comes first because a removed listener has no node.
bool deliverable(const EventListener* l) {
    return l->isRegistered() && l->isEnabled() && l->node()->isRunning();
}

// The listeners one event goes to, each kept alive until the event is through, whatever its
// handlers remove.
std::vector<RefPtr<EventListener>> snapshot(const std::vector<EventListener*>& list) {
    return {list.begin(), list.end()};
}
}  // namespace

// A began asks listeners one by one and records who claims the finger; moved, ended and cancelled
// are passed on by that record.
void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& viewPoint) {
    if (!enabled_) return;
    if (!multiTouch_ && id != 0) {
        Journal::instance().record("input dropped", {}, "finger " + std::to_string(id) + " (single touch)");
        return;
    }
    Touch& touch = touches_[id];
    touch.setTouchInfo(id, viewPoint, phase == TouchPhase::Began);
    // Handlers get a copy, because turning the dispatcher off empties the touch table while they
    // still hold the pointer.
    Touch copy = touch;
    Event event;

    if (phase == TouchPhase::Began) {
        // A second began for a finger that is down replaces its claims.
        if (auto it = claims_.find(id); it != claims_.end()) {
            for (Claim& c : it->second) c.listener->release();
            claims_.erase(it);
        }
        std::vector<Claim> claims;
        for (const RefPtr<EventListener>& base : snapshot(ordered(EventListener::Type::TouchOneByOne))) {
            if (!enabled_) break;
            auto* l = static_cast<TouchListener*>(base.get());
            if (!deliverable(l) || !l->onTouchBegan) continue;
            RefPtr<EventListener> keepL(l);
            RefPtr<Node> keepN(l->node());
            // Read before the handler runs. One that turns its listener off and on again while
            // claiming leaves a claim that is already stale.
            const unsigned gen = l->generation();
            if (l->onTouchBegan(&copy, &event)) {
                l->retain();
                claims.push_back({l, gen});
                // Swallowing, like stopping the event, ends only the one-by-one round; all-at-once
                // listeners still get the touch.
                if (l->isSwallowTouches()) break;
            }
            if (event.isStopped()) break;
        }
        // If a handler turned the dispatcher off, the record was already emptied, so new claims
        // are released instead of stored.
        if (enabled_ && !claims.empty())
            claims_[id] = std::move(claims);
        else
            for (Claim& c : claims) c.listener->release();
        if (enabled_) {
            std::vector<EventListener*> all;
            for (EventListener* base : ordered(EventListener::Type::TouchAllAtOnce))
                if (deliverable(base)) {
                    base->retain();
                    all.push_back(base);
                }
            // The entry takes over the references retained above, and later phases of this finger
            // go to this list.
            if (!all.empty()) allAtOnce_[id] = all;
            std::vector<Touch*> list{&copy};
            for (EventListener* base : all) {
                if (!enabled_) break;
                auto* l = static_cast<TouchAllAtOnceListener*>(base);
                RefPtr<Node> keepN(l->node());
                if (deliverable(l) && l->onTouchesBegan) l->onTouchesBegan(list, &event);
            }
        }
        return;
    }

    // Later phases go only to the listeners that claimed the began and are still on.
    std::vector<Claim> claims;
    if (auto it = claims_.find(id); it != claims_.end()) {
        // The copy holds its own references, so a handler that voids all claims cannot free a
        // listener this loop has yet to reach.
        claims = it->second;
        for (Claim& c : claims) c.listener->retain();
    }
    for (Claim& c : claims) {
        if (!enabled_) break;
        auto* l = static_cast<TouchListener*>(c.listener);
        // Skips a listener that was turned off or removed since the began, even if it is back by
        // now.
        if (!deliverable(l) || l->generation() != c.generation) continue;
        RefPtr<Node> keepN(l->node());
        switch (phase) {
            case TouchPhase::Moved:
                if (l->onTouchMoved) l->onTouchMoved(&copy, &event);
                break;
            case TouchPhase::Ended:
                if (l->onTouchEnded) l->onTouchEnded(&copy, &event);
                break;
            case TouchPhase::Cancelled:
                if (l->onTouchCancelled) l->onTouchCancelled(&copy, &event);
                break;
            case TouchPhase::Began:
                break;
        }
    }
    for (Claim& c : claims) c.listener->release();

    std::vector<EventListener*> all;
    if (auto it = allAtOnce_.find(id); it != allAtOnce_.end()) {
        // These entries carry no generation; being registered, on and in a running node at this
        // moment is enough.
        all = it->second;
        for (EventListener* l : all) l->retain();
    }
    std::vector<Touch*> list{&copy};
    for (EventListener* base : all) {
        if (!enabled_) break;
        auto* l = static_cast<TouchAllAtOnceListener*>(base);
        if (!deliverable(l)) continue;
        RefPtr<Node> keepN(l->node());
        // A began has returned earlier, so what is neither moved nor ended is a cancel.
        auto& handler = phase == TouchPhase::Moved   ? l->onTouchesMoved
                        : phase == TouchPhase::Ended ? l->onTouchesEnded
                                                     : l->onTouchesCancelled;
        if (handler) handler(list, &event);
    }
    for (EventListener* l : all) l->release();

    // The finger is up, so its record goes. The entries are looked up afresh, because a handler
    // may have emptied the tables.
    if (phase != TouchPhase::Moved) {
        if (auto it = claims_.find(id); it != claims_.end()) {
            for (Claim& c : it->second) c.listener->release();
            claims_.erase(it);
        }
        if (auto it = allAtOnce_.find(id); it != allAtOnce_.end()) {
            for (EventListener* l : it->second) l->release();
            allAtOnce_.erase(it);
        }
        touches_.erase(id);
    }
}

// Keys are not claimed: a press and its release each go to all keyboard listeners, front-most
// first, until one stops the event.
void EventDispatcher::dispatchKey(KeyCode key, bool released) {
    if (!enabled_) return;
    Event event;
    for (const RefPtr<EventListener>& base : snapshot(ordered(EventListener::Type::Keyboard))) {
        if (!enabled_) break;
        auto* l = static_cast<KeyboardListener*>(base.get());
        if (!deliverable(l)) continue;
        RefPtr<EventListener> keepL(l);
        RefPtr<Node> keepN(l->node());
        auto& handler = released ? l->onKeyReleased : l->onKeyPressed;
        if (handler) handler(key, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::reset() {
    voidClaims();
    std::vector<EventListener*> all;
    // The list is taken out first, so code run by the releases below finds an empty dispatcher.
    all.swap(listeners_);
    slots_.clear();
    holes_ = 0;
    ++version_;
    // Every link between node and listener is cut before the first release, because a release can
    // destroy a listener.
    for (EventListener* l : all) {
        if (!l) continue;
        l->node_->listeners_.clear();
        l->node_ = nullptr;
    }
    for (EventListener* l : all)
        if (l) l->release();
    // The stored orders hold plain pointers to listeners and a scene, so they are dropped along
    // with them.
    for (Order& o : orders_) o = Order{};
    enabled_ = true;
    multiTouch_ = true;
}

}  // namespace eng

#include "engine/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/Journal.h"
#include "engine/Node.h"

namespace eng {

// --- touches ---

Vec2 Touch::getLocation() const { return Director::instance().convertToGL(view_); }
Vec2 Touch::getPreviousLocation() const { return Director::instance().convertToGL(prevView_); }
Vec2 Touch::getStartLocation() const { return Director::instance().convertToGL(startView_); }

void Touch::setTouchInfo(int id, const Vec2& view, bool start) {
    id_ = id;
    prevView_ = start ? view : view_;
    view_ = view;
    if (start) startView_ = view;
}

// --- listeners ---

void EventListener::setEnabled(bool on) {
    if (enabled_ && !on) ++generation_;
    enabled_ = on;
}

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

void EventDispatcher::addListener(EventListener* listener, Node* node) {
    if (!listener || !node || listener->node_) return;
    listener->retain();
    listener->node_ = node;
    listener->order_ = nextOrder_++;
    listeners_.push_back(listener);
}

void EventDispatcher::removeListener(EventListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    listener->node_ = nullptr;
    ++listener->generation_;
    listener->release();
}

void EventDispatcher::removeListenersForNode(Node* node) {
    std::vector<EventListener*> gone;
    for (EventListener* l : listeners_)
        if (l->node_ == node) gone.push_back(l);
    for (EventListener* l : gone) removeListener(l);
}

std::vector<EventListener*> EventDispatcher::listenersOf(const Node* node) const {
    std::vector<EventListener*> out;
    for (EventListener* l : listeners_)
        if (l->node_ == node) out.push_back(l);
    return out;
}

void EventDispatcher::voidClaims() {
    for (auto& [id, claims] : claims_)
        for (Claim& c : claims) c.listener->release();
    claims_.clear();
    for (auto& [id, ls] : allAtOnce_)
        for (EventListener* l : ls) l->release();
    allAtOnce_.clear();
    touches_.clear();
}

void EventDispatcher::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    Journal::instance().record(on ? "dispatcher on" : "dispatcher off");
    // A touch that is down now gets no later phase, even once input is back.
    if (!on) voidClaims();
}

// Listeners of one type on running nodes, front-most node first; several on one node keep
// the order they were registered in.
std::vector<EventListener*> EventDispatcher::ordered(EventListener::Type type) const {
    std::vector<EventListener*> out;
    Scene* scene = Director::instance().getRunningScene();
    if (!scene) return out;
    std::vector<Node*> draw;
    scene->collectDrawOrder(draw);
    std::unordered_map<const Node*, size_t> rank;
    rank.reserve(draw.size());
    for (size_t i = 0; i < draw.size(); ++i) rank[draw[i]] = i;
    for (EventListener* l : listeners_)
        if (l->type() == type && l->node_->isRunning() && rank.count(l->node_)) out.push_back(l);
    std::stable_sort(out.begin(), out.end(), [&](const EventListener* a, const EventListener* b) {
        return rank.at(a->node_) > rank.at(b->node_);
    });
    return out;
}

namespace {
bool deliverable(const EventListener* l) {
    return l->isRegistered() && l->isEnabled() && l->node()->isRunning();
}
}  // namespace

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& viewPoint) {
    if (!enabled_) return;
    if (!multiTouch_ && id != 0) {
        Journal::instance().record("input dropped", {}, "finger " + std::to_string(id) + " (single touch)");
        return;
    }
    Touch& touch = touches_[id];
    touch.setTouchInfo(id, viewPoint, phase == TouchPhase::Began);
    Touch copy = touch;
    Event event;

    if (phase == TouchPhase::Began) {
        // A second began for a finger that is down replaces its claims.
        if (auto it = claims_.find(id); it != claims_.end()) {
            for (Claim& c : it->second) c.listener->release();
            claims_.erase(it);
        }
        std::vector<Claim> claims;
        for (EventListener* base : ordered(EventListener::Type::TouchOneByOne)) {
            if (!enabled_) break;
            auto* l = static_cast<TouchListener*>(base);
            if (!deliverable(l) || !l->onTouchBegan) continue;
            RefPtr<EventListener> keepL(l);
            RefPtr<Node> keepN(l->node());
            const unsigned gen = l->generation();
            if (l->onTouchBegan(&copy, &event)) {
                l->retain();
                claims.push_back({l, gen});
                if (l->isSwallowTouches()) break;
            }
            if (event.isStopped()) break;
        }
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
        claims = it->second;
        for (Claim& c : claims) c.listener->retain();
    }
    for (Claim& c : claims) {
        if (!enabled_) break;
        auto* l = static_cast<TouchListener*>(c.listener);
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
        all = it->second;
        for (EventListener* l : all) l->retain();
    }
    std::vector<Touch*> list{&copy};
    for (EventListener* base : all) {
        if (!enabled_) break;
        auto* l = static_cast<TouchAllAtOnceListener*>(base);
        if (!deliverable(l)) continue;
        RefPtr<Node> keepN(l->node());
        auto& handler = phase == TouchPhase::Moved   ? l->onTouchesMoved
                        : phase == TouchPhase::Ended ? l->onTouchesEnded
                                                     : l->onTouchesCancelled;
        if (handler) handler(list, &event);
    }
    for (EventListener* l : all) l->release();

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

void EventDispatcher::dispatchKey(KeyCode key, bool released) {
    if (!enabled_) return;
    Event event;
    for (EventListener* base : ordered(EventListener::Type::Keyboard)) {
        if (!enabled_) break;
        auto* l = static_cast<KeyboardListener*>(base);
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
    all.swap(listeners_);
    for (EventListener* l : all) {
        l->node_ = nullptr;
        l->release();
    }
    enabled_ = true;
    multiTouch_ = true;
}

}  // namespace eng

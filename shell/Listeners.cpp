/*
 * Connects the engine's touch and key callbacks to a layer's own virtual handlers. Each entry
 * point creates a listener, fills in its callbacks and registers it with the shared dispatcher
 * against that layer. The callbacks hold the layer as a plain pointer, so they must not run once
 * the layer is gone.
 */
#include "shell/Listeners.h"

#include <memory>

namespace shell {

namespace {

void listenToEveryFinger(eng::TouchListener* l, eng::Layer* layer) {
    l->onTouchBegan = [layer](eng::Touch* t, eng::Event* e) { return layer->onTouchBegan(t, e); };
    l->onTouchMoved = [layer](eng::Touch* t, eng::Event* e) { layer->onTouchMoved(t, e); };
    l->onTouchEnded = [layer](eng::Touch* t, eng::Event* e) { layer->onTouchEnded(t, e); };
    l->onTouchCancelled = [layer](eng::Touch* t, eng::Event* e) { layer->onTouchCancelled(t, e); };
}

void listenToOneFinger(eng::TouchListener* l, eng::Layer* layer) {
    constexpr int kNone = -1;
    // The four callbacks share this one id and outlive this call, so they own it jointly on the
    // heap.
    auto held = std::make_shared<int>(kNone);
    // The held touch can be voided without an end (input switched off): then it holds nothing.
    l->onTouchBegan = [layer, l, held](eng::Touch* t, eng::Event* e) {
        // With finger 0 held, finger 1 is refused as long as the dispatcher still has touch 0 for
        // this listener. If touch 0 was voided, its id is dropped and finger 1 goes on.
        if (*held != kNone && *held != t->getId() && eng::EventDispatcher::instance().holds(l, *held))
            return false;
        *held = kNone;
        // A refusal by the layer leaves the slot empty, so the next finger can still be taken.
        if (!layer->onTouchBegan(t, e)) return false;
        *held = t->getId();
        return true;
    };
    l->onTouchMoved = [layer, held](eng::Touch* t, eng::Event* e) {
        if (t->getId() == *held) layer->onTouchMoved(t, e);
    };
    l->onTouchEnded = [layer, held](eng::Touch* t, eng::Event* e) {
        if (t->getId() != *held) return;
        *held = kNone;
        layer->onTouchEnded(t, e);
    };
    l->onTouchCancelled = [layer, held](eng::Touch* t, eng::Event* e) {
        if (t->getId() != *held) return;
        *held = kNone;
        layer->onTouchCancelled(t, e);
    };
}

}  // namespace

eng::TouchListener* listenToTouches(eng::Layer* layer, Fingers fingers) {
    auto* l = eng::TouchListener::create();
    l->setSwallowTouches(false);
    if (fingers == Fingers::One)
        listenToOneFinger(l, layer);
    else
        listenToEveryFinger(l, layer);
    eng::EventDispatcher::instance().addListener(l, layer);
    return l;
}

eng::KeyboardListener* listenToKeysOff(eng::Layer* layer) {
    auto* l = eng::KeyboardListener::create();
    l->onKeyReleased = [layer](eng::KeyCode k, eng::Event* e) { layer->onKeyReleased(k, e); };
    eng::EventDispatcher::instance().addListener(l, layer);
    l->setEnabled(false);
    return l;
}

}  // namespace shell

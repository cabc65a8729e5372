#include "shell/Listeners.h"

namespace shell {

eng::TouchListener* listenToTouches(eng::Layer* layer) {
    auto* l = eng::TouchListener::create();
    l->setSwallowTouches(false);
    l->onTouchBegan = [layer](eng::Touch* t, eng::Event* e) { return layer->onTouchBegan(t, e); };
    l->onTouchMoved = [layer](eng::Touch* t, eng::Event* e) { layer->onTouchMoved(t, e); };
    l->onTouchEnded = [layer](eng::Touch* t, eng::Event* e) { layer->onTouchEnded(t, e); };
    l->onTouchCancelled = [layer](eng::Touch* t, eng::Event* e) { layer->onTouchCancelled(t, e); };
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

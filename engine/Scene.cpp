/*
 * Sets up window-sized nodes and connects a layer's input callbacks to the event dispatcher. A
 * layer's init can fail while a scene's cannot, so Scene::create() gives no null. Each of the two
 * input switches keeps one listener pointer, and that pointer being non-null is the on state. The
 * listeners' closures forward to virtual methods, so a subclass overrides those and leaves the
 * listeners alone.
 */
#include "engine/Scene.h"

#include "engine/Director.h"

namespace eng {

bool Layer::failNext_ = false;

Scene* Scene::create() { return makeAutoreleased<Scene>(); }

bool Scene::init() {
    className_ = "Scene";
    ignoreAnchorForPosition_ = true;
    anchor_ = {0.5f, 0.5f};
    setContentSize(Director::instance().getWinSize());
    return true;
}

Node* Scene::firstLayer() const {
    for (Node* c : getChildren())
        if (c->isLayer()) return c;
    return nullptr;
}

std::string Scene::title() const {
    const Node* l = firstLayer();
    return l ? l->className() : className();
}

Layer* Layer::create() { return makeAutoreleased<Layer>(); }

bool Layer::init() {
    // One-shot: the flag is used up here, before anything else is set, so the layer after the
    // failed one initialises normally.
    if (failNext_) {
        failNext_ = false;
        return false;
    }
    // A subclass that named itself before calling this keeps its name, which Scene::title() then
    // reports.
    if (className_ == "Node") className_ = "Layer";
    ignoreAnchorForPosition_ = true;
    anchor_ = {0.5f, 0.5f};
    setContentSize(Director::instance().getWinSize());
    return true;
}

void Layer::setKeypadEnabled(bool on) {
    // Already in the wanted state: a second listener would overwrite the pointer, and the first
    // could no longer be removed from here.
    if (on == (keypad_ != nullptr)) return;
    if (on) {
        auto* l = KeyboardListener::create();
        l->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
        EventDispatcher::instance().addListener(l, this);
        keypad_ = l;
    } else {
        EventDispatcher::instance().removeListener(keypad_);
        keypad_ = nullptr;
    }
}

void Layer::setTouchEnabled(bool on) {
    if (on == (touchListener_ != nullptr)) return;
    if (!on) {
        EventDispatcher::instance().removeListener(touchListener_);
        touchListener_ = nullptr;
        return;
    }
    // Mode and swallowing are read only now: changing either while touch is on takes effect after
    // switching off and on again.
    if (touchMode_ == TouchMode::AllAtOnce) {
        auto* l = TouchAllAtOnceListener::create();
        l->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
        l->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
        l->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
        l->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) { onTouchesCancelled(t, e); };
        EventDispatcher::instance().addListener(l, this);
        touchListener_ = l;
    } else {
        auto* l = TouchListener::create();
        l->setSwallowTouches(swallows_);
        l->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        l->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        l->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        l->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        EventDispatcher::instance().addListener(l, this);
        touchListener_ = l;
    }
}

}  // namespace eng

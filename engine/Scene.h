#pragma once
// Scenes and layers: window-sized nodes that pivot about their centre.
#include <functional>

#include "engine/EventDispatcher.h"
#include "engine/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    NodeKind kind() const override { return NodeKind::Scene; }
    // The first child that is a layer names the scene.
    Node* firstLayer() const;
    std::string title() const;  // the first layer's class, or "Scene"
};

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    NodeKind kind() const override { return NodeKind::Layer; }

    // Tests can make the next base-layer initialisation fail.
    static void failNextInit() { failNext_ = true; }

    // Back routed to onKeyReleased while on.
    void setKeypadEnabled(bool on);
    bool isKeypadEnabled() const { return keypad_ != nullptr; }
    virtual void onKeyReleased(KeyCode, Event*) {}
    void setBuiltInKeypad(bool on) { builtInKeypad_ = on; }  // recorded only

    // The layer's own all-at-once touch input (gesture layers).
    enum class TouchMode { AllAtOnce, OneByOne };
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchListener_ != nullptr; }
    void setTouchMode(TouchMode m) { touchMode_ = m; }
    TouchMode getTouchMode() const { return touchMode_; }
    void setSwallowsTouches(bool s) { swallows_ = s; }
    virtual void onTouchesBegan(const std::vector<Touch*>&, Event*) {}
    virtual void onTouchesMoved(const std::vector<Touch*>&, Event*) {}
    virtual void onTouchesEnded(const std::vector<Touch*>&, Event*) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>&, Event*) {}
    virtual bool onTouchBegan(Touch*, Event*) { return false; }
    virtual void onTouchMoved(Touch*, Event*) {}
    virtual void onTouchEnded(Touch*, Event*) {}
    virtual void onTouchCancelled(Touch*, Event*) {}

private:
    static bool failNext_;
    EventListener* keypad_ = nullptr;
    EventListener* touchListener_ = nullptr;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    bool swallows_ = false;
    bool builtInKeypad_ = false;
};

// Allocates T without throwing, runs its init and autoreleases it; null (and the instance
// deleted) when init fails.
template <class T>
T* createInline() {
    T* t = new (std::nothrow) T();
    if (!t) return nullptr;
    if (!t->init()) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

// A scene holding one new layer of class T at z 0 (no layer when its init fails).
template <class T>
Scene* sceneWith() {
    Scene* s = Scene::create();
    if (T* layer = createInline<T>()) s->addChild(layer, 0);
    return s;
}

}  // namespace eng

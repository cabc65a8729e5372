#pragma once
// The cross-promotion button: the host supplies its image by file path and says when it may be
// shown; the button appears once both hold, and a tap on it is the host's to handle.
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class MoreAppBTNCommon : public eng::Layer {
public:
    MoreAppBTNCommon() { setClassName("MoreAppBTNCommon"); }
    // Nothing calls it: the menus create the layer inline.
    static eng::Scene* createScene();
    bool init() override;
    // Waits for the host's image, every frame until it shows.
    void update(float dt) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Input off now, back on after `seconds`.
    void Touch_Method(float seconds);
    void EnableTouch(float dt = 0);
    void DisableTouch();

    // The creator places it in its own layer's space.
    eng::Sprite* button() const { return imgMoreAppBTN_; }

private:
    eng::TouchListener* touchListener_ = nullptr;
    eng::Vec2 touchPoint_;
    eng::Sprite* imgMoreAppBTN_ = nullptr;
};

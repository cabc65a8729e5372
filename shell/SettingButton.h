#pragma once
// The overlay every level adds: the Menu button that leaves the level at any time, an idle
// reminder voice 25 s after the last touch it saw, and the level-complete handover to the
// well-done popup. Next, Previous and Share exist but are parked: never seen, never hit.
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Types.h"

class SettingButton : public eng::Layer {
public:
    // The open well-done popup is the overlay's child with this tag.
    static constexpr int kWellDoneTag = 2723;
    static constexpr int kWellDoneZOrder = 2001;
    // Where most levels add the overlay.
    static constexpr int kUsualZOrder = 54564542;
    static constexpr float kIdleSeconds = 25.0f;

    static eng::Scene* createScene();
    bool init() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    // The level is won: input off, the reminder gone, and 2.0 s later the well-done popup.
    // May run as a one-shot timer (the time is ignored). Only the first call counts.
    void CompletePhase(float dt = 0.0f);
    void DisableTouch();
    void EnableTouch();
    void HideUI();
    void ShowUI();

    void IdleVocal(float dt = 0.0f);
    void EnabledKeyBack(float dt = 0.0f);
    void DisableKeyBack();
    void Redirect(float dt = 0.0f);
    void Tap_Sound();
    void CompletePhaseEffect();

    eng::Sprite* menuButton() const { return menu_; }
    eng::Sprite* nextButton() const { return next_; }
    eng::Sprite* previousButton() const { return previous_; }
    bool touchListenerEnabled() const { return touchListener_ && touchListener_->isEnabled(); }

private:
    eng::Sprite* makeButton(const char* image, eng::Vec2 position);
    static void park(eng::Sprite* sprite);
    void layoutForLevel();
    void listenToKeys();
    void listenToTouches();
    void restartIdleCount();
    void stopIdleVocal();
    void leaveByMenu();
    void leaveByNextOrPrevious(eng::Sprite* button, int levelStep);
    void share();
    void addWellDonePopup();

    unsigned idleVocalId_ = 0;
    eng::Sprite* next_ = nullptr;
    eng::Sprite* previous_ = nullptr;
    eng::Sprite* menu_ = nullptr;
    eng::Sprite* share_ = nullptr;
    eng::Vec2 touchPoint_;
    eng::KeyboardListener* keyListener_ = nullptr;
    eng::TouchListener* touchListener_ = nullptr;
    // A second CompletePhase would stack a second popup.
    bool completed_ = false;
};

#pragma once
// A loading screen: a remote-control picture, the word "loading" spelled out and a bar that fills
// in 3 s, then the story popup. Nothing in the game opens it.
#include <array>

#include "engine/EventDispatcher.h"
#include "engine/ProgressBar.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class LoadingScene : public eng::Layer {
public:
    LoadingScene() { setClassName("LoadingScene"); }
    static eng::Scene* createScene();
    bool init() override;

    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    void Redirect(float dt = 0);
    void EnabledKeyBack(float dt = 0);

    // No scene calls these, so the touch listener stays off.
    void EnableTouch();
    void DisableTouch();
    void DisableKeyBack();
    void Tap_Sound();
    void ShowUI() {}
    void HideUI() {}
    void CompletePhase() {}

    static constexpr int kLetters = 9;
    static constexpr float kFillDelay = 0.2f;
    static constexpr float kFillSeconds = 3.0f;
    static constexpr float kRedirectDelay = 3.3f;

    eng::ProgressBar* progressBar() const { return progressBar_; }

protected:
    // Initialisation, in its order.
    void ReportScreen();
    void AddPictures();
    void AddLetters();
    void AddProgressBar();
    void RegisterListeners();

    eng::Sprite* background_ = nullptr;
    eng::Sprite* remote_ = nullptr;
    eng::Sprite* shadow_ = nullptr;
    eng::Sprite* progressFrame_ = nullptr;
    eng::ProgressBar* progressBar_ = nullptr;
    eng::Sprite* caption_ = nullptr;
    std::array<eng::Sprite*, kLetters> letters_{};
    std::array<eng::Vec2, kLetters> letterPositions_{};
    eng::KeyboardListener* keyboardListener_ = nullptr;
    eng::TouchListener* touchListener_ = nullptr;
    eng::Vec2 touchPoint_;
};

#pragma once
// Level 7, the trolley puzzle's sub-level picker: twenty numbered buttons, those up to the stored
// progress available. A tap on one opens the puzzle for that sub-level; solving it comes back
// here, so the level is left only by the overlay's Menu.
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "shell/Vocabulary.h"

class ParticleSetup;
class SettingButton;

class Phase5_LevelSelection : public eng::Layer {
public:
    static eng::Scene* createScene();

    Phase5_LevelSelection();
    ~Phase5_LevelSelection() override;
    bool init() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    void GotoPlayeArea(float dt = 0.0f);
    // Touch off now, on again after `seconds`; a second call restarts the delay.
    void SetTouchOffWithDuration(float seconds);
    void setTouchON(float dt = 0.0f);
    void SetKeypadON(float dt = 0.0f);
    // Nothing calls these.
    void GotoMainLevelScreen();
    void ScaleMyView_Init();
    void ScaleMyView();

    static constexpr int kButtons = 20;
    // Button opacities.
    static constexpr int kLocked = 150;
    static constexpr int kAvailable = shell::kOpacityArmed;
    static constexpr int kChosen = shell::kOpacityUsed;

    eng::Sprite* button(int n) const { return n >= 1 && n <= kButtons ? buttons_[n] : nullptr; }
    bool touchOn() const { return touchListener_->isEnabled(); }

private:
    // Scene construction, in its order.
    void createPictures();
    void createButtons();
    void registerListeners();
    void applyWideScreenLayout();

    void storeTouch(eng::Touch* touch);
    void choose(eng::Sprite* chosen);

    eng::Sprite* background_ = nullptr;
    eng::Sprite* mapPicture_ = nullptr;
    eng::Sprite* panelBackdrop_ = nullptr;
    eng::Sprite* panel_ = nullptr;
    eng::Sprite* buttons_[kButtons + 1] = {};
    eng::Vec2 touchPoint_;
    ParticleSetup* particle_ = nullptr;
    SettingButton* settingButton_ = nullptr;
    eng::KeyboardListener* keyListener_ = nullptr;
    eng::TouchListener* touchListener_ = nullptr;
};

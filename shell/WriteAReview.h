#pragma once
// Level 15, the review screen: a panel that asks for a rating, read aloud, with one button that
// opens the game's store page. It has no end: the level overlay's Menu leaves it.
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class ParticleSetup;
class SettingButton;

class WriteAReview : public eng::Layer {
public:
    WriteAReview() { setClassName("WriteAReview"); }
    static eng::Scene* createScene();
    bool init() override;

    // Back does nothing here.
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    void EnabledKeyBack(float dt = 0);

    // No scene calls these.
    void CompletePhase();
    void ShowUI() {}
    void HideUI() {}
    void EnableTouch();
    void DisableTouch();
    void DisableKeyBack();
    void Tap_Sound();

    static constexpr const char* kVoice = "Do you like the Pelvaro.mp3";
    static constexpr const char* kText =
        "Do you like the \"Pelvaro\"? Give us your precious review for this game and you can also give some "
        "suggetions to update the game.";
    // The button's opacity: ready, then used for the rest of the visit.
    static constexpr int kReady = 255;
    static constexpr int kUsed = 254;

protected:
    // Initialisation, in its order.
    void ReportScreen();
    void AddOverlays();
    void ScheduleVoice();
    void BuildPanel();
    void AddText();
    void RegisterKeyboard();
    void RegisterTouch();
    void ApplyWideLayout();

    void ReviewTapped();

    SettingButton* settingButton_ = nullptr;
    eng::Sprite* popupBackground_ = nullptr;
    eng::Sprite* reviewButton_ = nullptr;
    eng::Sprite* panel_ = nullptr;
    ParticleSetup* particles_ = nullptr;
    eng::Label* text_ = nullptr;
    eng::Vec2 touchPoint_;
    eng::KeyboardListener* keyboardListener_ = nullptr;
    eng::TouchListener* touchListener_ = nullptr;
};

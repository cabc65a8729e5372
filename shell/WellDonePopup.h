#pragma once
// The level-complete popup, added by SettingButton::CompletePhase to the level's overlay (tag
// 2723): a praise line for the level, two voices at 1.0 s, Menu back to the level screen and
// Replay to the same level's story popup. Next exists but is parked.
#include <string>

#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Types.h"

class WellDonePopup : public eng::Layer {
public:
    static eng::Scene* createScene();
    bool init() override;
    void update(float dt) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    void completePhase(float dt = 0.0f);
    void Start_VocalWellDone(float dt = 0.0f);
    void Start_VocalLevelFailed(float dt = 0.0f);
    void Start_Story(float dt = 0.0f);
    // The argument is ignored: the clip is whichLevel's.
    void SoundPlay(int step);
    void EnableKeyBack(float dt = 0.0f);
    void DisableKeyBack();
    void EnableTouch();
    void DisableTouch();
    void LevelScreenReplace(float dt = 0.0f);
    void Redirect(float dt = 0.0f);

    struct Praise {
        const char* text;
        const char* voice;
    };
    // whichLevel's praise, null outside 1 to 14.
    static const Praise* praiseFor(int level);

    eng::Sprite* menuButton() const { return menu_; }
    eng::Sprite* replayButton() const { return replay_; }
    eng::Sprite* nextButton() const { return next_; }
    const std::string& praiseText() const { return praiseText_; }

private:
    void buildButtons();
    void buildText();
    void listenToKeys();
    void listenToTouches();
    void leaveForLevelScreen();
    void replay();
    void leaveForNextLevel();
    void stopPendingVoices();
    static void pulse(eng::Sprite* button);

    eng::KeyboardListener* keyListener_ = nullptr;
    eng::TouchListener* touchListener_ = nullptr;
    std::string praiseText_;
    eng::Label* text_ = nullptr;
    // Its running actions are the input lock.
    eng::Sprite* background_ = nullptr;
    eng::Vec2 touchPoint_;
    eng::Sprite* panel_ = nullptr;
    eng::Sprite* heading_ = nullptr;
    eng::Sprite* menu_ = nullptr;
    eng::Sprite* replay_ = nullptr;
    eng::Sprite* next_ = nullptr;
};

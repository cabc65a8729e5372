#pragma once
// The intro before every level: the level's task as a paragraph and a voice-over of one to
// three clips, with Skip. When the voice ends, or 0.2 s after Skip, navigateToPhase opens the
// level. It is the one place that maps whichLevel to a level scene.
#include <string>

#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Types.h"

class StoryPopup : public eng::Layer {
public:
    static eng::Scene* createScene();
    bool init() override;
    void update(float dt) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    void Start_Story(float dt = 0.0f);
    // Plays intro clip `step` of whichLevel and chains the next step, or the level.
    void SoundPlay(int step);
    // Replaces the scene with whichLevel's level under a 1.0 s iris; nothing outside 1 to 15.
    void navigateToPhase();

    void EnableKeyBack(float dt = 0.0f);
    void DisableKeyBack();
    void EnableTouch();
    void DisableTouch();
    void effect(float dt = 0.0f);

    struct Clip {
        const char* file;
        float seconds;  // the clip's length, as the chain waits for it (not measured)
    };
    struct Intro {
        const char* text;
        Clip clips[3];
        int clipCount;
    };
    // whichLevel's intro, null outside 1 to 15.
    static const Intro* introFor(int level);

    eng::Sprite* skipButton() const { return skip_; }
    const std::string& introText() const { return introText_; }

private:
    void buildBackground();
    void buildPanel();
    void buildHeading();
    void buildText();
    void buildSkip();
    void listenToKeys();
    void listenToTouches();
    void skip();

    eng::Sprite* background_ = nullptr;
    eng::Label* heading_ = nullptr;
    eng::KeyboardListener* keyListener_ = nullptr;
    eng::TouchListener* touchListener_ = nullptr;
    // Its running actions are the input lock.
    eng::Sprite* panel_ = nullptr;
    eng::Vec2 touchPoint_;
    std::string introText_;
    eng::Label* text_ = nullptr;
    eng::Sprite* skip_ = nullptr;
    int letterCount_ = 0;
};

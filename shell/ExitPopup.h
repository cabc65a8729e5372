#pragma once
// A quit confirmation over a dimmed background. Nothing in the game opens it, and its two
// buttons have no image, so no touch can reach them even when it is built.
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class ExitPopup : public eng::Layer {
public:
    ExitPopup() { setClassName("ExitPopup"); }
    static eng::Scene* createScene();
    bool init() override;
    // Holds the panel and the buttons where they belong until a button is tapped.
    void update(float dt) override;

    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    void createExitPopup_LandScape();
    void createExitPopup();

    // What the buttons do once their pulse is over.
    void FirstButtonStep();
    void SecondButtonStep();

    void Start_Vocal(float dt = 0);
    void EnableKeyBack(float dt = 0);

    // No scene calls these.
    void replayLevel();
    void Touch_Enable();
    void Touch_Disable();
    void DisableKeyBack();
    void Tap_Sound();
    void Entry_Sound();

    eng::Sprite* firstButton() const { return firstButton_; }
    eng::Sprite* secondButton() const { return secondButton_; }
    eng::Sprite* panel() const { return panel_; }
    eng::Label* message() const { return message_; }
    eng::TouchListener* touchListener() const { return touchListener_; }

    static constexpr const char* kTapSound = "otherbutton.mp3";

protected:
    struct Layout {
        const char* message;
        eng::Vec2 firstButton;
        eng::Vec2 secondButton;
        float panelY;          // design y of the panel
        float wellDonePanelY;  // the same over a well-done popup
        float panelDrop;       // how far below its place the panel shows
        float buttonsRise;     // how far above theirs the buttons show
    };
    static const Layout kLandscape;
    static const Layout kPortrait;

    void Build(const Layout& layout);
    void AddPanel(const Layout& layout);
    void AddButtons();
    void PlaceInView();
    void ButtonTapped(eng::Sprite* button, void (ExitPopup::*step)());
    void RegisterKeyboard();
    void RegisterTouch();
    void Close();

    eng::KeyboardListener* keyboardListener_ = nullptr;
    eng::Layer* content_ = nullptr;
    bool landscape_ = true;
    eng::Sprite* background_ = nullptr;
    eng::Vec2 touchPoint_;
    eng::Vec2 panelPosition_;
    eng::Vec2 firstButtonPosition_;
    eng::Vec2 secondButtonPosition_;
    eng::Sprite* panel_ = nullptr;
    eng::Sprite* secondButton_ = nullptr;
    eng::Sprite* firstButton_ = nullptr;
    eng::Sprite* icon_ = nullptr;
    eng::Sprite* glow_ = nullptr;
    eng::Label* message_ = nullptr;
    eng::TouchListener* touchListener_ = nullptr;
    float panelDrop_ = 0;
    float buttonsRise_ = 0;
};

#pragma once
// The level selection: fifteen tiles, four to a page on four pages, Next, Previous and Home.
// A tile opens its level's story popup; Home and Back return to the title menu.
#include <array>

#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class LevelScreen : public eng::Layer {
public:
    LevelScreen() { setClassName("LevelScreen"); }
    static eng::Scene* createScene();
    bool init() override;

    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Shows the current page's tiles and dims the page button that has no page behind it.
    void Next_Prev_Reset();
    void Idle_Effect(float dt = 0);
    // The chosen tile's sparkle, then the story popup.
    void Redirect(float dt = 0);
    void EnabledKeyBack(float dt = 0);
    void ShowAd(float dt = 0);
    void Start_Vocal(float dt = 0);

    // No scene calls these.
    void TouchMethod(float seconds);
    void EnableTouch(float dt = 0);
    void DisableTouch();
    void DisableKeyBack();

    static constexpr int kLevels = 15;
    static constexpr int kPages = 4;
    static constexpr int kPerPage = 4;
    // Opacity markers.
    static constexpr int kActive = 255;
    static constexpr int kUsed = 254;
    static constexpr int kNoPage = 150;
    static constexpr int kPopupTag = 2723;
    static constexpr float kParked = 100000.0f;
    static constexpr const char* kMusic = "Level screen.mp3";

    // The page that holds a level; any other value gives the first page.
    static int PageOf(int level);

protected:
    // Initialisation, in its order.
    void ReportScreen();
    void CutEarlierVoices();
    void AddBackground();
    void LayOutSlots();
    void AddTiles();
    void AddPageButtons();
    void RegisterKeyboard();
    void RegisterTouch();
    void ScheduleTimers();
    void ApplyWideLayout();
    void AddMoreAppButton();

    void PageTurned();
    void HomeTapped();
    void TileTapped(int level);
    void RestartIdleEffect();
    static void Pulse(eng::Node* node);

    eng::KeyboardListener* keyboardListener_ = nullptr;
    eng::TouchListener* touchListener_ = nullptr;
    int debugCounter_ = 0;
    eng::Vec2 touchPoint_;
    // Nothing sets the node; the touch handlers would drag it if something did.
    eng::Vec2 dragOffset_;
    eng::Node* adjustNode_ = nullptr;
    eng::Sprite* background_ = nullptr;
    // Indexed by level, 1 to 15.
    std::array<eng::Sprite*, kLevels + 1> tiles_{};
    std::array<eng::Vec2, kLevels + 1> tilePositions_{};
    eng::Sprite* next_ = nullptr;
    eng::Sprite* previous_ = nullptr;
    eng::Sprite* home_ = nullptr;
    int page_ = 1;
};

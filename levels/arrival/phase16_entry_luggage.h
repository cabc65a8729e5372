#pragma once
// Level 13, third scene: the baggage hall. Seven bags ride the carousel in an endless cycle; the
// heroine walks in, asks for a bag through a thought bubble, and the player drags that bag to
// her; after the second bag the level is complete.
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "shell/LevelScaffold.h"

class SettingButton;

// The carousel's settings overlay, a child of its layer; null while no carousel lives.
extern SettingButton* Setting_entry_luddage;

class phase16_entry_luggage : public eng::Layer {
public:
    static eng::Scene* createScene();

    phase16_entry_luggage();
    ~phase16_entry_luggage() override;
    bool init() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    // The end handler completes nothing (what the touch held goes back): a cancel ends the same way.
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override { onTouchEnded(touch, event); }

    // --- input ---
    void set_touch(float dt = 0.0f);
    void EnableTouch(float dt = 0.0f);
    void DisableTouch(float dt = 0.0f);
    void EnabledKeyBack(float dt = 0.0f);
    void DisableKeyBack(float dt = 0.0f);

    // --- the heroine ---
    void set_charcter();
    void set_charcter_ani_side(float dt = 0.0f);
    void set_charcter_ani(float dt = 0.0f);
    void rendom_expresstion(float dt = 0.0f);
    void sad_expression(float dt = 0.0f);

    // --- the belt and the bags ---
    void set_roller();
    void add_new_line(float dt = 0.0f);
    void luddage_check_one(float dt = 0.0f);
    void luddage_check_two(float dt = 0.0f);
    void luddage_check_3(float dt = 0.0f);
    void luddage_check_4(float dt = 0.0f);
    void luddage_check_5(float dt = 0.0f);
    void luddage_check_6(float dt = 0.0f);

    // --- the requests ---
    void set_popup();
    void vocal_main(float dt = 0.0f);

    static constexpr int kBags = 7;
    // Only the first three bags can be dragged; the wanted one is always 1 or 2.
    static constexpr int kDraggableBags = 3;
    // The heroine waits for her look-around idle, and has it.
    static constexpr int kLookAroundPending = 4;
    static constexpr int kLookAroundSet = 5;

    // --- read by the tests ---
    int selectedBag() const { return selectedBag_; }
    int wantedBag() const { return wantedBag_; }
    int deliveredCount() const { return deliveredCount_; }
    int expressionState() const { return expressionState_; }
    int girlTapCount() const { return girlTapCount_; }
    eng::Sprite* bag(int i) const { return bags_[i - 1]; }
    eng::Sprite* dragBag(int i) const { return dragBags_[i - 1]; }
    eng::Sprite* thoughtBubble() const { return thoughtBubble_; }
    eng::Sprite* dropMarker() const { return dropMarker_; }
    eng::SkeletonNode* girl() const { return girl_; }
    eng::SkeletonNode* sideGirl() const { return sideGirl_; }
    eng::TouchListener* touchListener() const { return input_.touch; }

private:
    // Construction, in its order.
    void addSettingsOverlay();
    void buildHall();
    void buildBelt();
    void buildBags();
    void startVoices();
    void buildDropMarker();

    void startRide(int bag);
    void storeTouch(eng::Touch* touch);
    void tapOnGirl();
    void tapOnBags();
    void wrongBag(int bag);
    void deliver(int bag);
    void completeLevel();
    void askForNextBag();
    void putBagBack();

    shell::LevelInput input_;
    eng::Sprite* background_ = nullptr;
    eng::Sprite* dummySprite_ = nullptr;
    eng::Sprite* beltBase_ = nullptr;
    eng::Sprite* beltRoller_ = nullptr;
    eng::Sprite* bags_[kBags] = {};
    eng::Sprite* dragBags_[kBags] = {};
    eng::Sprite* thoughtBubble_ = nullptr;
    eng::Sprite* bubbleBag_ = nullptr;
    eng::Sprite* dropMarker_ = nullptr;
    eng::SkeletonNode* girl_ = nullptr;
    eng::SkeletonNode* sideGirl_ = nullptr;
    bool isSideBlinkQueued_ = false;
    int expressionState_ = 0;
    int girlTapCount_ = 0;
    int selectedBag_ = 0;
    int wantedBag_ = 0;
    int deliveredCount_ = 0;
    bool isWrongBagVoiceArmed_ = false;
    eng::Vec2 touchPoint_;
};

#pragma once
// Level 13, second scene: the bus ride to the terminal. The player drives the bus along the road
// to the gate, opens its door, lets the heroine off and opens the gate for her; then the baggage
// carousel (phase16_entry_luggage) takes over.
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "levels/cabin_flight/BusScene.h"

class HintAnimation;

class P15_Back_to_Bus : public BusScene {
public:
    static eng::Scene* createScene();

    P15_Back_to_Bus();
    ~P15_Back_to_Bus() override;
    bool init() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    // The end handler completes nothing (what the touch held goes back): a cancel ends the same way.
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override { onTouchEnded(touch, event); }

    // `step`: the heroine in the bus, off it and on her way to the gate, the gate open.
    static constexpr int kInBus = 0;
    static constexpr int kOff = 5;
    static constexpr int kGateOpen = 6;

    void character_move(float dt = 0.0f);
    void CharacterExpressionSideView(float dt = 0.0f);
    void ShowViewCompleteParticle(float dt = 0.0f);

    // --- read by the tests ---
    int step() const { return step_; }
    bool isBusDoorOpen() const { return isBusDoorOpen_; }
    eng::SkeletonNode* girl() const { return girl_; }
    eng::Sprite* gateHandle() const { return gateHandle_; }
    eng::Sprite* gateDoor() const { return gateDoor_; }
    const eng::Rect& busDoorRect() const { return busDoorRect_; }

protected:
    void afterParkingJoystick() override;
    void afterStoppingEffects() override;
    void afterArrivalSnap() override;

private:
    // Construction, in its order.
    void addSettingsOverlay();
    void bringBus();
    void buildGate();
    void addHints();
    void buildCharacters();
    void scheduleTimers();

    // Touch began: the bus door alone, else each of the others on its own.
    bool openBusDoor();
    void getOff();
    void sideGirlReaction();
    void openGate();

    HintAnimation* busHint_ = nullptr;
    HintAnimation* sceneHint_ = nullptr;
    eng::SkeletonNode* girl_ = nullptr;
    eng::Sprite* gate_ = nullptr;
    eng::Sprite* gateDoor_ = nullptr;
    eng::Sprite* gateHandle_ = nullptr;
    eng::Rect busDoorRect_;
    eng::Vec2 touchPoint_;
    int step_ = kInBus;
    int tapCount_ = 0;
    bool isBusDoorOpen_ = false;
};

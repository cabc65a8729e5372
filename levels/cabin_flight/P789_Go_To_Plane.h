#pragma once
// Level 9, the bus to the aircraft: the girl boards the airport bus at the stop, the player
// drives it along the apron road with the joystick, opens its door at the aircraft, the girl
// shows her ticket to the policeman and climbs the stairs, and the aircraft door sends the
// aircraft rolling off into the sky.
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "levels/cabin_flight/BusScene.h"

class HintAnimation;

class P789_Go_To_Plane : public BusScene {
public:
    // The level's steps, each entered by its own tap; taking off is ours: the aircraft door
    // is taken once.
    enum Step {
        kAtStop = 0,
        kBoarding = 1,
        kBusDoorOpen = 2,
        kGirlOut = 3,
        kTicketSeen = 4,
        kClimbing = 5,
        kTakingOff = 6,
    };

    static eng::Scene* createScene();
    static P789_Go_To_Plane* create();

    P789_Go_To_Plane();
    bool init() override;
    // Back does nothing in this level.
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    // The flow's timers.
    void Character_manage(float dt = 0.0f);
    void Character_Sit_in_Bus(float dt = 0.0f);
    void character_move(float dt = 0.0f);
    void Going_into_Plane(float dt = 0.0f);
    void ShowViewCompleteParticle(float dt = 0.0f);

    // The idle playlists.
    void CharacterExpressionSideView(float dt = 0.0f);
    void Polish_Man_Expression(float dt = 0.0f);

    // Read by the tests.
    int boardingStep() const { return boardingStep_; }
    int tapCount() const { return tapCount_; }
    bool isBusDoorOpen() const { return boardingStep_ >= kBusDoorOpen; }
    bool isGirlOut() const { return boardingStep_ >= kGirlOut; }
    const eng::Rect& stopDoorRect() const { return stopDoorRect_; }
    const eng::Rect& busDoorRect() const { return busDoorRect_; }
    eng::SkeletonNode* backGirl() const { return backGirl_; }
    eng::SkeletonNode* policeman() const { return policeman_; }
    HintAnimation* busHint() const { return busHint_; }
    HintAnimation* sceneHint() const { return sceneHint_; }
    eng::Layer* planeLayer() const { return planeLayer_; }
    eng::Sprite* planeBody() const { return planeBody_; }
    eng::Sprite* tyreConnector() const { return tyreConnector_; }
    eng::Sprite* tyre(int i) const { return tyres_[i]; }
    eng::Sprite* planeDoor() const { return planeDoor_; }

protected:
    bool joystickGateOpen() const override { return boardingStep_ == kBoarding; }
    void afterArrivalSnap() override;

private:
    // Construction, in its order.
    void sayIntro();
    void buildBus();
    void buildJoystick();
    void buildHints();
    void buildPoliceman();
    void buildSideGirl();
    void buildBackGirl();
    void buildAircraft();
    void buildStairsAndStand();
    void armTimers();

    // The touch-began tests, in order; true when the test took the touch.
    bool board();
    bool openBusDoor();
    bool stepOut();
    bool checkTicket();
    bool toTheStairs();
    bool takeOff();
    bool girlReaction();
    bool policemanReaction();
    // Another tap on the girl or the policeman: true on every third.
    bool countReactionTap();

    int boardingStep_ = kAtStop;
    int tapCount_ = 0;
    eng::Rect stopDoorRect_;
    eng::Rect busDoorRect_;
    eng::Vec2 touchPoint_;
    eng::SkeletonNode* backGirl_ = nullptr;
    eng::SkeletonNode* policeman_ = nullptr;
    HintAnimation* busHint_ = nullptr;
    HintAnimation* sceneHint_ = nullptr;
    eng::Layer* planeLayer_ = nullptr;
    eng::Sprite* planeBody_ = nullptr;
    eng::Sprite* tyreConnector_ = nullptr;
    eng::Sprite* tyres_[5] = {};
    eng::Sprite* planeDoor_ = nullptr;
    eng::Sprite* stairs_ = nullptr;
    eng::Sprite* tunnelTop_ = nullptr;
    eng::Sprite* planeStand_ = nullptr;
    eng::Sprite* ticketMachine_ = nullptr;
};

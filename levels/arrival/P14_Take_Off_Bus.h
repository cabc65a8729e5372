#pragma once
// Level 13, first scene: off the aircraft. The player puts the stairs to the aircraft door, the
// heroine comes down, two passengers are led to the bus stop, she walks to the bus and gets on;
// then the bus ride (P15_Back_to_Bus) takes over.
#include "engine/EventDispatcher.h"
#include "engine/Particles.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "levels/cabin_flight/BusScene.h"
#include "shell/LevelScaffold.h"

class HintAnimation;

class P14_Take_Off_Bus : public BusScene {
public:
    static eng::Scene* createScene();

    P14_Take_Off_Bus();
    ~P14_Take_Off_Bus() override;
    bool init() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    // The end handler completes nothing (what the touch held goes back): a cancel ends the same way.
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override { onTouchEnded(touch, event); }

    // What the scene waits for.
    enum Step {
        kWaitStairs = 0,
        kCarryStairs = 1,
        kHeroineInDoor = 2,
        kHeroineAtFoot = 3,
        kWaitBoy = 4,
        kCarryBoy = 5,
        kWaitSecondGirl = 6,
        kCarrySecondGirl = 7,
        kHeroineToBus = 8,
        kBusDoor = 9,
        kBoarding = 10,
    };

    // --- the flow ---
    void Open_Door_Plane(float dt = 0.0f);
    void ShowViewCompleteParticle(float dt = 0.0f);
    void Redirect(float dt = 0.0f);

    // --- walks, playlists and reactions ---
    void Character_Front_walk_Animation(float dt = 0.0f);
    void Character_Side_Move(float dt = 0.0f);
    void Character_Side_walk_Animation(float dt = 0.0f);
    void Character_Back_walk(float dt = 0.0f);
    void Character_manage(float dt = 0.0f);
    void CharacterExpressionFront(float dt = 0.0f);
    void CharacterExpressionSideView(float dt = 0.0f);
    void BoyAnimations(float dt = 0.0f);
    void GirlAnimations(float dt = 0.0f);

    // --- read by the tests ---
    int step() const { return step_; }
    eng::Sprite* stairs() const { return stairs_; }
    eng::Sprite* planeDoor() const { return planeDoor_; }
    eng::SkeletonNode* girl() const { return girl_; }
    eng::SkeletonNode* boy() const { return boy_; }
    eng::SkeletonNode* secondGirl() const { return secondGirl_; }
    eng::Layer* planeLayer() const { return planeLayer_; }
    eng::Sprite* planeObject2() const { return planeObject2_; }

private:
    using Self = P14_Take_Off_Bus;
    // A passenger led from the aircraft's foot to the bus stop: what the boy and the second girl
    // differ in. Positions and the stop are in design space.
    struct Passenger {
        eng::SkeletonNode* Self::*node;
        int Self::*taps;
        Step wait;    // waits for the pick-up
        Step carry;   // follows the finger
        Step placed;  // stands at the stop
        eng::Vec2 home;
        eng::Rect stop;
        float homeScale;
        float carryScale;
        eng::Vec2 sparkle;
        void (Self::*idle)(float);
        // The other passenger's idle, restarted after this one's when this one is placed.
        void (Self::*otherIdle)(float);
        bool tappedOnlyShown;  // the boy takes taps once shown, the second girl shown or not
        const char* hit;       // every third tap's reaction, then its loop
        const char* afterHit;
    };
    static const Passenger kBoy;
    static const Passenger kSecondGirl;

    // Construction, in its order.
    void addSettingsOverlay();
    void buildSkyAndGround();
    void buildAircraft();
    void buildStandsAndStairs();
    void buildClouds();
    void bringBus();
    void addHints();
    void buildCharacters();
    void addParticles();
    void scheduleTimers();
    void applyWideScreenLayout();

    // Touch began, one test each; the first that holds ends the handler.
    void storeTouch(eng::Touch* touch);
    bool pickUpStairs();
    bool tapHeroineInDoor();
    bool tapHeroineAtFoot();
    bool pickUpBoy();
    bool pickUpSecondGirl();
    bool sendHeroineToBus();
    bool tapBusDoor();
    bool tapHeroine();
    bool tapBoy();
    bool tapSecondGirl();
    bool pickUp(const Passenger& p);
    bool tapPassenger(const Passenger& p);

    // Touch moved.
    void dragStairs();
    void stairsAtDoor();
    void dragBoy();
    void boyAtStop();
    void dragSecondGirl();
    void secondGirlAtStop();
    // Whether the drag brought the passenger to the stop.
    bool drag(const Passenger& p);
    void passengerAtStop(const Passenger& p);

    // Touch ended: what the finger held goes back.
    void releaseStairs();
    void releasePassengers();
    bool release(const Passenger& p);

    // Every third tap on a character plays its reaction.
    bool countTap(int& counter);
    // The delayed sparkle at a design point.
    void sparkleAfter(const eng::Vec2& point, float delay);

    eng::SkeletonNode* bus_ = nullptr;
    eng::Sprite* skySprites_[3] = {};
    eng::Sprite* groundPanels_[3] = {};
    eng::Layer* planeLayer_ = nullptr;
    eng::Sprite* planeObject1_ = nullptr;
    eng::Sprite* planeObject2_ = nullptr;
    eng::Sprite* planeDoor_ = nullptr;
    eng::Sprite* stairs_ = nullptr;
    eng::Sprite* planeStand_ = nullptr;
    eng::Sprite* stand_ = nullptr;
    eng::Sprite* car_ = nullptr;
    eng::Sprite* clouds_[40] = {};
    HintAnimation* busHint_ = nullptr;
    HintAnimation* hint_ = nullptr;
    HintAnimation* doorHint_ = nullptr;
    eng::SkeletonNode* girl_ = nullptr;
    eng::SkeletonNode* boy_ = nullptr;
    eng::SkeletonNode* secondGirl_ = nullptr;
    int step_ = kWaitStairs;
    int girlTapCount_ = 0;
    int boyTapCount_ = 0;
    int secondGirlTapCount_ = 0;
    eng::Rect busDoorRect_;
    eng::Vec2 touchPoint_;
};

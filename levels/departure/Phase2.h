#pragma once
// Level 3, the security scan: four passengers queue in a random order; each puts a bag on the
// belt, steps into the gate and waits for the red button. The scan finds either nothing (once
// at most) or forbidden items that the player drags into the dustbin, and the passenger leaves
// after a high five.
#include "engine/EventDispatcher.h"
#include "engine/Particles.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "shell/DragKit.h"
#include "shell/LevelScaffold.h"
#include "shell/PassengerKit.h"

class HintAnimation;
class ParticleSetup;
class SettingButton;

class Phase2 : public eng::Layer {
public:
    static eng::Scene* createScene();

    Phase2();
    ~Phase2() override;
    bool init() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    // Timer and action callbacks; the timers pass a time that none of them reads.
    void Start_Vocal(float dt = 0.0f);
    void char_Random_Animation(float dt = 0.0f);
    void char_Come();
    void EnabledKeyBack(float dt = 0.0f);
    void Touch_Enable(float dt = 0.0f);
    void char_Come_At_Machine(float dt = 0.0f);
    void play_Walk_SFX();
    void stop_Walk_SFX(float dt = 0.0f);
    void char_Go(float dt = 0.0f);
    void view_Done(float dt = 0.0f);
    void green_Light_On();
    void clap_Hand(const eng::Vec2& point);

    // The scan and the dustbin.
    void scanning_Popup_Come();
    void dustbin_Go(float dt = 0.0f);

    static constexpr int kPassengers = 4;
    static constexpr int kItems = 7;
    // Passenger tags past the arrival numbers.
    static constexpr int kAtGate = 10;
    static constexpr int kWaitingForHighFive = 11;
    static constexpr int kHighFived = 12;
    // Item tags.
    static constexpr int kItemNeverShown = 0;
    static constexpr int kItemReady = 10;
    static constexpr int kItemBinned = 11;

    // The queue's state, which no node shows (read by the tests).
    const int* arrivalOrder() const { return arrivalOrder_; }
    const int* itemOrder() const { return itemOrder_; }
    int calledCount() const { return calledCount_; }
    int currentPassenger() const { return currentPassenger_; }
    int itemsUsed() const { return itemsUsed_; }
    const eng::Vec2& queueSlot(int arrival) const { return queueSlots_[arrival - 1]; }

private:
    // Scene construction, in its order.
    void addOverlays();
    void shuffleArrivalOrder();
    void shuffleItemOrder();
    void createBackground();
    void fillQueueSlots();
    void createPassengers();
    void createScanner();
    void createScanParts();
    void createClapHand();
    void registerListeners();
    void applyWideScreenLayout();

    // Touch dispatch.
    eng::Vec2 storeTouch(eng::Touch* touch);
    void redButtonTest(const eng::Vec2& point);
    void highFiveTest(const eng::Vec2& point);
    void pickUpTest(const eng::Vec2& point);
    void dropItem(int slot);
    void letGo();
    void waitForHighFive(int identity);

    // The scan's steps.
    void sweepScanParticles();
    void flashBlueLights();
    void showItems();
    void bringDustbin();
    void scold(int identity);
    void turnSad(int identity);
    void pulse(eng::Node* item, eng::Action* before);

    // Lamp covers shown and green lights dark, or the reverse.
    void setLampsGreen(bool green);

    // Passenger identity 1 to 4 whose tag is `tag`, or 0.
    int passengerWithTag(int tag) const;
    // The passenger at the scanner, or null while there is none.
    eng::SkeletonNode* currentChar() const;
    void clearTracks(int identity);
    // Queues on the passenger and its echo at once.
    eng::Action* queueOnBoth(int identity, const char* animation, bool loop);
    float animationLength(int identity, const char* animation) const;

    shell::LevelInput input_;
    HintAnimation* hint_ = nullptr;
    ParticleSetup* particle_ = nullptr;
    SettingButton* settingButton_ = nullptr;
    unsigned walkSoundId_ = 0;
    // The item being dragged to the dustbin; ids are item numbers from 1.
    shell::Drag drag_;
    bool cleanBagUsed_ = false;

    eng::Sprite* background_ = nullptr;
    eng::Vec2 lastTouch_;
    shell::ClapHand clapHand_;
    eng::Sprite* bags_[kPassengers] = {};
    eng::Sprite* scannerParts_[6] = {};
    eng::Sprite* belt_ = nullptr;
    eng::Sprite* redButton_ = nullptr;
    // Gate lamp, gate lamp cover, scanner lamp, scanner lamp cover.
    eng::Sprite* lamps_[4] = {};
    // Gate, scanner.
    eng::Sprite* greenLights_[2] = {};
    eng::Sprite* blueLights_[2] = {};
    eng::Sprite* flowerPots_[2] = {};
    eng::Sprite* xrayPopup_ = nullptr;
    eng::Sprite* xrayPicture_ = nullptr;
    eng::Sprite* items_[kItems] = {};
    eng::Sprite* dustbin_[2] = {};
    eng::ParticleSystem* scanParticles_[2] = {};

    float scaleFactors_[kPassengers] = {};
    int arrivalOrder_[kPassengers] = {};
    int itemOrder_[kItems] = {};
    int currentPassenger_ = 0;
    int calledCount_ = 0;
    int itemsLeft_ = 0;
    int itemsUsed_ = 0;
    eng::Vec2 queueSlots_[kPassengers];
    eng::Vec2 itemHomes_[kItems];

    eng::SkeletonNode* passengers_[kPassengers] = {};
    eng::SkeletonNode* echoes_[kPassengers] = {};
    eng::Sprite* dropShadows_[kPassengers] = {};
};

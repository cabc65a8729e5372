#pragma once
// Level 1, the visa check point: four passengers queue in a random order, each one greets at the
// counter, gets the stamp of its country on its passport and gives a high five on its way out.
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Particles.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "shell/LevelScaffold.h"
#include "shell/PassengerKit.h"

class HintAnimation;
class ParticleSetup;
class SettingButton;

class Phase1 : public eng::Layer {
public:
    static eng::Scene* createScene();

    Phase1();
    ~Phase1() override;
    bool init() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Timer and action callbacks; the timers pass a time that none of them reads.
    void Start_Vocal(float dt = 0.0f);
    void Laptop_Animation1(float dt = 0.0f);
    void Laptop_Animation(float dt = 0.0f);
    void char_Random_Animation(float dt = 0.0f);
    void EnabledKeyBack(float dt = 0.0f);
    void Touch_Enable(float dt = 0.0f);
    void door_Open();
    void play_Walk_SFX();
    void stop_Walk_SFX();
    void char_Come_For_Passport_At_Counter();
    void view_Done(float dt = 0.0f);
    void clap_Hand(const eng::Vec2& point);

    // The passport popup.
    void create_Passport_Popup();
    void passport_Popup_Come();
    void passport_Stamp_Particle();
    void passport_popup_Go();

    static constexpr int kPassengers = 4;
    // Passenger tags past the arrival numbers.
    static constexpr int kWaitingForHighFive = 10;
    static constexpr int kHighFived = 11;
    // The first door half's tag once the doors are used.
    static constexpr int kDoorsUsed = 10;

private:
    // Scene construction, in its order.
    void addOverlays();
    void shuffleArrivalOrder();
    void createScenery();
    void fillQueueSlots();
    void createPassengers();
    void createClapHand();
    void registerListeners();
    void applyWideScreenLayout();

    // Touch dispatch.
    void storeTouch(eng::Touch* touch);
    // True when the correct stamp was tapped, which ends the handling.
    bool stampTest(const eng::Vec2& point);
    void correctStamp(int stamp);
    void wrongStamp();
    void highFiveTest(const eng::Vec2& point);
    void giveHighFive(int identity, const eng::Vec2& point);
    void doorTest(const eng::Vec2& point);

    void setPassportData(int identity);
    void waitForHighFive(int identity);

    // Passenger identity 1 to 4 whose tag is `tag`, or 0.
    int passengerWithTag(int tag) const;
    eng::SkeletonNode* passenger(int identity) const { return passengers_[identity - 1]; }

    shell::LevelInput input_;
    HintAnimation* hint_ = nullptr;
    ParticleSetup* particle_ = nullptr;
    eng::Vec2 lastTouch_;
    SettingButton* settingButton_ = nullptr;
    int waitingPassenger_ = 0;
    shell::ClapHand clapHand_;
    int arrivalOrder_[kPassengers] = {};
    unsigned walkSoundId_ = 0;
    int servedCount_ = 0;

    eng::Sprite* background_ = nullptr;
    eng::Sprite* wall_ = nullptr;
    eng::Sprite* carpet_ = nullptr;
    eng::Sprite* doorLeft_ = nullptr;
    eng::Sprite* doorRight_ = nullptr;
    eng::Sprite* sideGrills_[3] = {};
    eng::Sprite* counterTable_ = nullptr;
    eng::Sprite* laptop_ = nullptr;
    eng::Sprite* counterObjects_[4] = {};

    eng::SkeletonNode* passengers_[kPassengers] = {};
    eng::SkeletonNode* car_ = nullptr;
    eng::Sprite* dropShadows_[kPassengers] = {};
    eng::Sprite* laptopText_[2] = {};
    float walkInScale_[kPassengers] = {};
    eng::Vec2 queueSlots_[kPassengers];

    bool popupOpen_ = false;
    bool reminderPlayed_ = false;
    bool stampHintShown_ = false;
    int calledCount_ = 0;
    int currentPassenger_ = 0;

    eng::Layer* popup_ = nullptr;
    eng::Sprite* dimBackground_ = nullptr;
    eng::Sprite* passport_ = nullptr;
    eng::Sprite* stamps_[kPassengers] = {};
    eng::Sprite* ticket_ = nullptr;
    eng::Sprite* flag_ = nullptr;
    eng::Sprite* photo_ = nullptr;
    eng::Sprite* flagEffect1_ = nullptr;
    eng::Sprite* flagEffect2_ = nullptr;
    eng::ParticleSystem* stampParticle_ = nullptr;
    eng::Vec2 stampHome_[kPassengers];
    eng::Label* nameCaption_ = nullptr;
    eng::Label* nameLabel_ = nullptr;
    eng::Label* countryCaption_ = nullptr;
    eng::Label* countryLabel_ = nullptr;
    eng::Label* passportNumber_ = nullptr;
};

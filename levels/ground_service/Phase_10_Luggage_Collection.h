#pragma once
// Level 6, the luggage loading: the player drives the tug along the apron to the aircraft, then
// in a fixed order sends the tug off, brings the belt loader to the cargo door, puts the five
// bags on the belt, sends the loader away and closes the door; the aircraft taxis off.
#include "engine/EventDispatcher.h"
#include "engine/Particles.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "shell/DragKit.h"
#include "shell/JoystickDrive.h"
#include "shell/LevelScaffold.h"
#include "shell/XTLayer.h"

class HintAnimation;
class SettingButton;
class Vehicals;

class Phase_10_Luggage_Collection : public XTLayer {
public:
    static eng::Scene* createScene();

    Phase_10_Luggage_Collection();
    ~Phase_10_Luggage_Collection() override;
    void update(float dt) override;
    bool init() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    // Timer callbacks; none reads its time.
    void Moving_Hint(float dt = 0.0f);
    void EnabledKeyBack(float dt = 0.0f);
    void EnableTouch(float dt = 0.0f);
    void ResetToolCompleteParticle(float dt = 0.0f);
    void ShowViewCompleteParticle(float dt = 0.0f);
    void EyeBlinkCharacterInCar(float dt = 0.0f);
    void EyeBlinkCharacterFrontSad(float dt = 0.0f);

    static constexpr int kBags = 5;
    // The steps of the job after the drive.
    enum State {
        kDriving = 0,
        kArrived = 1,
        kTugLeaving = 2,
        kLoaderHeld = 3,
        kFirstBagWaits = 4,  // bag k waits in 2k + 2, is dragged in 2k + 3
        kAllBagsIn = 14,
        kLoaderLeaving = 15,
        kDeparted = 16,
    };

private:
    // Scene construction, in its order.
    void addSettingsOverlay();
    void startVoices();
    void buildRoad();
    void buildAircraft();
    void buildLoader();
    void bringTug();
    void hangCart();
    void hangBags();
    void placeRoadsideObjects();
    void placeMarkers();
    void placeLights();
    void dropBagsOnCart();
    void addHintOverlay();
    void addParticles();
    void addHandAndArrow();
    void scheduleTimers();
    void registerListeners();

    // The drive.
    void buildDrive();
    void holdArrow();
    void releaseArrow();
    void keepControlsOnScreen(float layerX);
    void onDrivingFrame();
    void queueRun();
    void arrive();

    // The job, one step per touch.
    void storeTouch(eng::Touch* touch);
    bool tugTapped();
    bool loaderTapped();
    bool bagTapped();
    bool loaderSentAway();
    void doorTest();
    void dragLoader();
    void loaderAtDoor();
    void dragBag(int bag);
    void landBag(int bag);
    void releaseTouch();
    void releaseLoader();
    void releaseBag(int bag);

    // Sparkles at a world point: at once with its sound, or after a delay.
    void sparkleNow(const eng::Vec2& point);
    void sparkleAfter(const eng::Vec2& point, float delay);
    void lockTouch(float seconds);
    void pulseBag(int bag, float delay);
    int heldBag() const;
    eng::Sprite* bag(int k) const { return bags_[k - 1]; }

    eng::Sprite* arrowButton_ = nullptr;
    shell::LevelInput input_;
    shell::JoystickDrive drive_;
    bool engineSound_ = false;
    int state_ = kDriving;
    eng::Vec2 layerPoint_;
    eng::Vec2 loaderPoint_;
    eng::Vec2 tugPoint_;
    eng::Vec2 startScreenPoint_;
    Vehicals* tug_ = nullptr;
    eng::SkeletonNode* tugSkeleton_ = nullptr;
    eng::Sprite* hand_ = nullptr;
    eng::Layer* aircraftLayer_ = nullptr;
    eng::Layer* loaderLayer_ = nullptr;
    eng::Sprite* aircraftBody_ = nullptr;
    eng::Sprite* tyreConnector_ = nullptr;
    eng::Sprite* doorView_ = nullptr;
    eng::Sprite* newDoor_ = nullptr;
    eng::Sprite* loaderBody_ = nullptr;
    eng::Sprite* loaderWheels_[4] = {};
    eng::Sprite* aircraftTyres_[5] = {};
    eng::Sprite* cart_ = nullptr;
    eng::Sprite* cartTop_ = nullptr;
    eng::Sprite* cartWheels_[2] = {};
    eng::Sprite* bags_[kBags] = {};
    eng::Vec2 bagSlots_[kBags];
    SettingButton* settingButton_ = nullptr;
    HintAnimation* hint_ = nullptr;
    shell::ToolSparkle sparkle_{shell::ToolSparkle::Sound::Last, shell::ToolSparkle::Immediate::WithSound};
    eng::ParticleSystem* finishParticles_ = nullptr;
};

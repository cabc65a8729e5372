#pragma once
// Level 2, first scene: the girl rides a cab to the airport while the player holds the arrow,
// then gets out, pays the fare on the zoomed-in meter, unloads her bags from the trunk and walks
// into the terminal, which hands over to the boarding-pass counter.
#include "engine/EventDispatcher.h"
#include "engine/Particles.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "shell/DragKit.h"
#include "shell/JoystickDrive.h"
#include "shell/LevelScaffold.h"

class HintAnimation;
class SettingButton;
class Vehicals;

class Phase_1_TexiView : public eng::Layer {
public:
    static eng::Scene* scene();
    static eng::Scene* createScene() { return scene(); }
    static Phase_1_TexiView* create();

    ~Phase_1_TexiView() override = default;
    // The drive: one step per frame, whatever time the engine passes.
    void update(float dt) override;
    bool init() override;
    // Back does nothing in a level.
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    // Timer targets; the time argument is ignored, so they are also called directly.
    void cloundAnimation(float dt = 0);
    void EnableTouch(float dt = 0);
    void DisableTouch(float dt = 0);
    void EnabledKeyBack(float dt = 0);
    void DisableKeyBack(float dt = 0);
    void EyeBlinkCharacterInCar(float dt = 0);
    void ChangeToSideViewCharacter(float dt = 0);
    void ResetToolCompleteParticle(float dt = 0);
    void ShowViewCompleteParticle(float dt = 0);

    void ScaleInOutEffect(eng::Node* node);
    void CoinEffect();
    void CharacterExpressionSideView();
    void CharacterExpressionFront();
    void CharacterExpressionFrontTrunkView();
    void ShowToolParticle(const eng::Vec2& point, float delay);

    // The action tag of the pulse that marks the item the player may take now.
    static constexpr int kActiveItemTag = shell::kActiveItemTag;

private:
    // Building the scene, in order.
    void buildArrowAndClouds();
    void buildRoad();
    void buildPointingHand();
    void buildCab();
    void buildTerminalFront();
    void buildHints();
    void buildGirlAndStreetBags();
    void buildFareView();
    void buildTrunkView();
    void buildToolSparkle();
    void buildSettingsOverlay();
    void buildInput();

    // The drive.
    void buildDrive();
    void keepOverlaysOnScreen(float layerX);
    void arriveAtTerminal();
    void turnMeter(int segment, int previous);

    // Taps, in the order the touch-began handler tries them; true ends the handler.
    bool openTrunk();
    bool pressArrow();
    bool openCabDoor();
    bool takeGirlOutOfCab();
    bool tapMeter(const eng::Vec2& location);
    bool takeCoin(const eng::Vec2& location);
    bool openTrunkLid();
    bool takeTrunkBag(int index);
    bool closeTrunk();
    bool girlTakesHerBags();
    bool openTerminalDoor();

    // Drags and releases.
    void dragCoin();
    void coinIntoBox(int k);
    void allCoinsPaid();
    void dragTrunkBag(int index);
    void dragGirl(eng::Touch* touch, eng::Event* event);
    void releaseArrow();
    void releaseDrag();
    void girlBackIntoCab();

    void storeTouchPoints(eng::Touch* touch);
    void requestToolParticle(const eng::Vec2& point, float delay);
    eng::SkeletonNode* cabSkeleton() const;
    eng::Sprite* cabMeter() const;
    bool viewShown(const eng::Node* view) const;
    void sparkleAtScreenCentre();

    shell::ToolSparkle sparkle_{shell::ToolSparkle::Sound::Last, shell::ToolSparkle::Immediate::WithSound};
    shell::JoystickDrive drive_;
    shell::Drag drag_;
    shell::LevelInput input_;
    bool trunkArmed_ = false;
    bool farePaid_ = false;
    bool bagsOut_ = false;
    bool cabDoorOpen_ = false;
    eng::Sprite* clouds_[2] = {};
    eng::Sprite* arrowButton_ = nullptr;
    SettingButton* settings_ = nullptr;
    eng::Rect cabDoorRect_;
    eng::Vec2 touchPoint_;
    eng::Vec2 fareTouchPoint_;
    eng::Vec2 trunkTouchPoint_;
    eng::Vec2 coinSlotPoint_;
    eng::Sprite* pointingHand_ = nullptr;
    Vehicals* cab_ = nullptr;
    eng::Sprite* roadTiles_[5][3] = {};
    eng::Sprite* signboard_ = nullptr;
    eng::Sprite* terminalDoor_ = nullptr;
    eng::Sprite* gate_ = nullptr;
    eng::Sprite* doorHandle_ = nullptr;
    eng::Sprite* streetBags_[2] = {};
    eng::SkeletonNode* girl_ = nullptr;
    HintAnimation* cabHint_ = nullptr;
    HintAnimation* sceneHint_ = nullptr;

    eng::Layer* fareView_ = nullptr;
    eng::Sprite* fareBackground_ = nullptr;
    eng::Sprite* meterDisplay_ = nullptr;
    eng::Sprite* coinPanel_ = nullptr;
    eng::Sprite* coinPanelFront_ = nullptr;
    eng::Sprite* coinThumbs_[3] = {};
    eng::Sprite* coins_[3] = {};
    eng::Sprite* coinBox_ = nullptr;

    eng::Vec2 bagStartPoints_[3];
    eng::Layer* trunkView_ = nullptr;
    eng::Sprite* trunkBackground_ = nullptr;
    eng::Sprite* trunkLid_ = nullptr;
    eng::Sprite* trunkBags_[3] = {};
    eng::SkeletonNode* trunkGirl_ = nullptr;

    // Each of these is taken once; a quick second tap must not run its step again.
    bool meterTapped_ = false;
    bool terminalDoorOpened_ = false;
};

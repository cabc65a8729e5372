#pragma once
// Level 2, second scene: at the boarding-pass counter the player slides the girl's i-card into
// the machine, prints the pass, stamps it and hands it over; she walks off and the level ends.
#include "engine/EventDispatcher.h"
#include "engine/Particles.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "shell/DragKit.h"
#include "shell/LevelScaffold.h"

class HintAnimation;
class SettingButton;

class Phase_2_Boarding_Counter_View : public eng::Layer {
public:
    static eng::Scene* scene();
    static eng::Scene* createScene() { return scene(); }
    static Phase_2_Boarding_Counter_View* create();

    ~Phase_2_Boarding_Counter_View() override = default;
    void update(float dt) override;
    bool init() override;
    // Back does nothing in a level.
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    void CharacterSpeakAnimation();
    void ScaleInOutEffect(eng::Node* node);
    void ShowToolParticle(const eng::Vec2& point, float delay);
    void PolicemanExpression() {}
    void OtherBoyExpression() {}
    void OtherGirlExpression() {}

    // Timer targets; the time argument is ignored, so they are also called directly.
    void CharacterExpression(float dt = 0);
    void ResetToolCompleteParticle(float dt = 0);
    void ShowViewCompleteParticle(float dt = 0);
    void EnableTouch(float dt = 0);
    void DisableTouch(float dt = 0);
    void EnabledKeyBack(float dt = 0);
    void DisableKeyBack(float dt = 0);

    // The action tag of the pulse that marks the item the player may take now.
    static constexpr int kActiveItemTag = shell::kActiveItemTag;

private:
    void buildGirl();
    void buildCounter();
    void buildSparkles();
    void buildSettingsOverlay();
    void buildInput();

    // Taps, in the order the touch-began handler tries them; the first that matches ends it.
    bool takeICard();
    bool pressMachineButton(const eng::Vec2& location);
    bool takeStamp();
    bool takePass();
    void dragStamp();
    void dragICard();
    void stampLands();
    void cardInSlot();

    void letGo();
    void reactThenIdle(const char* reaction);
    void requestToolParticle(const eng::Vec2& point, float delay);

    // The dragged item's ids.
    static constexpr int kICard = 0;
    static constexpr int kStamp = 1;
    shell::Drag drag_;
    shell::ToolSparkle sparkle_{shell::ToolSparkle::Sound::First, shell::ToolSparkle::Immediate::WithSound};
    shell::LevelInput input_;
    eng::Vec2 touchPoint_;
    SettingButton* settings_ = nullptr;
    eng::Vec2 cardTarget_;
    eng::Vec2 stampTarget_;
    eng::SkeletonNode* girl_ = nullptr;
    eng::Sprite* background_ = nullptr;
    eng::Sprite* counterTable_ = nullptr;
    eng::Sprite* machine_ = nullptr;
    eng::Sprite* machinePanel_ = nullptr;
    eng::Sprite* machineButton_ = nullptr;
    eng::Sprite* boardingPlate_ = nullptr;
    eng::Sprite* passDisplay_ = nullptr;
    eng::Sprite* printedTicket_ = nullptr;
    eng::Sprite* iCard_ = nullptr;
    eng::Sprite* powerLight_ = nullptr;
    eng::Sprite* rubberPad_ = nullptr;
    eng::Sprite* stamp_ = nullptr;
    eng::Sprite* stampMark_ = nullptr;
    eng::Sprite* tableFront_ = nullptr;
    eng::ParticleSystem* levelSparkle_ = nullptr;
    HintAnimation* hint_ = nullptr;
};

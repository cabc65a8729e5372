#pragma once
// What the airport-bus scenes share (level 9's ride to the aircraft, level 13's walk to the bus
// and ride to the terminal): the crew's idle blink, the side-view girl's sad blink, a pulse, the
// completion particles with a delayed sparkle, the joystick drive, the road under the clouds and
// the input lock. Each scene derives from it with its own column of values and fills in its
// arrival steps.
#include "engine/EventDispatcher.h"
#include "engine/Particles.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "shell/DragKit.h"
#include "shell/JoystickDrive.h"
#include "shell/LevelScaffold.h"

class SettingButton;
class Vehicals;

// One scene's column of the values that differ between the bus scenes.
struct BusSceneValues {
    // Whether the scene has a joystick at all.
    bool drives = false;
    // The stop, the end of the camera's follow and the distance per frame.
    shell::DriveValues drive;
    // While driving: joystick x = W - layer x + joystickShift, overlay x = overlayShift - layer x.
    float joystickShift = 0.0f;
    float overlayShift = 0.0f;
    // What a press that starts the bus hides: the hint hand, or the overlay's buttons.
    enum class PressHides { HintHand, OverlayButtons } pressHides = PressHides::HintHand;
    // The bus sound loops again 0.1 s after a release (the bus idles with its engine on).
    bool engineOnAfterRelease = false;
    // The hand is built hidden and the hint shows it; otherwise it is built at scale 0.
    bool hintShowsHand = false;
};

class BusScene : public eng::Layer {
public:
    // The three columns.
    static const BusSceneValues kGoToPlane;   // level 9
    static const BusSceneValues kTakeOffBus;  // level 13, first scene: no drive
    static const BusSceneValues kBackToBus;   // level 13, second scene

    static constexpr int kParticleZ = 5646;
    static constexpr int kPulseTag = 500;
    static constexpr float kHintComesBackAfter = 20.0f;

    explicit BusScene(const BusSceneValues& values);

    // Timer callbacks; the time is ignored, so they are also called directly.
    void EyeBlinkCharacterInCar(float dt = 0.0f);
    void EyeBlinkCharacterFrontSad(float dt = 0.0f);
    void ResetToolCompleteParticle(float dt = 0.0f);
    void Moving_Hint(float dt = 0.0f);
    void sound_bus(float dt = 0.0f);
    void soundFinish();

    void EnableTouch(float dt = 0.0f);
    // The joystick's touch will not be heard while touch is off: it lets go first.
    void DisableTouch(float dt = 0.0f);
    void EnabledKeyBack(float dt = 0.0f);
    void DisableKeyBack(float dt = 0.0f);

    void ScaleInOutEffect(eng::Node* node);
    // A sparkle at the point in the layer's space: at once and silent with delay 0, else after
    // the delay with its sound, a later request replacing a pending one.
    void ShowToolParticle(const eng::Vec2& point, float delay);

    // The drive's frame, while it runs.
    void update(float dt) override;

    // Read by the tests.
    const BusSceneValues& values() const { return values_; }
    Vehicals* vehicle() const { return vehicle_; }
    eng::SkeletonNode* busSkeleton() const;
    eng::SkeletonNode* sideGirl() const { return sideGirl_; }
    SettingButton* settingButton() const { return settingButton_; }
    eng::Sprite* joystick() const { return joystick_; }
    eng::Sprite* joystickHand() const { return joystickHand_; }
    eng::ParticleSystem* toolParticle() const { return toolParticle_; }
    eng::ParticleSystem* phaseParticle() const { return phaseParticle_; }
    // Where the next delayed sparkle shows.
    const eng::Vec2& toolParticlePoint() const { return sparkle_.pendingPoint(); }
    bool isBusMoving() const { return drive_.driving(); }
    bool isBusArrived() const { return drive_.arrived(); }
    bool isBusSoundOn() const { return isBusSoundOn_; }
    float busStep() const { return drive_.currentStep(); }
    int lastBusSegment() const { return drive_.lastSegment(); }
    eng::TouchListener* touchListener() const { return input_.touch; }

protected:
    // How the road's tiles are made: scaled to the screen as every sprite on a layer, or as drawn.
    enum class RoadTiles { Scaled, AsDrawn };

    // The road: 12 tiles, each overlapping the last by 10 so no seam shows, with a sparkle
    // emitter above each.
    void buildRoad(RoadTiles tiles);
    // 40 clouds two fifths of the screen apart at `y`, drifting right at 40 a second to `driftY`
    // and wrapping round from the left, without end.
    void buildClouds(float y, float driftY);
    // The key listener (on after 1 s) and a touch listener for any finger: one drives, another taps.
    void listenToPlayer(shell::Fingers fingers = shell::Fingers::Any);
    // Touch off now, on again after `seconds` (a later lock re-arms the same timer); the
    // joystick lets go first.
    void lockTouch(float seconds);

    // The bus scenes' walk: a pair of footsteps a second, `pairs` over, as one action.
    static eng::Action* walkSteps(unsigned pairs);
    // The two completion particle systems, stopped, at the scene's average scale.
    void buildCompletionParticles();
    // The blink timers, every 3.5 s and 3.0 s without end.
    void armBlinks();
    // The drive's per-frame step on; the joystick, the vehicle and the overlay must exist.
    void startDrive();

    // The joystick's share of the touch handlers. The press acts only through the scene's gate.
    void pressJoystick(const eng::Vec2& point);
    void releaseJoystick();
    // The scene switches its touch listener off while the joystick may be held: the touch that
    // holds it will not be heard again, so it lets go now rather than driving on alone.
    void letGoOfJoystick();

    // The scene's own parts of the drive.
    virtual bool joystickGateOpen() const { return true; }
    virtual void afterParkingJoystick() {}
    virtual void afterStoppingEffects() {}
    virtual void afterArrivalSnap() {}

    Vehicals* vehicle_ = nullptr;
    eng::SkeletonNode* sideGirl_ = nullptr;
    SettingButton* settingButton_ = nullptr;
    eng::ParticleSystem* toolParticle_ = nullptr;
    eng::ParticleSystem* phaseParticle_ = nullptr;
    eng::Sprite* joystick_ = nullptr;
    eng::Sprite* joystickHand_ = nullptr;
    bool isBusSoundOn_ = false;
    shell::LevelInput input_;

private:
    void keepControlsOnScreen(float layerX);
    void onDrivingFrame();
    void queueSegment(int segment);
    void arrive();

    shell::ToolSparkle sparkle_;
    BusSceneValues values_;
    shell::JoystickDrive drive_;
};

#pragma once
// The joystick drive of the cab and bus scenes: while the player holds the control the vehicle
// rolls right along a long road and the camera (the level layer's x) follows it; near the end
// only the vehicle moves; on reaching its stop it halts for good. The scene keeps its own
// reactions (sounds, animations, hints) in the hooks; the kit keeps the order of a frame.
#include <functional>

#include "engine/Node.h"

namespace shell {

struct DriveValues {
    // The stop: the first frame whose vehicle x is at or past it arrives.
    float arrivalX = 0.0f;
    // While the vehicle x is at or below it the camera follows; past it only the vehicle moves.
    float scrollEndX = 0.0f;
    // Design units the vehicle (and the camera) move per driving frame.
    float step = 0.0f;
    // Road segments: each new one from the second on gets the scene's segment reaction once.
    double segmentLength = 1781.25;
    // The cab keeps its controls on screen on every frame; the buses only while driving.
    bool keepControlsWhileStanding = false;
};

class JoystickDrive {
public:
    JoystickDrive() = default;
    explicit JoystickDrive(const DriveValues& values) : values_(values) {}

    void attach(eng::Node* layer, eng::Node* vehicle) {
        layer_ = layer;
        vehicle_ = vehicle;
    }

    // The controls follow the camera; given the layer x before this frame's camera step.
    std::function<void(float layerX)> keepOnScreen;
    // The scene's arrival list; the drive has already stopped and marked itself arrived.
    std::function<void()> onArrival;
    // Every driving frame, after the controls are placed and before the segment test.
    std::function<void()> onDrivingFrame;
    // A new segment (2 or more, other than the last one seen); `previous` is that last one.
    std::function<void(int segment, int previous)> onSegment;

    // A press on the control: driving from now on, unless arrived. True when it took.
    bool press();
    // The touch that drove let go: true when it was driving.
    bool release();

    // The per-frame step.
    void frame();

    // Puts the vehicle exactly on its stop and shifts the camera by as much, so that nothing
    // jumps on screen (the bus scenes' arrival snap).
    void snapToArrival();

    bool driving() const { return driving_; }
    bool arrived() const { return arrived_; }
    // The step of the last driving frame (0 before the first).
    float currentStep() const { return currentStep_; }
    int lastSegment() const { return lastSegment_; }
    const DriveValues& values() const { return values_; }

private:
    void arrive();
    void advance();

    DriveValues values_;
    eng::Node* layer_ = nullptr;
    eng::Node* vehicle_ = nullptr;
    bool driving_ = false;
    bool arrived_ = false;
    float currentStep_ = 0.0f;
    int lastSegment_ = 1;
};

}  // namespace shell

/*
 * Moves a vehicle and its camera layer by one step a frame while the control is held. press and
 * release only flip the driving flag; frame does the work, testing arrival before anything moves,
 * and arrive latches a flag that press never gets past.
 */
#include "shell/JoystickDrive.h"

namespace shell {

bool JoystickDrive::press() {
    if (arrived_) return false;
    driving_ = true;
    return true;
}

bool JoystickDrive::release() {
    if (!driving_) return false;
    driving_ = false;
    return true;
}

void JoystickDrive::frame() {
    // Arrived is final, whether or not the scene has switched its per-frame step off.
    if (!layer_ || !vehicle_ || arrived_) return;
    if (values_.keepControlsWhileStanding && keepOnScreen) keepOnScreen(layer_->getPositionX());
    if (vehicle_->getPositionX() >= values_.arrivalX) {
        arrive();
        return;
    }
    if (!driving_) return;
    if (!values_.keepControlsWhileStanding && keepOnScreen) keepOnScreen(layer_->getPositionX());
    if (onDrivingFrame) onDrivingFrame();
    currentStep_ = values_.step;
    // With the default length, x 4000 gives 4000 / 1781.25 = 2.2, so segment 2. lastSegment_
    // starts at 1, so the first report is (2, 1).
    const int segment = static_cast<int>(vehicle_->getPositionX() / values_.segmentLength);
    if (segment >= 2 && segment != lastSegment_) {
        const int previous = lastSegment_;
        lastSegment_ = segment;
        if (onSegment) onSegment(segment, previous);
    }
    advance();
}

void JoystickDrive::arrive() {
    driving_ = false;
    arrived_ = true;
    if (onArrival) onArrival();
}

void JoystickDrive::advance() {
    if (vehicle_->getPositionX() > values_.scrollEndX) {
        vehicle_->setPositionX(vehicle_->getPositionX() + currentStep_);
        return;
    }
    layer_->setPositionX(layer_->getPositionX() - currentStep_);
    vehicle_->setPositionX(vehicle_->getPositionX() + currentStep_);
}

void JoystickDrive::snapToArrival() {
    if (!layer_ || !vehicle_) return;
    // Stopped at 1006 for a stop at 1000, the layer gains 6 and the vehicle loses 6. The layer
    // line must come first, as it reads the overshoot.
    layer_->setPositionX(layer_->getPositionX() + (vehicle_->getPositionX() - values_.arrivalX));
    vehicle_->setPositionX(values_.arrivalX);
}

}  // namespace shell

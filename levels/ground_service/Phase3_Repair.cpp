// The last repair tools: the air pump for the two tyres, the fuel nozzle and the polish.
#include "engine/Actions.h"
#include "levels/ground_service/Phase3.h"
#include "levels/ground_service/Phase3_Common.h"
#include "shell/ImageChangeAction.h"
#include "shell/ParticleSetup.h"
#include "shell/SoundAction.h"

using namespace phase3;

namespace {

// Where the air machine and the fuel machine stand in and out of the picture.
const eng::Vec2 kAirMachineIn{850, 284};
const eng::Vec2 kAirMachineOut{850 + 900, 284};
const eng::Vec2 kFuelMachineIn{750, 384};
// The fuel machine leaves to the left, at x -550, while the air machine leaves to the right, at x
// 1750.
const eng::Vec2 kFuelMachineOut{350 - 900, 384};
constexpr float kMachineSlide = 0.5f;

// The held fuel image's place on each aircraft when the nozzle is attached.
const eng::Vec2 kNozzlePlaces[4] = {{-555, 20}, {-542, 38}, {-542, 38}, {-537, 15}};

// The same swell frames on every aircraft.
const char* const kTyreFrames[2][3] = {
    {"Phs3_Plane1_Object3_1.png", "Phs3_Plane1_Object3_2.png", "Phs3_Plane1_Object3_3.png"},
    {"Phs3_Plane1_Object5_1.png", "Phs3_Plane1_Object5_2.png", "Phs3_Plane1_Object5_3.png"},
};
// holdAirPump centres this box with the fixed offsets 15 and 10, half of the width and height;
// change them together.
constexpr float kTyreBoxWidth = 30.0f;
constexpr float kTyreBoxHeight = 20.0f;
// Right of this the pump stays where it was.
constexpr float kPumpReach = 700.0f;

constexpr float kFullTank = 175.0f;
constexpr int kPolishMoves = 100;

// Stopping the old slide first lets a machine be called back halfway without two moves pulling at
// it.
void slide(eng::Sprite* machine, eng::Vec2 to) {
    machine->stopAllActions();
    machine->runAction(eng::MoveTo::create(kMachineSlide, design(to.x, to.y)));
}

}  // namespace

// --- air pump ---

void Phase3::pickAirPump() {
    slide(airMachine_, kAirMachineIn);
    heldTools_[kAirPump - 1]->setPosition(scenePoint_.x - 500, scenePoint_.y - 80);
}

void Phase3::holdAirPump() {
    // With the finger at (400, 200), the pump image is at (-100, 200), the collider at (465, 270)
    // and the air flow at (465, 260). From x 700 on all three keep their last place, and the tyre
    // test below goes on with that collider.
    if (scenePoint_.x < kPumpReach) {
        heldTools_[kAirPump - 1]->setPosition(scenePoint_.x - 500, scenePoint_.y);
        collider_->setPosition(scenePoint_.x + 65, scenePoint_.y + 70);
        airFlow_->setPosition(scenePoint_.x + 65, scenePoint_.y + 60);
    }
    if (isDone(kAirPump)) return;
    eng::Sprite* tyre = nullptr;
    for (int o : {3, 5}) {
        const eng::Vec2 p = planeObjects_[o - 1]->getPosition();
        // A fixed box around the tyre's position, so the target does not grow as the tyre swells.
        // A tyre at (300, 200) is met between x 285 and 315 and y 190 and 210.
        const eng::Rect box(p.x - 15, p.y - 10, kTyreBoxWidth, kTyreBoxHeight);
        if (colliderMeets(box)) {
            tyre = planeObjects_[o - 1];
            break;
        }
    }
    if (!tyre) {
        airFlow_->setVisible(false);
        airNeedle_->stopAllActions();
        // Only the gauge falls back. The pressure stays in the tyre's tag, so pumping resumes at
        // the step it had reached.
        airNeedle_->setRotation(0);
    } else {
        airFlow_->setVisible(true);
        // The running sequence is the timer: a tyre with an action still on it takes no further
        // step.
        if (tyre->getNumberOfRunningActions() == 0) pumpTyre(tyre);
        if (rubSoundFree()) runRubSound("Air fill in Tyre.mp3", 0.7f);
        tool_Indication(kAirPump);
    }
    // pumpTyre raises the tag when a step starts, so the last step finishes the tool in this same
    // call, while the tyre is still swelling.
    if (planeObjects_[2]->getTag() == kTyreFull && planeObjects_[4]->getTag() == kTyreFull) finishAirPump();
}

// One step of pressure; the next waits for this one's second to pass.
void Phase3::pumpTyre(eng::Sprite* tyre) {
    // Pressure runs from 1 to 4 in three steps, and this check keeps the array index between 0 and
    // 2. At 1 the needle goes to 45 degrees, with scale 1.0 and the first frame; at 3 it goes to
    // 135, with scale 1.1 and the third frame, and the tag becomes 4.
    const int pressure = tyre->getTag();
    if (pressure >= kTyreFull || pressure < 1) return;
    // The same index picks the tyre's frames and its arrow: 0 for object 3, 1 for object 5.
    const int which = tyre == planeObjects_[2] ? 0 : 1;
    const float swell[3] = {1.0f, 1.05f, 1.1f};
    airNeedle_->runAction(eng::RotateTo::create(0.4, 45.0f * pressure));
    tyre->runAction(eng::Sequence::create(eng::ScaleTo::create(0.5, swell[pressure - 1] * AVGSCALE),
                                          ImageChangeAction::create(kTyreFrames[which][pressure - 1], 0.0f),
                                          eng::DelayTime::create(0.5)));
    if (pressure == 3) arrows_[which]->setPosition(kParked);
    tyre->setTag(pressure + 1);
}

// Done during the move; the arrows and the popup stay until the next release.
void Phase3::finishAirPump() {
    if (particle_) particle_->ResetParticle(false, design(512, 300), 0);
    done_[kAirPump - 1] = true;
    playEffect(kStampSound);
    showDoneBadge(kAirPump);
    currentTool_ = kNoTool;
    lockInput(kToolLock);
    airFlow_->setVisible(false);
    slide(airMachine_, kAirMachineOut);
    sendHeldToolHome(kAirPump, returnPoint(kAirPump));
    showIconLater(kAirPump);
}

void Phase3::releaseAirPump() {
    // The same test as in holdAirPump; the done check keeps the stamp and badge from coming twice.
    // Let go early, the tyres keep their pressure in their tags.
    const bool full = planeObjects_[2]->getTag() == kTyreFull && planeObjects_[4]->getTag() == kTyreFull;
    if (full && !isDone(kAirPump)) {
        if (particle_) particle_->ResetParticle(false, design(512, 300), 0);
        done_[kAirPump - 1] = true;
        playEffect(kStampSound);
        showDoneBadge(kAirPump);
    }
    lockInput(kToolLock);
    airFlow_->setVisible(false);
    slide(airMachine_, kAirMachineOut);
    sendHeldToolHome(kAirPump, returnPoint(kAirPump));
}

// --- fuel ---

void Phase3::pickFuel() {
    slide(fuelMachine_, kFuelMachineIn);
    heldTools_[kFuel - 1]->setPosition(scenePoint_.x - 900, scenePoint_.y - 200);
}

void Phase3::holdFuel() {
    heldTools_[kFuel - 1]->setPosition(scenePoint_.x - 900, scenePoint_.y - 200);
    collider_->setPosition(scenePoint_.x + 120, scenePoint_.y + 100);
    // The first arrow is the target: the nozzle attaches where that arrow stands, so it must be in
    // place while fuel is in hand.
    if (!isDone(kFuel) && colliderMeets(arrows_[0])) attachNozzle();
}

// Filling is the needle's turn to 180 degrees. The turn takes three seconds from any angle, so
// after a tap-off at 90 the remaining half moves at half the speed.
void Phase3::attachNozzle() {
    eng::Sprite* nozzle = heldTools_[kFuel - 1];
    // The aircraft's own part gives way to the nozzle; checkFuelFilled shows it again.
    planeObjects_[7]->setVisible(false);
    const eng::Vec2 place = kNozzlePlaces[chosenPlane_ - 1];
    nozzle->setPosition(design(place.x, place.y));
    fuelFlow_->setPosition(nozzle->getPositionX() + 1020, nozzle->getPositionY() + 305);
    // From whatever angle a tap-off left it.
    fuelNeedle_->runAction(eng::RotateTo::create(3.0, 180.0f));
    effectId_ = playEffect("Fuel Fill.mp3");
    // The nozzle stays on the aircraft; this touch's release does nothing.
    currentTool_ = kNoTool;
}

void Phase3::checkFuelFilled() {
    // The needle's angle is the fuel level. The limit lies a little below the 180 it turns to, so
    // from 0 the tank counts as full after about 2.9 seconds. The needle stays past the limit, so
    // without the done check all of this would run again on each call.
    if (fuelNeedle_->getRotation() <= kFullTank || isDone(kFuel)) return;
    if (particle_) particle_->ResetParticle(false, planeObjects_[7]->getPosition(), 0);
    fuelFlow_->setPosition(kParked);
    planeObjects_[7]->setVisible(true);
    lockInput(kToolLock);
    playEffect(kStampSound);
    sendHeldToolHome(kFuel, returnPoint(kFuel));
    showIconLater(kFuel);
    showDoneBadge(kFuel);
    hide_Arrow_Indication();
    slide(fuelMachine_, kFuelMachineOut);
    done_[kFuel - 1] = true;
    tool_Indication(kFuel);
    stopSound(effectId_);
    progressPopup_->runAction(eng::Sequence::create(eng::DelayTime::create(0.5), eng::Hide::create()));
}

// A tap on the nozzle hanging on the aircraft takes it off; the needle keeps its angle.
void Phase3::tapNozzle() {
    eng::Sprite* nozzle = heldTools_[kFuel - 1];
    // A hidden icon means the fuel tool is out, and no current tool means it hangs on the aircraft
    // rather than in the hand, because attachNozzle clears currentTool_.
    if (toolIcons_[kFuel - 1]->isVisible() || !nozzle->getBoundingBox().containsPoint(scenePoint_) ||
        isDone(kFuel) || currentTool_ != kNoTool)
        return;
    playEffect(kTapSound);
    // Stopping the turn is what keeps the level reached; left running, the needle would fill the
    // tank with no nozzle attached.
    fuelNeedle_->stopAllActions();
    slide(fuelMachine_, kFuelMachineOut);
    fuelFlow_->setPosition(kParked);
    lockInput(kToolLock);
    sendHeldToolHome(kFuel, returnPoint(kFuel));
    showIconLater(kFuel);
    stopSound(effectId_);
}

// This is for a nozzle let go before it was attached, so there is no needle turn or filling sound
// to stop.
void Phase3::releaseFuel() {
    slide(fuelMachine_, kFuelMachineOut);
    lockInput(kToolLock);
    fuelFlow_->setPosition(kParked);
    sendHeldToolHome(kFuel, returnPoint(kFuel));
}

// --- polish ---

void Phase3::pickPolish() {
    eng::Sprite* polish = heldTools_[kPolish - 1];
    polish->setPosition(scenePoint_);
    // The count belongs to one hold: letting go early means starting again from zero.
    polishMoves_ = 0;
    stopVoiceAndEffect();
    effectId_ = playEffect("Phs3 Cleaning Brush.mp3", true);
    polishShine_->resetSystem();
    polishShine_->setPosition(polish->getPositionX(), polish->getPositionY() + 50);
}

void Phase3::holdPolish() {
    eng::Sprite* polish = heldTools_[kPolish - 1];
    polish->setPosition(scenePoint_.x, scenePoint_.y + 80);
    polishShine_->setPosition(polish->getPositionX(), polish->getPositionY() + 50);
    // The finger must be on the aircraft's first object, not the polish image, which is drawn 80
    // higher. Moves outside it are not counted, but they do not reset the count.
    if (isDone(kPolish) || !planeObjects_[0]->getBoundingBox().containsPoint(scenePoint_)) return;
    if (polishMoves_++ < kPolishMoves) return;
    // The 101st counted move finishes it through the release.
    polish->setTag(kPolishFinished);
    // releasePolish decides by the tag, so the tag has to be set before this call.
    releaseTool();
    if (particle_) particle_->ResetParticle(false, design(488, 448), 0);
}

void Phase3::releasePolish() {
    lockInput(kToolLock);
    polishShine_->stopSystem();
    polishShine_->setPosition(kParked);
    stopSound(effectId_);
    // An early release lacks the tag and only sends the polish home. The tag is not cleared here,
    // so the done check prevents a second stamp.
    if (heldTools_[kPolish - 1]->getTag() == kPolishFinished && !isDone(kPolish)) {
        playEffect(kStampSound);
        done_[kPolish - 1] = true;
        showDoneBadge(kPolish);
    }
    sendHeldToolHome(kPolish, returnPoint(kPolish));
}

// Restarts the burst wherever it stands; no position is set here.
void Phase3::tyre_Blast_Particle() { spareBurst_->resetSystem(); }

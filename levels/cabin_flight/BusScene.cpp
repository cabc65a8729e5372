/*
 * Carries what several bus scenes share: scenery, blinks, the hint hand, input locks and the
 * joystick drive. A derived scene creates the vehicle, joystick and overlay and then calls
 * startDrive(); from there update() runs one frame of drive_ at a time, and the drive reports back
 * through the four callbacks set in the constructor. Touches reach it through pressJoystick() and
 * releaseJoystick(), and arrive() ends the ride, calling the scene's hooks at fixed points. The
 * values_ column decides how scenes differ, and isBusSoundOn_ remembers that a press started the
 * engine loop.
 */
#include "levels/cabin_flight/BusScene.h"

#include <cmath>
#include <string>

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Random.h"
#include "shell/DragKit.h"
#include "shell/Helpers.h"
#include "shell/SettingButton.h"
#include "shell/Vehicals.h"
#include "shell/Vocabulary.h"
#include "shell/globals.h"

namespace {

const char* const kBusSound = "bus sound new.mp3";
const char* const kBusDriving = "bus_animation";
const char* const kBusIdle = "bus_stop_and_idle";
const char* const kGirlSadIdle = "front_look_idle_sad";
constexpr int kRoadTiles = 12;
constexpr int kClouds = 40;
constexpr unsigned kCloudPasses = 10000;

BusSceneValues goToPlane() {
    BusSceneValues v;
    v.drives = true;
    v.drive.arrivalX = 15500.0f;
    // The camera always follows: the stop is reached before the bus could move alone.
    v.drive.scrollEndX = 15500.0f;
    v.drive.step = 50.0f;
    v.joystickShift = 0.0f;
    v.overlayShift = 50.0f;
    v.pressHides = BusSceneValues::PressHides::HintHand;
    v.engineOnAfterRelease = false;
    v.hintShowsHand = true;
    return v;
}

BusSceneValues backToBus() {
    BusSceneValues v;
    v.drives = true;
    v.drive.arrivalX = 14200.0f;
    // Ends 50 short of arrivalX, so the camera stops first and the bus covers the last stretch
    // across a still screen.
    v.drive.scrollEndX = 14150.0f;
    v.drive.step = 25.0f;
    v.joystickShift = -25.0f;
    v.overlayShift = 30.0f;
    v.pressHides = BusSceneValues::PressHides::OverlayButtons;
    v.engineOnAfterRelease = true;
    v.hintShowsHand = false;
    return v;
}

}  // namespace

const BusSceneValues BusScene::kGoToPlane = goToPlane();
// The defaults leave drives false, so pressJoystick() returns at its first test.
const BusSceneValues BusScene::kTakeOffBus = BusSceneValues{};
const BusSceneValues BusScene::kBackToBus = backToBus();

BusScene::BusScene(const BusSceneValues& values)
    : sparkle_(shell::ToolSparkle::Sound::Last, shell::ToolSparkle::Immediate::Silent),
      values_(values),
      drive_(values.drive) {
    // These lambdas hold a raw this; they live inside drive_, a member, and so go when the scene
    // goes.
    drive_.keepOnScreen = [this](float layerX) { keepControlsOnScreen(layerX); };
    drive_.onDrivingFrame = [this] { onDrivingFrame(); };
    drive_.onSegment = [this](int segment, int /*previous*/) { queueSegment(segment); };
    drive_.onArrival = [this] { arrive(); };
}

eng::SkeletonNode* BusScene::busSkeleton() const { return vehicle_ ? vehicle_->busSkeleton : nullptr; }

// --- building ---

void BusScene::buildCompletionParticles() {
    toolParticle_ = sparkle_.build(this, "ToolCompleteParticle.plist", kParticleZ);
    phaseParticle_ = eng::ParticleSystem::create("PhaseCompleteParticle.plist");
    phaseParticle_->setPosition(shell::windowCentre());
    // Kept silent until a scene calls resetSystem() on it at the end of its level.
    phaseParticle_->stopSystem();
    phaseParticle_->setScale(AVGSCALE);
    addChild(phaseParticle_, kParticleZ);
}

void BusScene::buildRoad(RoadTiles tiles) {
    const eng::Size win = shell::winSize();
    float x = 0.0f;
    for (int i = 0; i < kRoadTiles; ++i) {
        eng::ParticleSystem* stars = eng::ParticleSystem::create("all_puzzles_fullscreen.plist");
        stars->setPosition(x, win.height);
        stars->setScale(AVGSCALE);
        addChild(stars, 1);
        const std::string image = shell::numbered("Phase_10_Road_%d.png", i % 4 + 1);
        eng::Sprite* tile = nullptr;
        if (tiles == RoadTiles::Scaled) {
            tile = createSprite(this, image, x, win.height / 2, 0);
        } else {
            tile = eng::Sprite::create(image);
            tile->setPosition(x, win.height / 2);
            addChild(tile, 0);
        }
        // The width is read after scaling, so both kinds of tile join up. A tile 1024 wide at x =
        // 0 puts the next one at 1014.
        x = std::trunc(x + tile->getBoundingBox().size.width - 10);
    }
}

void BusScene::buildClouds(float y, float driftY) {
    // On a screen 1000 wide the gap is 400: the clouds start at 400, 800 and so on to 16000, and
    // end becomes 16400.
    const float gap = shell::winSize().width / 2.5f;
    float xs[kClouds];
    float x = std::trunc(gap);
    for (float& cloudX : xs) {
        cloudX = x;
        x = std::trunc(gap + x);
    }
    const float end = x;
    for (float cloudX : xs) {
        eng::Sprite* cloud = createSprite(this, "P14_cloude.png", cloudX, y, 2);
        const eng::Vec2 to(end, driftY);
        // The first leg is shorter for clouds further right, then each repeats the same full
        // crossing. With a gap of 400 the last cloud arrives after 10 s and the first after 400 s,
        // which is also the time of one crossing, so arrivals stay 10 s apart and the clouds never
        // bunch up.
        cloud->runAction(eng::Sequence::create(
            eng::MoveTo::create((end - cloudX) / 40.0, to),
            eng::Repeat::create(eng::Sequence::create(eng::Place::create({0, driftY}),
                                                      eng::MoveTo::create((end - gap) / 40.0, to)),
                                kCloudPasses)));
    }
}

void BusScene::armBlinks() {
    schedule(&BusScene::EyeBlinkCharacterInCar, 3.5f);
    schedule(&BusScene::EyeBlinkCharacterFrontSad, 3.0f);
}

void BusScene::listenToPlayer(shell::Fingers fingers) {
    input_ =
        shell::listenAsLevel<BusScene>(this, &BusScene::EnabledKeyBack, shell::Dispatcher::SwitchOn, fingers);
}

void BusScene::startDrive() {
    // The drive needs its layer and vehicle before the first update() asks it for a frame.
    drive_.attach(this, vehicle_);
    scheduleUpdate();
}

// --- input ---

void BusScene::EnableTouch(float) { input_.touch->setEnabled(true); }

void BusScene::DisableTouch(float) {
    letGoOfJoystick();
    input_.touch->setEnabled(false);
}

void BusScene::EnabledKeyBack(float) { input_.keys->setEnabled(true); }

void BusScene::DisableKeyBack(float) { input_.keys->setEnabled(false); }

void BusScene::lockTouch(float seconds) {
    letGoOfJoystick();
    shell::lockInput<BusScene>(this, input_.touch, &BusScene::EnableTouch, seconds);
}

// --- blinks and the pulse ---

void BusScene::EyeBlinkCharacterInCar(float) {
    eng::SkeletonNode* bus = busSkeleton();
    // Blinks only out of the idle loop; queued during any other animation, the blink and the loop
    // behind it would cut into that sequence.
    if (!bus || !CompareRunningAnimation(bus, kBusIdle)) return;
    bus->addAnimation(0, "bus_stop_and_idle_iblink", false);
    bus->addAnimation(0, kBusIdle, true);
}

void BusScene::EyeBlinkCharacterFrontSad(float) {
    if (!sideGirl_ || !CompareRunningAnimation(sideGirl_, kGirlSadIdle)) return;
    // The lowest random bit makes blinking and looking around equally likely.
    const bool blink = (arc4random() & 1u) == 1u;
    sideGirl_->addAnimation(0, blink ? "front_look_idle_iblink_sad" : "front_look_idle_looking_around_sad",
                            false);
    sideGirl_->addAnimation(0, kGirlSadIdle, true);
}

void BusScene::ScaleInOutEffect(eng::Node* node) { shell::pulseActiveItem(node); }

// --- the tool sparkle ---

void BusScene::ShowToolParticle(const eng::Vec2& point, float delay) {
    sparkle_.show(this, &BusScene::ResetToolCompleteParticle, point, delay);
}

void BusScene::ResetToolCompleteParticle(float) { sparkle_.fire(); }

// --- sounds and the hint hand ---

void BusScene::sound_bus(float) { shell::playEffect(kBusSound, true); }

void BusScene::soundFinish() { isBusSoundOn_ = false; }

void BusScene::Moving_Hint(float) {
    if (!joystickHand_) return;
    if (values_.hintShowsHand) joystickHand_->setVisible(true);
    // The camera may have moved on since the hand was placed: it points at the joystick.
    if (joystick_) joystickHand_->setPosition(joystick_->getPosition());
    // A second hint would otherwise run two fades on the hand at once. The instant ScaleTo undoes
    // the zero scale set by onDrivingFrame(), and one fade cycle lasts 0.5 + 0.5 + 0.3 + 0.2 = 1.5
    // s.
    joystickHand_->stopAllActions();
    joystickHand_->runAction(eng::Sequence::create(
        eng::ScaleTo::create(0.0, 0.9f * AVGSCALE),
        eng::Repeat::create(eng::Sequence::create(eng::FadeIn::create(0.5), eng::DelayTime::create(0.5),
                                                  eng::FadeOut::create(0.3), eng::DelayTime::create(0.2)),
                            10000000)));
}

// --- the joystick ---

void BusScene::pressJoystick(const eng::Vec2& point) {
    // drive_.press() stands last because it changes the drive's state: a touch off the joystick,
    // or one the scene's gate refuses, must not reach it.
    if (!values_.drives || !joystick_ || !joystick_->getBoundingBox().containsPoint(point) ||
        !joystickGateOpen() || !drive_.press())
        return;
    eng::SkeletonNode* bus = busSkeleton();
    // Already rolling: the press only keeps it going.
    if (bus && CompareRunningAnimation(bus, kBusDriving)) return;
    if (values_.pressHides == BusSceneValues::PressHides::HintHand) {
        if (joystickHand_) joystickHand_->setVisible(false);
    } else if (settingButton_) {
        settingButton_->HideUI();
    }
    vehicle_->SetVehicalOn();
    // The sound loops, so a second start would lay one engine over another.
    if (!isBusSoundOn_) {
        isBusSoundOn_ = true;
        shell::playEffect(kBusSound, true);
    }
}

void BusScene::releaseJoystick() {
    // Runs on any lift, even when nothing was held; letGoOfJoystick() then returns early because
    // the drive has nothing to release.
    if (settingButton_) settingButton_->ShowUI();
    letGoOfJoystick();
}

void BusScene::letGoOfJoystick() {
    if (!drive_.release()) return;
    vehicle_->SetVehicalOff();
    if (isBusSoundOn_) {
        isBusSoundOn_ = false;
        // Silences every effect, not just the engine. That is why the idling loop below starts
        // from a timer, after this call.
        eng::Audio::instance().stopAllEffects();
    }
    if (values_.engineOnAfterRelease) scheduleOnce(&BusScene::sound_bus, 0.1f);
}

// --- the drive ---

void BusScene::update(float) { drive_.frame(); }

void BusScene::keepControlsOnScreen(float layerX) {
    const float w = shell::winSize().width;
    // Children move with the layer, so its offset is taken back out. With w = 1000, layerX = -5000
    // and a shift of -25 the joystick goes to 5975, which is 975 on screen.
    joystick_->setPositionX(w - layerX + values_.joystickShift);
    if (settingButton_) settingButton_->setPositionX(values_.overlayShift - layerX);
}

void BusScene::onDrivingFrame() {
    if (joystickHand_) joystickHand_->setScale(0.0f);
    // Re-armed on each driving frame, so the wait counts from the last frame driven and the hand
    // stays away during the ride.
    unschedule(&BusScene::Moving_Hint);
    scheduleOnce(&BusScene::Moving_Hint, kHintComesBackAfter);
}

void BusScene::queueSegment(int segment) {
    eng::SkeletonNode* bus = busSkeleton();
    if (!bus) return;
    bus->addAnimation(0, segment % 2 == 1 ? "bus_animation_boy_side_view" : "bus_animation_boy_iblink",
                      false);
    // The driving loop must follow the one-shot: it keeps the bus animated, and pressJoystick()
    // recognises a rolling bus by it.
    bus->addAnimation(0, kBusDriving, true);
}

void BusScene::arrive() {
    joystick_->setPosition(shell::kParked);
    afterParkingJoystick();
    // A pending hint would scale the hand up again after the ride is over.
    unschedule(&BusScene::Moving_Hint);
    if (joystickHand_) joystickHand_->setScale(0.0f);
    unscheduleUpdate();
    vehicle_->scheduleOnce(&Vehicals::SetVehicalOff, 0.2f);
    if (eng::SkeletonNode* bus = busSkeleton()) bus->addAnimation(0, "bus_stop", false, 1.0f);
    // Comes before the hook, so a sound the scene starts in afterStoppingEffects() is not cut off.
    // In the same way afterArrivalSnap() runs after the snap and can rely on the final positions.
    eng::Audio::instance().stopAllEffects();
    afterStoppingEffects();
    drive_.snapToArrival();
    afterArrivalSnap();
}

eng::Action* BusScene::walkSteps(unsigned pairs) {
    return shell::stepPairs(shell::kFootLeft, 0.5f, shell::kFootRight, 0.5f, pairs);
}

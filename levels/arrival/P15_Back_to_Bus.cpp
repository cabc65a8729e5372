/*
 * Plays the ride from the bus rolling in to the heroine walking through the opened gate. init lays
 * everything out along one long road in layer coordinates; the driving itself is inherited from
 * BusScene, and the three after... hooks add this scene's part of the arrival. From there
 * onTouchBegan leads the player on: the bus door, then the heroine inside it, then the gate
 * handle, with step_ going from kInBus to kOff to kGateOpen. Two skeletons share her role, girl_
 * coming down from the bus and sideGirl_ walking to the gate. Timers lock and reopen the touch
 * listener between these stages, so delays depend on one another.
 */
#include "levels/arrival/P15_Back_to_Bus.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Particles.h"
#include "levels/arrival/phase16_entry_luggage.h"
#include "shell/Helpers.h"
#include "shell/HintAnimation.h"
#include "shell/IdlePlaylist.h"
#include "shell/LevelScaffold.h"
#include "shell/SettingButton.h"
#include "shell/SoundAction.h"
#include "shell/TransitionRoundFade.h"
#include "shell/Vehicals.h"
#include "shell/Vocabulary.h"
#include "shell/globals.h"
#include "shell/host/ScreenNames.h"

namespace {

using shell::design;
using shell::playEffect;

const char* const kBusSound = "bus sound new.mp3";

// The side-view heroine's idle at the gate, ending in the sad loop the sad blink acts on.
constexpr const char* I = "front_look_idle";
constexpr const char* A = "front_look_idle_looking_around";
constexpr const char* N = "front_look_idle_normal";
constexpr const char* B = "front_look_idle_iblink";
const shell::IdleEntry kAtTheGate[] = {
    {I, 2},
    {N},
    {B},
    {I},
    {N},
    {B},
    {A},
    {N},
    {I, 3},
    {A},
    {N},
    {B},
    {I, 2},
    {B},
    {A},
    {I},
    {N},
    {I, 2},
    {B},
    {N},
    {I},
    {B},
    {N},
    {I},
    {"front_look_idle_iblink_sad"},
    {"front_look_idle_sad", 1, true},
};

eng::Action* voice(const char* file, float seconds) { return SoundAction::create(file, seconds, 0); }

}  // namespace

eng::Scene* P15_Back_to_Bus::createScene() { return eng::sceneWith<P15_Back_to_Bus>(); }

P15_Back_to_Bus::P15_Back_to_Bus() : BusScene(BusScene::kBackToBus) { setClassName("P15_Back_to_Bus"); }

P15_Back_to_Bus::~P15_Back_to_Bus() = default;

// The order matters: addHints hangs a hint on the vehicle_ that bringBus creates, and the hand is
// placed from the position of joystick_.
bool P15_Back_to_Bus::init() {
    if (!Layer::init()) return false;
    addSettingsOverlay();
    // Road coordinates, covering x 14801 to 14931 and y 235 to 485 in design units. The hidden
    // girl_ stands at (14884, 331), inside this area, so a touch on the door can also be a touch
    // on her.
    busDoorRect_ = eng::Rect(14801 * POSX, 235 * POSY, 130 * POSX, 250 * POSY);
    tapCount_ = 0;
    buildRoad(RoadTiles::AsDrawn);
    buildClouds(715, 730);
    bringBus();
    const eng::Size win = shell::winSize();
    joystick_ = createSprite(this, "Phase2_Joystick.png", win.width - 50 * POSX, win.height - 300 * POSY, 0);
    joystick_->setScale(AVGSCALE);
    buildGate();
    addHints();
    buildCharacters();
    // The drive's hint points at the joystick wherever the camera has brought it, so the hand
    // stands on the level layer, beside the joystick.
    joystickHand_ =
        createSprite(this, "Indication_Hand.png", joystick_->getPosition() + design(70, 0), 100001);
    joystickHand_->setScale(0);
    buildCompletionParticles();
    scheduleTimers();
    // The joystick takes a press from the first frame, during the roll-in.
    listenToPlayer();
    return true;
}

// --- construction ---

void P15_Back_to_Bus::addSettingsOverlay() {
    shell::LevelOverlays overlays;
    overlays.settingsZ = shell::kOverlayZ;
    settingButton_ = shell::openLevel(this, {ScreenName::P15_Back_to_Bus, overlays}).settings;
    // Whatever the layout: the road scrolls instead of being squeezed.
    settingButton_->setScaleX(0.8f);
}

void P15_Back_to_Bus::bringBus() {
    vehicle_ = shell::addOverlay<Vehicals>(this, 1);
    vehicle_->CreateVehical(Vehicals::kBus);
    vehicle_->SetVehicalOn();
    // The bus starts one screen width to the left and rolls 940 design units in three seconds. The
    // engine sound and the call that switches the vehicle off use the same three seconds.
    vehicle_->setPosition(-shell::winSize().width, -50 * POSY);
    vehicle_->runAction(eng::MoveBy::create(3.0, design(940, 0)));
    runAction(voice(kBusSound, 3.0f));
    vehicle_->scheduleOnce(&Vehicals::SetVehicalOff, 3.0f);
}

void P15_Back_to_Bus::buildGate() {
    // The gate comes in three sprites because openGate slides the door and the handle aside while
    // the frame stays where it is.
    const auto part = [this](const char* image, eng::Vec2 anchor, eng::Vec2 at) {
        eng::Sprite* s = createSprite(this, image, at, 5);
        s->setAnchorPoint(anchor);
        return s;
    };
    gate_ = part("Phase_1_GATE.png", {0.5f, 0}, design(15235, 0));
    gateDoor_ = part("Phase_1_DOOR.png", {0, 0}, design(15242.975586f, 77.416084f));
    gateHandle_ = part("Phase_1_HANDLE.png", {0.5f, 0.5f},
                       {(15235 - 15) * POSX, gate_->getContentSize().height / 2 * POSY});
}

void P15_Back_to_Bus::addHints() {
    busHint_ = eng::createInline<HintAnimation>();
    // As a child of the vehicle this hint travels with the bus, so its points are given in the
    // bus's own space. sceneHint_ hangs on the layer and takes road coordinates.
    vehicle_->addChild(busHint_);
    sceneHint_ = shell::addOverlay<HintAnimation>(this, 600);
}

void P15_Back_to_Bus::buildCharacters() {
    // Both views are built hidden. girl_ waits in the doorway, where her bounding box can be
    // touched before she is seen; character_move later gives sideGirl_ a new position and scale.
    sideGirl_ = eng::SkeletonNode::create("airport_side_final.json", "airport_side_final.atlas", 1.0f);
    sideGirl_->setAnimation(0, "front_look_idle", true);
    sideGirl_->setScale(0.35f * AVGSCALE);
    sideGirl_->setPosition(design(14814, 120));
    sideGirl_->setVisible(false);
    addChild(sideGirl_, 6);
    girl_ = eng::SkeletonNode::create("Girl_1.json", "Girl_1.atlas", 1.0f);
    girl_->setAnimation(0, "Idle", true);
    girl_->setScale(0.165f * AVGSCALE);
    girl_->setPosition(design(14814 + 70, 331));
    girl_->setVisible(false);
    addChild(girl_, 6);
    shell::hideHeadphones(girl_);
}

void P15_Back_to_Bus::scheduleTimers() {
    scheduleOnce(&P15_Back_to_Bus::EnableTouch, 4.0f);
    startDrive();
    armBlinks();
    scheduleOnce(&BusScene::Moving_Hint, 4.0f);
}

void P15_Back_to_Bus::onKeyReleased(eng::KeyCode, eng::Event*) {}

// --- the arrival at the gate ---

void P15_Back_to_Bus::afterParkingJoystick() {
    settingButton_->ShowUI();
    // The layer has scrolled with the drive, so its own x is taken off to keep the button in place
    // on the screen. With POSX at 1 and the layer at -14000, the button goes to 13980, which shows
    // at -20.
    settingButton_->setPositionX(-20 * POSX - getPositionX());
}

void P15_Back_to_Bus::afterStoppingEffects() { busHint_->BlinkHint({720 * POSX, 380.159607f * POSY}, 3.0f); }

void P15_Back_to_Bus::afterArrivalSnap() {
    runAction(eng::Sequence::create(voice("oh i can see the air port.mp3", 2.5f),
                                    voice("open the door of the bus .mp3", 3.0f)));
    lockTouch(3.0f);
}

// --- touches ---

bool P15_Back_to_Bus::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Layer space, because the door, the heroine and the gate are placed along the road and the
    // layer scrolls under the screen.
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    // Opening the door uses up the touch. If the handler went on, the same touch could pass the
    // test below, now that isBusDoorOpen_ is true, and take her off the bus at once.
    if (openBusDoor()) return true;
    // Each of these on its own: one touch may meet more than one.
    const bool inDoor = busDoorRect_.containsPoint(touchPoint_);
    // Off only through the open door of the bus that has stopped at the gate.
    if (girl_->getBoundingBox().containsPoint(touchPoint_) && !girl_->isVisible() && inDoor &&
        step_ == kInBus && isBusArrived() && isBusDoorOpen_)
        getOff();
    if (sideGirl_->getBoundingBox().containsPoint(touchPoint_)) sideGirlReaction();
    // The opacity serves as a mark set by character_move: until the side view has taken over from
    // girl_, the handle does nothing, even though step_ is already kOff.
    if (gateHandle_->getBoundingBox().containsPoint(touchPoint_) &&
        sideGirl_->getOpacity() == shell::kOpacityUsed && step_ == kOff)
        openGate();
    pressJoystick(touchPoint_);
    return true;
}

void P15_Back_to_Bus::onTouchMoved(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    eng::logf("POSX*%2.0f,POSY*%2.0f", touchPoint_.x, touchPoint_.y);
}

// A lifted finger, and a touch cancelled when the app goes away alike, let go of the joystick.
void P15_Back_to_Bus::onTouchEnded(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    releaseJoystick();
    eng::logf("\n%1f*POSX,%1f*POSY", touchPoint_.x, touchPoint_.y);
}

bool P15_Back_to_Bus::openBusDoor() {
    // Refuses a touch outside the door, a bus that has not arrived and a door already open. In
    // each case the touch goes on to the other tests in onTouchBegan.
    if (!busDoorRect_.containsPoint(touchPoint_) || !isBusArrived() || isBusDoorOpen_) return false;
    isBusDoorOpen_ = true;
    vehicle_->OpenDoor();
    eng::SkeletonNode* bus = busSkeleton();
    bus->addAnimation(0, "bus_stop_and_open_the_door_normal_idle", false, 4.5f);
    bus->addAnimation(0, "bus_stop_and_open_the_door_hi", false, 1.0f);
    playEffect("door open.mp3");
    busHint_->HideHint();
    // The hint moves to its second point with the same seven seconds as the touch lock below.
    busHint_->BlinkHint({710 * POSX, 390.159607f * POSY}, 7.0f);
    toolParticle_->setPosition(busDoorRect_.midX(), busDoorRect_.midY());
    toolParticle_->resetSystem();
    lockTouch(7.0f);
    runAction(eng::Sequence::create(eng::DelayTime::create(5.0), voice("time to get down .mp3", 2.5f)));
    settingButton_->ShowUI();
    return true;
}

// Takes her out of the bus. Showing girl_ and setting kOff both close the condition in
// onTouchBegan, so this runs once. She comes down in one second, from y 331 to 120, and half a
// second later character_move swaps in the side view.
void P15_Back_to_Bus::getOff() {
    TapButtonSound();
    settingButton_->ShowUI();
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0), voice("hey i have reached .mp3", 2.0f),
                                    voice("i am happy i have reached safe and sound .mp3", 4.0f)));
    step_ = kOff;
    sceneHint_->HideHint();
    busHint_->HideHint();
    girl_->setVisible(true);
    vehicle_->scheduleOnce(&Vehicals::CloseDoor, 3.0f);
    busSkeleton()->addAnimation(0, "bus_come_and_stop_on_stand_and_open_door_idle", true);
    lockTouch(3.0f);
    girl_->runAction(eng::Spawn::create(eng::MoveTo::create(1.0, design(14884, 120)),
                                        eng::ScaleTo::create(1.0, 0.24f, 0.3f)));
    // The doorway idle loops, so the track is emptied before the walk is queued; the last Idle
    // loops to keep her moving until the swap.
    girl_->clearTracks();
    for (const char* name : {"Walk_EB_2", "Happy", "Idle_EB", "Idle"}) girl_->addAnimation(0, name, false);
    girl_->addAnimation(0, "Idle", true);
    scheduleOnce(&P15_Back_to_Bus::character_move, 1.5f);
    runAction(walkSteps(2));
}

void P15_Back_to_Bus::character_move(float) {
    sceneHint_->HideHint();
    // Taken from girl_, whose one-second walk has ended by now, so the side view appears exactly
    // where she stands.
    sideGirl_->setPosition(girl_->getPosition());
    sideGirl_->setAnimation(0, "side_walk_looking_front", true);
    sideGirl_->setVisible(true);
    sideGirl_->setScale(0.4f * AVGSCALE);
    girl_->setVisible(false);
    sideGirl_->setOpacity(shell::kOpacityUsed);
    // She stops at (15060, 70), short of the gate at 15235, and only then is the gate playlist
    // queued.
    sideGirl_->runAction(
        eng::Sequence::create(eng::MoveTo::create(2.0, design(15160 - 100, 120 - 50)),
                              eng::CallFunc::create([this] { CharacterExpressionSideView(); })));
    ShowToolParticle(design(15160, 201), 2.0f);
    sceneHint_->BlinkHint(design(15269.735352f - 50, 367.920197f), 2.0f);
    vehicle_->runAction(
        eng::Sequence::create(eng::DelayTime::create(0.2), eng::MoveBy::create(2.0, design(1000, 0))));
    vehicle_->SetVehicalOn();
    runAction(eng::Sequence::create(voice("door close.mp3", 1.0f), voice(kBusSound, 4.0f)));
    scheduleOnce(&P15_Back_to_Bus::EnableTouch, 1.0f);
}

void P15_Back_to_Bus::sideGirlReaction() {
    settingButton_->ShowUI();
    ++tapCount_;
    // Taps 3, 6, 9 and so on play the reaction; the others are just counted. The playlist comes
    // back after two seconds, as does the touch.
    if (tapCount_ % 3 != 0) return;
    sideGirl_->setAnimation(0, "user_hit_on_charecter_face", false);
    sideGirl_->addAnimation(0, "front_look_idle", true);
    scheduleOnce(&P15_Back_to_Bus::CharacterExpressionSideView, 2.0f);
    lockTouch(2.0f);
}

void P15_Back_to_Bus::openGate() {
    // Off for good: the scene ends from here.
    letGoOfJoystick();
    input_.touch->setEnabled(false);
    // An EnableTouch may still be pending from character_move or a touch lock, and would switch
    // the listener back on while the gate opens.
    unschedule(&P15_Back_to_Bus::EnableTouch);
    step_ = kGateOpen;
    sceneHint_->HideHint();
    for (eng::Sprite* s : {gateHandle_, gateDoor_}) s->runAction(eng::MoveBy::create(0.5, design(100, 0)));
    // She waits the half second that the door takes to slide away, then walks for two.
    sideGirl_->runAction(
        eng::Sequence::create(eng::DelayTime::create(0.5), eng::MoveBy::create(2.0, design(250, 0))));
    sideGirl_->setAnimation(0, "side_walk_looking_front", true);
    playEffect("door open.mp3");
    ShowToolParticle(gateHandle_->getPosition(), 0.1f);
    runAction(walkSteps(2));
    // One second here and 1.5 in ShowViewCompleteParticle make 2.5, the moment her walk through
    // the gate ends, so the scene changes just as she arrives.
    scheduleOnce(&P15_Back_to_Bus::ShowViewCompleteParticle, 1.0f);
}

// Behind whatever her walk or her reaction still plays; a hidden or busy girl takes none.
void P15_Back_to_Bus::CharacterExpressionSideView(float) { shell::queueIdle(sideGirl_, kAtTheGate); }

void P15_Back_to_Bus::ShowViewCompleteParticle(float) {
    input_.touch->setEnabled(false);
    settingButton_->DisableTouch();
    phaseParticle_->resetSystem();
    phaseParticle_->setPosition(vehicle_->getPositionX() - 300 * POSX, shell::winSize().height / 2);
    playEffect("particle 1.mp3");
    runAction(eng::Sequence::create(eng::DelayTime::create(1.5), eng::CallFunc::create([] {
                                        eng::Director::instance().replaceScene(TransitionRoundFade::create(
                                            1.0f, phase16_entry_luggage::createScene()));
                                    })));
}

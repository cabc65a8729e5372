/*
 * Plays the boarding scene as a chain of taps guarded by boardingStep_: board the bus, drive it,
 * open its door, step out, have the ticket checked, walk to the stairs and send the aircraft off.
 * init() lays the whole route out in one scrolling layer, and onTouchBegan() offers a touch to the
 * step handlers, which act only on the right spot at the right step. Between taps, one-shot timers
 * swap the heroine's side-view and back-view skeletons while lockTouch() holds input off. The
 * inherited joystick drive links the two ends of the route.
 */
#include "levels/cabin_flight/P789_Go_To_Plane.h"

#include <string>

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "shell/Helpers.h"
#include "shell/HintAnimation.h"
#include "shell/IdlePlaylist.h"
#include "shell/LevelScaffold.h"
#include "shell/SettingButton.h"
#include "shell/SoundAction.h"
#include "shell/Vehicals.h"
#include "shell/Vocabulary.h"
#include "shell/globals.h"
#include "shell/host/ScreenNames.h"

namespace {

using shell::design;

constexpr int kTyres = 5;

// x and y are the lower left corner, not the centre as for sprites. With POSX and POSY at 1, the
// stop door's (585, 374, 250, 250) covers x 585 to 835 and y 374 to 624.
eng::Rect designRect(float x, float y, float w, float h) { return {x * POSX, y * POSY, w * POSX, h * POSY}; }

eng::Action* afterDelay(double seconds, eng::Action* action) {
    return eng::Sequence::create(eng::DelayTime::create(seconds), action);
}

// The JSON and atlas files must share the base name. The skeleton comes back looping its first
// animation but without a parent; the caller adds it to a layer.
eng::SkeletonNode* makeSkeleton(const std::string& name, const char* animation) {
    eng::SkeletonNode* skeleton = eng::SkeletonNode::create(name + ".json", name + ".atlas", 1.0f);
    skeleton->setAnimation(0, animation, true);
    skeleton->setTimeScale(1.0f);
    return skeleton;
}

// The aircraft's parts: one column for the first aircraft, one for the other three.
struct AircraftPart {
    const char* image;
    eng::Vec2 first;
    eng::Vec2 others;
    int z;
};
// The aircraft's body sits at z 2, so the parts at z 1 are drawn behind it and those at z 3 in
// front.
const AircraftPart kTyreParts[kTyres] = {
    {"PlaneNewTyre2.png", {499, 325}, {444, 342}, 1}, {"PlaneNewTyre3.png", {483, 320}, {433, 339}, 3},
    {"PlaneNewTyre2.png", {590, 345}, {571, 366}, 1}, {"PlaneNewTyre1.png", {582, 344}, {565, 365}, 3},
    {"PlaneNewTyre4.png", {743, 322}, {769, 337}, 1},
};

const char* const kIdle = "front_look_idle";
const char* const kBlink = "front_look_idle_iblink";
const char* const kNormal = "front_look_idle_normal";
const char* const kAround = "front_look_idle_looking_around";

// The side-view girl's idle playlist after its first "front_look_idle"; it ends in her sad loop,
// on which the sad blink acts.
const shell::IdleEntry kSideViewPlaylist[] = {
    {kIdle, 2},
    {kBlink, 1},
    {kIdle, 1},
    {kNormal, 1},
    {kBlink, 1},
    {kAround, 1},
    {kIdle, 4},
    {kAround, 1},
    {kIdle, 3},
    {kBlink, 1},
    {kIdle, 1},
    {kNormal, 1},
    {kBlink, 1},
    {kAround, 1},
    {kIdle, 4},
    {kAround, 1},
    {kIdle, 1},
    {kBlink, 1},
    {kNormal, 1},
    {kIdle, 1},
    {kBlink, 1},
    {kAround, 1},
    {kIdle, 4},
    {kBlink, 1},
    {kNormal, 1},
    {kIdle, 1},
    {kBlink, 1},
    {kIdle, 2},
    {"front_look_idle_iblink_sad", 1},
    {"front_look_idle_sad", 1, true},
};

// The policeman's: nothing loops; he ends holding his last look.
const shell::IdleEntry kPolicemanPlaylist[] = {
    {"Idle", 2},    {"Idle_EB", 1}, {"Idle", 2},
    {"Idle_EB", 1}, {kAround, 1},   {kIdle, 1},
    {kBlink, 1},    {kIdle, 1},     {kAround, 1},
    {kIdle, 2},     {kBlink, 1},    {kAround, 1},
    {kIdle, 2},     {kBlink, 1},    {kAround, 1},
    {kIdle, 4},     {kBlink, 1},    {kIdle, 2},
    {kAround, 1},   {kIdle, 1},     {kBlink, 1},
    {kIdle, 2},     {kBlink, 1},    {kAround, 1},
    {kIdle, 2},     {kBlink, 1},    {kAround, 1},
    {kIdle, 4},     {kBlink, 1},    {kIdle, 2},
    {kAround, 1},   {kIdle, 1},     {"front_look_idle_looking_around_sad", 1},
};

}  // namespace

// --- creation ---

eng::Scene* P789_Go_To_Plane::createScene() {
    eng::Scene* scene = eng::Scene::create();
    // When create() gives null the scene is still returned, just empty.
    if (P789_Go_To_Plane* layer = create()) scene->addChild(layer);
    return scene;
}

P789_Go_To_Plane* P789_Go_To_Plane::create() { return eng::createInline<P789_Go_To_Plane>(); }

P789_Go_To_Plane::P789_Go_To_Plane() : BusScene(BusScene::kGoToPlane) { setClassName("P789_Go_To_Plane"); }

bool P789_Go_To_Plane::init() {
    if (!eng::Layer::init()) return false;
    shell::openLevel(this, {ScreenName::P789_Go_To_Plane, {}});
    sayIntro();
    // Both door areas are in the layer's space, like touchPoint_, so they stay on the road while
    // the camera scrolls. The second lies near the far end and comes into view only with the
    // drive.
    stopDoorRect_ = designRect(585, 374, 250, 250);
    busDoorRect_ = designRect(16050, 337, 250, 250);
    if ((settingButton_ = shell::addOverlay<SettingButton>(this, shell::kOverlayZ)))
        settingButton_->setScaleX(0.8f);
    buildRoad(RoadTiles::Scaled);
    buildClouds(715 * POSY, 730 * POSY);
    // The order of these calls matters: buildHints() hangs a hint on vehicle_ and places the hand
    // on joystick_, and armTimers() starts the drive, which needs the bus, the joystick and the
    // overlay.
    buildBus();
    buildJoystick();
    buildHints();
    buildPoliceman();
    buildSideGirl();
    buildBackGirl();
    buildCompletionParticles();
    buildAircraft();
    buildStairsAndStand();
    armTimers();
    busHint_->BlinkHint(design(750, 490), 7.0f);
    runAction(walkSteps(7));
    // Touch is on from the first frame: a tap on the stop door is taken before the hints and voices.
    listenToPlayer();
    return true;
}

void P789_Go_To_Plane::sayIntro() {
    runAction(afterDelay(2.0, SoundAction::create("need to catch the bus.mp3", 3.0f, 0)));
    runAction(afterDelay(4.5, SoundAction::create("open the door .mp3", 3.0f, 0)));
}

void P789_Go_To_Plane::buildBus() {
    vehicle_ = eng::createInline<Vehicals>();
    addChild(vehicle_, 1);
    vehicle_->CreateVehical(Vehicals::kBus);
    vehicle_->setPosition(940 * POSX - shell::winSize().width, -50 * POSY);
    // Without this the stand idle would queue behind whatever animation CreateVehical() left on
    // the track.
    busSkeleton()->clearTracks();
    busSkeleton()->addAnimation(0, "bus_come_and_stop_on_stand_idle_one", true);
}

void P789_Go_To_Plane::buildJoystick() {
    const eng::Size win = shell::winSize();
    // This x holds only until the drive starts: keepControlsOnScreen() then uses a joystickShift
    // of 0, which puts the joystick's centre on the right edge of the screen.
    joystick_ = createSprite(this, "Phase2_Joystick.png", win.width - 50 * POSX, win.height - 300 * POSY, 0);
    joystick_->setScale(AVGSCALE);
}

void P789_Go_To_Plane::buildHints() {
    // This hint is a child of the bus: its points are in the bus's own space and it travels along.
    // sceneHint_ works in the layer's space, so targets on the ground go to that one.
    busHint_ = shell::addOverlay<HintAnimation>(vehicle_, 10000000);
    sceneHint_ = shell::addOverlay<HintAnimation>(this, 600);
    joystickHand_ = createSprite(this, "Indication_Hand.png", joystick_->getPosition(), 10000);
    joystickHand_->setScale(0.9f * POSX, 0.9f * POSY);
    joystickHand_->setVisible(false);
}

void P789_Go_To_Plane::buildPoliceman() {
    policeman_ = makeSkeleton("policeman", "Idle");
    policeman_->setScale(0.25f * AVGSCALE);
    policeman_->setPosition(design(16894, 131));
    addChild(policeman_, 6);
}

void P789_Go_To_Plane::buildSideGirl() {
    sideGirl_ = makeSkeleton("airport_side_final", "side_walk_looking_front");
    sideGirl_->setScale(0.4f * AVGSCALE);
    sideGirl_->setPosition(design(0, 105));
    addChild(sideGirl_, 11);
    sideGirl_->runAction(eng::MoveTo::create(5.0, design(580, 105)));
    // Fires 0.1 s before the walk of 5 s ends, so the walking loop gives way to the idle playlist
    // just as she stops.
    scheduleOnce(&P789_Go_To_Plane::CharacterExpressionSideView, 4.9f);
}

void P789_Go_To_Plane::buildBackGirl() {
    backGirl_ = makeSkeleton("Girl_1", "back_idle_stand");
    backGirl_->setScale(0.3f * AVGSCALE);
    backGirl_->setPosition(design(610, 105));
    addChild(backGirl_, 6);
    // The same heroine seen from behind, waiting near where the side view stops (x 610 against
    // 580). Handlers show one skeleton and hide the other, and stepOut() also reads this
    // visibility as part of its condition.
    backGirl_->setVisible(false);
    shell::hideHeadphones(backGirl_);
}

void P789_Go_To_Plane::buildAircraft() {
    // WhichPlane picks both the images and the column of positions; the first aircraft has its own
    // layout.
    const bool first = WhichPlane == 1;
    planeLayer_ = eng::Layer::create();
    addChild(planeLayer_, 3);
    planeBody_ = createSprite(planeLayer_, shell::numbered("Phs3_Plane%d_Object1.png", WhichPlane),
                              design(538, 531), 2);
    planeBody_->setFlippedX(true);
    // Sharing z 2 with the body, the first aircraft's connector is drawn over it because it is
    // added later. For the others it gets 2 - 1 = 1 and goes behind.
    tyreConnector_ = createSprite(planeLayer_, first ? "PlaneTyreConnector.png" : "PlaneTyreConnector2.png",
                                  first ? design(617, 344) : design(597, 358),
                                  first ? 2 : planeBody_->getLocalZOrder() - 1);
    tyreConnector_->setFlippedX(true);
    for (int i = 0; i < kTyres; ++i) {
        const AircraftPart& part = kTyreParts[i];
        const eng::Vec2& at = first ? part.first : part.others;
        tyres_[i] = createSprite(planeLayer_, part.image, design(at.x, at.y), part.z);
    }
    if (!first) tyres_[kTyres - 1]->setScale(1.1f);
    planeLayer_->setPosition(design(first ? 16495 : 16455, 40 - 85));
    planeLayer_->setScale(0.8f * POSX, 0.8f * POSY);
    // A child of the scene, not of planeLayer_, so its box can be compared directly with
    // touchPoint_. It would stay behind when the aircraft leaves, which is why takeOff() hides it.
    planeDoor_ =
        createSprite(this, shell::numbered("P14_door%d.png", WhichPlane), design(16450 + 637, 460), 3);
}

void P789_Go_To_Plane::buildStairsAndStand() {
    // At z 5 the stairs lie behind the climbing back view at z 6, while the tunnel top at z 10
    // covers her.
    stairs_ = createSprite(this, "P789_stairs.png", design(16450 + 623, 90), 5);
    stairs_->setScale(POSX, POSY);
    // Anchored at the bottom centre, so the given y is where the stairs stand on the ground.
    stairs_->setAnchorPoint({0.5f, 0.0f});
    tunnelTop_ = createSprite(this, "P789_turnel-up-part.png", design(16450 + 623, 215), 10);
    tunnelTop_->setAnchorPoint({0.5f, 0.0f});
    planeStand_ = createSprite(this, "P14_plane-stand.png", design(16450 + 541, 279), 2);
    planeStand_->setScale(POSX, POSY);
    ticketMachine_ = createSprite(this, "Phase_2_Boardingview_MACHIN--OUT-TICKET.png", design(16900, 230), 7);
    ticketMachine_->setScale(0.5f * POSX, 0.5f * POSY);
    ticketMachine_->setRotation(90.0f);
    ticketMachine_->setVisible(false);
}

void P789_Go_To_Plane::armTimers() {
    // board() re-arms this same timer through lockTouch(): a tap on the stop door at 4 s moves the
    // switch-on from 6 s to 9 s.
    scheduleOnce(&P789_Go_To_Plane::EnableTouch, 6.0f);
    scheduleOnce(&BusScene::sound_bus, 2.0f);
    startDrive();
    armBlinks();
}

// --- listeners ---

void P789_Go_To_Plane::onKeyReleased(eng::KeyCode, eng::Event*) {}

// --- touches ---

bool P789_Go_To_Plane::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Converted to the layer's space because the layer scrolls; the handlers below all read this
    // stored point.
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    board();
    // The tap must end here: stepOut() tests the same door area, and would otherwise bring her out
    // with the very tap that opened the door.
    if (openBusDoor()) return true;
    // The story steps come before the reactions, since they share targets: a tap on the girl has
    // to reach toTheStairs() before girlReaction(), and one on the policeman checkTicket() before
    // policemanReaction().
    if (!stepOut() && !checkTicket() && !toTheStairs() && !takeOff() && !girlReaction()) policemanReaction();
    pressJoystick(touchPoint_);
    // The touch is claimed even when it hits nothing, so that its end or cancel is delivered and
    // can release the joystick.
    return true;
}

void P789_Go_To_Plane::onTouchMoved(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 p = convertToNodeSpace(touch->getLocation());
    eng::logf("POSX*%2.0f,POSY*%2.0f", p.x, p.y);
}

void P789_Go_To_Plane::onTouchEnded(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 p = convertToNodeSpace(touch->getLocation());
    eng::logf("%2.0f*POSX,%2.0f*POSY", p.x, p.y);
    releaseJoystick();
}

// A cancelled touch lets go of the joystick as a lift does; it taps nothing.
void P789_Go_To_Plane::onTouchCancelled(eng::Touch* /*touch*/, eng::Event* /*event*/) { releaseJoystick(); }

bool P789_Go_To_Plane::board() {
    if (!stopDoorRect_.containsPoint(touchPoint_) || boardingStep_ != kAtStop) return false;
    busHint_->HideHint();
    boardingStep_ = kBoarding;
    shell::playEffect("door open.mp3");
    ShowToolParticle(design(516, 357), 0.1f);
    busSkeleton()->setAnimation(0, "bus_come_and_stop_on_stand_and_open_door_idle", true);
    scheduleOnce(&P789_Go_To_Plane::Character_manage, 1.0f);
    // Covers the boarding: Character_manage() after 1 s and Character_Sit_in_Bus() 2.9 s later
    // make 3.9 s. The joystick hint follows at 6 s, when touch is back on.
    lockTouch(5.0f);
    scheduleOnce(&BusScene::Moving_Hint, 6.0f);
    return true;
}

bool P789_Go_To_Plane::openBusDoor() {
    // The touch is tried as a small square just right of the finger.
    const eng::Rect probe(touchPoint_.x + 15 * POSX, touchPoint_.y, 70 * POSX, 70 * POSY);
    // The door starts at x 16050, so with POSX at 1 a touch at 15990 counts, its square reaching
    // from 16005 to 16075. A touch at 15960 ends at 16045 and misses. The bus must also have
    // arrived, with the door not yet opened.
    if (!probe.intersectsRect(busDoorRect_) || !isBusArrived() || boardingStep_ != kBoarding) return false;
    sceneHint_->HideHint();
    boardingStep_ = kBusDoorOpen;
    sideGirl_->clearTracks();
    backGirl_->clearTracks();
    sideGirl_->setAnimation(0, "side_walk_looking_front", true);
    backGirl_->setAnimation(0, "front_look_idle", true);
    sideGirl_->setPosition(design(16166, 55));
    // Moved while still hidden: she waits at the height of the bus floor, where stepOut() looks
    // for her box.
    backGirl_->setPosition(design(16216, 305));
    // The engine-off of the arrival may still be pending: it would close the door again.
    vehicle_->unschedule(&Vehicals::SetVehicalOff);
    vehicle_->OpenDoor();
    busSkeleton()->addAnimation(0, "bus_stop_and_open_the_door_normal_idle", false, 4.5f);
    busSkeleton()->addAnimation(0, "bus_stop_and_open_the_door_hi", false, 1.0f);
    shell::playEffect("door open.mp3");
    busHint_->HideHint();
    // The point is in the bus's space, because busHint_ hangs on the bus.
    busHint_->BlinkHint(design(720, 390.159607f), 7.0f);
    ShowToolParticle({busDoorRect_.midX(), busDoorRect_.midY()}, 0.0f);
    // Gives the door animation time to play before the next tap can call her out.
    lockTouch(7.0f);
    return true;
}

bool P789_Go_To_Plane::stepOut() {
    const eng::Rect reach(touchPoint_.x, touchPoint_.y, 150 * POSX, 150 * POSY);
    const eng::Rect probe(touchPoint_.x, touchPoint_.y, 70 * POSX, 70 * POSY);
    // Her box gets a larger reach, 150 against 70 for the door, and both squares must hit. She
    // must still be hidden, which means she is inside the bus; the step test stops her from coming
    // out twice.
    if (!backGirl_->getBoundingBox().intersectsRect(reach) || backGirl_->isVisible() ||
        !busDoorRect_.intersectsRect(probe) || boardingStep_ >= kGirlOut)
        return false;
    TapButtonSound();
    sceneHint_->HideHint();
    boardingStep_ = kGirlOut;
    busHint_->HideHint();
    backGirl_->setVisible(true);
    // Her way down takes 2 s, so the door closes behind her and not on her.
    vehicle_->scheduleOnce(&Vehicals::CloseDoor, 3.0f);
    busSkeleton()->addAnimation(0, "bus_come_and_stop_on_stand_and_open_door_idle", true);
    // Outlasts the 5 s until character_move(), which then sets a longer lock of its own; no tap
    // can slip in between.
    lockTouch(6.0f);
    backGirl_->clearTracks();
    backGirl_->runAction(
        eng::Spawn::create(eng::MoveTo::create(2.0, {backGirl_->getPositionX() + 20 * POSX, 105 * POSY}),
                           eng::ScaleTo::create(2.0, 0.28f)));
    backGirl_->addAnimation(0, "Walk_EB_2", false);
    backGirl_->addAnimation(0, "Walk_EB_2", false);
    backGirl_->addAnimation(0, "Happy", false, 1.0f);
    backGirl_->addAnimation(0, "Idle", false, 1.0f);
    backGirl_->addAnimation(0, "Idle_EB", false, 1.0f);
    backGirl_->addAnimation(0, "Idle", true, 11.0f);
    scheduleOnce(&P789_Go_To_Plane::character_move, 5.0f);
    return true;
}

bool P789_Go_To_Plane::checkTicket() {
    if (!policeman_->getBoundingBox().containsPoint(touchPoint_) || boardingStep_ != kGirlOut) return false;
    TapButtonSound();
    sceneHint_->HideHint();
    boardingStep_ = kTicketSeen;
    ticketMachine_->setVisible(true);
    // Shown at full strength and faded to nothing in 1.5 s, so the ticket machine needs no hiding
    // afterwards.
    ticketMachine_->runAction(eng::FadeTo::create(1.5, 0));
    DisableTouch();
    ShowToolParticle({policeman_->getPositionX(), policeman_->getPositionY() + 50 * POSY}, 2.0f);
    scheduleOnce(&P789_Go_To_Plane::EnableTouch, 2.0f);
    // Points at the girl, the target of the next step in toTheStairs().
    sceneHint_->BlinkHint({sideGirl_->getPositionX() + 70 * POSX, sideGirl_->getPositionY() + 150 * POSY},
                          3.0f);
    return true;
}

bool P789_Go_To_Plane::toTheStairs() {
    if (!sideGirl_->getBoundingBox().containsPoint(touchPoint_) || boardingStep_ != kTicketSeen) return false;
    TapButtonSound();
    // The walk takes 3.5 s and the climb in Going_into_Plane() 6 s more, 9.5 s together, so the
    // aircraft's door cannot be tapped before she is inside.
    lockTouch(10.0f);
    sceneHint_->HideHint();
    boardingStep_ = kClimbing;
    sideGirl_->clearTracks();
    for (int i = 0; i < 3; ++i) sideGirl_->addAnimation(0, "side_walk_looking_front", false);
    sideGirl_->runAction(eng::MoveBy::create(3.5, design(260, 0)));
    // Timed to the end of the walk. From x 16776 she comes 260 further, to 17036, and the back
    // view takes over 50 beyond that at 17086, in front of the stairs at 17073.
    scheduleOnce(&P789_Go_To_Plane::Going_into_Plane, 3.5f);
    runAction(walkSteps(4));
    sceneHint_->BlinkHint({planeDoor_->getPositionX() + 50 * POSX, planeDoor_->getPositionY() - 50 * POSY},
                          10.0f);
    return true;
}

bool P789_Go_To_Plane::takeOff() {
    if (!planeDoor_->getBoundingBox().containsPoint(touchPoint_) || boardingStep_ != kClimbing) return false;
    // The hidden door keeps its box: a second tap must not send the aircraft off again.
    boardingStep_ = kTakingOff;
    TapButtonSound();
    sceneHint_->HideHint();
    planeDoor_->setVisible(false);
    ShowToolParticle({planeDoor_->getPositionX() - 10 * POSX, planeDoor_->getPositionY()}, 0.1f);
    // Runs level for the first 2 s, then tilts in three steps of 5 degrees up to 8 s. The parts
    // are children of this layer, so they move and tilt with it.
    planeLayer_->runAction(eng::Spawn::create(
        eng::MoveBy::create(13.0, design(2500, 0)), SoundAction::create("plane sound.mp3", 8.0f, 0),
        eng::Sequence::create(eng::RotateTo::create(2.0, 0.0f), eng::RotateTo::create(2.0, -5.0f),
                              eng::RotateTo::create(2.0, -10.0f), eng::RotateTo::create(2.0, -15.0f))));
    runAction(eng::Sequence::create(SoundAction::create("plane sound.mp3", 7.0f, 0),
                                    SoundAction::create("plane sound.mp3", 7.0f, 0)));
    for (eng::Sprite* tyre : tyres_)
        tyre->runAction(eng::RepeatForever::create(eng::RotateBy::create(3.0, 360.0f)));
    // The camera follows the aircraft; the overlay stays where it is on screen.
    runAction(eng::MoveBy::create(8.0, design(-1000, 0)));
    settingButton_->runAction(eng::MoveBy::create(8.0, design(1000, 0)));
    // Set for the moment the camera's move of 8 s ends; the aircraft itself flies on until 13 s.
    scheduleOnce(&P789_Go_To_Plane::ShowViewCompleteParticle, 8.0f);
    return true;
}

bool P789_Go_To_Plane::countReactionTap() {
    // True on every third tap. The girl and the policeman share the count, so two taps on her and
    // one on him also set off a reaction.
    if (++tapCount_ % 3 != 0) return false;
    tapCount_ = 0;
    return true;
}

bool P789_Go_To_Plane::girlReaction() {
    // A hit returns true even when the count is not full, so the tap goes no further down the
    // chain to the policeman.
    if (!sideGirl_->getBoundingBox().containsPoint(touchPoint_)) return false;
    if (countReactionTap()) {
        sideGirl_->setAnimation(0, "user_hit_on_charecter_face", false);
        sideGirl_->addAnimation(0, "front_look_idle", true);
        // Waits for the reaction to play; the playlist restarts her tracks and would cut it short.
        // The lock lasts just as long.
        scheduleOnce(&P789_Go_To_Plane::CharacterExpressionSideView, 2.0f);
        lockTouch(2.0f);
    }
    return true;
}

bool P789_Go_To_Plane::policemanReaction() {
    if (!policeman_->getBoundingBox().containsPoint(touchPoint_)) return false;
    if (countReactionTap()) {
        // The girl reacts, not the policeman; her playlist takes over almost at once.
        sideGirl_->setAnimation(0, "user_hit_on_charecter_face_when_on_flore", false);
        sideGirl_->addAnimation(0, "front_look_idle", true);
        scheduleOnce(&P789_Go_To_Plane::CharacterExpressionSideView, 0.1f);
        // Restarts his own idle from the beginning, although he played no reaction himself.
        scheduleOnce(&P789_Go_To_Plane::Polish_Man_Expression, 2.0f);
        lockTouch(2.0f);
    }
    return true;
}

// --- the flow's timers ---

void P789_Go_To_Plane::Character_manage(float) {
    if (boardingStep_ != kBoarding) return;
    // The swap to the back view happens where she stands, since the hidden skeleton was placed
    // there from the start.
    sideGirl_->setVisible(false);
    backGirl_->setVisible(true);
    backGirl_->setScale(0.3f);
    // She walks up into the bus.
    backGirl_->runAction(
        eng::Spawn::create(eng::MoveTo::create(3.0, {backGirl_->getPositionX() + 30 * POSX, 305 * POSY}),
                           eng::ScaleTo::create(3.0, 0.167f * AVGSCALE)));
    backGirl_->setAnimation(0, "back_walk", false);
    backGirl_->addAnimation(0, "back_walk", false);
    // Comes 0.1 s before her walk of 3 s ends, so she disappears while still moving and does not
    // stand about in the doorway.
    scheduleOnce(&P789_Go_To_Plane::Character_Sit_in_Bus, 2.9f);
}

void P789_Go_To_Plane::Character_Sit_in_Bus(float) {
    backGirl_->setVisible(false);
    eng::SkeletonNode* bus = busSkeleton();
    // From here the bus's own skeleton plays her getting on and the door closing. The queue ends
    // in the idle loop, the only animation on which EyeBlinkCharacterInCar() blinks.
    bus->setAnimation(0, "bus_come_and_stop_on_stand_and_character_go_on", false);
    bus->addAnimation(0, "bus_close_the_door_after_take__the_charecter", false);
    bus->addAnimation(0, "bus_stop_and_idle", true, 1.0f);
    // It stands still over the joystick until the hint starts blinking it.
    joystickHand_->setLocalZOrder(10000);
    joystickHand_->setVisible(true);
    runAction(afterDelay(1.6, SoundAction::create("door close.mp3", 2.0f, 0)));
}

void P789_Go_To_Plane::afterArrivalSnap() {
    // Cancels the layer's offset: with the layer at -15500 the overlay goes to 15500, which is 0
    // on screen, instead of the 50 it keeps while driving.
    settingButton_->setPositionX(-getPositionX());
    // Lies inside busDoorRect_, whose x runs from 16050 to 16300 and y from 337 to 587, so a tap
    // on the hint opens the door.
    sceneHint_->BlinkHint(design(16230, 437));
}

void P789_Go_To_Plane::character_move(float) {
    sceneHint_->HideHint();
    runAction(eng::Sequence::create(SoundAction::create("hey time to board the flight .mp3", 7.0f, 0),
                                    SoundAction::create("hey he is checking the ticket .mp3", 7.0f, 0)));
    sceneHint_->BlinkHint({policeman_->getPositionX() + 30 * POSX, policeman_->getPositionY() + 50 * POSY},
                          8.0f);
    // The side view takes over exactly where the back view stopped, so the change of skeleton does
    // not show as a jump.
    sideGirl_->setPosition(backGirl_->getPosition());
    sideGirl_->setVisible(true);
    sideGirl_->setAnimation(0, "side_walk_looking_front", true);
    runAction(walkSteps(8));
    sideGirl_->setScale(0.3f * AVGSCALE);
    backGirl_->setVisible(false);
    sideGirl_->runAction(
        eng::Sequence::create(eng::MoveTo::create(8.0, design(16776, 55)),
                              eng::CallFunc::create([this] { CharacterExpressionSideView(); })));
    ShowToolParticle(design(16766, 185), 8.0f);
    // The camera pans 800 while the overlay moves 800 the other way in the same 6 s, which keeps
    // it still on screen. Change one and the other must follow.
    runAction(eng::MoveBy::create(6.0, design(-800, 0)));
    settingButton_->runAction(eng::MoveBy::create(6.0, design(800, 0)));
    // What was playing stops; the voices, steps and door sound started here start next frame.
    eng::Audio::instance().stopAllEffects();
    runAction(SoundAction::create("door close.mp3", 1.0f, 0));
    // As long as her walk to the policeman, so the ticket cannot be checked before she stands
    // beside him.
    lockTouch(8.0f);
    scheduleOnce(&P789_Go_To_Plane::Polish_Man_Expression, 5.0f);
}

void P789_Go_To_Plane::Going_into_Plane(float) {
    sideGirl_->setVisible(false);
    // Reads where the side view ended its walk, so it must run after that move is complete.
    backGirl_->setPosition(sideGirl_->getPosition() + design(50, 0));
    backGirl_->setVisible(true);
    backGirl_->clearTracks();
    backGirl_->setScale(0.2f * AVGSCALE);
    for (int i = 0; i < 6; ++i) backGirl_->addAnimation(0, "back_walk", false);
    runAction(
        afterDelay(0.1, shell::stepPairs("stair foot left.mp3", 0.7f, "stair foot right.mp3", 0.7f, 4)));
    // She shrinks as she climbs, to look further away, and reaches y 463, about the height of the
    // aircraft's door at 460. The last instant ScaleTo makes her vanish before the door is heard
    // closing.
    backGirl_->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.001),
        eng::Spawn::create(eng::MoveTo::create(6.0, {backGirl_->getPositionX(), 463 * POSY}),
                           eng::ScaleTo::create(6.0, 0.04f)),
        eng::ScaleTo::create(0.0, 0.0f), SoundAction::create("close the door .mp3", 2.0f, 0)));
    // Comes 0.4 s before the climb ends, so the sparkle covers her disappearance.
    ShowToolParticle({planeDoor_->getPositionX() - 10 * POSX, planeDoor_->getPositionY()}, 5.6f);
    // The stairs roll away.
    for (eng::Sprite* part : {stairs_, tunnelTop_})
        part->runAction(eng::Sequence::create(eng::DelayTime::create(6.0),
                                              eng::MoveBy::create(4.0, design(800, 0)),
                                              eng::ScaleTo::create(0.0, 0.0f)));
}

void P789_Go_To_Plane::ShowViewCompleteParticle(float) {
    DisableTouch();
    // A reaction's lock may still be pending: input stays off to the end.
    unschedule(&P789_Go_To_Plane::EnableTouch);
    settingButton_->scheduleOnce(&SettingButton::CompletePhase, 1.0f);
    // Starts the system that buildCompletionParticles() left stopped.
    phaseParticle_->resetSystem();
    // In the layer's space, far to the right because the camera has moved on: with POSX at 1 and
    // the layer 15500 + 800 + 1000 = 17300 to the left, x 18000 shows at 700 on screen.
    phaseParticle_->setPosition(design(18000, 384));
    shell::playEffect("particle 1.mp3");
}

// --- the idle playlists ---

void P789_Go_To_Plane::CharacterExpressionSideView(float) {
    // Starts over from the first idle whenever it is called, whether after a walk or a reaction,
    // so she is brought back to the sad loop at the playlist's end.
    shell::restartIdle(sideGirl_, kIdle, kSideViewPlaylist);
}

void P789_Go_To_Plane::Polish_Man_Expression(float) {
    // Drops what he was playing, so the new playlist begins at once and does not queue behind the
    // old one.
    policeman_->clearTracks();
    shell::queueIdle(policeman_, kPolicemanPlaylist);
}

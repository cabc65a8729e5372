/*
 * Plays the level in which the player docks the stairs at the plane, leads the passengers to their
 * stops and sends the heroine to the bus. step_ holds the place in that chain: a step's handler
 * acts only while step_ has its value, then moves it on. A touch's start goes to the first handler
 * that claims it, its moves drag what is carried, and its end sends back what was not placed.
 * Animations run on their own time, with lockTouch called for about as long. After boarding,
 * timers lead to P15_Back_to_Bus.
 */
#include "levels/arrival/P14_Take_Off_Bus.h"

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "levels/arrival/P15_Back_to_Bus.h"
#include "shell/Helpers.h"
#include "shell/HintAnimation.h"
#include "shell/SettingButton.h"
#include "shell/SoundAction.h"
#include "shell/TransitionRoundFade.h"
#include "shell/Vehicals.h"
#include "shell/Vocabulary.h"
#include "shell/globals.h"
#include "shell/host/ScreenNames.h"

namespace {

using shell::design;
using shell::numbered;
using shell::playEffect;

// The endless hint slides, as the game passes the count.
constexpr int kEndlessSlides = -1;
constexpr int kClouds = 40;
constexpr unsigned kCloudPasses = 10000;

// These points and boxes are in design units. They go through at() or scaled() before they are set
// on a node or compared with one.
const eng::Vec2 kStairsHome{891, 194};
const eng::Vec2 kStairsAtDoor{408, 328};
const eng::Vec2 kDoorRing{410.168793f, 493.819641f};
const eng::Vec2 kBoyHome{412, 250};
const eng::Vec2 kSecondGirlHome{412, 400};
// A stop serves twice: its box is the target that drag tests, and its origin is the point to which
// passengerAtStop moves the passenger. Moving the box therefore moves the final place too.
const eng::Rect kBoyStop{370, 141, 20, 50};
const eng::Rect kSecondGirlStop{200, 154, 20, 50};
// Where each one's sparkle shows once placed.
const eng::Vec2 kBoySparkle{370, 220};
const eng::Vec2 kSecondGirlSparkle{200, 234};
// Their boxes' reach beside a touch: the heroine in the door is small, the bus door far.
constexpr float kDoorSquare = 300;
constexpr float kBusSquare = 250;

const char* const kBusStandIdle = "bus_come_and_stop_on_stand_and_open_door_idle";

eng::Vec2 at(const eng::Vec2& p) { return design(p.x, p.y); }
eng::Rect scaled(const eng::Rect& r) {
    return {r.origin.x * POSX, r.origin.y * POSY, r.size.width * POSX, r.size.height * POSY};
}

eng::SkeletonNode* makeSkeleton(const char* name) {
    const std::string base(name);
    return eng::SkeletonNode::create(base + ".json", base + ".atlas", 1.0f);
}

}  // namespace

// The two passengers' rows: skeleton, tap count, steps, home, stop, home and carry scales, sparkle,
// idles, tap reaction.
const P14_Take_Off_Bus::Passenger P14_Take_Off_Bus::kBoy = {&Self::boy_,
                                                            &Self::boyTapCount_,
                                                            kWaitBoy,
                                                            kCarryBoy,
                                                            kWaitSecondGirl,
                                                            kBoyHome,
                                                            kBoyStop,
                                                            0.3f,
                                                            0.21f,
                                                            kBoySparkle,
                                                            &Self::BoyAnimations,
                                                            &Self::GirlAnimations,
                                                            true,
                                                            "user_hit_on_charecter_face_when_on_flore",
                                                            "front_look_idle"};
// The rows are filled by position, so their order must follow the fields of Passenger. The chain
// runs through them: placing the boy sets kWaitSecondGirl, which is the step this row waits for,
// and placing her sets kHeroineToBus.
const P14_Take_Off_Bus::Passenger P14_Take_Off_Bus::kSecondGirl = {&Self::secondGirl_,
                                                                   &Self::secondGirlTapCount_,
                                                                   kWaitSecondGirl,
                                                                   kCarrySecondGirl,
                                                                   kHeroineToBus,
                                                                   kSecondGirlHome,
                                                                   kSecondGirlStop,
                                                                   0.2f,
                                                                   0.19f,
                                                                   kSecondGirlSparkle,
                                                                   &Self::GirlAnimations,
                                                                   &Self::BoyAnimations,
                                                                   false,
                                                                   "idle_stand_user_hit_on_face",
                                                                   "idle_stand"};

eng::Scene* P14_Take_Off_Bus::createScene() { return eng::sceneWith<P14_Take_Off_Bus>(); }

P14_Take_Off_Bus::P14_Take_Off_Bus() : BusScene(BusScene::kTakeOffBus) { setClassName("P14_Take_Off_Bus"); }

P14_Take_Off_Bus::~P14_Take_Off_Bus() = default;

bool P14_Take_Off_Bus::init() {
    if (!Layer::init()) return false;
    // Kept in the layer's own scaled coordinates, the same space as touchPoint_, so tapBusDoor can
    // compare the two after the layer has slid.
    busDoorRect_ = scaled({1778, 238, 130, 250});
    addSettingsOverlay();
    step_ = kWaitStairs;
    buildSkyAndGround();
    buildAircraft();
    buildStandsAndStairs();
    buildClouds();
    // The order of these calls matters. addHints hangs a hint on the vehicle made here,
    // applyWideScreenLayout moves the buttons that addSettingsOverlay made, and the first
    // BlinkHint needs hint_ from addHints.
    bringBus();
    addHints();
    buildCharacters();
    addParticles();
    scheduleTimers();
    applyWideScreenLayout();
    hint_->BlinkHint(at(kStairsHome));
    playEffect("place the starecase for the passengers to come down.mp3");
    // The stairs take a tap from the first frame: the listener is never switched off here.
    // Carrying the stairs or a passenger is one finger's work.
    listenToPlayer(shell::Fingers::One);
    return true;
}

// --- construction ---

void P14_Take_Off_Bus::addSettingsOverlay() {
    shell::LevelOverlays overlays;
    overlays.settingsZ = shell::kOverlayZ;
    settingButton_ = shell::openLevel(this, {ScreenName::P14_Take_Off_Bus, overlays}).settings;
}

void P14_Take_Off_Bus::buildSkyAndGround() {
    const eng::Size win = shell::winSize();
    int x = 0;
    for (int i = 0; i < 3; ++i) {
        skySprites_[i] =
            createSprite(this, "P14_bg_sky.png", eng::Vec2(static_cast<float>(x), win.height / 1.9f), 1);
        skySprites_[i]->setFlippedY(true);
        // The outer two panels are mirrored against the middle one, so neighbours turn like edges
        // to each other.
        if (i != 1) skySprites_[i]->setFlippedX(true);
        eng::ParticleSystem* sparkles = eng::ParticleSystem::create("all_puzzles_fullscreen.plist");
        sparkles->setPosition(static_cast<float>(x), win.height);
        sparkles->setScale(AVGSCALE);
        addChild(sparkles, 10);
        groundPanels_[i] = createSprite(this, numbered("P14_bg_new_%d.png", i + 1),
                                        eng::Vec2(static_cast<float>(x + 384), win.height / 2), 2);
        // Each step is the panel's width less 10, so the ground panels overlap slightly instead of
        // leaving a gap. With panels 1000 wide, x runs 0, 990, 1980 and their centres stand at
        // 384, 1374 and 2364.
        x = static_cast<int>(x + groundPanels_[i]->getBoundingBox().size.width - 10);
    }
}

void P14_Take_Off_Bus::buildAircraft() {
    planeLayer_ = eng::Layer::create();
    addChild(planeLayer_, 3);
    const eng::Size size = planeLayer_->getContentSize();
    planeObject1_ = createSprite(planeLayer_, numbered("Phs3_Plane%d_Object1.png", WhichPlane),
                                 eng::Vec2(size.width / 2, size.height / 1.5f), 2);
    planeObject2_ = createSprite(planeLayer_, "Phs3_Plane1_Object2.png", design(440, 317), 2);
    planeLayer_->setPosition(design(-40, -20));
    planeLayer_->setScale(0.9f * AVGSCALE);
    // The layout above is for plane 1. Any other plane takes the second object's other image and
    // place, and puts that object one level behind the first, at 1 instead of 2.
    if (WhichPlane != 1) {
        planeLayer_->setPositionX(0);
        planeObject2_->setTexture("Phs3_Plane2_Object2.png");
        planeObject2_->setPosition(design(455, 344));
        planeObject2_->setLocalZOrder(planeObject1_->getLocalZOrder() - 1);
    }
    planeDoor_ = createSprite(this, numbered("P14_door%d.png", WhichPlane), design(427, 496 - 10), 3);
    // Hidden until Open_Door_Plane, yet already in place: dragStairs tests its box, and
    // stairsAtDoor takes the hint and sparkle points from its position.
    planeDoor_->setVisible(false);
}

void P14_Take_Off_Bus::buildStandsAndStairs() {
    stairs_ = createSprite(this, "P14_stairs.png", at(kStairsHome), 5);
    stairs_->setAnchorPoint({0.5f, 0.5f});
    planeStand_ = createSprite(this, "P14_plane-stand.png", design(947, 280), 2);
    stand_ = createSprite(this, "P14_stand.png", design(620, 600), 2);
    car_ = createSprite(this, "P14_car.png", design(480, 650), -2);
}

void P14_Take_Off_Bus::buildClouds() {
    const float half = static_cast<float>(static_cast<int>(shell::winSize().width / 2));
    const float end = half * (kClouds + 1);
    // The clouds start half a window apart and drift to a common end. In a window 1024 wide, half
    // is 512 and end is 512 * 41 = 20992, so a pass takes (20992 - 409.6) / 40 = 514.56 s.
    const double pass = (end - shell::winSize().width / 2.5) / 40;
    for (int k = 0; k < kClouds; ++k) {
        const float x = half * (k + 1);
        clouds_[k] = createSprite(this, "P14_cloude.png", eng::Vec2(x, 715), 2);
        // The first move covers only the way left from the cloud's own start, at 40 units a
        // second: in a 1024 window the last cloud starts at 20480 and needs 12.8 s. After that,
        // each pass jumps back to x 0 with a move of no length in time and crosses the full width.
        clouds_[k]->runAction(eng::Sequence::create(
            eng::MoveTo::create((end - x) / 40, eng::Vec2(end, 730)),
            eng::Repeat::create(eng::Sequence::create(eng::MoveTo::create(0, eng::Vec2(0, 730)),
                                                      eng::MoveTo::create(pass, eng::Vec2(end, 730))),
                                kCloudPasses)));
    }
}

void P14_Take_Off_Bus::bringBus() {
    vehicle_ = shell::addOverlay<Vehicals>(this, 3);
    vehicle_->CreateVehical(Vehicals::kBus);
    vehicle_->CloseDoor();
    vehicle_->SetVehicalOn();
    // The bus waits to the right of the window. sendHeroineToBus later slides the whole layer left
    // to bring this part of the level forward.
    vehicle_->setPosition(shell::winSize().width + 200, -50);
    // Borrowed from the vehicle, which has to outlive every use of bus_.
    bus_ = vehicle_->busSkeleton;
    bus_->setAnimation(0, kBusStandIdle, true);
    vehicle_->scheduleOnce(&Vehicals::SetVehicalOff, 0.1f);
}

void P14_Take_Off_Bus::addHints() {
    busHint_ = eng::createInline<HintAnimation>();
    // As a child of the vehicle this hint moves with the bus; the other two hang on the layer and
    // take layer coordinates.
    vehicle_->addChild(busHint_);
    hint_ = shell::addOverlay<HintAnimation>(this, 600);
    doorHint_ = shell::addOverlay<HintAnimation>(this, 600);
}

void P14_Take_Off_Bus::buildCharacters() {
    struct Build {
        eng::SkeletonNode** member;
        const char* file;
        const char* first;
        float scale;
        eng::Vec2 position;
        int z;
        bool headphones;
    };
    const Build builds[] = {
        {&girl_, "Girl_1", "Idle", 0.065f, {412, 465}, 100, true},
        {&sideGirl_, "airport_side_final", "front_look_idle", 0.35f, {14737, 260}, 100, false},
        {&boy_, "Boy_1", "Idle", 0.3f, kBoyHome, 99, true},
        {&secondGirl_, "Girl_2", "Idle", 0.2f, kSecondGirlHome, 98, true},
    };
    for (const Build& b : builds) {
        eng::SkeletonNode* s = makeSkeleton(b.file);
        *b.member = s;
        if (b.member == &girl_)
            s->addAnimation(0, b.first, true);
        else
            s->setAnimation(0, b.first, true);
        s->setScale(b.scale * AVGSCALE);
        s->setTimeScale(1);
        s->setPosition(at(b.position));
        // All four start hidden. Open_Door_Plane shows the heroine, tapHeroineAtFoot the two
        // passengers, and sendHeroineToBus the side view, whose position it sets first, so the
        // place given in the table does not matter there.
        s->setVisible(false);
        addChild(s, b.z);
        if (b.headphones) shell::hideHeadphones(s);
    }
}

void P14_Take_Off_Bus::addParticles() { buildCompletionParticles(); }

void P14_Take_Off_Bus::scheduleTimers() {
    scheduleOnce(&P14_Take_Off_Bus::EnableTouch, 4.0f);
    armBlinks();
}

void P14_Take_Off_Bus::applyWideScreenLayout() {
    if (!isIphone5) return;
    const eng::Size win = shell::winSize();
    settingButton_->nextButton()->setPosition(win.width - 49 + 2.5f * I5_Width, win.height - 60);
    settingButton_->previousButton()->setPosition(150 - 2.5f * I5_Width, win.height - 60);
    settingButton_->menuButton()->setPosition(50 - 2.5f * I5_Width, win.height - 65);
    setScaleX(0.8f);
}

void P14_Take_Off_Bus::onKeyReleased(eng::KeyCode, eng::Event*) {}

// --- the bus-scene members ---

void P14_Take_Off_Bus::sparkleAfter(const eng::Vec2& point, float delay) {
    // The point comes in design units and is scaled here, while the direct calls to
    // ShowToolParticle pass points that are already scaled.
    ShowToolParticle(at(point), delay);
}

// --- touches ---

void P14_Take_Off_Bus::storeTouch(eng::Touch* touch) {
    // Node space takes in the layer's scale and its slide towards the bus, so touchPoint_ can be
    // compared directly with the boxes of the layer's children.
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

bool P14_Take_Off_Bus::onTouchBegan(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    // The first handler to return true ends the chain, so one touch moves the story on by one step
    // at most. Without that, the tap that sets kHeroineAtFoot could be taken by the next handler
    // as well. The plain character taps ignore step_ and so must come last, or they would swallow
    // the pick-ups.
    pickUpStairs() || tapHeroineInDoor() || tapHeroineAtFoot() || pickUpBoy() || pickUpSecondGirl() ||
        sendHeroineToBus() || tapBusDoor() || tapHeroine() || tapBoy() || tapSecondGirl();
    // Claimed even when nothing was hit, so that the moves and the end of the touch still arrive.
    return true;
}

bool P14_Take_Off_Bus::pickUpStairs() {
    if (step_ != kWaitStairs || !stairs_->getBoundingBox().containsPoint(touchPoint_)) return false;
    TapButtonSound();
    hint_->HideHint();
    stairs_->setTexture("P14_stairsNew.png");
    // The anchor is the centre, so the stairs jump to lie around the finger, and the containment
    // test in dragStairs holds for the next small move.
    stairs_->setPosition(touchPoint_);
    doorHint_->RoundHint(at(kDoorRing), 0.2f);
    step_ = kCarryStairs;
    return true;
}

bool P14_Take_Off_Bus::tapHeroineInDoor() {
    // The square starts 20 design units left of the finger and grows right and up, since a
    // rectangle's origin is its lower-left corner. A touch at x 412 covers 392 to 692, so touches
    // left of or below the heroine count more readily than those above her.
    const eng::Rect square(touchPoint_.x - 20 * POSX, touchPoint_.y, kDoorSquare * POSX, kDoorSquare * POSY);
    if (step_ != kHeroineInDoor || !girl_->getBoundingBox().intersectsRect(square)) return false;
    TapButtonSound();
    step_ = kHeroineAtFoot;
    hint_->HideHint();
    const eng::Vec2 from = girl_->getPosition();
    // She comes down 260 units, from 465 to 205, while her scale grows from 0.065 to 0.25, which
    // makes her seem to approach. The lock and the hint are given the same 4.0, so change these
    // together.
    girl_->runAction(eng::Spawn::create(eng::MoveTo::create(4.0, {from.x, from.y - 260 * POSY}),
                                        eng::ScaleTo::create(4.0, 0.25f * AVGSCALE)));
    lockTouch(4.0f);
    Character_Front_walk_Animation();
    hint_->HideHint();
    hint_->BlinkHint(design(420, 300), 4.0f);
    ShowToolParticle({from.x, from.y - 180 * POSY}, 4.5f);
    return true;
}

bool P14_Take_Off_Bus::tapHeroineAtFoot() {
    if (step_ != kHeroineAtFoot || !girl_->getBoundingBox().containsPoint(touchPoint_)) return false;
    TapButtonSound();
    hint_->HideHint();
    const eng::Vec2 boy = boy_->getPosition();
    const eng::Vec2 stop = at(kBoyStop.origin);
    hint_->OneWayHintAnimation(3.0f, boy.x, boy.y + 150 * POSY, stop.x, stop.y, kEndlessSlides, 2);
    step_ = kWaitBoy;
    lockTouch(2.5f);
    // Both passengers appear now, but the second girl cannot be picked up until the boy is placed,
    // because her row waits for a later step.
    boy_->setVisible(true);
    secondGirl_->setVisible(true);
    scheduleOnce(&P14_Take_Off_Bus::Character_Side_Move, 0.1f);
    scheduleOnce(&P14_Take_Off_Bus::CharacterExpressionFront, 0.1f);
    BoyAnimations();
    GirlAnimations();
    return true;
}

bool P14_Take_Off_Bus::pickUpBoy() { return pickUp(kBoy); }

bool P14_Take_Off_Bus::pickUpSecondGirl() { return pickUp(kSecondGirl); }

bool P14_Take_Off_Bus::pickUp(const Passenger& p) {
    eng::SkeletonNode* node = this->*p.node;
    if (step_ != p.wait || !node->getBoundingBox().containsPoint(touchPoint_)) return false;
    TapButtonSound();
    step_ = p.carry;
    hint_->HideHint();
    // The ring marks the stop just above its corner.
    hint_->RoundHint(at(p.stop.origin + eng::Vec2(0, 10)), 0.1f);
    // The width gets 0.8 of the height's scale, so a carried figure is narrower: for the boy 0.168
    // across and 0.21 up.
    node->runAction(eng::ScaleTo::create(1.0, 0.8f * p.carryScale * AVGSCALE, p.carryScale * AVGSCALE));
    scheduleOnce(&P14_Take_Off_Bus::Character_manage, 0.5f);
    // Any earlier call still waiting is dropped first, so that the one 0.1 s from now replaces it.
    unschedule(&P14_Take_Off_Bus::CharacterExpressionFront);
    scheduleOnce(&P14_Take_Off_Bus::CharacterExpressionFront, 0.1f);
    return true;
}

bool P14_Take_Off_Bus::sendHeroineToBus() {
    if (step_ != kHeroineToBus || !girl_->getBoundingBox().containsPoint(touchPoint_)) return false;
    TapButtonSound();
    bus_->setAnimation(0, "bus_close_the_door_after_drop_the_charecter", false);
    vehicle_->sleepParticle->resetSystem();
    step_ = kBusDoor;
    hint_->HideHint();
    const eng::Vec2 from = girl_->getPosition();
    // The front view is swapped for the side view at the same point; they are two separate
    // skeletons, and only the side one makes the walk.
    girl_->setVisible(false);
    sideGirl_->setPosition(from);
    sideGirl_->setVisible(true);
    sideGirl_->runAction(
        eng::Spawn::create(eng::MoveTo::create(5.0, {from.x + 1070 * POSX, from.y}),
                           eng::ScaleTo::create(5.0, 0.8f * 0.35f * AVGSCALE, 0.35f * AVGSCALE)));
    ShowToolParticle({from.x + 1000 * POSX, from.y + 80 * POSY}, 5.0f);
    // The layer slides 1300 left while she walks 1070 right inside it, both in 5.0 s, so at the
    // layer's normal scale she drifts only 230 left on the screen and the bus comes to her.
    runAction(eng::MoveTo::create(5.0, {getPositionX() - 1300 * POSX, getPositionY()}));
    // The opposite move in the same time offsets the layer's slide for the buttons; a change to
    // the distance or time above has to be made here too.
    settingButton_->runAction(eng::MoveTo::create(
        5.0, {settingButton_->getPositionX() + 1300 * POSX + 8 * I5_Width, settingButton_->getPositionY()}));
    lockTouch(5.0f);
    Character_Side_walk_Animation();
    scheduleOnce(&P14_Take_Off_Bus::Character_manage, 4.0f);
    hint_->BlinkHint(design(1970, 347), 8.0f);
    return true;
}

bool P14_Take_Off_Bus::tapBusDoor() {
    // With the square reaching 50 left, 200 right and 250 up, and the door at 1778 to 1908 by 238
    // to 488, a touch hits from x 1578 to 1958 and from y -12 to 488, in design units.
    const eng::Rect square(touchPoint_.x - 50 * POSX, touchPoint_.y, kBusSquare * POSX, kBusSquare * POSY);
    if (step_ != kBusDoor || !square.intersectsRect(busDoorRect_)) return false;
    TapButtonSound();
    hint_->HideHint();
    step_ = kBoarding;
    busHint_->HideHint();
    lockTouch(5.0f);
    scheduleOnce(&P14_Take_Off_Bus::Character_Back_walk, 0.5f);
    // Comes 0.2 s after the time given to the lock. Whatever the walk still has scheduled on this
    // scene by then is dropped.
    scheduleOnce(&P14_Take_Off_Bus::ShowViewCompleteParticle, 5.2f);
    return true;
}

// The characters take taps shown or hidden, as their boxes stand; every third one plays a
// reaction that locks the touch for 2.0 s. The boy only once he is shown.
bool P14_Take_Off_Bus::countTap(int& counter) {
    TapButtonSound();
    ++counter;
    // True on taps 3, 6, 9 and so on. The counter is not reset here, and each character brings its
    // own, so taps on different characters do not add up.
    return counter % 3 == 0;
}

bool P14_Take_Off_Bus::tapHeroine() {
    if (!girl_->getBoundingBox().containsPoint(touchPoint_)) return false;
    // The first two taps still claim the touch, which keeps a character standing in the same place
    // from counting them as well.
    if (!countTap(girlTapCount_)) return true;
    girl_->setAnimation(0, "user_hit_on_charecter_face_when_on_flore", false);
    girl_->addAnimation(0, "Idle", true);
    scheduleOnce(&P14_Take_Off_Bus::CharacterExpressionFront, 2.0f);
    lockTouch(2.0f);
    return true;
}

bool P14_Take_Off_Bus::tapBoy() { return tapPassenger(kBoy); }

bool P14_Take_Off_Bus::tapSecondGirl() { return tapPassenger(kSecondGirl); }

bool P14_Take_Off_Bus::tapPassenger(const Passenger& p) {
    eng::SkeletonNode* node = this->*p.node;
    if (p.tappedOnlyShown && !node->isVisible()) return false;
    if (!node->getBoundingBox().containsPoint(touchPoint_)) return false;
    if (!countTap(this->*p.taps)) return true;
    node->setAnimation(0, p.hit, false);
    node->addAnimation(0, p.afterHit, true);
    scheduleOnce(p.idle, 2.0f);
    lockTouch(2.0f);
    return true;
}

void P14_Take_Off_Bus::onTouchMoved(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    eng::logf("POSX*%2.0f,POSY*%2.0f", touchPoint_.x, touchPoint_.y);
    // All three are called on each move, but step_ lets at most one act: docking the stairs or
    // placing the boy sets a step in which nothing is carried, so the calls after it return at
    // once.
    dragStairs();
    dragBoy();
    dragSecondGirl();
}

void P14_Take_Off_Bus::dragStairs() {
    // Stairs that the finger has outrun stay where they are.
    if (step_ != kCarryStairs || !stairs_->getBoundingBox().containsPoint(touchPoint_)) return;
    settingButton_->HideUI();
    stairs_->setTexture("P14_stairsNew.png");
    stairs_->setPosition(touchPoint_);
    // The two boxes need only touch, so the stairs dock during the drag, without waiting for the
    // finger to lift.
    if (planeDoor_->getBoundingBox().intersectsRect(stairs_->getBoundingBox())) stairsAtDoor();
}

void P14_Take_Off_Bus::stairsAtDoor() {
    doorHint_->HideRoundHint();
    stairs_->setTexture("P14_stairs.png");
    settingButton_->ShowUI();
    // Leaving kCarryStairs before the finger lifts is what keeps the stairs docked: releaseStairs
    // finds another step and does not send them home.
    step_ = kHeroineInDoor;
    const eng::Vec2 door = planeDoor_->getPosition();
    hint_->BlinkHint({door.x + 10 * POSX, door.y - 50 * POSY}, 4.0f);
    stairs_->runAction(eng::MoveTo::create(0.5, at(kStairsAtDoor)));
    // The slide, the lock and the opening of the door share 0.5 s. The step already accepts a tap
    // on the heroine, though she is shown only when the door opens, and the lock is there to cover
    // that gap.
    lockTouch(0.5f);
    unschedule(&P14_Take_Off_Bus::CharacterExpressionFront);
    CharacterExpressionFront();
    scheduleOnce(&P14_Take_Off_Bus::Open_Door_Plane, 0.5f);
    ShowToolParticle(door, 1.0f);
}

void P14_Take_Off_Bus::dragBoy() {
    if (drag(kBoy)) boyAtStop();
}

void P14_Take_Off_Bus::boyAtStop() {
    // This has to come first, because it hides hint_; the hint for the next passenger is started
    // on the same object afterwards.
    passengerAtStop(kBoy);
    const eng::Vec2 girl = secondGirl_->getPosition();
    const eng::Vec2 stop = at(kSecondGirlStop.origin);
    hint_->OneWayHintAnimation(3.0f, girl.x - 15 * POSX, girl.y + 50 * POSY, stop.x, stop.y, kEndlessSlides,
                               2);
}

void P14_Take_Off_Bus::dragSecondGirl() {
    if (drag(kSecondGirl)) secondGirlAtStop();
}

void P14_Take_Off_Bus::secondGirlAtStop() {
    passengerAtStop(kSecondGirl);
    hint_->BlinkHint(design(863 - 30, 251), 3.0f);
    playEffect("time to get in to the bus .mp3");
}

bool P14_Take_Off_Bus::drag(const Passenger& p) {
    if (step_ != p.carry) return false;
    eng::SkeletonNode* node = this->*p.node;
    // The figure's origin hangs 50 design units below the finger, so the finger holds it above its
    // base.
    node->setPosition(touchPoint_.x, touchPoint_.y - 50 * POSY);
    // Lifts the carried passenger above the other characters, who stand at 98 to 100;
    // passengerAtStop brings it down to 10.
    node->setLocalZOrder(1000);
    settingButton_->HideUI();
    // True as soon as the box touches the stop, and the caller then places the passenger with the
    // finger still down. The boy's stop spans x 370 to 390 and y 141 to 191.
    return node->getBoundingBox().intersectsRect(scaled(p.stop));
}

void P14_Take_Off_Bus::passengerAtStop(const Passenger& p) {
    eng::SkeletonNode* node = this->*p.node;
    settingButton_->ShowUI();
    // The scaling begun in pickUp lasts 1.0 s and may still be running; left alone, it would
    // overwrite the scale set below. It must also come before the new move starts, or it would
    // stop that too.
    node->stopAllActions();
    // The finger is still down here. With the carry step left, later moves no longer drag the
    // passenger, and the lift does not send it home.
    step_ = p.placed;
    unschedule(&P14_Take_Off_Bus::Character_manage);
    lockTouch(1.0f);
    scheduleOnce(p.idle, 0.5f);
    scheduleOnce(p.otherIdle, 0.5f);
    node->runAction(eng::MoveTo::create(1.0, at(p.stop.origin)));
    // Equal on both axes, which undoes the narrowing from the carry; both passengers end at the
    // same scale.
    node->setScale(0.27f * AVGSCALE);
    sparkleAfter(p.sparkle, 1.0f);
    node->setLocalZOrder(10);
    hint_->HideHint();
}

// A lift of the finger, and a touch cancelled when the app goes away alike: what it carried
// goes back, nothing is placed.
void P14_Take_Off_Bus::onTouchEnded(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    eng::logf("%d,%d", static_cast<int>(touchPoint_.x), static_cast<int>(touchPoint_.y));
    hint_->HideRoundHint();
    settingButton_->ShowUI();
    releaseStairs();
    releasePassengers();
    eng::logf("\n%1f*POSX,%1f*POSY", touchPoint_.x, touchPoint_.y);
}

void P14_Take_Off_Bus::releaseStairs() {
    // Stairs that were docked, or not yet picked up, are left alone; only a drag cut short goes
    // back, and the step with it, so the player can try again.
    if (step_ != kCarryStairs) return;
    doorHint_->HideRoundHint();
    stairs_->setPosition(at(kStairsHome));
    stairs_->setTexture("P14_stairs.png");
    hint_->BlinkHint(at(kStairsHome));
    step_ = kWaitStairs;
}

// The passenger last led restarts its idle; one still carried goes home. At most one of the two
// acts: the release sends the second girl back to a step where the boy would act.
void P14_Take_Off_Bus::releasePassengers() { release(kSecondGirl) || release(kBoy); }

bool P14_Take_Off_Bus::release(const Passenger& p) {
    // The placed step lasts until the next pick-up or tap changes it, so each lift of the finger
    // in that time restarts the idle, not just the one that ended the drag.
    if (step_ != p.carry && step_ != p.placed) return false;
    unschedule(&P14_Take_Off_Bus::Character_manage);
    unschedule(p.idle);
    scheduleOnce(p.idle, 0.5f);
    if (step_ != p.carry) return true;
    // Back to the step that pickUp checks, so the same passenger can be taken again; the lock is
    // given the 1.0 s of the way home.
    step_ = p.wait;
    lockTouch(1.0f);
    (this->*p.node)
        ->runAction(eng::Spawn::create(eng::MoveTo::create(1.0, at(p.home)),
                                       eng::ScaleTo::create(1.0, p.homeScale * AVGSCALE)));
    return true;
}

// --- the flow's timers ---

void P14_Take_Off_Bus::Open_Door_Plane(float) {
    // From here the door is seen as well as tested, and the heroine stands in it, ready for
    // tapHeroineInDoor.
    planeDoor_->setVisible(true);
    girl_->setVisible(true);
    CharacterExpressionFront();
    playEffect("stair joint.mp3");
    runAction(eng::Sequence::create(SoundAction::create("hey we have reached i am very exited .mp3", 4.0f, 0),
                                    eng::DelayTime::create(1.5),
                                    SoundAction::create("all the passengers have come down .mp3", 2.0f, 0)));
}

void P14_Take_Off_Bus::ShowViewCompleteParticle(float) {
    // Every timer of the scene ends here, the blinks and any step still pending.
    unscheduleAllCallbacks();
    input_.touch->setEnabled(false);
    eng::Audio::instance().stopAllEffects();
    vehicle_->stopAllActions();
    const eng::Size win = shell::winSize();
    // The layer has slid left by now, so the point lies 1.5 window widths along it, not at half a
    // window.
    phaseParticle_->setPosition(1.5f * win.width, win.height / 2);
    phaseParticle_->resetSystem();
    playEffect("particle 1.mp3");
    // Must follow the sweep at the top, which would drop this timer with the rest; it leaves the
    // particles 1.0 s before the scene changes.
    scheduleOnce(&P14_Take_Off_Bus::Redirect, 1.0f);
}

void P14_Take_Off_Bus::Redirect(float) {
    eng::Director::instance().replaceScene(TransitionRoundFade::create(1.0f, P15_Back_to_Bus::createScene()));
}

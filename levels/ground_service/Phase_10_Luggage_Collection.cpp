/*
 * Runs a level as one state machine in state_: the player drives a tug to an aircraft, sends it
 * off, drags a loader to the aircraft door, puts the bags on its belt one by one, sends the loader
 * away and taps the door. Touches enter through onTouchBegan, onTouchMoved and onTouchEnded;
 * storeTouch first converts the point into three coordinate spaces, and then the handler that fits
 * the current state acts and moves state_ on. Driving is the exception: drive_ advances it from
 * update and reports back through callbacks until arrive takes over. Delayed steps, such as giving
 * touch back or firing a sparkle, are timers on this layer, so a change of state has to consider
 * what is still scheduled.
 */
#include "levels/ground_service/Phase_10_Luggage_Collection.h"

#include <cmath>

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "shell/Helpers.h"
#include "shell/HintAnimation.h"
#include "shell/SettingButton.h"
#include "shell/SoundAction.h"
#include "shell/Vehicals.h"
#include "shell/Vocabulary.h"
#include "shell/globals.h"
#include "shell/host/ScreenNames.h"

namespace {

using shell::design;
using shell::numbered;
using shell::playEffect;

// The bags pulse "forever": the count as the game writes it, unsigned.
constexpr unsigned kPulseRepeats = 3567587327u;
// The hand hint blinks until driving starts.
constexpr unsigned kHandBlinks = 10000000u;

// The tug's world x where it has reached the aircraft, and its step per driving frame.
constexpr float kArrivalX = 14000.0f;
// The distance from x = 0 to kArrivalX is 14000 / 50 = 280 steps; both values are multiplied by
// POSX in buildDrive, so the number of steps is the same at any scale.
constexpr float kSpeed = 50.0f;
// The tug drives off this far when tapped; the cart stays.
constexpr float kTugLeaves = 2000.0f;

// Bag slots on the cart, in the tug skeleton's space before the x offset of 150.
const eng::Vec2 kBagSlots[Phase_10_Luggage_Collection::kBags] = {{-353.6922f, 94.974045f},
                                                                 {-293.867004f, 138.910706f},
                                                                 {-387.739075f, 125.94046f},
                                                                 {-387.739075f, 140.937317f},
                                                                 {-478.530701f, 88.002533f}};

// What differs between the bags when they land on the belt; landBag reads row k - 1 for bag k.
struct Landing {
    const char* voice;
    // Seconds from the landing to the sparkle at the belt.
    float sparkleDelay;
    // Seconds the bag takes from the finger to the start of the belt.
    float firstMove;
    // Seconds of shrinking. It runs beside a ride of 1 second and is longer than it in every row,
    // so this value decides when the bag is finally hidden.
    float shrink;
};
const Landing kLandings[Phase_10_Luggage_Collection::kBags] = {
    {"put 1 by 1.mp3", 0.2f, 0.2f, 2.5f},    {"go slowly .mp3", 0.3f, 0.2f, 3.0f},
    {"here it goes .mp3", 0.2f, 0.2f, 3.0f}, {"1 more .mp3", 0.2f, 0.2f, 3.0f},
    {"weldone .mp3", 0.2f, 0.3f, 3.0f},
};

// World points of the hints and sparkles.
const eng::Vec2 kTugHint{14617.948f, 251};
const eng::Vec2 kTugSparkle{14689.924f, 339.982f};
const eng::Vec2 kDoorRing{14790.605f, 415.858f};
const eng::Vec2 kLoaderAtDoorSparkle{14779, 333};
const eng::Vec2 kBeltRing{14781.688f, 266.133f};
const eng::Vec2 kLoaderHint{14870.534f, 241.165f};
const eng::Vec2 kDoorHint{14828.543f, 400.861f};

const char* const kTapButton = "tap button.mp3";
const char* const kEngine = "luggage van.mp3";

// Hint and tap points are kept in unscaled design units, so they have to pass through here before
// they are used as positions.
eng::Vec2 at(const eng::Vec2& p) { return design(p.x, p.y); }

// A run action on `node` as the game's sound timing asks: wait, then a sound held so long.
eng::Action* afterThenSound(float wait, const char* file, float seconds) {
    return eng::Sequence::create(eng::DelayTime::create(wait), SoundAction::create(file, seconds, 0));
}

// The parameter is a reference to an array of exactly two sprites, which fits cartWheels_; an
// array of another size does not compile.
void stopAll(eng::Sprite* const (&sprites)[2]) {
    for (eng::Sprite* s : sprites) s->stopAllActions();
}

}  // namespace

eng::Scene* Phase_10_Luggage_Collection::createScene() {
    return eng::sceneWith<Phase_10_Luggage_Collection>();
}

Phase_10_Luggage_Collection::Phase_10_Luggage_Collection() { setClassName("Phase_10_Luggage_Collection"); }

Phase_10_Luggage_Collection::~Phase_10_Luggage_Collection() = default;

// The order matters. bringTug sets tugSkeleton_, which hangCart and hangBags use as parent;
// hangBags works out the slots that dropBagsOnCart aims at; buildDrive attaches the tug, so the
// tug must exist; and registerListeners fills input_ before it locks touch.
bool Phase_10_Luggage_Collection::init() {
    if (!Layer::init()) return false;
    addSettingsOverlay();
    startVoices();
    state_ = kDriving;
    buildRoad();
    buildAircraft();
    buildLoader();
    bringTug();
    hangCart();
    hangBags();
    placeRoadsideObjects();
    placeMarkers();
    placeLights();
    dropBagsOnCart();
    addHintOverlay();
    addParticles();
    addHandAndArrow();
    buildDrive();
    scheduleTimers();
    registerListeners();
    return true;
}

// --- construction ---

void Phase_10_Luggage_Collection::addSettingsOverlay() {
    shell::LevelOverlays overlays;
    overlays.settingsZ = shell::kOverlayZ;
    settingButton_ = shell::openLevel(this, {ScreenName::Phase_10_Luggage_Collection, overlays}).settings;
    // The apron scrolls instead of being squeezed; only the overlay takes the wide-screen scale.
    if (isIphone5) settingButton_->setScaleX(0.8f);
}

void Phase_10_Luggage_Collection::startVoices() {
    runAction(
        eng::Sequence::create(eng::DelayTime::create(3.0),
                              SoundAction::create("all the lugage will get in to the plane.mp3", 4.0f, 0),
                              eng::DelayTime::create(1.0),
                              SoundAction::create("the man is comming with the trauly .mp3", 2.0f, 0)));
}

void Phase_10_Luggage_Collection::buildRoad() {
    const float y = shell::winSize().height / 2;
    float x = 0;
    for (int i = 0; i < 12; ++i) {
        eng::Sprite* piece =
            createSprite(this, numbered("Phase_10_Road_%d.png", i % 4 + 1), eng::Vec2(x, y), 0);
        // Neighbouring pieces overlap by 10 units so that no gap shows, and the sum is cut to a
        // whole number, which keeps the pieces on whole positions.
        x = static_cast<float>(static_cast<int>(x + piece->getContentSize().width - 10));
    }
}

void Phase_10_Luggage_Collection::buildAircraft() {
    aircraftLayer_ = eng::Layer::create();
    addChild(aircraftLayer_, 2);
    aircraftLayer_->setPosition(design(14050, 0));
    // WhichPlane picks the aircraft's picture here and the door's picture below, and decides which
    // set of tyre positions applies.
    aircraftBody_ =
        createSprite(aircraftLayer_, numbered("Phs3_Plane%d_Object1.png", WhichPlane), design(538, 531), 2);
    aircraftBody_->setFlippedX(true);
    tyreConnector_ = createSprite(aircraftLayer_, "PlaneTyreConnector.png", design(617, 344), 2);
    tyreConnector_->setFlippedX(true);
    // Each tyre has two places: `first` for plane 1 and `other` for the rest of the planes.
    struct Tyre {
        const char* image;
        eng::Vec2 first, other;
        int z;
    };
    const Tyre tyres[5] = {{"PlaneNewTyre2.png", {499, 325}, {444, 342}, 1},
                           {"PlaneNewTyre3.png", {483, 320}, {433, 339}, 3},
                           {"PlaneNewTyre2.png", {590, 345}, {571, 366}, 1},
                           {"PlaneNewTyre1.png", {582, 344}, {565, 365}, 3},
                           {"PlaneNewTyre4.png", {743, 322}, {769, 337}, 1}};
    for (int i = 0; i < 5; ++i)
        aircraftTyres_[i] = createSprite(aircraftLayer_, tyres[i].image, at(tyres[i].first), tyres[i].z);
    // The tyres were placed for plane 1 above; the other planes get their own places, a larger
    // last tyre, and a different connector drawn one layer behind the body (z 1 instead of 2).
    if (WhichPlane != 1) {
        tyreConnector_->setTexture("PlaneTyreConnector2.png");
        tyreConnector_->setLocalZOrder(aircraftBody_->getLocalZOrder() - 1);
        tyreConnector_->setPosition(design(597, 358));
        for (int i = 0; i < 5; ++i) aircraftTyres_[i]->setPosition(at(tyres[i].other));
        aircraftTyres_[4]->setScale(1.1f);
    }
    // The picture given here is replaced at once by the plane's own numbered one; loaderAtDoor
    // puts this first picture back when the loader docks.
    doorView_ = createSprite(aircraftLayer_, "Phase_10_open-door-show.png", design(706, 424), 3);
    doorView_->setTexture(numbered("Phase_10_open-door-show_%d.png", WhichPlane));
    newDoor_ = createSprite(aircraftLayer_, "phase_10_new_door.png", design(800, 333), 3);
    newDoor_->setScale(0);
}

void Phase_10_Luggage_Collection::buildLoader() {
    loaderLayer_ = eng::Layer::create();
    addChild(loaderLayer_, 3);
    loaderBody_ = createSprite(loaderLayer_, "Phase_10_full-mashin.png", design(775, 262), 3);
    createSprite(loaderLayer_, "Phase_10_luggage_belt_1.png", design(776, 295), 3);
    eng::Sprite* line = createSprite(loaderLayer_, "Phase_10_runing-line.png", design(784, 290), 3);
    line->setScale(0.55f);
    // The line climbs 13 design units in a second and then jumps back to its start, which makes
    // the belt look as if it runs without end.
    line->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::MoveTo::create(1.0, design(784, 303)), eng::Place::create(design(784, 290)))));
    // The first two wheels share the body's z of 3 and are added after it, so they show in front;
    // the last two have z 2 and show behind.
    const eng::Vec2 wheelsAt[4] = {{610, 124}, {946, 124}, {611, 130}, {944, 132}};
    for (int i = 0; i < 4; ++i)
        loaderWheels_[i] =
            createSprite(loaderLayer_, "Phase_10_tayers-1.png", at(wheelsAt[i]), i < 2 ? 3 : 2);
    loaderLayer_->setPositionX(14700 * POSX);
}

void Phase_10_Luggage_Collection::bringTug() {
    tug_ = eng::createInline<Vehicals>();
    addChild(tug_, 5);
    tug_->CreateVehical(Vehicals::kTug);
    tug_->CloseDoor();
    tug_->SetVehicalOn();
    // Kept because the cart and the bags are children of the skeleton, not of tug_, and because
    // the bag touches are converted into its space.
    tugSkeleton_ = tug_->tugSkeleton;
    // The tug starts one window width left of the origin and drives in for 3 seconds. The engine
    // sound, SetVehicalOff and the spin of the cart wheels in hangCart all use the same 3 seconds,
    // so they have to change together.
    tug_->setPosition(-shell::winSize().width, -20);
    tug_->runAction(
        eng::Spawn::create(eng::MoveBy::create(3.0, design(1200, 0)), SoundAction::create(kEngine, 3.0f, 0)));
    tug_->scheduleOnce(&Vehicals::SetVehicalOff, 3.0f);
}

void Phase_10_Luggage_Collection::hangCart() {
    // Cart parts get a fixed offset of 175 that is not scaled, while the bags in hangBags use 150.
    const auto onTug = [](float x, float y) { return eng::Vec2(175 + x * POSX, y * POSY); };
    // The z values form layers within the skeleton: cart at -1, bags from 1 to 3, cart top at 10
    // and wheels at 12, so a resting bag sits between the back and the front of the cart.
    cart_ = createSprite(tugSkeleton_, "Phase_10_Trolly_.png", onTug(-367.797333f, 97.973404f), -1);
    cartTop_ = createSprite(tugSkeleton_, "Phase_10_Trolly_Partup.png", onTug(-412.706757f, 56.063339f), 10);
    cartWheels_[0] =
        createSprite(tugSkeleton_, "Phase_10_Trolly_Tyre_1.png", onTug(-514.523071f, 23.151367f), 12);
    cartWheels_[1] =
        createSprite(tugSkeleton_, "Phase_10_Trolly_Tyre_1.png", onTug(-317.861938f, 22.178604f), 12);
    for (eng::Sprite* wheel : cartWheels_) wheel->runAction(eng::RotateBy::create(3.0, 780));
}

void Phase_10_Luggage_Collection::hangBags() {
    // Bags are numbered from 1 in the pictures and in bag(k), while the arrays count from 0. They
    // start at y 1024, above their slots, until dropBagsOnCart lets them fall.
    for (int k = 1; k <= kBags; ++k) {
        bags_[k - 1] =
            createSprite(tugSkeleton_, numbered("Phase_10_Luggage_%d.png", k), eng::Vec2(0, 1024), 3);
        // With POSX at 1, bag 1 gets x = 150 - 353.69 = -203.69. The slot stays valid for the
        // whole level because releaseBag derives the way back from it.
        bagSlots_[k - 1] = eng::Vec2(150 + kBagSlots[k - 1].x * POSX, kBagSlots[k - 1].y * POSY);
    }
    bag(4)->setLocalZOrder(1);
    bag(2)->setLocalZOrder(2);
    bag(3)->setLocalZOrder(2);
}

void Phase_10_Luggage_Collection::placeRoadsideObjects() {
    // x is not reset for the second pass, so the 25 pictures simply repeat further along one line,
    // each placed 150 units plus the width of the one before it.
    float x = 300;
    for (int row = 0; row < 2; ++row)
        for (int i = 1; i <= 25; ++i) {
            const float y = 400 + shell::randomFraction() * 100;
            eng::Sprite* object =
                createSprite(this, numbered("Phase_10_Object_%d.png", i), eng::Vec2(x, y), 1);
            x = static_cast<float>(static_cast<int>(x + object->getContentSize().width + 150));
        }
}

void Phase_10_Luggage_Collection::placeMarkers() {
    const float width = shell::winSize().width;
    for (int i = 0; i < 25; ++i) {
        if (i >= 12 && i <= 15) continue;  // where the aircraft and the loader stand
        createSprite(this, "Phase_10_4.png", eng::Vec2(500 + i * width, 50 + shell::randomFraction() * 30),
                     100);
    }
}

void Phase_10_Luggage_Collection::placeLights() {
    float c = 500;
    for (int i = 0; i < 25; ++i) {
        // Each light falls at a random place within the 500 units left of c, and c advances by two
        // thirds of a window, so the spacing looks uneven but the lights stay in step with the
        // road.
        const float x = c - 500 + shell::randomFraction() * 500;
        createSprite(this, numbered("Phase_10_road_light_%d.png", i % 3 + 1), eng::Vec2(x, 600), 0);
        c = static_cast<float>(static_cast<int>(c + shell::winSize().width * 2 / 3));
    }
}

void Phase_10_Luggage_Collection::dropBagsOnCart() {
    for (int i = 0; i < kBags; ++i) {
        eng::Sprite* b = bags_[i];
        b->setPositionX(bagSlots_[i].x);
        // Each bag starts a tenth of a second after the one before: bag 1 falls from 5.0 to 7.0
        // seconds, bag 5 from 5.4 to 7.4. The drop sound below follows each start by half a
        // second.
        b->runAction(eng::Sequence::create(
            eng::DelayTime::create(5.0 + 0.1 * i),
            eng::Ease::create(
                eng::EaseKind::ExponentialOut,
                eng::Ease::create(eng::EaseKind::BounceOut, eng::MoveTo::create(2.0, bagSlots_[i])))));
        b->runAction(afterThenSound(5.5f + 0.1f * i, "luggage drop.mp3", 1.5f));
    }
}

void Phase_10_Luggage_Collection::addHintOverlay() { hint_ = shell::addOverlay<HintAnimation>(this, 600); }

void Phase_10_Luggage_Collection::addParticles() {
    sparkle_.build(this, "ToolCompleteParticle.plist", 5646);
    finishParticles_ = eng::ParticleSystem::create("PhaseCompleteParticle.plist");
    const eng::Size win = shell::winSize();
    finishParticles_->setPosition(win.width / 2, win.height);
    // Keeps the finishing particles quiet until ShowViewCompleteParticle resets the system.
    finishParticles_->stopSystem();
    finishParticles_->setScale(AVGSCALE);
    addChild(finishParticles_, 5646);
}

void Phase_10_Luggage_Collection::addHandAndArrow() {
    // A child of the tug, so the hand travels with it. Scale 0 hides it until Moving_Hint scales
    // it up.
    hand_ = createSprite(tug_, "Indication_Hand.png", design(800, 450), 100);
    hand_->setScale(0);
    const eng::Size win = shell::winSize();
    arrowButton_ = createSprite(this, "Phase2_Joystick.png", eng::Vec2(win.width - 50, win.height - 300), 1);
    arrowButton_->setScale(AVGSCALE);
}

void Phase_10_Luggage_Collection::scheduleTimers() {
    scheduleUpdate();
    schedule(&Phase_10_Luggage_Collection::EyeBlinkCharacterInCar, 3.5f);
    schedule(&Phase_10_Luggage_Collection::EyeBlinkCharacterFrontSad, 3.0f);
    // The same 6 seconds as the touch lock in registerListeners, so the hand appears when the
    // player can first act.
    scheduleOnce(&Phase_10_Luggage_Collection::Moving_Hint, 6.0f);
}

void Phase_10_Luggage_Collection::registerListeners() {
    input_ = shell::listenAsLevel(this, &Phase_10_Luggage_Collection::EnabledKeyBack);
    lockTouch(6.0f);
}

void Phase_10_Luggage_Collection::onKeyReleased(eng::KeyCode, eng::Event*) {}

void Phase_10_Luggage_Collection::EnabledKeyBack(float) { input_.keys->setEnabled(true); }

void Phase_10_Luggage_Collection::EnableTouch(float) { input_.touch->setEnabled(true); }

// EnableTouch is handed over as the method that ends the lock. Other steps schedule that same
// method directly, so one unschedule of it, as in doorTest, covers them too.
void Phase_10_Luggage_Collection::lockTouch(float seconds) {
    shell::lockInput(this, input_.touch, &Phase_10_Luggage_Collection::EnableTouch, seconds);
}

void Phase_10_Luggage_Collection::EyeBlinkCharacterInCar(float) {}

void Phase_10_Luggage_Collection::EyeBlinkCharacterFrontSad(float) {}

void Phase_10_Luggage_Collection::Moving_Hint(float) {
    // Blinking from an earlier call may still be running; without this stop, two fades would fight
    // over the opacity.
    hand_->stopAllActions();
    // The scale is set in no time and then only the opacity changes. One blink lasts 0.5 + 0.5 +
    // 0.3 + 0.2 = 1.5 seconds.
    hand_->runAction(eng::Sequence::create(
        eng::ScaleTo::create(0, 0.9f * AVGSCALE),
        eng::Repeat::create(eng::Sequence::create(eng::FadeIn::create(0.5), eng::DelayTime::create(0.5),
                                                  eng::FadeOut::create(0.3), eng::DelayTime::create(0.2)),
                            kHandBlinks)));
}

// --- sparkles ---

void Phase_10_Luggage_Collection::sparkleNow(const eng::Vec2& point) { sparkle_.now(at(point)); }

// Takes design units like sparkleNow, but leaves the sparkle to ResetToolCompleteParticle, which
// fires it when the delay is over.
void Phase_10_Luggage_Collection::sparkleAfter(const eng::Vec2& point, float delay) {
    sparkle_.request(this, &Phase_10_Luggage_Collection::ResetToolCompleteParticle, at(point), delay);
}

void Phase_10_Luggage_Collection::ResetToolCompleteParticle(float) { sparkle_.fire(); }

// --- the drive ---

// The camera follows the tug all the way: the tug arrives before it could pass a scroll end.
void Phase_10_Luggage_Collection::buildDrive() {
    shell::DriveValues values;
    values.arrivalX = kArrivalX * POSX;
    values.scrollEndX = values.arrivalX;
    values.step = kSpeed * POSX;
    // This assignment replaces the whole object, so attaching the tug and setting the callbacks
    // must come after it. The callbacks capture this layer, which holds drive_ itself.
    drive_ = shell::JoystickDrive(values);
    drive_.attach(this, tug_);
    drive_.keepOnScreen = [this](float layerX) { keepControlsOnScreen(layerX); };
    drive_.onDrivingFrame = [this] { onDrivingFrame(); };
    drive_.onSegment = [this](int, int) { queueRun(); };
    drive_.onArrival = [this] { arrive(); };
}

void Phase_10_Luggage_Collection::holdArrow() {
    // The position is tested first, so a touch beside the arrow never reaches press().
    if (!arrowButton_->getBoundingBox().containsPoint(layerPoint_) || !drive_.press()) return;
    // If the tug is already running, the wheels and the sound are left as they are; going on would
    // stack a second endless rotation on each wheel.
    if (CompareRunningAnimation(tugSkeleton_, "Run")) return;
    tug_->SetVehicalOn();
    for (eng::Sprite* wheel : cartWheels_)
        wheel->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.05, 10)));
    if (engineSound_) return;
    // Remembers that the engine loop is on. releaseArrow and arrive check it because
    // stopAllEffects silences every effect, not just the engine.
    engineSound_ = true;
    playEffect(kEngine, true);
}

void Phase_10_Luggage_Collection::releaseArrow() {
    tug_->SetVehicalOff();
    stopAll(cartWheels_);
    tugSkeleton_->addAnimation(0, "Idle", false);
    tugSkeleton_->addAnimation(0, "Idle", true);
    if (engineSound_) {
        engineSound_ = false;
        eng::Audio::instance().stopAllEffects();
    }
}

void Phase_10_Luggage_Collection::update(float) { drive_.frame(); }

// The arrow and the overlay move with the world's scroll so that they stay on screen.
void Phase_10_Luggage_Collection::keepControlsOnScreen(float layerX) {
    // The layer's x falls below zero as the world scrolls, and subtracting it cancels the scroll:
    // with layerX at -3000 the settings button goes to 50 * POSX + 3000 and still shows at 50 *
    // POSX.
    arrowButton_->setPositionX(shell::winSize().width - layerX);
    settingButton_->setPositionX(50 * POSX - layerX);
}

void Phase_10_Luggage_Collection::onDrivingFrame() {
    // Driving hides the hand and asks for it again in 20 seconds. Scale 0 is enough to hide it,
    // since the blinking that may still run touches only the opacity.
    scheduleOnce(&Phase_10_Luggage_Collection::Moving_Hint, 20.0f);
    hand_->setScale(0);
}

void Phase_10_Luggage_Collection::queueRun() {
    tugSkeleton_->addAnimation(0, "Run", false);
    tugSkeleton_->addAnimation(0, "Run", true);
}

void Phase_10_Luggage_Collection::arrive() {
    // Takes the arrow out of reach, so holdArrow's box test no longer finds it and driving cannot
    // start again.
    arrowButton_->setPosition(shell::kParked);
    tugSkeleton_->clearTracks();
    tugSkeleton_->setAnimation(1, "Idle", true);
    // The last driving frame has left a hint scheduled for up to 20 seconds later; it would bring
    // the hand back after the drive is over.
    unschedule(&Phase_10_Luggage_Collection::Moving_Hint);
    hand_->setScale(0);
    if (engineSound_) {
        engineSound_ = false;
        eng::Audio::instance().stopAllEffects();
    }
    state_ = kArrived;
    hint_->BlinkHint(at(kTugHint), 1.0f);
    stopAll(cartWheels_);
    // Ends the calls to drive_.frame(), which would otherwise go on moving a tug that is now
    // placed by hand.
    unscheduleUpdate();
    tug_->scheduleOnce(&Vehicals::SetVehicalOff, 0.2f);
    tugSkeleton_->addAnimation(0, "Run_Break", false, 1.0f);
    const eng::Size win = shell::winSize();
    finishParticles_->setPosition(std::abs(getPositionX()) + win.width / 2, win.height);
    // The world jumps so that the tug stands exactly at the arrival point.
    setPositionX(getPositionX() + tug_->getPositionX() - 14250 * POSX);
    // An example with POSX at 1: tug at 14020 and layer at -13500 show the tug at 520. The layer
    // goes to -13500 + 14020 - 14250 = -13730 and the tug to 14000, so it now shows at 270.
    tug_->setPositionX(kArrivalX * POSX);
    // Has to follow the jump, because it cancels the layer's new x.
    settingButton_->setPositionX(-getPositionX());
}

// --- touches ---

void Phase_10_Luggage_Collection::storeTouch(eng::Touch* touch) {
    // One touch is needed in three spaces: the layer's for tug, arrow, door and drop zone, the
    // loader's for its body, and the skeleton's for the bags. The loader moves under the finger,
    // so the points are worked out afresh for each event.
    const eng::Vec2 gl = touch->getLocation();
    layerPoint_ = convertToNodeSpace(gl);
    loaderPoint_ = loaderLayer_->convertToNodeSpace(gl);
    tugPoint_ = tugSkeleton_->convertToNodeSpace(gl);
}

bool Phase_10_Luggage_Collection::onTouchBegan(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    startScreenPoint_ = touch->getLocation();
    // Only the first step that matches; the door and the arrow are tested after any of them.
    if (!tugTapped() && !loaderTapped() && !bagTapped()) loaderSentAway();
    doorTest();
    holdArrow();
    return true;
}

bool Phase_10_Luggage_Collection::tugTapped() {
    if (state_ != kArrived || !tug_->getBoundingBox().containsPoint(layerPoint_)) return false;
    runAction(SoundAction::create(kEngine, 5.0f, 0));
    playEffect(kTapButton);
    runAction(afterThenSound(0.1f, "luggage machine joint.mp3", 1.2f));
    sparkleNow(kTugSparkle);
    state_ = kTugLeaving;
    hint_->HideHint();
    hint_->OneWayHintAnimation(8.0f, 15000, 333 * POSY, 14779 * POSX, 333 * POSY, -1, 1);
    tugSkeleton_->clearTracks();
    tugSkeleton_->addAnimation(0, "Run", true);
    tug_->scheduleOnce(&Vehicals::SetVehicalOff, 10.0f);
    scheduleOnce(&Phase_10_Luggage_Collection::EnableTouch, 7.0f);
    // The tug drives off; what hangs on it moves back by as much, so the cart stays put.
    tug_->runAction(eng::MoveTo::create(10.0, tug_->getPosition() + design(kTugLeaves, 0)));
    // The targets are absolute and taken at this moment. With POSX at 1, bag 1 resting at -203.69
    // ends at -2203.69, the same place releaseBag sends it to.
    const auto stay = [](eng::Node* n) {
        n->runAction(eng::MoveTo::create(10.0, n->getPosition() - design(kTugLeaves, 0)));
    };
    stay(cart_);
    stay(cartTop_);
    for (eng::Sprite* wheel : cartWheels_) stay(wheel);
    for (eng::Sprite* b : bags_) stay(b);
    // The loader arrives after 2 + 5 = 7 seconds. Its wheels wait 3 seconds and make two turns of
    // 2 seconds, so they stop at the same time.
    loaderLayer_->runAction(
        eng::Sequence::create(eng::DelayTime::create(2.0), eng::MoveTo::create(5.0, design(14200, 0))));
    loaderLayer_->runAction(afterThenSound(3.0f, "conveyor belt trolley.mp3", 4.3f));
    for (eng::Sprite* wheel : loaderWheels_)
        wheel->runAction(eng::Sequence::create(eng::DelayTime::create(3.0),
                                               eng::Repeat::create(eng::RotateBy::create(2.0, -360), 2)));
    runAction(eng::Sequence::create(
        SoundAction::create("aw the trauly is removed from the cart .mp3", 4.0f, 0),
        eng::DelayTime::create(1.0), SoundAction::create("attach the conveyor belt .mp3", 2.0f, 0)));
    return true;
}

bool Phase_10_Luggage_Collection::loaderTapped() {
    // This works once: from kLoaderHeld on, onTouchMoved drags the loader without another tap
    // being needed.
    if (state_ != kTugLeaving || !loaderBody_->getBoundingBox().containsPoint(loaderPoint_)) return false;
    settingButton_->HideUI();
    hint_->HideHint();
    hint_->RoundHint(at(kDoorRing), 0.001f);
    playEffect(kTapButton);
    state_ = kLoaderHeld;
    return true;
}

bool Phase_10_Luggage_Collection::bagTapped() {
    for (int k = 1; k <= kBags; ++k) {
        // Bag k waits in state 2k + 2 and is held in 2k + 3, so bag 1 uses 4 and 5 and bag 2 uses
        // 6 and 7. At most one k fits the state, which forces the bags to be taken in order.
        if (state_ != 2 * k + 2 || !bag(k)->getBoundingBox().containsPoint(tugPoint_)) continue;
        settingButton_->HideUI();
        playEffect("bag tap.mp3");
        hint_->RoundHint(at(kBeltRing), 0);
        state_ = 2 * k + 3;
        return true;
    }
    return false;
}

bool Phase_10_Luggage_Collection::loaderSentAway() {
    if (state_ != kAllBagsIn || !loaderBody_->getBoundingBox().containsPoint(loaderPoint_)) return false;
    state_ = kLoaderLeaving;
    playEffect(kTapButton);
    sparkleNow(kLoaderHint);
    hint_->HideHint();
    hint_->BlinkHint(at(kDoorHint), 4.0f);
    scheduleOnce(&Phase_10_Luggage_Collection::EnableTouch, 4.0f);
    loaderLayer_->runAction(
        eng::Sequence::create(eng::MoveTo::create(4.0, design(15000, 0)), eng::ScaleTo::create(0, 0.0f)));
    for (eng::Sprite* wheel : loaderWheels_)
        wheel->runAction(eng::Repeat::create(eng::RotateBy::create(1.5, 360), 5));
    runAction(afterThenSound(4.0f, "close the door .mp3", 2.0f));
    return true;
}

void Phase_10_Luggage_Collection::doorTest() {
    if (state_ != kLoaderLeaving) return;
    // The door's position belongs to the aircraft layer, while the finger is kept in this layer's
    // space, so it goes through world space first. The target is a square of 300 design units
    // around the door's centre, whatever the size of its picture.
    const eng::Vec2 door = convertToNodeSpace(aircraftLayer_->convertToWorldSpace(doorView_->getPosition()));
    const eng::Size square(300 * POSX, 300 * POSY);
    const eng::Rect doorSquare(door.x - square.width / 2, door.y - square.height / 2, square.width,
                               square.height);
    if (!doorSquare.containsPoint(layerPoint_)) return;
    // Off for good: the re-enable the loader's step armed must not bring input back, and the
    // departure runs once.
    input_.touch->setEnabled(false);
    unschedule(&Phase_10_Luggage_Collection::EnableTouch);
    state_ = kDeparted;
    hint_->HideHint();
    doorView_->setVisible(false);
    newDoor_->setVisible(false);
    playEffect("door close.mp3");
    sparkleAfter(kDoorHint, 0.01f);
    scheduleOnce(&Phase_10_Luggage_Collection::ShowViewCompleteParticle, 10.0f);
    const eng::Vec2 a = aircraftLayer_->getPosition();
    // The aircraft covers 200, 600, 800 and 1600 units in 2, 3, 4 and 7 seconds, so it starts
    // slowly. The total of 16 seconds matches the length given to the start sound.
    aircraftLayer_->runAction(eng::Sequence::create(
        eng::MoveTo::create(2.0, {a.x + 200, a.y}), eng::MoveTo::create(3.0, {a.x + 800, a.y}),
        eng::MoveTo::create(4.0, {a.x + 1600, a.y}), eng::MoveTo::create(7.0, {a.x + 3200, a.y})));
    for (eng::Sprite* tyre : aircraftTyres_)
        tyre->runAction(eng::RepeatForever::create(eng::RotateBy::create(3.0, 360)));
    playEffect("plane sound.mp3");
    runAction(afterThenSound(0.0f, "plane start.mp3", 16.0f));
    // The view follows the aircraft for 10 seconds, and the settings button moves the opposite way
    // by the same amount to stay where it is on screen. ShowViewCompleteParticle is scheduled for
    // the end of this move.
    runAction(eng::MoveTo::create(10.0, getPosition() - design(1600, 0)));
    settingButton_->runAction(eng::MoveTo::create(10.0, settingButton_->getPosition() + design(1600, 0)));
    // The cart and the bags are children of the skeleton, so scaling it to 0 hides them with the
    // tug.
    tugSkeleton_->runAction(
        eng::Sequence::create(eng::DelayTime::create(4.0), eng::ScaleTo::create(0, 0.0f)));
}

void Phase_10_Luggage_Collection::onTouchMoved(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    eng::logf("POSX*%0.3f, POSY*%0.3f", layerPoint_.x / POSX, layerPoint_.y / POSY);
    // The loader follows only while the finger is on its body, whereas a held bag follows wherever
    // the finger goes.
    if (state_ == kLoaderHeld && loaderBody_->getBoundingBox().containsPoint(loaderPoint_)) {
        dragLoader();
        return;
    }
    if (const int k = heldBag()) dragBag(k);
}

// The bag the finger holds, 0 for none.
int Phase_10_Luggage_Collection::heldBag() const {
    for (int k = 1; k <= kBags; ++k)
        if (state_ == 2 * k + 3) return k;
    return 0;
}

void Phase_10_Luggage_Collection::dragLoader() {
    settingButton_->HideUI();
    // The body's centre is at 775 within the loader layer, so subtracting that keeps it under the
    // finger. The height stays at 0, so the loader only slides sideways.
    loaderLayer_->setPosition(layerPoint_.x - 775 * POSX, 0);
    // Moving the finger 10 units left takes 15 degrees off the wheels' rotation.
    for (eng::Sprite* wheel : loaderWheels_) wheel->setRotation(1.5f * (layerPoint_.x - startScreenPoint_.x));
    // With POSX at 1, the limit is reached when the finger gets to 14825, as 14825 - 775 = 14050.
    if (loaderLayer_->getPositionX() <= 14050 * POSX) loaderAtDoor();
}

void Phase_10_Luggage_Collection::loaderAtDoor() {
    doorView_->setTexture("Phase_10_open-door-show.png");
    settingButton_->ShowUI();
    hint_->HideHint();
    runAction(afterThenSound(2.0f, "place the luggage on the conveyor belt.mp3", 2.5f));
    runAction(afterThenSound(1.8f, "door open.mp3", 1.5f));
    doorView_->runAction(
        eng::Sequence::create(eng::DelayTime::create(1.8), eng::ScaleTo::create(0, AVGSCALE)));
    sparkleAfter(kLoaderAtDoorSparkle, 1.0f);
    // Covers the 2 seconds in which the loader slides to its final place, so bag 1 cannot be taken
    // before it stands there; its pulse starts after the same time.
    lockTouch(2.0f);
    pulseBag(1, 2.0f);
    // Leaving kLoaderHeld makes the rest of the drag do nothing, so the docking runs once.
    // bagTapped expects bag 1 in state 4, so this constant and the 2k + 2 rule must agree.
    state_ = kFirstBagWaits;
    const float turn = loaderLayer_->getPositionX() >= 14000 ? -360.0f : 360.0f;
    loaderLayer_->runAction(eng::MoveTo::create(2.0, eng::Vec2(14000 * POSX - 30, 0)));
    for (eng::Sprite* wheel : loaderWheels_) wheel->runAction(eng::RotateBy::create(2.0, turn));
}

void Phase_10_Luggage_Collection::pulseBag(int k, float delay) {
    bag(k)->runAction(eng::Sequence::create(
        eng::DelayTime::create(delay),
        eng::Repeat::create(eng::Sequence::create(eng::ScaleTo::create(0.2, 1.2f * AVGSCALE),
                                                  eng::ScaleTo::create(0.2, AVGSCALE)),
                            kPulseRepeats)));
}

void Phase_10_Luggage_Collection::dragBag(int k) {
    if (k > 1) settingButton_->HideUI();
    eng::Sprite* b = bag(k);
    // Ends the pulse and any glide back to the cart, which would pull against the finger. The
    // pulse may stop anywhere between normal size and 1.2 times it, hence the scale reset next.
    b->stopAllActions();
    b->setScale(AVGSCALE);
    // Lifts the bag above the cart top and the wheels, at 10 and 12; releaseBag puts it back to 3.
    b->setLocalZOrder(100);
    // The bag hangs 70 design units above the finger so that the finger does not cover it. The
    // position is in the skeleton's space, as the bag is its child.
    b->setPosition(tugPoint_ + design(0, 70));
    // The belt's drop zone; a bag that only passes through it lands.
    const float left = (k == 4 ? 14700 : 14500) * POSX;
    // The finger decides, not the raised bag. With POSX at 1, a finger at x 14600 within the
    // height range lands bag 3, but bag 4 has to get to 14700.
    const eng::Vec2& p = layerPoint_;
    if (p.x >= left && p.x <= 14880 * POSX && p.y >= 160 && p.y <= 300 * POSY) landBag(k);
}

void Phase_10_Luggage_Collection::landBag(int k) {
    const Landing& landing = kLandings[k - 1];
    hint_->HideHint();
    settingButton_->ShowUI();
    runAction(afterThenSound(0.2f, "bag put on machine ramp.mp3", 3.0f));
    playEffect(landing.voice);
    sparkleAfter(kBeltRing, landing.sparkleDelay);
    // Bag k's landing is the next bag's waiting state: bag 1 gives 6, which is 2 * 2 + 2. Bag 5
    // gives 14, which has to equal kAllBagsIn. Since the bag no longer counts as held, lifting the
    // finger does not send it back to the cart.
    state_ = 2 * k + 4;
    // The points are in the skeleton's space, far to the left because the tug has driven off. Ride
    // and shrinking start together and the longer one sets the time, so bag 1 vanishes after 0.2 +
    // 2.5 = 2.7 seconds.
    bag(k)->runAction(eng::Sequence::create(
        eng::MoveTo::create(landing.firstMove, eng::Vec2(220 - 1934.43f * POSX, 50 + 52.912f * POSY)),
        eng::Spawn::create(eng::MoveTo::create(1.0, eng::Vec2(220 - 1932.484f * POSX, 250 * POSY)),
                           eng::ScaleTo::create(landing.shrink, 0.2f * AVGSCALE)),
        eng::ScaleTo::create(0, 0.0f)));
    lockTouch(0.3f);
    if (k < kBags) {
        pulseBag(k + 1, 0.3f);
        return;
    }
    hint_->BlinkHint(at(kLoaderHint), 0.3f);
    runAction(eng::Sequence::create(
        eng::DelayTime::create(1.0),
        SoundAction::create("all the luggage has been placed on the conveyor belt .mp3", 3.0f, 0),
        SoundAction::create("remove the conveyor belt .mp3", 3.0f, 0)));
}

void Phase_10_Luggage_Collection::onTouchEnded(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    releaseTouch();
}

// A cancelled touch lets go like a lift of the finger: the tug brakes, the loader stays where it
// stands, a bag goes back onto the cart.
void Phase_10_Luggage_Collection::onTouchCancelled(eng::Touch* touch, eng::Event* event) {
    onTouchEnded(touch, event);
}

void Phase_10_Luggage_Collection::releaseTouch() {
    // The rings shown by loaderTapped and bagTapped last only while the finger is down.
    hint_->HideRoundHint();
    settingButton_->ShowUI();
    // A true result means the arrow was being held, so the release belongs to the drive and the
    // loader and bags are not looked at.
    if (drive_.release()) {
        releaseArrow();
        return;
    }
    if (state_ == kLoaderHeld) {
        releaseLoader();
    } else if (const int k = heldBag()) {
        releaseBag(k);
    }
}

// The state stays kLoaderHeld, so after the short lock the player can go on dragging from where
// the loader stands.
void Phase_10_Luggage_Collection::releaseLoader() {
    hint_->HideHint();
    lockTouch(1.5f);
}

void Phase_10_Luggage_Collection::releaseBag(int k) {
    scheduleOnce(&Phase_10_Luggage_Collection::EnableTouch, 1.0f);
    // Back to waiting, so bagTapped accepts the same bag again.
    state_ = 2 * k + 2;
    bag(k)->setLocalZOrder(3);
    const eng::Vec2& slot = bagSlots_[k - 1];
    // The target comes from the slot, not from where the bag is, so repeated tries do not make it
    // drift. The 2000 design units taken off make up for the tug's drive, as the slot was measured
    // before it left.
    bag(k)->runAction(eng::MoveTo::create(1.0, eng::Vec2(slot.x - kTugLeaves * POSX, slot.y)));
}

// --- the level end ---

void Phase_10_Luggage_Collection::ShowViewCompleteParticle(float) {
    settingButton_->DisableTouch();
    // Leaves the particles and their sound a second before the phase is completed.
    settingButton_->scheduleOnce(&SettingButton::CompletePhase, 1.0f);
    finishParticles_->setPosition(16200, shell::winSize().height / 2);
    finishParticles_->resetSystem();
    playEffect("particle 1.mp3");
}

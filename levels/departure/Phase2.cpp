/*
 * Runs a baggage scan for four queued passengers, one at a time, on timers and chained actions.
 * char_Come walks them in by arrival tag, char_Come_At_Machine brings the next one to the gate,
 * and green_Light_On arms the red button. A tap on it starts scanning_Popup_Come, which either
 * lets the passenger go or shows items to drag into the bin. The last binned item leads to a high
 * five and then char_Go, which calls the next passenger or ends the phase. Touches are accepted by
 * the tags of passengers and items, so the order of tag changes is what drives the level.
 */
#include "levels/departure/Phase2.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "shell/AddAnimationAction.h"
#include "shell/Helpers.h"
#include "shell/HintAnimation.h"
#include "shell/ImageChangeAction.h"
#include "shell/LevelScaffold.h"
#include "shell/ParticleSetup.h"
#include "shell/PassengerKit.h"
#include "shell/SettingButton.h"
#include "shell/SoundAction.h"
#include "shell/TagChangeAction.h"
#include "shell/Vocabulary.h"
#include "shell/ZorderLocalAction.h"
#include "shell/globals.h"
#include "shell/host/ScreenNames.h"

namespace {

// One row per passenger. The identity used throughout is the row index plus one, so passengers_,
// echoes_, bags_ and this table are all read at identity - 1.
struct PassengerInfo {
    const char* skeleton;
    float scale;
    // In the skeleton's own coordinates, because the shadow is a child of the body. It is
    // therefore not passed through design().
    eng::Vec2 shadowAt;
    float shadowScale;
    const char* greeting;
    // All of these start together when the greeting begins; they are not alternatives to choose
    // from.
    std::vector<const char*> greetingVoices;
    // In design units; waitForHighFive converts it with design() before placing the hint.
    eng::Vec2 highFiveHint;
    const char* jumpVoice;
};

// By identity. The boys' voice files carry the other boy's number.
const PassengerInfo kPassengerInfo[Phase2::kPassengers] = {
    {"Girl_1",
     0.45f,
     {0, 25},
     1.5f,
     "Kiss",
     {"Girl_1_Hi.mp3", "GIRL HEY IT'S MY TURN .mp3"},
     {855, 405},
     "Girl_1_Jump.mp3"},
    {"Boy_1", 0.45f, {0, 30}, 1.7f, "Eat", {"Boy_2_Chikan.mp3", "HELLO.mp3"}, {880, 400}, "Boy_2_Jump.mp3"},
    {"Girl_2",
     0.45f,
     {0, 40},
     1.5f,
     "Eat2",
     {"Girl_2_Lolipop.mp3", "GIRL IT'S TIME FOR SCANING .mp3"},
     {880, 430},
     "Girl_2_Jump.mp3"},
    {"Boy_2", 0.40f, {0, 30}, 1.5f, "Hi", {"Boy_1_Hi.mp3"}, {865, 440}, "Boy_1_Jump.mp3"},
};

// Queue slots by arrival number.
const eng::Vec2 kQueueSlots[Phase2::kPassengers] = {{745, 180}, {635, 225}, {825, 225}, {730, 265}};

const char* const kWalkSound = "Boy_1_Walk_2.mp3";
const char* const kTapSoundFile = "Other button.mp3";
// The file numbers run against the states: Button2 is the resting picture and Button1 the pressed
// one.
const char* const kButtonUp = "Phs2_Security_Machine_Button2.png";
const char* const kButtonDown = "Phs2_Security_Machine_Button1.png";

// Arrival number 1 sets off at 0.5 s, walks 3 s, idles once, then walks 1 s and 1 s, so it reaches
// its slot at 5.5 s plus one "Idle_EB".
constexpr float kFirstCallDelay = 9.0f;
// Covers the last arrival too: number 4 sets off at 2 s and is in its slot at 7 s plus one
// "Idle_EB".
constexpr float kWalkSoundLength = 10.0f;
// An endless repeat: the count is unsigned.
constexpr unsigned kEndless = 0xFFFFFFFFu;

using shell::design;
using shell::kParked;
using shell::numbered;
using shell::playEffect;

// Identities 1 and 3 are the girls in kPassengerInfo. Reordering that table would make the voices
// chosen here wrong.
bool isGirl(int identity) { return identity % 2 == 1; }

// Both ends are included, so frames(pattern, 1, 4) gives four pictures.
eng::Animation* frames(const char* pattern, int first, int last) {
    std::vector<std::string> files;
    for (int i = first; i <= last; ++i) files.push_back(numbered(pattern, i));
    return eng::Animation::create(files, 0.1);
}

}  // namespace

eng::Scene* Phase2::createScene() { return eng::sceneWith<Phase2>(); }

Phase2::Phase2() { setClassName("Phase2"); }

Phase2::~Phase2() = default;

// The order matters. The shuffles and fillQueueSlots come before the sprites that read their
// results, char_Come needs passengers and bags to exist, and the wide screen layout needs the
// background.
bool Phase2::init() {
    if (!Layer::init()) return false;
    addOverlays();
    shuffleArrivalOrder();
    shuffleItemOrder();
    createBackground();
    fillQueueSlots();
    createPassengers();
    createScanner();
    createScanParts();
    createClapHand();
    scheduleOnce(&Phase2::Start_Vocal, 1.0f);
    schedule(&Phase2::char_Random_Animation, 1.5f);
    char_Come();
    registerListeners();
    applyWideScreenLayout();
    return true;
}

void Phase2::onKeyReleased(eng::KeyCode /*key*/, eng::Event* /*event*/) {}

// --- construction ---

void Phase2::addOverlays() {
    // The three helpers are tested for null wherever they are used in this class; keep that test
    // in new code.
    const shell::OpenedLevel opened = shell::openLevel(this, {ScreenName::Phase2, {1000, 1000, 1000000}});
    hint_ = opened.hint;
    particle_ = opened.particle;
    settingButton_ = opened.settings;
}

void Phase2::shuffleArrivalOrder() { shell::shuffleFromBack(arrivalOrder_); }

void Phase2::shuffleItemOrder() { shell::shuffleFromBack(itemOrder_); }

void Phase2::createBackground() { background_ = createSprite(this, "Phs2_BG.png", design(512, 384), 0); }

void Phase2::fillQueueSlots() {
    for (int i = 0; i < kPassengers; ++i) {
        queueSlots_[i] = design(kQueueSlots[i].x, kQueueSlots[i].y);
        scaleFactors_[i] = kPassengerInfo[i].scale;
    }
}

void Phase2::createPassengers() {
    for (int i = 0; i < kPassengers; ++i) {
        const PassengerInfo& info = kPassengerInfo[i];
        const std::string json = std::string(info.skeleton) + ".json";
        const std::string atlas = std::string(info.skeleton) + ".atlas";

        // The echo is a second skeleton from the same files, drawn behind the body with a small
        // offset. As a child it follows the body's position and scale, but not its animation, so
        // both skeletons have to be given each animation.
        eng::SkeletonNode* body = eng::SkeletonNode::create(json, atlas, 1.0f);
        body->setScale(scaleFactors_[i] * POSX, scaleFactors_[i] * POSY);
        addChild(body, 0);
        body->setAnimation(0, "Idle", true);
        body->setPosition(design(-245, 250));
        // The tag starts as the arrival number, which is how char_Come and char_Come_At_Machine
        // find the passenger. It is later replaced by the gate and high five states, so it stops
        // being usable as a queue number.
        body->setTag(arrivalOrder_[i]);
        passengers_[i] = body;

        eng::SkeletonNode* echo = eng::SkeletonNode::create(json, atlas, 1.0f);
        body->addChild(echo, -1);
        echo->setSlotsToSetupPose();
        echo->setPosition(-3, -3);
        echo->setAnimation(0, "Idle", true);
        echoes_[i] = echo;
        eng::logf("Random_Character_Sequence[%d]===%d", i + 1, arrivalOrder_[i]);

        bags_[i] = createSprite(this, numbered("Phs2_Bag_Char%d.png", i + 1),
                                eng::Vec2(body->getPositionX(), body->getPositionY() + 200 * POSY), 7);

        for (eng::SkeletonNode* skeleton : {body, echo}) shell::hideHeadphones(skeleton);

        eng::Sprite* shadow = eng::Sprite::create("Phs1_Drop_Shadow.png");
        shadow->setScale(info.shadowScale);
        shadow->setPosition(info.shadowAt);
        body->addChild(shadow, -1);
        dropShadows_[i] = shadow;
    }
}

// Depth decides what passes in front. The parts sit at 10 to 12, the waiting queue stays below
// them at 2 to 5, and bags and passengers are raised to 12 when they reach the machine.
void Phase2::createScanner() {
    scannerParts_[0] = createSprite(this, "Phs2_Security_Machine_Object1.png", design(457, 380), 10);
    scannerParts_[1] = createSprite(this, "Phs2_Security_Machine_Object2.png", design(743, 422), 12);
    scannerParts_[2] = createSprite(this, "Phs2_Security_Machine_Object3.png", design(245, 405), 11);
    scannerParts_[3] = createSprite(this, "Phs2_Security_Machine_Object4.png", design(1034 + 30, 357), 10);
    scannerParts_[4] = createSprite(this, "Phs2_Security_Machine_Object5.png", design(486, 394), 10);
    scannerParts_[5] = createSprite(this, "Phs2_Security_Machine_Object4.png", design(-90, 300), 12);
    scannerParts_[5]->setFlippedX(true);

    redButton_ = createSprite(this, kButtonUp, design(250, 595), 11);

    lamps_[0] = createSprite(this, "Phs2_Security_Machine_Light.png", design(748, 656), 10);
    lamps_[1] = createSprite(this, "Phs2_Security_Machine_Light2.png", design(748, 656), 10);
    lamps_[2] = createSprite(this, "Phs2_Security_Machine_Light.png", design(241, 535), 10);
    lamps_[3] = createSprite(this, "Phs2_Security_Machine_Light2.png", design(241, 535), 10);

    // Both green lights animate from the start and are merely hidden; setLampsGreen shows them
    // without restarting anything.
    const eng::Vec2 greenAt[2] = {design(747, 640), design(235, 520)};
    for (int i = 0; i < 2; ++i) {
        greenLights_[i] = createSprite(this, "Phs2_Secuiry_Machine_Green_Light_Anim1.png", greenAt[i], 10);
        greenLights_[i]->setVisible(false);
        greenLights_[i]->runAction(eng::RepeatForever::create(
            eng::Animate::create(frames("Phs2_Secuiry_Machine_Green_Light_Anim%d.png", 1, 4))));
    }

    belt_ = createSprite(this, "Phs2_Security_Machine_Bag_Move_Anim1.png", design(240, 190), 11);

    blueLights_[0] =
        createSprite(this, "Phs2_Security_Machine_Blue_Light_Anim1.png", design(898, 367 + 20), 11);
    blueLights_[0]->setScale(POSX, 0.9f * POSY);
    blueLights_[0]->setOpacity(0);
    blueLights_[1] = createSprite(this, "Phs2_Security_Machine_Blue_Light_Anim7.png", design(555, 382), 11);
    blueLights_[1]->setOpacity(0);

    flowerPots_[0] = createSprite(this, "Phs2_Bg_Flower_Pot.png", design(1022 + I5_Width, 55), 18);
    flowerPots_[1] = createSprite(this, "Phs2_Bg_Flower_Pot.png", design(0 - I5_Width, 45), 18);

    // Parked left of the screen at x = 170 - 750 = -580. scanning_Popup_Come slides it in to x =
    // 120 and returns it to this same place.
    xrayPopup_ = createSprite(this, "Phs2_Xray_Object3.png", design(170 - 750, 440), 16);
    xrayPicture_ = eng::Sprite::create("Phs2_Xray_Object1.png");
    xrayPicture_->setPosition(350, 245);
    xrayPopup_->addChild(xrayPicture_, -1);
}

// Items are created hidden and parked, with their pictures already in shuffled order. showItems
// can then take the slots from first to last and still give a random choice.
void Phase2::createScanParts() {
    const float avg = AVGSCALE;
    for (int k = 1; k <= kItems; ++k) {
        eng::Sprite* item =
            createSprite(this, numbered("Phs2_Objects%d.png", itemOrder_[k - 1]), kParked, 14);
        item->setOpacity(0);
        item->setTag(kItemNeverShown);
        items_[k - 1] = item;
        if (k <= 2) {
            // The bin has two layers, at depth 15 and 16. A binned item is put at 15, so the
            // second layer covers it. The bin starts 1000 design units right of its working place.
            dustbin_[k - 1] =
                createSprite(this, numbered("Phs2_Dustbin_Part%d.png", k), design(517 + 1000, 187), 14 + k);
            eng::ParticleSystem* sweep = eng::ParticleSystem::create("effect_anjiansaomiao.plist");
            sweep->setScale(0.95f * avg);
            sweep->setPosition(kParked);
            addChild(sweep, 15);
            scanParticles_[k - 1] = sweep;
        }
    }
}

void Phase2::createClapHand() { clapHand_.create(this, 1000); }

void Phase2::registerListeners() {
    input_ = shell::listenAsLevel(this, &Phase2::EnabledKeyBack, shell::Dispatcher::Leave);
}

void Phase2::applyWideScreenLayout() {
    if (!isIphone5) return;
    // The layer is narrowed to 0.8 and the background widened by 1.3, which leaves it at 0.8 * 1.3
    // = 1.04 of its normal width, so it still fills the view.
    setScaleX(0.8f);
    background_->setScaleX(POSX * 1.3f);
}

// --- timers ---

void Phase2::Start_Vocal(float /*dt*/) { playEffect(""); }

void Phase2::EnabledKeyBack(float /*dt*/) { input_.keys->setEnabled(true); }

void Phase2::Touch_Enable(float /*dt*/) { input_.touch->setEnabled(true); }

void Phase2::play_Walk_SFX() {
    // The walk sound loops and just one id is kept. Starting a second loop without stopping the
    // first would lose the id needed to silence it.
    eng::Audio::instance().stopEffect(walkSoundId_);
    walkSoundId_ = eng::Audio::instance().playEffect(kWalkSound, true, 1.0f, 0.0f, 1.0f);
}

void Phase2::stop_Walk_SFX(float /*dt*/) { eng::Audio::instance().stopEffect(walkSoundId_); }

// --- passengers ---

int Phase2::passengerWithTag(int tag) const { return shell::passengerWithTag(passengers_, tag); }

// Null unless currentPassenger_ is an identity from 1 to 4, so callers test the result before
// using it as an array index.
eng::SkeletonNode* Phase2::currentChar() const {
    if (currentPassenger_ < 1 || currentPassenger_ > kPassengers) return nullptr;
    return passengers_[currentPassenger_ - 1];
}

void Phase2::clearTracks(int identity) {
    passengers_[identity - 1]->clearTracks();
    echoes_[identity - 1]->clearTracks();
}

// Builds an action rather than queueing at once, so that it can sit inside a movement sequence and
// switch body and echo at the same moment.
eng::Action* Phase2::queueOnBoth(int identity, const char* animation, bool loop) {
    return eng::Spawn::create(AddAnimationAction::create(passengers_[identity - 1], animation, loop),
                              AddAnimationAction::create(echoes_[identity - 1], animation, loop));
}

// Asking the body is enough, because the echo is loaded from the same skeleton files.
float Phase2::animationLength(int identity, const char* animation) const {
    return GetAnimationDuration(passengers_[identity - 1], animation);
}

void Phase2::char_Random_Animation(float /*dt*/) {
    shell::randomIdleLooks(passengers_, echoes_, kPassengers, kWaitingForHighFive, 0);
}

// Looks passengers up by arrival number, not by identity, so start times, depths and slots follow
// the shuffled order.
void Phase2::char_Come() {
    for (int a = 1; a <= kPassengers; ++a) {
        const int identity = passengerWithTag(a);
        if (identity == 0) continue;
        eng::SkeletonNode* body = passengers_[identity - 1];
        eng::Sprite* bag = bags_[identity - 1];
        // After the loop this names the last in the queue, who is not at the scanner. That is why
        // the touch tests also check that calledCount_ is not 0.
        currentPassenger_ = identity;
        body->stopAllActions();
        clearTracks(identity);
        // Earlier arrivals are drawn in front: number 1 gets depth 5 and number 4 gets depth 2.
        body->setLocalZOrder(6 - a);
        bag->setLocalZOrder(6 - a);

        const float idleEB = animationLength(identity, "Idle_EB");
        const float start = 0.5f * static_cast<float>(a);
        // From x = -245 the two relative moves reach 255 and then 555 in design units; the last
        // move goes to the slot for this arrival number.
        body->runAction(eng::Sequence::create(
            {eng::DelayTime::create(start), queueOnBoth(identity, "Left_Walk_EB", true),
             eng::MoveBy::create(3, design(500, 0)), queueOnBoth(identity, "Idle_EB", true),
             eng::DelayTime::create(idleEB), queueOnBoth(identity, "Left_Walk_EB", true),
             eng::MoveBy::create(1, design(300, 0)), queueOnBoth(identity, "Walk_2", true),
             eng::MoveTo::create(1, queueSlots_[a - 1]), queueOnBoth(identity, "Idle_EB", true),
             eng::DelayTime::create(idleEB)}));
        // The bag makes just the first move with its owner, from x = -245 to 255, and hops there
        // in place. It stays by the machine's entrance while the passenger walks on to the queue.
        bag->runAction(eng::Sequence::create(eng::DelayTime::create(start),
                                             eng::MoveBy::create(3, design(500, 0)),
                                             eng::JumpBy::create(0.5, eng::Vec2(0, 0), 80 * POSY, 1)));
    }
    // The call comes at a fixed time: the skeletons' "Idle_EB" is short enough for the head of
    // the queue to stand in its slot by then.
    scheduleOnce(&Phase2::char_Come_At_Machine, kFirstCallDelay);
    play_Walk_SFX();
    scheduleOnce(&Phase2::stop_Walk_SFX, kWalkSoundLength);
}

void Phase2::char_Come_At_Machine(float /*dt*/) {
    // char_Go calls this after the last passenger as well, so this test is what ends the chain.
    if (calledCount_ == kPassengers) return;
    ++calledCount_;
    eng::Animation* beltFrames = frames("Phs2_Security_Machine_Bag_Move_Anim%d.png", 1, 3);

    const int identity = passengerWithTag(calledCount_);
    if (identity == 0) return;
    const PassengerInfo& info = kPassengerInfo[identity - 1];
    // Set before any action starts, because green_Light_On, the touch tests and char_Go take the
    // passenger from here instead of receiving an identity.
    currentPassenger_ = identity;
    clearTracks(identity);

    passengers_[identity - 1]->setAnimation(0, info.greeting, false);
    echoes_[identity - 1]->setAnimation(0, info.greeting, false);
    for (const char* voice : info.greetingVoices) playEffect(voice);

    // The bag, the belt and the passenger wait for the greeting to end.
    const float wait = animationLength(identity, info.greeting);
    bags_[identity - 1]->runAction(eng::Sequence::create(eng::DelayTime::create(wait),
                                                         ZorderLocalAction::create(12),
                                                         eng::MoveTo::create(3, design(240, 370))));
    // Three frames of 0.1 s repeated 10 times make 3 s, the same time the bag takes to move.
    // Change both together.
    belt_->runAction(
        eng::Sequence::create(eng::DelayTime::create(wait),
                              eng::Spawn::create(SoundAction::create("Conveyr Belt machine.mp3", 1.67f, 2),
                                                 eng::Repeat::create(eng::Animate::create(beltFrames), 10))));

    eng::SkeletonNode* body = passengers_[identity - 1];
    const float gateScale = scaleFactors_[identity - 1] * AVGSCALE;
    // green_Light_On runs before the tag becomes kAtGate. Until that tag is set, a tap on the
    // button is ignored.
    body->runAction(eng::Sequence::create(
        {eng::DelayTime::create(wait), eng::CallFunc::create([this] { play_Walk_SFX(); }),
         eng::Spawn::create(eng::MoveTo::create(3, design(730, 180)), eng::ScaleTo::create(3, gateScale)),
         eng::CallFunc::create([this] { stop_Walk_SFX(); }),
         eng::CallFunc::create([this] { green_Light_On(); }), TagChangeAction::create(kAtGate)}));
    // A separate action, since the change falls in the middle of the walk: 2 s into the 3 s move
    // the passenger comes out from behind the machine parts.
    body->runAction(eng::Sequence::create(eng::DelayTime::create(wait), eng::DelayTime::create(2.0),
                                          ZorderLocalAction::create(12)));

    // Queued behind the greeting, which does not loop, so the walk animation starts just when the
    // delayed movement does.
    passengers_[identity - 1]->addAnimation(0, "Walk_EB_2", true);
    echoes_[identity - 1]->addAnimation(0, "Walk_EB_2", true);
}

// Only the second lamp picture of each pair is swapped for the green light; lamps_[0] and
// lamps_[2] stay visible in both states.
void Phase2::setLampsGreen(bool green) {
    lamps_[1]->setVisible(!green);
    lamps_[3]->setVisible(!green);
    greenLights_[0]->setVisible(green);
    greenLights_[1]->setVisible(green);
}

void Phase2::green_Light_On() {
    const int identity = currentPassenger_;
    if (!currentChar()) return;
    clearTracks(identity);
    passengers_[identity - 1]->addAnimation(0, "Idle", true);
    echoes_[identity - 1]->addAnimation(0, "Idle", true);
    passengers_[identity - 1]->runAction(eng::DelayTime::create(animationLength(identity, "Idle")));

    playEffect(isGirl(identity) ? "GIRL TAP ON THE RED BUTTON TO START THE SCANNING .mp3"
                                : "TAP ON THE RED BUTTON TO START SCANING .mp3");
    setLampsGreen(true);
    // Full opacity is also the button's armed state. redButtonTest lowers it to 254, which looks
    // the same but blocks a second tap until the next passenger arrives here.
    redButton_->setOpacity(255);
    if (hint_) hint_->BlinkHint(design(270, 560), 0.1f);
}

void Phase2::clap_Hand(const eng::Vec2& point) { clapHand_.clap(point); }

void Phase2::char_Go(float /*dt*/) {
    const int identity = currentPassenger_;
    if (!currentChar()) return;
    eng::Sprite* bag = bags_[identity - 1];
    bag->setLocalZOrder(15);
    // The bag was left at the entrance, near x = 240. It is placed at x = 750 so that it seems to
    // come out at the other end of the machine.
    bag->setPosition(design(750, 300));
    bag->runAction(eng::Sequence::create(eng::MoveTo::create(2, design(750, 50)),
                                         eng::MoveTo::create(3, design(1630, 50))));

    play_Walk_SFX();
    clearTracks(identity);
    passengers_[identity - 1]->addAnimation(0, "Walk_2", true);
    echoes_[identity - 1]->addAnimation(0, "Walk_2", true);
    // The moves last 2 s + 3 s = 5 s, and only then is the next passenger called, so two of them
    // never use the gate at once.
    passengers_[identity - 1]->runAction(eng::Sequence::create(
        eng::MoveTo::create(2, design(730, -50)), eng::MoveTo::create(3, design(1530, -50)),
        eng::CallFunc::create([this] { stop_Walk_SFX(); }),
        eng::CallFunc::create([this] { char_Come_At_Machine(); })));

    // Matches the 5 s exit above, so the phase ends when the last passenger has left.
    if (calledCount_ == kPassengers) scheduleOnce(&Phase2::view_Done, 5.0f);
    // Undoes the lock that highFiveTest sets. After a clean bag touch was not locked by it, and
    // this changes nothing.
    input_.touch->setEnabled(true);
}

void Phase2::view_Done(float /*dt*/) {
    input_.touch->setEnabled(false);
    const eng::Size win = eng::Director::instance().getWinSize();
    if (particle_) particle_->ResetParticle(true, eng::Vec2(win.width / 2, win.height / 2), 1.0f);
    // The one second delay lets the particle effect show before the phase is completed.
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0), eng::CallFunc::create([this] {
                                        if (settingButton_) settingButton_->CompletePhase();
                                    })));
}

// --- the scan ---

void Phase2::scanning_Popup_Come() {
    xrayPopup_->runAction(eng::Sequence::create(eng::MoveTo::create(0.8, design(120, 440)),
                                                SoundAction::create("Security scanning.mp3", 3.2f, 0),
                                                eng::MoveTo::create(0.8, design(170 - 750, 440))));
    sweepScanParticles();
    flashBlueLights();

    // About one scan in three is clean, but at most one in the level. The passenger then leaves
    // after 5.5 s with no items, no bin and no high five.
    if (!cleanBagUsed_ && arc4random() % 3 == 1) {
        cleanBagUsed_ = true;
        scheduleOnce(&Phase2::char_Go, 5.5f);
        return;
    }
    const int identity = currentPassenger_;
    showItems();
    bringDustbin();
    // Only the first passenger gets the drag hint. It must follow showItems, since it starts from
    // the last item placed: (240, 360) for one item, (730, 240) for two.
    if (calledCount_ == 1 && hint_) {
        const eng::Vec2 from = items_[itemsUsed_ - 1]->getPosition();
        hint_->OneWayHintAnimation(4.0f, from.x + 30 * POSX, from.y - 30 * POSY, 540 * POSX, 150 * POSY, -1,
                                   1);
    }
    scold(identity);
    turnSad(identity);
}

// Each beam goes down, up and down again, then is parked. The first runs from y = 590 to 160, back
// to 590 and to 160. The opening delay is the time the popup takes to slide in.
void Phase2::sweepScanParticles() {
    const eng::Vec2 starts[2] = {design(720, 590), design(235, 510)};
    const float reach[2] = {430, 230};
    for (int i = 0; i < 2; ++i) {
        scanParticles_[i]->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.8), eng::Place::create(starts[i]),
             eng::MoveBy::create(1, design(0, -reach[i])), eng::MoveBy::create(1, design(0, reach[i])),
             eng::MoveBy::create(1, design(0, -reach[i])), eng::Place::create(kParked)}));
    }
}

void Phase2::flashBlueLights() {
    const int firstFrame[2] = {1, 7};
    for (int i = 0; i < 2; ++i) {
        // Raised over bags and passengers at 12 while flashing, and put back to 11 at the end of
        // the sequence.
        blueLights_[i]->setLocalZOrder(14);
        eng::Animation* flash =
            frames("Phs2_Security_Machine_Blue_Light_Anim%d.png", firstFrame[i], firstFrame[i] + 5);
        blueLights_[i]->runAction(eng::Sequence::create(
            eng::FadeTo::create(1.0, 180), eng::Repeat::create(eng::Animate::create(flash), 5),
            eng::FadeOut::create(1.0), ZorderLocalAction::create(11)));
    }
}

// Runs the given action once, then beats without end. Whoever takes the item over has to call
// stopAllActions, or the beat keeps changing its scale.
void Phase2::pulse(eng::Node* item, eng::Action* before) {
    eng::Action* beat =
        eng::Repeat::create(eng::Sequence::create(eng::ScaleTo::create(0.3, 1.1f * POSX, 1.1f * POSY),
                                                  eng::ScaleTo::create(0.3, POSX, POSY)),
                            kEndless);
    item->runAction(eng::Sequence::create(before, beat));
}

void Phase2::showItems() {
    // Only the lowest bit is used, giving one or two items. Four passengers can need at most 2 + 2
    // + 2 + 1 = 7 slots, which is why the last case is limited to one.
    const uint32_t r = arc4random();
    // Seven slots in all: once six are used, every scan shows one.
    const int count = itemsUsed_ > 5 ? 1 : 1 + static_cast<int>(r & 1);
    // dropItem counts this down; reaching 0 is what starts the high five.
    itemsLeft_ = count;
    const eng::Vec2 places[2] = {design(240, 360), design(730, 240)};
    for (int i = 0; i < count; ++i) {
        ++itemsUsed_;
        eng::Sprite* item = items_[itemsUsed_ - 1];
        item->setPosition(places[i]);
        // Remembered so that a missed drag can return the item to its own place, even if it is
        // picked up again on the way back.
        itemHomes_[itemsUsed_ - 1] = places[i];
        // The item becomes ready after 3 s + 1 s = 4 s, once it is fully visible. Touches before
        // that do not pick it up.
        pulse(item, eng::Sequence::create(eng::DelayTime::create(3.0), eng::FadeIn::create(1.0),
                                          TagChangeAction::create(kItemReady)));
    }
}

void Phase2::bringDustbin() {
    // Arrives at 3.5 s + 0.5 s = 4 s, together with the moment the items can be picked up. The
    // move is relative, so each call needs one dustbin_Go to undo it before the next.
    dustbin_[0]->runAction(eng::Sequence::create(
        eng::DelayTime::create(3.5), eng::Spawn::create(SoundAction::create("Security redlight.mp3", 0.8f, 0),
                                                        eng::MoveBy::create(0.5, design(-1000, 0)))));
    dustbin_[1]->runAction(
        eng::Sequence::create(eng::DelayTime::create(3.5), eng::MoveBy::create(0.5, design(-1000, 0))));
}

void Phase2::scold(int identity) {
    SoundAction* line = isGirl(identity) ? SoundAction::create("GIRL A AA THIS IS NOT ALLOWED .mp3", 2.5f, 0)
                                         : SoundAction::create("I SAW THAT YOU CAN'T CARRY IT .mp3", 3.0f, 0);
    background_->runAction(eng::Sequence::create(eng::DelayTime::create(3.0), line));
}

void Phase2::turnSad(int identity) {
    eng::SkeletonNode* body = passengers_[identity - 1];
    // Run on the background, which serves here just as a timer. The sad look starts at 3 s, before
    // an item can be dragged, so it cannot replace the later jump and clap.
    background_->runAction(
        eng::Sequence::create(eng::DelayTime::create(3.0), eng::CallFunc::create([body] {
                                  // The echo keeps what it plays.
                                  body->clearTracks();
                                  body->setAnimation(0, "Sad", false);
                                  // "Sad" plays twice, and the delay of two durations below waits
                                  // for both before idle looks are chosen again.
                                  body->addAnimation(0, "Sad", false);
                              }),
                              eng::DelayTime::create(2.0 * GetAnimationDuration(body, "Sad")),
                              eng::CallFunc::create([this] { char_Random_Animation(); })));
}

void Phase2::dustbin_Go(float /*dt*/) {
    // Binned items leave with the bin but do not come back with it, since bringDustbin moves only
    // the bin. Those from earlier scans just move further off screen.
    for (eng::Sprite* item : items_)
        if (item->getTag() == kItemBinned) item->runAction(eng::MoveBy::create(0.6, design(1000, 0)));
    for (eng::Sprite* part : dustbin_) part->runAction(eng::MoveBy::create(0.5, design(1000, 0)));
}

// --- touches ---

eng::Vec2 Phase2::storeTouch(eng::Touch* touch) {
    // The boxes tested against this point are in layer space. Without the conversion they would
    // miss on the wide layout, where the layer is scaled to 0.8.
    lastTouch_ = convertToNodeSpace(touch->getLocation());
    return lastTouch_;
}

bool Phase2::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
    const eng::Vec2 point = storeTouch(touch);
    eng::logf("%.0f*POSX,%.0f*POSY", point.x / POSX, point.y / POSY);
    // All three tests run on each touch. They ask for different tags: the passenger at the gate,
    // the passenger waiting for a high five, and an item that is ready.
    redButtonTest(point);
    highFiveTest(point);
    pickUpTest(point);
    return true;
}

void Phase2::redButtonTest(const eng::Vec2& point) {
    // Nobody stands at the scanner before the first call.
    eng::SkeletonNode* body = currentChar();
    if (!body || calledCount_ == 0) return;
    if (!redButton_->getBoundingBox().containsPoint(point) || body->getTag() != kAtGate ||
        redButton_->getOpacity() != 255)
        return;
    redButton_->setOpacity(254);
    if (hint_) hint_->HideHint();
    playEffect(kTapSoundFile);
    redButton_->runAction(eng::Sequence::create(ImageChangeAction::create(kButtonDown, 0.0f),
                                                eng::DelayTime::create(0.1),
                                                ImageChangeAction::create(kButtonUp, 0.0f)));
    scanning_Popup_Come();
}

void Phase2::highFiveTest(const eng::Vec2& point) {
    eng::SkeletonNode* body = currentChar();
    if (!body || calledCount_ == 0 || !hint_) return;
    if (body->getTag() != kWaitingForHighFive) return;
    const eng::Vec2 hand = hint_->handSprite()->getPosition();
    // Both squares start at their point and have the same size, so they meet when hand and finger
    // are within 200 units on each axis. A hand at (855, 405) accepts a touch at (700, 300): 155
    // and 105 apart.
    const eng::Rect handZone(hand.x, hand.y, 200 * POSX, 200 * POSY);
    const eng::Rect touchZone(point.x, point.y, 200 * POSX, 200 * POSY);
    if (!handZone.intersectsRect(touchZone)) return;

    hint_->HideHint();
    playEffect(kTapSoundFile);
    // Locked until char_Go runs 0.7 s later, and the tag changes below, so one clap cannot send
    // the passenger off twice.
    input_.touch->setEnabled(false);
    clap_Hand(point);
    body->runAction(
        eng::Sequence::create(eng::DelayTime::create(0.7), eng::CallFunc::create([this] { char_Go(); })));
    body->setTag(kHighFived);
}

void Phase2::pickUpTest(const eng::Vec2& point) {
    for (int k = 1; k <= kItems; ++k) {
        eng::Sprite* item = items_[k - 1];
        if (item->getTag() != kItemReady || !item->getBoundingBox().containsPoint(point)) continue;
        item->stopAllActions();
        // The beat may have been stopped halfway, anywhere up to 1.1 times the normal size.
        item->setScale(POSX, POSY);
        if (hint_) hint_->HideHint();
        item->setLocalZOrder(20);
        playEffect(kTapSoundFile);
        // The item shows above the finger.
        drag_.take(item, k, {0, 50 * POSY});
    }
}

void Phase2::onTouchMoved(eng::Touch* touch, eng::Event* /*event*/) {
    const eng::Vec2 point = storeTouch(touch);
    if (!drag_.active()) {
        if (settingButton_) settingButton_->ShowUI();
        return;
    }
    if (settingButton_) settingButton_->HideUI();
    eng::Node* item = drag_.item();
    // Tests the box where the previous move left the item; following the finger comes after.
    // Touching the bin is enough, without lifting the finger.
    if (item->getBoundingBox().intersectsRect(dustbin_[0]->getBoundingBox()) &&
        item->getTag() != kItemBinned) {
        dropItem(drag_.id());
        return;
    }
    drag_.follow(point);
}

void Phase2::dropItem(int slot) {
    eng::Sprite* item = items_[slot - 1];
    // Set first, so the item can no longer be picked up and dustbin_Go will carry it away.
    item->setTag(kItemBinned);
    item->stopAllActions();
    item->setLocalZOrder(15);
    item->setVisible(true);

    runAction(eng::Sequence::create(eng::DelayTime::create(0.5), eng::CallFunc::create([this] {
                                        playEffect("particle 1.mp3");
                                        eng::ParticleSystem* sparkle =
                                            eng::ParticleSystem::create("ToolCompleted.plist");
                                        sparkle->setScale(POSX, POSY);
                                        sparkle->setPosition(design(530, 130));
                                        addChild(sparkle, 10000);
                                    })));
    // Items of one scan have neighbouring slot numbers, one odd and one even, so they land 20
    // units apart and not on the same spot.
    const eng::Vec2 into = slot % 2 == 1 ? design(550, 110) : design(530, 110);
    item->runAction(eng::Spawn::create(eng::JumpTo::create(0.5, into, 100 * POSY, 1),
                                       eng::ScaleTo::create(0.6, 0.5f * POSX, 0.5f * POSY)));
    playEffect("put in dust bin.mp3");

    --itemsLeft_;
    float pause = 0.8f;
    // With items left, input pauses 0.8 s for the drop. The last item pauses it 3 s, so the jump
    // and the hint, which is asked for with 2.5, come before the high five can be tapped.
    if (itemsLeft_ == 0) {
        pause = 3.0f;
        waitForHighFive(currentPassenger_);
    }
    shell::lockInput(this, input_.touch, &Phase2::Touch_Enable, pause);
    // Ends the drag while the finger is still down. The later touch end then finds nothing active
    // and does not send the item home.
    drag_.end();
    if (settingButton_) settingButton_->ShowUI();
}

// The scan's last item is binned: the lamps turn back and the passenger claps for a high five.
void Phase2::waitForHighFive(int identity) {
    if (identity < 1 || identity > kPassengers) return;
    const PassengerInfo& info = kPassengerInfo[identity - 1];
    eng::SkeletonNode* body = passengers_[identity - 1];
    // The drop takes 0.5 s and the shrinking 0.6 s, so at 0.68 s the item has settled before the
    // bin leaves.
    scheduleOnce(&Phase2::dustbin_Go, 0.68f);
    setLampsGreen(false);
    if (isGirl(identity))
        playEffect(arc4random() % 2 == 1 ? "GIRL OK I WONT REPEAT IT .mp3"
                                         : "GIRL SORRY I WASN'T AWARE .mp3");
    body->setTag(kWaitingForHighFive);
    // Body and echo both jump once and then clap in a loop, which goes on until char_Go clears the
    // tracks.
    for (eng::SkeletonNode* skeleton : {body, echoes_[identity - 1]}) {
        skeleton->clearTracks();
        skeleton->setAnimation(0, "Jump", false);
        skeleton->addAnimation(0, "Clap_EB", true);
    }
    playEffect(info.jumpVoice);
    if (hint_) hint_->BlinkHint(design(info.highFiveHint.x, info.highFiveHint.y), 2.5f);
    // The spoken request waits for the jump to end, so that it comes with the clapping.
    body->runAction(eng::Sequence::create(
        eng::DelayTime::create(GetAnimationDuration(body, "Jump")),
        SoundAction::create(isGirl(identity) ? "GIRL GIVE A HI FIVE .mp3" : "GIVE A HIGH FIVE .mp3", 2.0f,
                            0)));
}

void Phase2::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/) {
    const eng::Vec2 point = storeTouch(touch);
    letGo();
    eng::logf("%.0f*POSX,%.0f*POSY", point.x / POSX, point.y / POSY);
}

// A cancelled drag goes home as a missed one does: nothing is binned.
void Phase2::onTouchCancelled(eng::Touch* /*touch*/, eng::Event* /*event*/) { letGo(); }

// Shared end of a lifted and a cancelled touch. Without an active drag it only brings the
// interface back.
void Phase2::letGo() {
    if (settingButton_) settingButton_->ShowUI();
    if (!drag_.active()) return;
    const int slot = drag_.id();
    eng::Node* item = drag_.end();
    item->stopAllActions();
    // Goes home in 0.2 s and starts beating again. The tag is still kItemReady, so the item can be
    // caught at once, even on its way.
    pulse(item, eng::MoveTo::create(0.2, itemHomes_[slot - 1]));
}

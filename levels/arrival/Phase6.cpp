/*
 * Runs a lost-property desk where four passengers come in turn and each asks for two items, which
 * the player drags from the shelves to the desk. create_popup takes the next number from the
 * shuffled itemOrder, and onTouchMoved ends a drag in deliver or wrongItem. After the second find,
 * highFive sends the passenger off and schedules the next through set_charcter, or the end of the
 * level after the fourth. The turn is stored as the background's opacity, and foundCount_ decides
 * whether touches pick items or give the high five. Steps are chained by timers whose delays add
 * up, so one delay can seldom be changed alone.
 */
#include "levels/arrival/Phase6.h"

#include <cstdlib>
#include <string>

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "shell/AddAnimationAction.h"
#include "shell/Helpers.h"
#include "shell/HintAnimation.h"
#include "shell/ParticleSetup.h"
#include "shell/SetAnimationAction.h"
#include "shell/SettingButton.h"
#include "shell/SoundAction.h"
#include "shell/Vocabulary.h"
#include "shell/ZorderLocalAction.h"
#include "shell/globals.h"
#include "shell/host/ScreenNames.h"

// Both pointers are global, but the nodes belong to the scene that added them. The destructor
// clears each one only while it still points into that scene.
ParticleSetup* phase_6_parti = nullptr;
HintAnimation* phase_6_hint = nullptr;

namespace {

using shell::design;
using shell::numbered;
using shell::playEffect;

// Shelf places: the design value, then what is added unscaled (in units of I5_Width).
struct ShelfPlace {
    // The place is x * POSX + xTerm + widths * I5_Width across and y * POSY + yTerm up. The first
    // item thus stands at 258 * POSX - 8 - I5_Width and 231 * POSY.
    float x, xTerm, widths, y, yTerm;
};
// clang-format off
const ShelfPlace kShelf[Phase6::kItems] = {
    {258, -8, -1, 231, 0}, {429, 0, 0, 330, 0},   {982, 0, 2.5f, 120, 0}, {878, 0, 2.5f, 205, 0},
    {768, 0, 2.5f, 323, 0}, {173, 0, -2, 355, 0},  {251, 0, -2.5f, 128, 0}, {153, -8, -2, 236, 0},
    {529, 0, 0, 221, 0},   {68, 0, -2.5f, 129, 10}, {423, 0, 0, 180, 0},  {281, 0, -1, 342, 0},
    {47, 0, -2.5f, 241, 0}, {71, 0, -2.5f, 341, 0}, {865, 0, 2, 121, 15}, {970, 0, 2.5f, 223, 0},
    {543, 0, 1, 332, 0},   {652, 0, 2.5f, 324, 0}, {870, 0, 2.5f, 321, 0}, {741, 0, 1, 137, 10},
    {962, 0, 2.5f, 349, 0}, {777, 0, 2, 213, 0},   {625, 0, 0, 207, 0},
};
// clang-format on

struct Arrival {
    Phase6::Turn turn;
    const char* skeleton;
    float y;  // start and stand share it
};
// Rows follow the order of appearance, and set_charcter picks one by index. The heights come to 71
// for the first three and 81 for the fourth; right_walk_aniamtion repeats these sums, so change
// both together.
const Arrival kArrivals[4] = {{Phase6::kFirst, "Girl_1", 171 - 100},
                              {Phase6::kSecond, "Boy_2", 171 - 100},
                              {Phase6::kThird, "Girl_2", 171 - 100},
                              {Phase6::kFourth, "Boy_1", 111 - 30}};

// Voice type n is entry n - 1. Callers use the types as plain numbers (1, 2, 11 and 12, praise
// from 4 to 9, the high five as 10), so a new line put in the middle would shift what they play.
const char* const kVoices[12] = {
    "I HAVE LOST MY ITEMS .mp3",
    "I AM IMPRESSED WITH YOUR WORK .mp3",
    "HEY I LOST MY FAVORITE THING CAN YOU HELP ME .mp3",
    "YOU ARE SMART .mp3",
    "YOU ARE SO CLEVER.mp3",
    "YOU ARE BRILLIENT .mp3",
    "OOO HOO I FOUND IT.mp3",
    "AHAPPY .mp3",
    "EXCELLENT WORK .mp3",
    "GIVE ME A HI FIVE .mp3",
    "I FOUND IT THANK YOU SO MUCH .mp3",
    "GREAT WORK THANK YOU SO MUCH .mp3",
};
constexpr int kHighFiveVoice = 10;

// Design units; designRect scales both zones at each use. The drop zone covers x 466 to 566 and y
// 407 to 457.
const eng::Rect kDropZone{466, 407, 100, 50};
const eng::Rect kHighFiveZone{603, 469, 300, 100};
const eng::Vec2 kDeskPoint{512, 407};

// An idle look comes first after 15 seconds and then every 5.13.
constexpr float kIdlePeriod = 5.13f;
constexpr float kIdleFirst = 15.0f;
// The opacity of the hint's hand doubles as a flag: deliver sets it to retired, and releaseItem
// brings the hint back only while it still reads shown.
constexpr int kHintShown = shell::kOpacityArmed;
constexpr int kHintRetired = shell::kOpacityUsed;

eng::Rect designRect(const eng::Rect& r) {
    return {r.origin.x * POSX, r.origin.y * POSY, r.size.width * POSX, r.size.height * POSY};
}

// A praise voice type, 4 to 9.
int praiseVoice() { return static_cast<int>(arc4random() % 6 + 4); }

float length(eng::SkeletonNode* skeleton, const char* animation) {
    return GetAnimationDuration(skeleton, animation);
}

// An endless animation of five frames of one picture: a steady sprite behind the background.
void runSteady(eng::Sprite* sprite, const std::string& frame, double perFrame) {
    eng::Animation* animation = eng::Animation::create({frame, frame, frame, frame, frame}, perFrame);
    sprite->runAction(eng::RepeatForever::create(eng::Animate::create(animation)));
}

}  // namespace

eng::Scene* Phase6::createScene() { return eng::sceneWith<Phase6>(); }

Phase6::Phase6() { setClassName("Phase6"); }

// A following Phase6 may already have put its own nodes into the globals when this one is
// destroyed, so only pointers to this scene's children are cleared.
Phase6::~Phase6() {
    if (phase_6_parti && phase_6_parti->getParent() == this) phase_6_parti = nullptr;
    if (phase_6_hint && phase_6_hint->getParent() == this) phase_6_hint = nullptr;
}

// Order matters here. set_charcter writes to background_, and the passenger shares z 2 with the
// background, so it must be added later to be drawn in front; the desk at z 3 covers the
// passenger. scheduleTimers locks the touch listener that registerListeners creates.
bool Phase6::init() {
    if (!Layer::init()) return false;
    addSettingsOverlay();
    shuffleRequests();
    addParticleOverlay();
    buildBackdrop();
    buildBackground();
    set_charcter();
    buildDesk();
    set_objects();
    scheduleOnce(&Phase6::Start_Vocal, 1.0f);
    registerListeners();
    applyWideScreenLayout();
    scheduleTimers();
    return true;
}

// --- construction ---

void Phase6::addSettingsOverlay() {
    shell::LevelOverlays overlays;
    overlays.settingsZ = 10001;
    settingButton_ = shell::openLevel(this, {ScreenName::Phase6, overlays}).settings;
}

// Works on values[1] up to values[count - 1] and leaves index 0 alone. Each k swaps with a slot
// from k upwards: with count 6, k 4 and a 31-bit rand, the divisor is 1073741824, so r is 0 or 1
// and the partner is slot 4 or 5.
void Phase6::shuffle(int* values, int count) {
    if (count < 2) return;
    for (int k = 1; k < count; ++k) {
        const unsigned r =
            static_cast<unsigned>(std::rand()) / (2147483647u / static_cast<unsigned>(count - k) + 1);
        std::swap(values[k], values[k + static_cast<int>(r)]);
    }
}

void Phase6::shuffleRequests() {
    for (int k = 1; k <= kItems; ++k) itemOrder[k] = k;
    // The limit is drawn again on each round, from 4 to 9. The list is therefore shuffled at least
    // four times and at most nine.
    for (int passes = 0;; ++passes) {
        const int most = static_cast<int>(arc4random() % 6 + 4);
        if (passes >= most) break;
        shuffle(itemOrder, kItems);
    }
    // Requests are read from index 1, matching item numbers that also start at 1.
    nextRequest_ = 1;
}

void Phase6::addParticleOverlay() { phase_6_parti = shell::addOverlay<ParticleSetup>(this, 101); }

void Phase6::buildBackdrop() {
    waterSprite_ = createSprite(this, "", design(526, 510), 0);
    runSteady(waterSprite_, numbered("Phase_6_water_bg_ani_%d.png", 1), 0.3);
    backObjectSprites_[0] = createSprite(this, "", design(753, 565), 0);
    runSteady(backObjectSprites_[0], numbered("Phase_6_BG_Object-%d.png", 1), 0.3);
    backObjectSprites_[1] = createSprite(this, "", design(450, 604), 0);
    runSteady(backObjectSprites_[1], numbered("Phase_6_BG_Object-%d.png", 1), 0.4);
}

void Phase6::buildBackground() {
    background_ = createSprite(this, "Phase_6_Background.png", shell::windowCentre(), 2);
}

void Phase6::buildDesk() { deskTable_ = createSprite(this, "Phase_6_Table.png", design(514, 184), 3); }

void Phase6::set_objects() {
    // Draw order makes the basket hollow: its back is at 3, the items at 10 and its front at 12.
    // pickItem raises a held item to 15, above them all.
    basketBack_ = createSprite(this, "Phase_6_basket_Object-1.png", design(523, 154), 3);
    basketFront_ = createSprite(this, "Phase_6_basket_Object-2.png", design(523, 154), 12);
    toyLabel_ = eng::Label::createWithSystemFont("Toy", "Arial", 30);
    toyLabel_->setScale(POSX, POSY);
    toyLabel_->setPosition(design(530, 131));
    addChild(toyLabel_, 12);
    for (int k = 1; k <= kItems; ++k)
        shelfItems_[k - 1] = createSprite(this, numbered("phase_6_obejct_panel_%d.png", k), eng::Vec2(), 10);
    const float I = static_cast<float>(I5_Width);
    for (int k = 1; k <= kItems; ++k) {
        const ShelfPlace& p = kShelf[k - 1];
        item(k)->setPosition(p.x * POSX + p.xTerm + p.widths * I, p.y * POSY + p.yTerm);
    }
}

void Phase6::registerListeners() {
    input_ = shell::listenAsLevel(this, &Phase6::EnabledKeyBack, shell::Dispatcher::Leave);
}

void Phase6::applyWideScreenLayout() {
    if (!isIphone5) return;
    // The whole layer is narrowed to 0.8, so the full-width pictures are stretched by 1.3 to make
    // up for it: 0.8 * 1.3 gives 1.04 times POSX.
    setScaleX(0.8f);
    for (eng::Sprite* s : {background_, deskTable_, waterSprite_}) s->setScaleX(POSX * 1.3f);
}

void Phase6::scheduleTimers() {
    // Timed to the first arrival: the walk in ends at 3.33 seconds, the bubble opens at 4, the
    // greeting comes at 4.33, the passenger speaks at 5.5 and touches start at 7.
    scheduleOnce(&Phase6::create_popup, 4.0f);
    rearmIdleLook();
    queueVoice(1, 5.5f);
    lockInput(7.0f);
    schedule(&Phase6::sound_amiyance, 18.0f, kRepeatForever, 0.1f);
    scheduleUpdate();
}

void Phase6::onKeyReleased(eng::KeyCode, eng::Event*) {}

void Phase6::EnabledKeyBack(float) { input_.keys->setEnabled(true); }

void Phase6::Touch_Enable(float) { input_.touch->setEnabled(true); }

void Phase6::lockInput(float seconds) {
    shell::lockInput(this, input_.touch, &Phase6::Touch_Enable, seconds);
}

void Phase6::rearmIdleLook() { schedule(&Phase6::idel_aniamtion, kIdlePeriod, kRepeatForever, kIdleFirst); }

void Phase6::update(float) {
    // Done on each frame, so a passenger newly made by set_charcter needs no call of its own.
    if (passenger_) shell::hideHeadphones(passenger_.get());
}

void Phase6::sound_amiyance(float) {}

// --- the passengers ---

void Phase6::set_charcter(float) {
    // Moves on from the turn now stored: after the first passenger comes row 1, then 2, then 3. On
    // the call from init no turn has been stored yet, and the default gives row 0, the first
    // passenger.
    int row = 0;
    switch (turn()) {
        case kFirst:
            row = 1;
            break;
        case kSecond:
            row = 2;
            break;
        case kThird:
            row = 3;
            break;
        default:
            row = 0;
    }
    const Arrival& arrival = kArrivals[row];
    // This is where the turn is stored. Fading the background or setting its opacity elsewhere
    // would lose track of whose turn it is.
    background_->setOpacity(arrival.turn);
    if (arrival.turn == kThird) queueVoice(2, 2.0f);
    if (passenger_) passenger_->removeFromParent();
    const std::string name = arrival.skeleton;
    passenger_ = eng::SkeletonNode::create(name + ".json", name + ".atlas", 1.0f);
    passenger_->setScale(0.7f * POSX, 0.7f * POSY);
    addChild(passenger_.get(), 2);
    passenger_->setPosition(design(-250, arrival.y));
    left_walk_aniamtion();
    // Starts off screen on the left. left_walk_aniamtion counts on these 3.3332 seconds: its
    // greeting comes one second after the passenger has stopped.
    passenger_->runAction(eng::MoveTo::create(3.3332, design(540, arrival.y)));
}

void Phase6::remove_child(float) {
    if (passenger_) passenger_->removeFromParent();
}

void Phase6::left_walk_aniamtion() {
    runAction(SoundAction::create("Girl_1_Left_Walk.mp3", 0.8f, 1));
    eng::SkeletonNode* p = passenger_.get();
    p->clearTracks();
    // Each clip is followed by a wait of its own length, so the four play one after another.
    p->runAction(eng::Sequence::create(
        SetAnimationAction::create(p, "Left_Walk", false), eng::DelayTime::create(length(p, "Left_Walk")),
        AddAnimationAction::create(p, "Left_Walk_EB", false),
        eng::DelayTime::create(length(p, "Left_Walk_EB")), AddAnimationAction::create(p, "Left_Walk", false),
        eng::DelayTime::create(length(p, "Left_Walk")), AddAnimationAction::create(p, "Left_Walk_EB", false),
        eng::DelayTime::create(length(p, "Left_Walk_EB"))));
    // One second after the move in set_charcter ends. Sooner would be wrong for the first
    // passenger, whose greeting stops all actions and would end the walk short of the desk.
    scheduleOnce(&Phase6::hii_animation, 4.3332f);
}

void Phase6::right_walk_aniamtion(float) {
    runAction(SoundAction::create("Girl_1_Right_Walk.mp3", 0.8f, 1));
    eng::SkeletonNode* p = passenger_.get();
    p->clearTracks();
    const float walk = length(p, "Right_Walk");
    const float eb = length(p, "Right_Walk_EB");
    p->runAction(eng::Sequence::create(
        SetAnimationAction::create(p, "Right_Walk", false), eng::DelayTime::create(walk),
        SetAnimationAction::create(p, "Right_Walk_EB", false), eng::DelayTime::create(eb),
        SetAnimationAction::create(p, "Right_Walk", false), eng::DelayTime::create(walk),
        SetAnimationAction::create(p, "Right_Walk_EB", false), eng::DelayTime::create(eb)));
    const float y = turn() == kFourth ? 111 - 30 : 171 - 100;
    // The move lasts as long as the four clips: with clips of 0.8 and 1.2 seconds it takes 2 * 2.0
    // = 4 seconds. The height matches the one the passenger came in at, so the walk out is level.
    p->runAction(eng::MoveTo::create(2 * (walk + eb), design(1300, y)));
}

void Phase6::hii_animation(float) {
    // The walk is over: idle looks may come again.
    idleBlocked_ = false;
    eng::SkeletonNode* p = passenger_.get();
    // The third and fourth passengers eat, the second waves, and the first idles before
    // lips_aniamtion. Each branch schedules what follows by clip length, and all of them end in
    // normal_aniamtion.
    switch (turn()) {
        case kThird:
            p->clearTracks();
            p->setAnimation(0, "Eat2", false);
            playEffect("Girl_2_Lolipop.mp3");
            scheduleOnce(&Phase6::normal_aniamtion, length(p, "Eat2"));
            break;
        case kFourth:
            p->clearTracks();
            p->setAnimation(0, "Eat", false);
            playEffect("Boy_2_Chikan.mp3");
            scheduleOnce(&Phase6::normal_aniamtion, length(p, "Eat"));
            break;
        case kFirst:
            playEffect("Boy_1_Hi.mp3");
            p->stopAllActions();
            p->clearTracks();
            p->setAnimation(0, "Idle", true);
            scheduleOnce(&Phase6::lips_aniamtion, length(p, "Hi") + 2.5f);
            break;
        default:
            playEffect("Boy_1_Hi.mp3");
            p->clearTracks();
            p->setAnimation(0, "Hi", false);
            scheduleOnce(&Phase6::normal_aniamtion, length(p, "Hi"));
    }
}

// The resting state that reactions return to. The loop is an action that keeps setting clips, not
// a looping track, so other reactions must call stopAllActions first or it would soon overwrite
// their clip. The same call here would also stop a walk.
void Phase6::normal_aniamtion(float) {
    eng::SkeletonNode* p = passenger_.get();
    p->clearTracks();
    p->stopAllActions();
    p->runAction(eng::RepeatForever::create(eng::Sequence::create(
        SetAnimationAction::create(p, "Idle", false), eng::DelayTime::create(length(p, "Idle")),
        SetAnimationAction::create(p, "Idle_EB", false), eng::DelayTime::create(length(p, "Idle_EB")))));
}

void Phase6::jump_aniamtion(float) {
    eng::SkeletonNode* p = passenger_.get();
    p->stopAllActions();
    p->clearTracks();
    p->setAnimation(0, "Jump_EB", false);
    playEffect("Boy_2_Jump.mp3");
    scheduleOnce(&Phase6::normal_aniamtion, length(p, "Jump_EB"));
}

void Phase6::lips_aniamtion(float) {
    eng::SkeletonNode* p = passenger_.get();
    p->stopAllActions();
    p->clearTracks();
    p->setAnimation(0, "Lipsing", false);
    scheduleOnce(&Phase6::normal_aniamtion, length(p, "Lipsing"));
}

// The scheduled return covers both clips, and wrongItem locks touches for the same sum of lengths.
void Phase6::sad_aniamtion() {
    eng::SkeletonNode* p = passenger_.get();
    p->stopAllActions();
    p->clearTracks();
    p->setAnimation(0, "Sad", false);
    p->addAnimation(0, "Sad_EB", false);
    scheduleOnce(&Phase6::normal_aniamtion, length(p, "Sad") + length(p, "Sad_EB"));
}

void Phase6::hand_aniamtion(float) {
    eng::SkeletonNode* p = passenger_.get();
    p->stopAllActions();
    p->clearTracks();
    p->setAnimation(0, "Clap", true);
    // Keeps an idle look from replacing the raised hand. hii_animation lifts the block once the
    // next passenger has walked in.
    idleBlocked_ = true;
    if (turn() == kFirst || turn() == kThird) {
        queueVoice(kHighFiveVoice, 1.0f);
    } else {
        // Played directly, so its sound id is not kept and a later sound_vocal will not cut it
        // off, unlike the queued voice above.
        playEffect("GIVE A HIGH FIVE .mp3");
    }
}

void Phase6::idel_aniamtion(float) {
    // A look begins by stopping all actions, which during a walk would also stop the move and
    // leave the passenger standing halfway.
    if (idleBlocked_) return;
    static const char* const kLooks[3] = {"Idle_Looking_Down", "Idle_Looking_Left", "Idle_Looking_Right"};
    eng::SkeletonNode* p = passenger_.get();
    p->stopAllActions();
    p->clearTracks();
    p->setAnimation(0, kLooks[arc4random() % 3], false);
    p->addAnimation(0, "Idle", false);
    p->addAnimation(0, "Idle_EB", false);
}

// --- requests and voices ---

void Phase6::create_popup(float) {
    // Takes the next number in the shuffled order, so no item is asked for twice. Four passengers
    // with two requests each use entries 1 to 8.
    wantedItem_ = itemOrder[nextRequest_];
    ++nextRequest_;
    eng::logf("rand_value===%d", wantedItem_);
    bubble_ = createSprite(this, "Phase_6_Popup.png", design(653, 525), 2);
    // Near the lower left corner, so the bubble grows up and to the right from there and not from
    // its middle.
    bubble_->setAnchorPoint({0.1f, 0.1f});
    bubble_->setScale(0);
    bubble_->stopAllActions();
    bubble_->runAction(eng::ScaleTo::create(0.5, POSX, POSY));
    bubble_->runAction(SoundAction::create("thinking bubble.mp3", 1.5f, 0));
    bubbleItem_ = createSprite(bubble_, numbered("phase_6_obejct_panel_popup_%d.png", wantedItem_),
                               eng::Vec2(100, 100));
    bubbleItem_->setScale(0.7f);
    // The hint is made for the first request only. It shows the way from that item's shelf place
    // to the desk.
    if (hintCreated_) return;
    phase_6_hint = shell::addOverlay<HintAnimation>(this, 16);
    const eng::Vec2 from = item(wantedItem_)->getPosition();
    const eng::Vec2 to = design(512, 407);
    phase_6_hint->OneWayHintAnimation(1.0f, from.x, from.y, to.x, to.y, -1, 1);
    hintCreated_ = true;
}

void Phase6::queueVoice(int type, float delay) {
    // There is one slot for the type. A second call before the first voice has played replaces its
    // type, and the earlier line is not heard.
    voiceType_ = type;
    scheduleOnce(&Phase6::sound_vocal, delay);
}

void Phase6::sound_vocal(float) {
    // The previous voice is stopped before the range check, so voices do not overlap and a type
    // outside 1 to 12 just brings silence.
    eng::Audio::instance().stopEffect(voiceSoundId_);
    if (voiceType_ < 1 || voiceType_ > 12) return;
    voiceSoundId_ = playEffect(kVoices[voiceType_ - 1]);
}

void Phase6::Start_Vocal(float) {
    playEffect("ALL THE LOST THINGS ARE KEPT HERE LET'S HELP THE PASSENGERS GET THEM.mp3");
}

// --- touches ---

void Phase6::storeTouch(eng::Touch* touch) { touchPoint_ = convertToNodeSpace(touch->getLocation()); }

bool Phase6::onTouchBegan(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    if (passenger_) PrintAllAnimation(passenger_.get());
    if (!highFive()) pickItem();
    return true;
}

bool Phase6::highFive() {
    // Counts only after the second find. Resetting the count at once keeps a second tap from
    // repeating the farewell and lets the next passenger start from zero.
    if (!designRect(kHighFiveZone).containsPoint(touchPoint_) || foundCount_ != 2) return false;
    foundCount_ = 0;
    // The hand goes up only once: a high five given before it was raised cancels the raise.
    unschedule(&Phase6::hand_aniamtion);
    create_clap();
    TapSound();
    clap_Hand(touchPoint_);
    eng::SkeletonNode* p = passenger_.get();
    scheduleOnce(&Phase6::right_walk_aniamtion, length(p, "Jump_EB"));
    input_.touch->setEnabled(false);
    // The lock set by deliver may still have its reopening pending, which would let touches in
    // during the walk out.
    unschedule(&Phase6::Touch_Enable);
    // No idle look may stop the walk out, nor the next walk in before its greeting.
    idleBlocked_ = true;
    if (turn() == kFourth) {
        const float out = 2 * (length(p, "Right_Walk") + length(p, "Right_Walk_EB"));
        scheduleOnce(&Phase6::create_level_complated, out + 1.0f);
        return true;
    }
    // From the high five, the old passenger is removed at 4.63 seconds and the next starts at
    // 5.13, reaching the desk at 8.47. The bubble and touches follow at 9.
    scheduleOnce(&Phase6::set_charcter, 5.1332f);
    scheduleOnce(&Phase6::remove_child, 4.6332f);
    // Input opens with the new passenger's first request, not a second before it.
    scheduleOnce(&Phase6::Touch_Enable, 9.0f);
    scheduleOnce(&Phase6::create_popup, 9.0f);
    return true;
}

void Phase6::pickItem() {
    // With both items found, the shelves stay closed until the high five is given.
    if (foundCount_ == 2) return;
    // Where boxes overlap, the lowest item number wins, because the search ends at the first hit.
    // The place noted here is where a wrong or dropped item flies back to.
    for (int k = 1; k <= kItems; ++k) {
        if (!item(k)->getBoundingBox().containsPoint(touchPoint_)) continue;
        TapSound();
        dragHome_ = item(k)->getPosition();
        item(k)->setLocalZOrder(15);
        draggedItem_ = k;
        return;
    }
}

void Phase6::onTouchMoved(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    settingButton_->HideUI();
    // deliver and wrongItem clear draggedItem_, so further moves of the same finger change nothing
    // until a new touch picks an item.
    if (draggedItem_ == 0) return;
    const int k = draggedItem_;
    // The item rides 110 design units above the touch point, so the finger does not cover it.
    item(k)->setPosition(touchPoint_.x, touchPoint_.y + 110 * POSY);
    if (phase_6_hint) phase_6_hint->setVisible(false);
    const eng::Rect zone = designRect(kDropZone);
    // The wanted item is tested first; the held one is judged wrong only if the wanted one is
    // clear of the zone.
    if (item(wantedItem_)->getBoundingBox().intersectsRect(zone)) {
        deliver();
    } else if (item(k)->getBoundingBox().intersectsRect(zone)) {
        wrongItem(k);
    }
}

void Phase6::deliver() {
    rearmIdleLook();
    if (phase_6_hint) phase_6_hint->handSprite()->setOpacity(kHintRetired);
    eng::Sprite* wanted = item(wantedItem_);
    wanted->stopAllActions();
    // The item reaches the basket after 0.25 seconds, begins to shrink at 1.5 together with the
    // bubble, and is parked at 2.0. The passenger jumps as the shrinking starts.
    wanted->runAction(eng::MoveTo::create(0.25, design(537, 446)));
    wanted->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.5),
        eng::Ease::create(eng::EaseKind::ElasticInOut, eng::ScaleTo::create(0.5, 0.0f), 0.5),
        eng::Place::create(shell::kParked)));
    phase_6_parti->ResetParticle(false, design(kDeskPoint.x, kDeskPoint.y), 0.5f);
    bubble_->stopAllActions();
    bubble_->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.5),
        eng::Ease::create(eng::EaseKind::ElasticInOut, eng::ScaleTo::create(0.5, 0.0f), 0.5)));
    scheduleOnce(&Phase6::jump_aniamtion, 1.5f);
    ++foundCount_;
    settingButton_->ShowUI();
    if (foundCount_ == 2) {
        // The first three passengers have fixed closing lines, 2, 11 and 12; the fourth keeps the
        // random praise.
        int type = praiseVoice();
        if (turn() == kFirst) type = 2;
        if (turn() == kSecond) type = 11;
        if (turn() == kThird) type = 12;
        queueVoice(type, 0.5f);
        // The hand goes up 2.6 seconds plus one jump clip from now, while touches return after
        // 2.6. A high five is therefore possible before the hand is raised, and highFive cancels
        // this timer for that case.
        scheduleOnce(&Phase6::hand_aniamtion, length(passenger_.get(), "Jump_EB") + 2.6f);
        lockInput(2.6f);
    } else {
        // Touches return with the next request, not before: wantedItem_ still names the delivered
        // item until create_popup replaces it.
        lockInput(4.25f);
        scheduleOnce(&Phase6::create_popup, 4.25f);
        queueVoice(praiseVoice(), 0.5f);
    }
    draggedItem_ = 0;
}

void Phase6::wrongItem(int k) {
    settingButton_->ShowUI();
    // Cleared first, so lifting the finger later does not send the item home a second time through
    // releaseItem.
    draggedItem_ = 0;
    eng::Sprite* wrong = item(k);
    wrong->stopAllActions();
    // The item keeps its raised z during the flight and drops back to 10 on landing, so it passes
    // in front of the others.
    wrong->runAction(eng::Sequence::create(
        eng::Ease::create(eng::EaseKind::InOut, eng::MoveTo::create(0.5, dragHome_), 0.5),
        ZorderLocalAction::create(10)));
    sad_aniamtion();
    rearmIdleLook();
    eng::SkeletonNode* p = passenger_.get();
    lockInput(length(p, "Sad") + length(p, "Sad_EB"));
}

void Phase6::onTouchEnded(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    releaseItem();
    eng::logf("%.0f %.0f", touchPoint_.x, touchPoint_.y);
}

// A cancelled touch lets the item go like a lift: it flies home and counts as nothing.
void Phase6::onTouchCancelled(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    releaseItem();
}

void Phase6::releaseItem() {
    // Done even when nothing is held, because onTouchMoved hides the button on any move.
    settingButton_->ShowUI();
    if (draggedItem_ == 0) return;
    // Touches stay off for the half second of the flight. An item caught on its way would have
    // that passing position stored as dragHome_ and would never get back to its shelf.
    input_.touch->setEnabled(false);
    eng::Sprite* held = item(draggedItem_);
    held->stopAllActions();
    held->runAction(eng::Sequence::create(
        eng::Ease::create(eng::EaseKind::InOut, eng::MoveTo::create(0.5, dragHome_), 0.5),
        ZorderLocalAction::create(10), eng::CallFunc::create([this] { input_.touch->setEnabled(true); })));
    // The hint, hidden by the drag, returns once the item is home, unless a delivery has already
    // retired it.
    if (phase_6_hint && phase_6_hint->handSprite()->getOpacity() == kHintShown)
        phase_6_hint->runAction(eng::Sequence::create(eng::DelayTime::create(0.5), eng::Show::create()));
    draggedItem_ = 0;
}

// --- the high five and the end ---

void Phase6::create_clap() { clapHand_.create(this, 50); }

void Phase6::clap_Hand(const eng::Vec2& point) { clapHand_.clap(point); }

// Reached from the fourth passenger's high five, one second longer after it than the walk-out
// clips last. The particles get one more second before the settings button completes the phase.
void Phase6::create_level_complated(float) {
    phase_6_parti->ResetParticle(true, shell::windowCentre(), 1.0f);
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0),
                                    eng::CallFunc::create([this] { settingButton_->CompletePhase(); })));
}

#include "levels/departure/Phase6_Waiting_Room_View.h"

#include <string>

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "shell/Helpers.h"
#include "shell/HintAnimation.h"
#include "shell/Listeners.h"
#include "shell/ParticleSetup.h"
#include "shell/SettingButton.h"
#include "shell/globals.h"
#include "shell/host/GoogleAnalytics.h"
#include "shell/host/ScreenNames.h"
#include "shell/host/demoClass.h"

namespace {

constexpr float kParked = 100000.0f;

const char* const kWalkSoundLeft = "foot L-1.mp3";
const char* const kWalkSoundRight = "foot R-1.mp3";

// The seated playlists' letters: a star after a letter marks a looping entry.
struct Letter {
    char letter;
    const char* animation;
};
const Letter kLetters[] = {
    {'I', "Seating_Idle"},
    {'E', "Seating_Idle_EB"},
    {'A', "Seating_Looking_Around"},
    {'L', "Seating_Idle_Looking_Left"},
    {'R', "Seating_Idle_Looking_Right"},
    {'S', "Seating_Sleep"},
};

const char* seatedAnimation(char letter) {
    for (const Letter& l : kLetters)
        if (l.letter == letter) return l.animation;
    return nullptr;
}

const char* const kLeftTopPlaylist =
    "E I I I I I E I I I I E I I L I I L I I E I I I R I I E I I I A I I I R I I I S";
const char* const kRightBottomPlaylist =
    "E* I* I* E I* I* E I* I* I* A I* I* I* E I* I* I* E I* I* E I* I* I* E I* I* I E A I* I* E I* I* E I* "
    "I* E I* I* E*";
// Not played by anything; a calmer list for the sleeper's neighbour.
const char* const kNearGirlPlaylist = "E I* I* E I* I* A I* I* E I* I* I* E I* I* A I* I* E I* I*";

struct Entry {
    const char* name;
    bool loop;
};

const Entry kHeroineIdle[] = {
    {"Seating_Idle_Looking_Down", false},
    {"Seating_Idle_EB", false},
    {"Seating_Idle_Looking_Down", false},
    {"Seating_Idle", false},
    {"Seating_Looking_Around", true},
    {"Seating_Idle", false},
    {"Seating_Idle", false},
    {"Seating_Idle_EB", false},
    {"Seating_Idle", false},
    {"Seating_Idle_Looking_Right", false},
    {"Seating_Idle_EB", false},
    {"Seating_Idle", false},
    {"Seating_Idle_Looking_Left", false},
};

const char* const kBottomRightReaction[] = {
    "on_chair_idle_iblink", "on_chair_idle",        "on_chair_idle_looking_arround", "on_chair_idle_iblink",
    "on_chair_idle",        "on_chair_idle_iblink", "on_chair_idle_looking_arround",
};

eng::Vec2 at(float x, float y) { return {x * POSX, y * POSY}; }

unsigned playOnce(const std::string& file) {
    return eng::Audio::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void queuePlaylist(eng::SkeletonNode* skeleton, const char* letters) {
    for (const char* p = letters; *p; ++p) {
        if (const char* name = seatedAnimation(*p)) {
            const bool loop = p[1] == '*';
            skeleton->addAnimation(0, name, loop);
        }
    }
}

// Headphones are drawn on the passengers' art but nobody in the room wears them. A skeleton
// without the slots is left alone.
void hideHeadphones(eng::SkeletonNode* skeleton) {
    for (const char* name : {"Tool/Headphone_L", "Tool/Headphone_R"}) {
        if (eng::Slot* slot = skeleton->findSlot(name)) slot->color.a = 0.0f;
    }
}

// Idle playlists come faster than they play, and one goes on coming to the heroine's seated view
// after she has left: a batch is skipped on a long queue or a hidden skeleton, so that hours in the
// room do not grow the queues without end.
bool idleQueueHasRoom(eng::SkeletonNode* skeleton) {
    return skeleton->isVisible() && skeleton->queuedCount(0) < Phase6_Waiting_Room_View::kIdleQueueLimit;
}

eng::ParticleSystem* addSleepParticle(eng::SkeletonNode* sleeper, const eng::Vec2& where) {
    eng::ParticleSystem* sleep = eng::ParticleSystem::create("Sleeping_Particle.plist");
    sleeper->addChild(sleep, 2);
    sleep->setPosition(where);
    sleep->stopSystem();
    return sleep;
}

}  // namespace

eng::Scene* Phase6_Waiting_Room_View::createScene() { return eng::sceneWith<Phase6_Waiting_Room_View>(); }

Phase6_Waiting_Room_View::Phase6_Waiting_Room_View() { setClassName("Phase6_Waiting_Room_View"); }

Phase6_Waiting_Room_View::~Phase6_Waiting_Room_View() = default;

bool Phase6_Waiting_Room_View::init() {
    if (!Layer::init()) return false;
    GoogleAnalytics::sendScreen(ScreenName::Phase6_Waiting_Room_View);
    demoClass::ZyvPromotion_ShowHomeScreenPopup(false);
    demoClass::ZyvPromotion_HideMoreButton();
    bubbleArmed_ = heroineReactionArmed_ = bottomLeftAsleep_ = false;
    footstep_ = 1;

    addOverlays();
    createBackWall();
    createWindowWalker();
    createBoards();
    createChairs();
    createTopRightPassenger();
    createChairFourAndBag();
    createTopLeftPassenger();
    createChairFive();
    createBottomLeftPassenger();
    createWalkingHeroine();
    createSeatedHeroine();
    createBottomRightPassenger();
    createTopLeftSleep();
    createBubble();
    createBubbleHint();
    createBubbleLabel();
    playAmbience();
    applyWideScreenLayout();
    registerListeners();
    return true;
}

void Phase6_Waiting_Room_View::onKeyReleased(eng::KeyCode /*key*/, eng::Event* /*event*/) {}

// --- construction ---

void Phase6_Waiting_Room_View::addOverlays() {
    if ((particle_ = eng::createInline<ParticleSetup>())) addChild(particle_, 100);
    if ((settingButton_ = eng::createInline<SettingButton>()))
        addChild(settingButton_, SettingButton::kUsualZOrder);
}

void Phase6_Waiting_Room_View::createBackWall() {
    backWall_ = createSprite(this, "P6_backside-background.png", at(512, 656), 1);
}

void Phase6_Waiting_Room_View::createWindowWalker() {
    windowWalker_ = createSprite(this, "P6_9.png", at(-100, 676), 1);
    windowWalker_->setScale(0.5f * AVGSCALE);
    // Out to the right as seen, back facing the other way: 5 + 4 + 5 + 4 s a round.
    windowWalker_->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::FlipX::create(false), eng::DelayTime::create(5.0), eng::MoveTo::create(4.0, at(1200, 676)),
        eng::FlipX::create(true), eng::DelayTime::create(5.0), eng::MoveTo::create(4.0, at(-100, 676)))));
}

void Phase6_Waiting_Room_View::createBoards() {
    tabletBoard_ = createSprite(this, "P6_i-pad.png", at(513, 384), 2);
    departureBoard_ = createSprite(this, "P6_bord.png", at(780, 708), 2);
    departureBoard_->setScaleY(0.9f * POSY);
}

void Phase6_Waiting_Room_View::createChairs() {
    const eng::Vec2 places[3] = {at(131, 451), at(934, 481), at(816, 387)};
    for (int i = 0; i < 3; ++i) {
        chairs_[i] = createSprite(this, "P6_chair.png", places[i], 2 + i);
        chairs_[i]->setScale(AVGSCALE);
    }
}

eng::SkeletonNode* Phase6_Waiting_Room_View::createSkeleton(const char* name) {
    const std::string base(name);
    return eng::SkeletonNode::create(base + ".json", base + ".atlas", 1.0f);
}

void Phase6_Waiting_Room_View::createTopRightPassenger() {
    topRight_ = createSkeleton("Girl_2");
    topRight_->setAnimation(0, "Seating_Looking_Around", false);
    topRight_->setScale(0.3f * AVGSCALE);
    topRight_->setPosition(at(832, 404));
    addChild(topRight_, 3);
    hideHeadphones(topRight_);
    // Armed here first; the bottom-left passenger's creation arms it again with its own delay.
    schedule(&Phase6_Waiting_Room_View::RandomAnimation, 1.0f, kRepeatForever, 2.0f);
}

void Phase6_Waiting_Room_View::createChairFourAndBag() {
    chairFour_ = createSprite(this, "P6_chair.png", at(771, 263), 4);
    bag_ = createSprite(this, "P6_bag.png", at(214, 329), 3);
}

void Phase6_Waiting_Room_View::createTopLeftPassenger() {
    topLeft_ = createSkeleton("Boy_3");
    topLeft_->addAnimation(0, "Seating_Idle_EB", false);
    topLeft_->setScale(0.3f * AVGSCALE);
    topLeft_->setTimeScale(0.5f);
    topLeft_->setDebugBonesEnabled(false);
    topLeft_->setPosition(143 * POSX, 347 * POSY + 30);
    addChild(topLeft_, 4);
    schedule(&Phase6_Waiting_Room_View::LeftTopAnimation, 22.0f, kRepeatForever, 22.0f);
}

void Phase6_Waiting_Room_View::createChairFive() {
    chairFive_ = createSprite(this, "P6_chair.png", at(198, 279), 2);
}

void Phase6_Waiting_Room_View::createBottomLeftPassenger() {
    bottomLeft_ = createSkeleton("Boy_1");
    bottomLeft_->setAnimation(0, "Seating_Looking_Around", false);
    bottomLeft_->setScale(0.35f * AVGSCALE);
    bottomLeft_->setTimeScale(1.0f);
    bottomLeft_->setPosition(at(324, 191));
    addChild(bottomLeft_, 4);
    hideHeadphones(bottomLeft_);
    bottomLeftSleep_ = addSleepParticle(bottomLeft_, at(60, 750));
    schedule(&Phase6_Waiting_Room_View::RandomAnimation, 1.0f, kRepeatForever, 3.0f);
}

void Phase6_Waiting_Room_View::createWalkingHeroine() {
    walkingHeroine_ = createSkeleton("airport_side_final");
    walkingHeroine_->addAnimation(0, "side_walk_with_bag_looking_front_iblink", true);
    walkingHeroine_->setAnimation(0, "side_walk_with_bag_looking_front", true);
    walkingHeroine_->setScale(0.38f * AVGSCALE);
    walkingHeroine_->setTimeScale(1.0f);
    walkingHeroine_->setPosition(at(-3, 100));
    addChild(walkingHeroine_, 4);
    walkingHeroine_->runAction(eng::Sequence::create(eng::MoveTo::create(5.0, at(700, 100)),
                                                     eng::CallFunc::create([this] { ideal_character(); })));
    scheduleOnce(&Phase6_Waiting_Room_View::sideLookCharacter, 1.01f);
    startFootsteps(0.5f);
}

void Phase6_Waiting_Room_View::createSeatedHeroine() {
    seatedHeroine_ = createSkeleton("Girl_1");
    seatedHeroine_->addAnimation(0, "put_the_bag", true);
    seatedHeroine_->setAnimation(0, "put_the_bag", true);
    seatedHeroine_->setScale(0.26f * AVGSCALE);
    seatedHeroine_->setTimeScale(1.0f);
    seatedHeroine_->setPosition(at(700, 100));
    addChild(seatedHeroine_, 4);
    hideHeadphones(seatedHeroine_);
    seatedHeroine_->setVisible(false);
}

void Phase6_Waiting_Room_View::createBottomRightPassenger() {
    bottomRight_ = createSkeleton("Boy_2");
    bottomRight_->clearTracks();
    bottomRight_->addAnimation(0, "Seating_Idle_EB", true);
    bottomRight_->addAnimation(0, "Seating_Idle", true);
    bottomRight_->setScale(0.33f * AVGSCALE);
    bottomRight_->setTimeScale(1.0f);
    bottomRight_->setPosition(902 * POSX, 175 * POSY + 15);
    addChild(bottomRight_, 4);
    hideHeadphones(bottomRight_);
    // Restarted while he sleeps, but never on screen.
    bottomRightSleep_ = addSleepParticle(bottomRight_, at(-101, 1350));
    bottomRightSleep_->setPosition(kParked, kParked);
    schedule(&Phase6_Waiting_Room_View::RightBottomAnimation, 5.0f, kRepeatForever, 5.0f);
}

void Phase6_Waiting_Room_View::createTopLeftSleep() {
    topLeftSleep_ = addSleepParticle(topLeft_, at(-101, 1350));
}

void Phase6_Waiting_Room_View::createBubble() {
    bubble_ = eng::Sprite::create("P6_thinking--bubble.png");
    seatedHeroine_->addChild(bubble_, 10);
    bubble_->setPosition(at(-100, 620));
    bubble_->setAnchorPoint({1, 0});
    bubble_->setScale(0);
}

void Phase6_Waiting_Room_View::createBubbleHint() {
    // It blinks from the start; it shows once the bubble has grown.
    if ((hint_ = eng::createInline<HintAnimation>())) {
        bubble_->addChild(hint_, 10001);
        hint_->BlinkHint(eng::Vec2(100, 10));
    }
}

void Phase6_Waiting_Room_View::createBubbleLabel() {
    bubbleLabel_ = eng::Label::createWithSystemFont("London", "Menlo", 22, eng::Size(),
                                                    eng::TextHAlign::Center, eng::TextVAlign::Top);
    destination_ = kLondon;
    bubble_->addChild(bubbleLabel_, 2);
    bubbleLabel_->setPosition(70, 75);
    bubbleLabel_->setColor({255, 0, 0});
}

// It plays once: her first line cuts it if it is still going.
void Phase6_Waiting_Room_View::playAmbience() { playOnce("Airport ambience new.mp3"); }

void Phase6_Waiting_Room_View::applyWideScreenLayout() {
    if (isIphone5) setScaleX(0.8f);
}

void Phase6_Waiting_Room_View::registerListeners() {
    keyboardListener_ = shell::listenToKeys(this, &Phase6_Waiting_Room_View::EnabledKeyBack);
    touchListener_ = shell::listenToTouches(this);
    eng::EventDispatcher::instance().setEnabled(true);
}

void Phase6_Waiting_Room_View::EnabledKeyBack(float /*dt*/) { keyboardListener_->setEnabled(true); }
void Phase6_Waiting_Room_View::DisableKeyBack() { keyboardListener_->setEnabled(false); }
void Phase6_Waiting_Room_View::EnableTouch() { touchListener_->setEnabled(true); }
void Phase6_Waiting_Room_View::DisableTouch() { touchListener_->setEnabled(false); }

// --- footsteps ---

void Phase6_Waiting_Room_View::walksound(float /*dt*/) {
    if (footstep_ == 1) {
        footstep_ = 2;
        playOnce(kWalkSoundLeft);
    } else {
        footstep_ = 1;
        playOnce(kWalkSoundRight);
    }
}

void Phase6_Waiting_Room_View::startFootsteps(float interval) {
    stopFootsteps();
    schedule(&Phase6_Waiting_Room_View::walksound, interval, kRepeatForever, interval);
}

void Phase6_Waiting_Room_View::stopFootsteps() { unschedule(&Phase6_Waiting_Room_View::walksound); }

// --- the heroine's chain ---

void Phase6_Waiting_Room_View::sideLookCharacter(float /*dt*/) {
    walkingHeroine_->clearTracks();
    walkingHeroine_->setAnimation(0, "side_walk_with_bag_looking_side", false);
    scheduleOnce(&Phase6_Waiting_Room_View::create_character, 1.1f);
}

void Phase6_Waiting_Room_View::create_character(float /*dt*/) {
    walkingHeroine_->clearTracks();
    walkingHeroine_->setAnimation(0, "side_walk_with_bag_looking_front", true);
    scheduleOnce(&Phase6_Waiting_Room_View::LookFrontcharacter, 1.1f);
}

void Phase6_Waiting_Room_View::LookFrontcharacter(float /*dt*/) {
    walkingHeroine_->clearTracks();
    walkingHeroine_->setAnimation(0, "side_walk_with_bag_looking_side", true);
}

void Phase6_Waiting_Room_View::ideal_character() {
    stopFootsteps();
    walkingHeroine_->clearTracks();
    walkingHeroine_->setAnimation(0, "side_look_idle_iblink_with_bag", false);
    scheduleOnce(&Phase6_Waiting_Room_View::looking4place, 1.1f);
}

void Phase6_Waiting_Room_View::looking4place(float /*dt*/) {
    walkingHeroine_->clearTracks();
    eng::Audio::instance().stopAllEffects();
    playOnce("need to wait in the waiting area .mp3");
    walkingHeroine_->setAnimation(0, "side_look_idle_iblink_with_bag", true);
    scheduleOnce(&Phase6_Waiting_Room_View::putbagsit, 2.5f);
}

void Phase6_Waiting_Room_View::putbagsit(float /*dt*/) {
    walkingHeroine_->setVisible(false);
    seatedHeroine_->setVisible(true);
    walkingHeroine_->clearTracks();
    seatedHeroine_->setAnimation(0, "put_the_bag", false);
    playOnce("bag put.mp3");

    seat_ = createSprite(this, "P6_PlayCahracter_1.png", at(660, 245), 4);
    seat_->setScale(0.5f * AVGSCALE);
    seat_->setFlippedX(true);
    seat_->runAction(eng::MoveTo::create(0, at(660, 150)));
    seatBag_ = createSprite(this, "P6_PlayCahracter_bag_2.png", at(760, 245), 4);
    seatBag_->setScale(0.5f * AVGSCALE);
    seatBag_->runAction(eng::MoveTo::create(0, at(760, 150)));
    seatBag_->setFlippedX(true);

    seatedHeroine_->addAnimation(0, "back_walk", false);
    startFootsteps(0.5f);
    seatedHeroine_->runAction(eng::Spawn::create(eng::MoveTo::create(2.0, at(785, 130)),
                                                 eng::ScaleTo::create(1.8, 0.35f * AVGSCALE)));
    scheduleOnce(&Phase6_Waiting_Room_View::GotoSeat, 2.5f);
}

void Phase6_Waiting_Room_View::GotoSeat(float /*dt*/) {
    walkingHeroine_->clearTracks();
    seatedHeroine_->clearTracks();
    seatedHeroine_->setPosition(at(785, 175));
    seatedHeroine_->setAnimation(0, "Idle_To_Seat", false);
    stopFootsteps();
    seatedHeroine_->addAnimation(0, "Seating_Idle_Looking_Right", false);
    seatedHeroine_->addAnimation(0, "Seating_Idle_Looking_Left", false);
    seatedHeroine_->addAnimation(0, "Seating_Idle_Looking_Left", false);

    // The sleeper she sits beside.
    bottomRight_->clearTracks();
    bottomRight_->addAnimation(0, "Seating_Sleep", true);
    unschedule(&Phase6_Waiting_Room_View::RightBottomAnimation);
    bottomRightSleep_->resetSystem();

    seatedHeroine_->addAnimation(0, "touch_to_nearest_girl_whwn_she_sleap", false);
    scheduleOnce(&Phase6_Waiting_Room_View::TouchToGirl, 6.1f);
    schedule(&Phase6_Waiting_Room_View::mainCharacteranimation, 22.0f, kRepeatForever, 22.0f);
}

void Phase6_Waiting_Room_View::mainCharacteranimation(float /*dt*/) {
    // Runs until the scene ends, also once she has left her seat.
    if (!idleQueueHasRoom(seatedHeroine_)) return;
    for (const Entry& e : kHeroineIdle) seatedHeroine_->addAnimation(0, e.name, e.loop);
}

void Phase6_Waiting_Room_View::TouchToGirl(float /*dt*/) {
    // The poked sleeper wakes.
    PrintAllAnimation(bottomRight_);
    bottomRight_->setAnimation(0, "Seating_user_hit_on_charecter_face", false);
    bottomRight_->addAnimation(0, "Seating_Idle_EB", false);
    bottomRight_->addAnimation(0, "Seating_Looking_Around", false);
    schedule(&Phase6_Waiting_Room_View::RightBottomAnimation, 30.0f, kRepeatForever, 30.0f);
    bottomRightSleep_->stopSystem();

    // His neighbour on the left dozes off instead.
    unschedule(&Phase6_Waiting_Room_View::RandomAnimation);
    bottomLeft_->clearTracks();
    bottomLeft_->addAnimation(0, "Seating_Sleep", true);
    bottomLeftAsleep_ = true;
    bottomLeftSleep_->resetSystem();

    growBubble();
    sayDestination();
    heroineReactionArmed_ = true;
    bubbleArmed_ = true;
}

void Phase6_Waiting_Room_View::growBubble() {
    // The pulse, started second, writes the scale last in every frame.
    bubble_->runAction(eng::ScaleTo::create(1.0, 3.0f * AVGSCALE));
    bubble_->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::ScaleTo::create(1.0, 3.6f * AVGSCALE), eng::ScaleTo::create(1.0, 3.3f * AVGSCALE))));
}

void Phase6_Waiting_Room_View::sayDestination() {
    if (destination_ == kLondon) {
        eng::Audio::instance().stopAllEffects();
        playOnce("Flight To London.mp3");
    }
}

void Phase6_Waiting_Room_View::takeBag(float /*dt*/) {
    heroineReactionArmed_ = false;
    bubble_->setVisible(false);
    bubble_->setScale(0);

    const float jump = GetAnimationDuration(seatedHeroine_, "Seating_TO_Jump_Idle");
    const float walk = GetAnimationDuration(seatedHeroine_, "Walk_EB_2");
    const float take = GetAnimationDuration(seatedHeroine_, "take_the_bag");
    seatedHeroine_->runAction(
        eng::Sequence::create(eng::DelayTime::create(jump), eng::MoveBy::create(0.7, eng::Vec2(0, -20))));
    seatedHeroine_->setAnimation(0, "Seating_TO_Jump_Idle", false);
    seatedHeroine_->addAnimation(0, "Walk_EB_2", false);
    seatedHeroine_->addAnimation(0, "take_the_bag", false);
    for (eng::Sprite* picture : {seat_, seatBag_}) {
        if (!picture) continue;
        picture->runAction(
            eng::Sequence::create(eng::DelayTime::create(jump + walk + take), eng::FadeTo::create(0, 0)));
    }
    scheduleOnce(&Phase6_Waiting_Room_View::standupBoy, 2.0f);
}

void Phase6_Waiting_Room_View::standupBoy(float /*dt*/) {
    for (eng::Sprite* picture : {seat_, seatBag_}) {
        if (picture) picture->setVisible(false);
    }
    walkingHeroine_->setPosition(seatedHeroine_->getPosition() + eng::Vec2(-150, -100));
    walkingHeroine_->setVisible(true);
    seatedHeroine_->setVisible(false);
    walkingHeroine_->setScale(0.45f);
    walkingHeroine_->setAnimation(0, "front_look_idle_iblink_with_bag", true);
    walkingHeroine_->setLocalZOrder(10);
    walkingHeroine_->addAnimation(0, "run_looking_side_with_bag", true, 3.0f);
    scheduleOnce(&Phase6_Waiting_Room_View::CharacterGoAwayFinish, 3.0f);
}

void Phase6_Waiting_Room_View::CharacterGoAwayFinish(float /*dt*/) {
    startFootsteps(0.3f);
    touchListener_->setEnabled(false);
    if (settingButton_) settingButton_->DisableTouch();
    // Off to her flight, eager to be there.
    eng::Audio::instance().stopAllEffects();
    playOnce("i am eager to reach the london .mp3");
    walkingHeroine_->runAction(eng::MoveTo::create(5.0, at(1200, 120)));
    scheduleOnce(&Phase6_Waiting_Room_View::FinishParticle, 5.0f);
}

void Phase6_Waiting_Room_View::FinishParticle(float /*dt*/) {
    stopFootsteps();
    if (particle_) particle_->ResetParticle(true, eng::Vec2(1, 1), 0);
    if (settingButton_) settingButton_->scheduleOnce(&SettingButton::CompletePhase, 1.5f);
}

// --- the passengers ---

void Phase6_Waiting_Room_View::RandomAnimation(float /*dt*/) {
    const unsigned r = arc4random() % 3;
    const bool bottomLeftRoom = idleQueueHasRoom(bottomLeft_);
    const bool topRightRoom = idleQueueHasRoom(topRight_);
    if (bottomLeftRoom)
        bottomLeft_->addAnimation(0, r == 0 ? "Seating_Idle_EB" : "Seating_Looking_Around", false);
    if (topRightRoom)
        topRight_->addAnimation(0, r == 2 ? "Seating_Looking_Around" : "Seating_Idle_EB", false);
    if (bottomLeftRoom) bottomLeft_->addAnimation(0, "Seating_Idle", true);
    if (topRightRoom) topRight_->addAnimation(0, "Seating_Idle", true);
}

void Phase6_Waiting_Room_View::LeftTopAnimation(float /*dt*/) {
    topLeft_->setAnimation(0, "Seating_Looking_Around", false);
    queuePlaylist(topLeft_, kLeftTopPlaylist);
    scheduleOnce(&Phase6_Waiting_Room_View::sleepLeftTopcharacter, 30.0f);
}

void Phase6_Waiting_Room_View::sleepLeftTopcharacter(float /*dt*/) {
    unschedule(&Phase6_Waiting_Room_View::LeftTopAnimation);
    topLeft_->setAnimation(0, "Seating_Sleep", false);
    topLeftSleep_->resetSystem();
}

void Phase6_Waiting_Room_View::RightBottomAnimation(float /*dt*/) {
    bottomRight_->clearTracks();
    queuePlaylist(bottomRight_, kRightBottomPlaylist);
}

void Phase6_Waiting_Room_View::LeftBottomAnimation(float /*dt*/) {
    bottomLeft_->clearTracks();
    unschedule(&Phase6_Waiting_Room_View::RandomAnimation);
    bottomLeft_->setAnimation(0, "Seating_Sleep", true);
    bottomLeftSleep_->resetSystem();
}

void Phase6_Waiting_Room_View::restartRandomAnimation() {
    unschedule(&Phase6_Waiting_Room_View::RandomAnimation);
    schedule(&Phase6_Waiting_Room_View::RandomAnimation, 1.0f, kRepeatForever, 3.0f);
}

// --- uncalled ---

void Phase6_Waiting_Room_View::ThinkCharacter() {
    growBubble();
    sayDestination();
}

void Phase6_Waiting_Room_View::Neargirlanimation() {
    bottomRight_->clearTracks();
    queuePlaylist(bottomRight_, kNearGirlPlaylist);
}

void Phase6_Waiting_Room_View::Redirect_Level() { eng::logf("redirect Level"); }

// --- touches ---

void Phase6_Waiting_Room_View::storeTouch(eng::Touch* touch) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

bool Phase6_Waiting_Room_View::countTap() { return ++tapCount_ % 3 == 0; }

bool Phase6_Waiting_Room_View::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
    storeTouch(touch);
    heroineTest();
    bottomRightTest();
    bottomLeftTest();
    topLeftTest();
    bubbleTest(touch);
    return true;
}

void Phase6_Waiting_Room_View::heroineTest() {
    const bool onHeroine = walkingHeroine_->getBoundingBox().containsPoint(touchPoint_) ||
                           seatedHeroine_->getBoundingBox().containsPoint(touchPoint_);
    if (!onHeroine || !heroineReactionArmed_) return;
    if (!countTap()) return;
    walkingHeroine_->setAnimation(0, "user_hit_on_charecter_face_when_site", false);
    seatedHeroine_->setAnimation(0, "user_hit_on_charecter_face_when_site", false);
    for (int i = 0; i < 7; ++i) seatedHeroine_->addAnimation(0, "put_the_bag_and_sit_idle", false);
    walkingHeroine_->addAnimation(0, "put_the_bag_and_sit_idle_looking_around_happy", true);
    seatedHeroine_->addAnimation(0, "put_the_bag_and_sit_idle_looking_around_happy", true);
    seatedHeroine_->addAnimation(0, "put_the_bag_and_sit_idle", true);
    tapCount_ = 0;
}

void Phase6_Waiting_Room_View::bottomRightTest() {
    if (!bottomRight_->getBoundingBox().containsPoint(touchPoint_)) return;
    if (!countTap()) return;
    bottomRight_->setAnimation(0, "on_chair_user_hit_on_face", false);
    for (const char* name : kBottomRightReaction) bottomRight_->addAnimation(0, name, false);
    bottomRight_->addAnimation(0, "on_chair_idle_iblink", true);
    bottomRight_->addAnimation(0, "on_chair_idle", true);
    tapCount_ = 0;
}

void Phase6_Waiting_Room_View::bottomLeftTest() {
    if (!bottomLeft_->getBoundingBox().containsPoint(touchPoint_)) return;
    if (countTap()) {
        bottomLeft_->setAnimation(0, "Seating_Happy_EB", false);
        bottomLeftSleep_->stopSystem();
        restartRandomAnimation();
        tapCount_ = 0;
    }
    // Asleep since she sat down: any tap wakes him, and he dozes off again 22 s later.
    if (bottomLeftAsleep_) {
        bottomLeftAsleep_ = false;
        bottomLeft_->setAnimation(0, "Seating_Happy_EB", false);
        bottomLeft_->addAnimation(0, "Seating_Idle", true);
        bottomLeft_->addAnimation(0, "Seating_Idle_EB", true);
        bottomLeftSleep_->stopSystem();
        scheduleOnce(&Phase6_Waiting_Room_View::LeftBottomAnimation, 22.0f);
        restartRandomAnimation();
    }
}

void Phase6_Waiting_Room_View::topLeftTest() {
    if (!topLeft_->getBoundingBox().containsPoint(touchPoint_)) return;
    if (!countTap()) return;
    topLeftSleep_->stopSystem();
    topLeft_->addAnimation(0, "Seating_Looking_Around", false);
    unschedule(&Phase6_Waiting_Room_View::LeftTopAnimation);
    schedule(&Phase6_Waiting_Room_View::LeftTopAnimation, 1.0f, kRepeatForever, 10.0f);
    tapCount_ = 0;
}

void Phase6_Waiting_Room_View::bubbleTest(eng::Touch* touch) {
    const eng::Vec2 inHeroine = seatedHeroine_->convertToNodeSpace(touch->getLocation());
    if (!bubble_->getBoundingBox().containsPoint(inHeroine)) return;
    if (!bubbleArmed_ || !bubble_->isVisible()) return;
    if (particle_) particle_->ResetParticle(false, at(605, 502), 0);
    playOnce("particle 1.mp3");
    scheduleOnce(&Phase6_Waiting_Room_View::takeBag, 1.0f);
}

void Phase6_Waiting_Room_View::onTouchMoved(eng::Touch* touch, eng::Event* /*event*/) { storeTouch(touch); }

void Phase6_Waiting_Room_View::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/) {
    storeTouch(touch);
    eng::logf("touch ended %f %f", touchPoint_.x, touchPoint_.y);
}

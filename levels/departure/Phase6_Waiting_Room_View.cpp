/*
 * Runs a waiting room scene in which a heroine walks in, sits down among four passengers and, when
 * her thought bubble is tapped, takes her bag and leaves. She is drawn by two skeletons, one
 * walking and one seated, and just one of them is visible at a time. Her story is a chain of
 * one-shot timers from createWalkingHeroine to FinishParticle, which pauses after TouchToGirl
 * until bubbleTest starts takeBag. The passengers idle on repeating timers of their own, which the
 * chain and the taps stop and restart. Taps on the figures share one counter, while the flags set
 * in TouchToGirl decide when she and her bubble react.
 */
#include "levels/departure/Phase6_Waiting_Room_View.h"

#include <string>

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "shell/Helpers.h"
#include "shell/HintAnimation.h"
#include "shell/IdlePlaylist.h"
#include "shell/LevelScaffold.h"
#include "shell/ParticleSetup.h"
#include "shell/SettingButton.h"
#include "shell/Vocabulary.h"
#include "shell/globals.h"
#include "shell/host/ScreenNames.h"

namespace {

using shell::design;
using shell::IdleEntry;
using shell::kParked;
using shell::playEffect;

// The seated playlists.
const IdleEntry kLeftTopPlaylist[] = {
    {"Seating_Idle_EB", 1},
    {"Seating_Idle", 5},
    {"Seating_Idle_EB", 1},
    {"Seating_Idle", 4},
    {"Seating_Idle_EB", 1},
    {"Seating_Idle", 2},
    {"Seating_Idle_Looking_Left", 1},
    {"Seating_Idle", 2},
    {"Seating_Idle_Looking_Left", 1},
    {"Seating_Idle", 2},
    {"Seating_Idle_EB", 1},
    {"Seating_Idle", 3},
    {"Seating_Idle_Looking_Right", 1},
    {"Seating_Idle", 2},
    {"Seating_Idle_EB", 1},
    {"Seating_Idle", 3},
    {"Seating_Looking_Around", 1},
    {"Seating_Idle", 3},
    {"Seating_Idle_Looking_Right", 1},
    {"Seating_Idle", 3},
    {"Seating_Sleep", 1},
};
// Used by RightBottomAnimation, which starts it from the top at each tick: every 5 s until the
// heroine sits down, then every 30 s once he has been woken.
const IdleEntry kRightBottomPlaylist[] = {
    {"Seating_Idle_EB", 1, true},  {"Seating_Idle", 2, true}, {"Seating_Idle_EB", 1},
    {"Seating_Idle", 2, true},     {"Seating_Idle_EB", 1},    {"Seating_Idle", 3, true},
    {"Seating_Looking_Around", 1}, {"Seating_Idle", 3, true}, {"Seating_Idle_EB", 1},
    {"Seating_Idle", 3, true},     {"Seating_Idle_EB", 1},    {"Seating_Idle", 2, true},
    {"Seating_Idle_EB", 1},        {"Seating_Idle", 3, true}, {"Seating_Idle_EB", 1},
    {"Seating_Idle", 2, true},     {"Seating_Idle", 1},       {"Seating_Idle_EB", 1},
    {"Seating_Looking_Around", 1}, {"Seating_Idle", 2, true}, {"Seating_Idle_EB", 1},
    {"Seating_Idle", 2, true},     {"Seating_Idle_EB", 1},    {"Seating_Idle", 2, true},
    {"Seating_Idle_EB", 1},        {"Seating_Idle", 2, true}, {"Seating_Idle_EB", 1, true},
};
// Not played by anything; a calmer list for the sleeper's neighbour.
const IdleEntry kNearGirlPlaylist[] = {
    {"Seating_Idle_EB", 1},    {"Seating_Idle", 2, true},     {"Seating_Idle_EB", 1},
    {"Seating_Idle", 2, true}, {"Seating_Looking_Around", 1}, {"Seating_Idle", 2, true},
    {"Seating_Idle_EB", 1},    {"Seating_Idle", 3, true},     {"Seating_Idle_EB", 1},
    {"Seating_Idle", 2, true}, {"Seating_Looking_Around", 1}, {"Seating_Idle", 2, true},
    {"Seating_Idle_EB", 1},    {"Seating_Idle", 2, true},
};

// Queued every 22 s by mainCharacteranimation after she has sat down. Entries that give only a
// name leave the other fields to IdleEntry's defaults.
const IdleEntry kHeroineIdle[] = {
    {"Seating_Idle_Looking_Down"},
    {"Seating_Idle_EB"},
    {"Seating_Idle_Looking_Down"},
    {"Seating_Idle"},
    {"Seating_Looking_Around", 1, true},
    {"Seating_Idle", 2},
    {"Seating_Idle_EB"},
    {"Seating_Idle"},
    {"Seating_Idle_Looking_Right"},
    {"Seating_Idle_EB"},
    {"Seating_Idle"},
    {"Seating_Idle_Looking_Left"},
};

// Queued in this order after the hit clip in bottomRightTest. The strings are clip names, so the
// spelling "arround" has to stay as the skeleton data has it.
const char* const kBottomRightReaction[] = {
    "on_chair_idle_iblink", "on_chair_idle",        "on_chair_idle_looking_arround", "on_chair_idle_iblink",
    "on_chair_idle",        "on_chair_idle_iblink", "on_chair_idle_looking_arround",
};

// Makes the particles a child of the sleeper, so `where` is in the sleeper's own space and shrinks
// with its scale. The system is stopped at once; it shows nothing until a sleep step calls
// resetSystem, and the waking steps stop it again.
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

// The order of the calls matters twice over: figures of equal z are drawn in the order they are
// added, and later steps hang nodes on earlier ones. The timers armed on the way first fire after
// their delay, when all the figures exist.
bool Phase6_Waiting_Room_View::init() {
    if (!Layer::init()) return false;
    bubbleArmed_ = heroineReactionArmed_ = bottomLeftAsleep_ = false;
    footsteps_.reset();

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
    // Needs topLeft_ as parent, just as the bubble needs the seated heroine and the hint and label
    // need the bubble.
    createTopLeftSleep();
    createBubble();
    createBubbleHint();
    createBubbleLabel();
    playAmbience();
    applyWideScreenLayout();
    // Comes last because the touch tests use the figures and the bubble without null checks.
    registerListeners();
    return true;
}

void Phase6_Waiting_Room_View::onKeyReleased(eng::KeyCode /*key*/, eng::Event* /*event*/) {}

// --- construction ---

// The bubble's hint is added with the bubble.
void Phase6_Waiting_Room_View::addOverlays() {
    const shell::OpenedLevel opened = shell::openLevel(
        this, {ScreenName::Phase6_Waiting_Room_View, {shell::LevelOverlays::kNone, 100, shell::kOverlayZ}});
    // Both pointers are tested before each use further down, so the scene still plays without the
    // overlay; only the closing particles or the completion call are skipped.
    particle_ = opened.particle;
    settingButton_ = opened.settings;
}

void Phase6_Waiting_Room_View::createBackWall() {
    backWall_ = createSprite(this, "P6_backside-background.png", design(512, 656), 1);
}

void Phase6_Waiting_Room_View::createWindowWalker() {
    windowWalker_ = createSprite(this, "P6_9.png", design(-100, 676), 1);
    windowWalker_->setScale(0.5f * AVGSCALE);
    // Out to the right as seen, back facing the other way: 5 + 4 + 5 + 4 s a round.
    windowWalker_->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::FlipX::create(false), eng::DelayTime::create(5.0), eng::MoveTo::create(4.0, design(1200, 676)),
        eng::FlipX::create(true), eng::DelayTime::create(5.0), eng::MoveTo::create(4.0, design(-100, 676)))));
}

void Phase6_Waiting_Room_View::createBoards() {
    tabletBoard_ = createSprite(this, "P6_i-pad.png", design(513, 384), 2);
    departureBoard_ = createSprite(this, "P6_bord.png", design(780, 708), 2);
    departureBoard_->setScaleY(0.9f * POSY);
}

// The z order rises with the index: 2, 3, 4. The top right passenger, added later at z 3, is
// therefore drawn over the second chair and behind the third.
void Phase6_Waiting_Room_View::createChairs() {
    const eng::Vec2 places[3] = {design(131, 451), design(934, 481), design(816, 387)};
    for (int i = 0; i < 3; ++i) {
        chairs_[i] = createSprite(this, "P6_chair.png", places[i], 2 + i);
        chairs_[i]->setScale(AVGSCALE);
    }
}

// One name serves both files: "Girl_2" loads Girl_2.json and Girl_2.atlas, at a load scale of 1.
// The size on screen is set by each caller with setScale.
eng::SkeletonNode* Phase6_Waiting_Room_View::createSkeleton(const char* name) {
    const std::string base(name);
    return eng::SkeletonNode::create(base + ".json", base + ".atlas", 1.0f);
}

void Phase6_Waiting_Room_View::createTopRightPassenger() {
    topRight_ = createSkeleton("Girl_2");
    topRight_->setAnimation(0, "Seating_Looking_Around", false);
    topRight_->setScale(0.3f * AVGSCALE);
    topRight_->setPosition(design(832, 404));
    addChild(topRight_, 3);
    shell::hideHeadphones(topRight_);
    // Armed here first; the bottom-left passenger's creation arms it again with its own delay.
    schedule(&Phase6_Waiting_Room_View::RandomAnimation, 1.0f, kRepeatForever, 2.0f);
}

void Phase6_Waiting_Room_View::createChairFourAndBag() {
    chairFour_ = createSprite(this, "P6_chair.png", design(771, 263), 4);
    bag_ = createSprite(this, "P6_bag.png", design(214, 329), 3);
}

// Starts with one idle clip at half speed. LeftTopAnimation takes over after 22 s, and the half
// speed goes on applying to whatever he plays later.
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
    chairFive_ = createSprite(this, "P6_chair.png", design(198, 279), 2);
}

void Phase6_Waiting_Room_View::createBottomLeftPassenger() {
    bottomLeft_ = createSkeleton("Boy_1");
    bottomLeft_->setAnimation(0, "Seating_Looking_Around", false);
    bottomLeft_->setScale(0.35f * AVGSCALE);
    bottomLeft_->setTimeScale(1.0f);
    bottomLeft_->setPosition(design(324, 191));
    addChild(bottomLeft_, 4);
    shell::hideHeadphones(bottomLeft_);
    bottomLeftSleep_ = addSleepParticle(bottomLeft_, design(60, 750));
    schedule(&Phase6_Waiting_Room_View::RandomAnimation, 1.0f, kRepeatForever, 3.0f);
}

// Starts the chain. Counted from here, she looks aside at 1.01 s, ahead at 2.11 s and aside again
// at 3.21 s, and arrives at 5 s. The search for a seat follows at 6.1 s, the bag at 8.6 s, the
// seat at 11.1 s and the poke at 17.2 s. Changing one delay shifts all the later steps of its
// branch.
void Phase6_Waiting_Room_View::createWalkingHeroine() {
    walkingHeroine_ = createSkeleton("airport_side_final");
    walkingHeroine_->addAnimation(0, "side_walk_with_bag_looking_front_iblink", true);
    walkingHeroine_->setAnimation(0, "side_walk_with_bag_looking_front", true);
    walkingHeroine_->setScale(0.38f * AVGSCALE);
    walkingHeroine_->setTimeScale(1.0f);
    walkingHeroine_->setPosition(design(-3, 100));
    addChild(walkingHeroine_, 4);
    // The arrival, not a timer, calls ideal_character, so a change to the 5 s walk carries the
    // rest of the chain with it. The look changes run on their own timers and have to be over
    // before she arrives.
    walkingHeroine_->runAction(eng::Sequence::create(eng::MoveTo::create(5.0, design(700, 100)),
                                                     eng::CallFunc::create([this] { ideal_character(); })));
    scheduleOnce(&Phase6_Waiting_Room_View::sideLookCharacter, 1.01f);
    startFootsteps(0.5f);
}

// Waits hidden at design(700, 100), the point where the walking figure stops, so that putbagsit
// can swap the two without a jump. Move one and the other has to follow.
void Phase6_Waiting_Room_View::createSeatedHeroine() {
    seatedHeroine_ = createSkeleton("Girl_1");
    seatedHeroine_->addAnimation(0, "put_the_bag", true);
    seatedHeroine_->setAnimation(0, "put_the_bag", true);
    seatedHeroine_->setScale(0.26f * AVGSCALE);
    seatedHeroine_->setTimeScale(1.0f);
    seatedHeroine_->setPosition(design(700, 100));
    addChild(seatedHeroine_, 4);
    shell::hideHeadphones(seatedHeroine_);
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
    shell::hideHeadphones(bottomRight_);
    // Restarted while he sleeps, but never on screen.
    bottomRightSleep_ = addSleepParticle(bottomRight_, design(-101, 1350));
    // Takes the place of the position given to addSleepParticle just above.
    bottomRightSleep_->setPosition(kParked);
    schedule(&Phase6_Waiting_Room_View::RightBottomAnimation, 5.0f, kRepeatForever, 5.0f);
}

void Phase6_Waiting_Room_View::createTopLeftSleep() {
    topLeftSleep_ = addSleepParticle(topLeft_, design(-101, 1350));
}

// As a child of the seated heroine the bubble is hidden and shown with her, moves with her and is
// scaled by her as well: with AVGSCALE at 1, a bubble scale of 3.0 on her 0.35 gives 1.05 on
// screen. The anchor at the lower right corner makes it grow up and to the left. Scale 0 keeps it
// out of sight until growBubble.
void Phase6_Waiting_Room_View::createBubble() {
    bubble_ = eng::Sprite::create("P6_thinking--bubble.png");
    seatedHeroine_->addChild(bubble_, 10);
    bubble_->setPosition(design(-100, 620));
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
    // sayDestination picks the spoken line from this value and not from the label's text, so the
    // two have to be changed together.
    destination_ = kLondon;
    bubble_->addChild(bubbleLabel_, 2);
    bubbleLabel_->setPosition(70, 75);
    bubbleLabel_->setColor({255, 0, 0});
}

// It plays once: her first line cuts it if it is still going.
void Phase6_Waiting_Room_View::playAmbience() { playEffect("Airport ambience new.mp3"); }

void Phase6_Waiting_Room_View::applyWideScreenLayout() {
    // Squeezes the whole layer sideways. Hits still land on the figures, since storeTouch converts
    // each touch into the layer's own space, which undoes this scale.
    if (isIphone5) setScaleX(0.8f);
}

void Phase6_Waiting_Room_View::registerListeners() {
    input_ = shell::listenAsLevel(this, &Phase6_Waiting_Room_View::EnabledKeyBack);
}

// These four switches work on the listeners that registerListeners stores in input_, so none of
// them may run before it.
void Phase6_Waiting_Room_View::EnabledKeyBack(float /*dt*/) { input_.keys->setEnabled(true); }
void Phase6_Waiting_Room_View::DisableKeyBack() { input_.keys->setEnabled(false); }
void Phase6_Waiting_Room_View::EnableTouch() { input_.touch->setEnabled(true); }
void Phase6_Waiting_Room_View::DisableTouch() { input_.touch->setEnabled(false); }

// --- footsteps ---

void Phase6_Waiting_Room_View::walksound(float /*dt*/) { footsteps_.step(); }

// Stops the running timer first, so a new pace replaces the old one. The first step sounds one
// interval after the call, not at once: 0.5 s for walking, 0.3 s for the run at the end.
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

// Returns her to the side look, this time looping, because no further timer changes it;
// ideal_character replaces it when she arrives.
void Phase6_Waiting_Room_View::LookFrontcharacter(float /*dt*/) {
    walkingHeroine_->clearTracks();
    walkingHeroine_->setAnimation(0, "side_walk_with_bag_looking_side", true);
}

// Called by the end of the walk action. The footsteps have to be stopped here, as their timer
// repeats forever and knows nothing of the move.
void Phase6_Waiting_Room_View::ideal_character() {
    stopFootsteps();
    walkingHeroine_->clearTracks();
    walkingHeroine_->setAnimation(0, "side_look_idle_iblink_with_bag", false);
    scheduleOnce(&Phase6_Waiting_Room_View::looking4place, 1.1f);
}

void Phase6_Waiting_Room_View::looking4place(float /*dt*/) {
    walkingHeroine_->clearTracks();
    // Cuts the ambience started in init, so the spoken line is heard alone.
    eng::Audio::instance().stopAllEffects();
    // The space before the dot is part of the file name.
    playEffect("need to wait in the waiting area .mp3");
    walkingHeroine_->setAnimation(0, "side_look_idle_iblink_with_bag", true);
    scheduleOnce(&Phase6_Waiting_Room_View::putbagsit, 2.5f);
}

// Swaps the walking figure for the seated one at the same spot and puts two still pictures where
// she set things down. takeBag and standupBoy remove these pictures again, and until this step has
// run seat_ and seatBag_ have nothing to point to.
void Phase6_Waiting_Room_View::putbagsit(float /*dt*/) {
    walkingHeroine_->setVisible(false);
    seatedHeroine_->setVisible(true);
    walkingHeroine_->clearTracks();
    seatedHeroine_->setAnimation(0, "put_the_bag", false);
    playEffect("bag put.mp3");

    seat_ = createSprite(this, "P6_PlayCahracter_1.png", design(660, 245), 4);
    seat_->setScale(0.5f * AVGSCALE);
    seat_->setFlippedX(true);
    // A move of zero length: the picture is created at height 245 but rests at 150 as soon as the
    // action runs. The bag picture does the same.
    seat_->runAction(eng::MoveTo::create(0, design(660, 150)));
    seatBag_ = createSprite(this, "P6_PlayCahracter_bag_2.png", design(760, 245), 4);
    seatBag_->setScale(0.5f * AVGSCALE);
    seatBag_->runAction(eng::MoveTo::create(0, design(760, 150)));
    seatBag_->setFlippedX(true);

    seatedHeroine_->addAnimation(0, "back_walk", false);
    startFootsteps(0.5f);
    // She backs towards the chair while growing from 0.26 to 0.35. The move takes 2.0 s and the
    // growth 1.8 s, so both are over when GotoSeat sets her position at 2.5 s; a longer move would
    // go on after that and pull her off the seat.
    seatedHeroine_->runAction(eng::Spawn::create(eng::MoveTo::create(2.0, design(785, 130)),
                                                 eng::ScaleTo::create(1.8, 0.35f * AVGSCALE)));
    scheduleOnce(&Phase6_Waiting_Room_View::GotoSeat, 2.5f);
}

// Sits her down 45 design units above the end of the backward walk, then queues a look to the
// right, two to the left and the poke. The neighbour is put to sleep in the same step, so he is
// already sleeping when she turns to him.
void Phase6_Waiting_Room_View::GotoSeat(float /*dt*/) {
    walkingHeroine_->clearTracks();
    seatedHeroine_->clearTracks();
    seatedHeroine_->setPosition(design(785, 175));
    seatedHeroine_->setAnimation(0, "Idle_To_Seat", false);
    stopFootsteps();
    seatedHeroine_->addAnimation(0, "Seating_Idle_Looking_Right", false);
    seatedHeroine_->addAnimation(0, "Seating_Idle_Looking_Left", false);
    seatedHeroine_->addAnimation(0, "Seating_Idle_Looking_Left", false);

    // The sleeper she sits beside.
    bottomRight_->clearTracks();
    bottomRight_->addAnimation(0, "Seating_Sleep", true);
    // Without this the next tick of his 5 s timer would clear the sleep clip and start his
    // playlist again.
    unschedule(&Phase6_Waiting_Room_View::RightBottomAnimation);
    bottomRightSleep_->resetSystem();

    seatedHeroine_->addAnimation(0, "touch_to_nearest_girl_whwn_she_sleap", false);
    // The reaction hangs on this fixed time, not on the poke clip itself. If the clips queued
    // before the poke change in length, 6.1 s has to be adjusted so that he wakes when she touches
    // him.
    scheduleOnce(&Phase6_Waiting_Room_View::TouchToGirl, 6.1f);
    schedule(&Phase6_Waiting_Room_View::mainCharacteranimation, 22.0f, kRepeatForever, 22.0f);
}

void Phase6_Waiting_Room_View::mainCharacteranimation(float /*dt*/) {
    // Runs until the scene ends, also once she has left her seat.
    shell::queueIdle(seatedHeroine_, kHeroineIdle);
}

// The turning point of the scene: the right sleeper wakes, the left passenger falls asleep, the
// bubble opens and she begins to react to taps. From here the chain waits for the player.
void Phase6_Waiting_Room_View::TouchToGirl(float /*dt*/) {
    // The poked sleeper wakes.
    PrintAllAnimation(bottomRight_);
    bottomRight_->setAnimation(0, "Seating_user_hit_on_charecter_face", false);
    bottomRight_->addAnimation(0, "Seating_Idle_EB", false);
    bottomRight_->addAnimation(0, "Seating_Looking_Around", false);
    // The first round comes after 30 s, which leaves the wake-up clips time to play before
    // RightBottomAnimation clears the track.
    schedule(&Phase6_Waiting_Room_View::RightBottomAnimation, 30.0f, kRepeatForever, 30.0f);
    bottomRightSleep_->stopSystem();

    // His neighbour on the left dozes off instead.
    unschedule(&Phase6_Waiting_Room_View::RandomAnimation);
    // RandomAnimation had to be stopped first, or it would go on queueing idle clips for him. That
    // timer also feeds the top right passenger, who gets no new batches until a tap on the left
    // one restarts it.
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

// Another destination would be silent and would leave the running sounds alone.
void Phase6_Waiting_Room_View::sayDestination() {
    if (destination_ == kLondon) {
        eng::Audio::instance().stopAllEffects();
        playEffect("Flight To London.mp3");
    }
}

// Reached 1 s after a tap on the bubble. Clearing heroineReactionArmed_ first keeps a third tap on
// her from replacing the clips queued here.
void Phase6_Waiting_Room_View::takeBag(float /*dt*/) {
    heroineReactionArmed_ = false;
    // Hiding is what closes the bubble for good: its pulse still runs and writes a new scale in
    // the next frame, and bubbleTest ignores an invisible bubble.
    bubble_->setVisible(false);
    bubble_->setScale(0);

    // The clip lengths time the actions: she steps down 20 units once the jump clip is over, and
    // the pictures vanish after jump, walk and take together. If these add up to 2.5 s, standupBoy
    // hides the pictures sooner, at 2 s; at 1.5 s the fade comes first.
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

// Swaps back to the walking figure, placed relative to where the seated one is now. The bubble,
// being the seated figure's child, disappears with her.
void Phase6_Waiting_Room_View::standupBoy(float /*dt*/) {
    for (eng::Sprite* picture : {seat_, seatBag_}) {
        if (picture) picture->setVisible(false);
    }
    walkingHeroine_->setPosition(seatedHeroine_->getPosition() + eng::Vec2(-150, -100));
    walkingHeroine_->setVisible(true);
    seatedHeroine_->setVisible(false);
    walkingHeroine_->setScale(0.45f);
    walkingHeroine_->setAnimation(0, "front_look_idle_iblink_with_bag", true);
    // Brings her in front of the chairs and passengers, which lie at z 4 or below, for the run
    // across the room.
    walkingHeroine_->setLocalZOrder(10);
    // The 3 s delay equals the timer below, so the run clip begins as CharacterGoAwayFinish starts
    // to move her. Change both together.
    walkingHeroine_->addAnimation(0, "run_looking_side_with_bag", true, 3.0f);
    scheduleOnce(&Phase6_Waiting_Room_View::CharacterGoAwayFinish, 3.0f);
}

// Shuts off touches on the scene and the settings button, so no tap can disturb the exit. The
// first footstep comes after 0.3 s and so is not cut by stopAllEffects. The 5 s move and the 5 s
// timer end together.
void Phase6_Waiting_Room_View::CharacterGoAwayFinish(float /*dt*/) {
    startFootsteps(0.3f);
    input_.touch->setEnabled(false);
    if (settingButton_) settingButton_->DisableTouch();
    // Off to her flight, eager to be there.
    eng::Audio::instance().stopAllEffects();
    playEffect("i am eager to reach the london .mp3");
    walkingHeroine_->runAction(eng::MoveTo::create(5.0, design(1200, 120)));
    scheduleOnce(&Phase6_Waiting_Room_View::FinishParticle, 5.0f);
}

void Phase6_Waiting_Room_View::FinishParticle(float /*dt*/) {
    stopFootsteps();
    if (particle_) particle_->ResetParticle(true, eng::Vec2(1, 1), 0);
    // Leaves 1.5 s for the closing particles. The timer belongs to the settings button, not to
    // this layer, and without that button the completion call is not made.
    if (settingButton_) settingButton_->scheduleOnce(&SettingButton::CompletePhase, 1.5f);
}

// --- the passengers ---

void Phase6_Waiting_Room_View::RandomAnimation(float /*dt*/) {
    // One draw serves both passengers. 0 gives Seating_Idle_EB to both, 1 makes only the left one
    // look around, and 2 makes both look around; so the left one does it in two cases of three and
    // the right one in one.
    const unsigned r = arc4random() % 3;
    const IdleEntry bottomLeftBatch[] = {{r == 0 ? "Seating_Idle_EB" : "Seating_Looking_Around"},
                                         {"Seating_Idle", 1, true}};
    const IdleEntry topRightBatch[] = {{r == 2 ? "Seating_Looking_Around" : "Seating_Idle_EB"},
                                       {"Seating_Idle", 1, true}};
    shell::queueIdle(bottomLeft_, bottomLeftBatch);
    shell::queueIdle(topRight_, topRightBatch);
}

void Phase6_Waiting_Room_View::LeftTopAnimation(float /*dt*/) {
    topLeft_->setAnimation(0, "Seating_Looking_Around", false);
    shell::queueIdle(topLeft_, kLeftTopPlaylist);
    scheduleOnce(&Phase6_Waiting_Room_View::sleepLeftTopcharacter, 30.0f);
}

void Phase6_Waiting_Room_View::sleepLeftTopcharacter(float /*dt*/) {
    // Ends the waking cycle before he sleeps, as a later LeftTopAnimation would set a new clip
    // over the sleep. Three taps start the cycle again through topLeftTest.
    unschedule(&Phase6_Waiting_Room_View::LeftTopAnimation);
    topLeft_->setAnimation(0, "Seating_Sleep", false);
    topLeftSleep_->resetSystem();
}

void Phase6_Waiting_Room_View::RightBottomAnimation(float /*dt*/) {
    bottomRight_->clearTracks();
    shell::queueIdle(bottomRight_, kRightBottomPlaylist);
}

// Puts him back to sleep 22 s after the tap that woke him. RandomAnimation is stopped for the
// reason given in TouchToGirl, which pauses the top right passenger as well.
void Phase6_Waiting_Room_View::LeftBottomAnimation(float /*dt*/) {
    bottomLeft_->clearTracks();
    unschedule(&Phase6_Waiting_Room_View::RandomAnimation);
    bottomLeft_->setAnimation(0, "Seating_Sleep", true);
    bottomLeftSleep_->resetSystem();
}

// The next batch comes 3 s after the call and then one each second, for both the bottom left and
// the top right passenger.
void Phase6_Waiting_Room_View::restartRandomAnimation() {
    unschedule(&Phase6_Waiting_Room_View::RandomAnimation);
    schedule(&Phase6_Waiting_Room_View::RandomAnimation, 1.0f, kRepeatForever, 3.0f);
}

// --- uncalled ---

void Phase6_Waiting_Room_View::ThinkCharacter() {
    growBubble();
    sayDestination();
}

// RightBottomAnimation clears the same track, so its timer, if running, would replace this list at
// its next tick.
void Phase6_Waiting_Room_View::Neargirlanimation() {
    bottomRight_->clearTracks();
    shell::queueIdle(bottomRight_, kNearGirlPlaylist);
}

void Phase6_Waiting_Room_View::Redirect_Level() { eng::logf("redirect Level"); }

// --- touches ---

void Phase6_Waiting_Room_View::storeTouch(eng::Touch* touch) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

// True on each third counted tap: 1 and 2 give false, 3 gives true. The count is shared by the
// four figures, so two taps on the right passenger and one on the top left one set off the top
// left one.
bool Phase6_Waiting_Room_View::countTap() { return ++tapCount_ % 3 == 0; }

// All the tests run for each touch, so where boxes overlap a single tap is counted once for each
// figure it hits. Returning true claims the touch, which the moved and ended callbacks depend on.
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
    // The walking figure is hidden while she is seated, yet its box still counts, so a tap where
    // she stopped walking reaches her too.
    const bool onHeroine = walkingHeroine_->getBoundingBox().containsPoint(touchPoint_) ||
                           seatedHeroine_->getBoundingBox().containsPoint(touchPoint_);
    // Taps before TouchToGirl or after takeBag return here and are not counted.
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
    // Works awake or asleep. If he is asleep and this is also the third tap, the block below runs
    // as well and sets the same happy clip again.
    if (countTap()) {
        bottomLeft_->setAnimation(0, "Seating_Happy_EB", false);
        bottomLeftSleep_->stopSystem();
        restartRandomAnimation();
        tapCount_ = 0;
    }
    // Asleep since she sat down: any tap wakes him, and he dozes off again 22 s later.
    if (bottomLeftAsleep_) {
        // Cleared so that the one-tap wake happens once; LeftBottomAnimation does not set it
        // again, and after that it takes a third tap to wake him.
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
    // Added to the track rather than set, so it waits for the clip that is playing.
    // LeftTopAnimation then takes over after 1 s and repeats every 10 s instead of every 22 s.
    topLeft_->addAnimation(0, "Seating_Looking_Around", false);
    unschedule(&Phase6_Waiting_Room_View::LeftTopAnimation);
    schedule(&Phase6_Waiting_Room_View::LeftTopAnimation, 1.0f, kRepeatForever, 10.0f);
    tapCount_ = 0;
}

void Phase6_Waiting_Room_View::bubbleTest(eng::Touch* touch) {
    // The bubble's box is given in the space of its parent, the seated heroine, so the touch has
    // to be converted to that space; touchPoint_ would compare the wrong coordinates.
    const eng::Vec2 inHeroine = seatedHeroine_->convertToNodeSpace(touch->getLocation());
    if (!bubble_->getBoundingBox().containsPoint(inHeroine)) return;
    // Needs both: the flag keeps the bubble closed to taps until TouchToGirl has opened it, and
    // the visibility check ends its use once takeBag has hidden it.
    if (!bubbleArmed_ || !bubble_->isVisible()) return;
    if (particle_) particle_->ResetParticle(false, design(605, 502), 0);
    playEffect("particle 1.mp3");
    scheduleOnce(&Phase6_Waiting_Room_View::takeBag, 1.0f);
}

void Phase6_Waiting_Room_View::onTouchMoved(eng::Touch* touch, eng::Event* /*event*/) { storeTouch(touch); }

void Phase6_Waiting_Room_View::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/) {
    storeTouch(touch);
    eng::logf("touch ended %f %f", touchPoint_.x, touchPoint_.y);
}

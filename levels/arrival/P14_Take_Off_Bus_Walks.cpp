// The off-the-plane scene's characters: the heroine's walks in her three views, the idle and
// expression playlists of all four, the bus's door at the end, and every third tap's reaction.
#include "engine/Actions.h"
#include "levels/arrival/P14_Take_Off_Bus.h"
#include "shell/IdlePlaylist.h"
#include "shell/SoundAction.h"
#include "shell/Vehicals.h"
#include "shell/Vocabulary.h"
#include "shell/globals.h"

namespace {

using shell::IdleEntry;

const char* const kStairLeft = "stair foot left.mp3";
const char* const kStairRight = "stair foot right.mp3";

// n pairs of steps on the stairs, left then right, half a second each.
eng::Action* stairSteps(unsigned pairs) {
    // A pair lasts one second, so stairSteps(3) gives three seconds of footsteps.
    return shell::stepPairs(kStairLeft, 0.5f, kStairRight, 0.5f, pairs);
}

// The heroine's front-view idle: her looks, mostly two seconds after the start of the one before.
const IdleEntry kFrontIdle[] = {
    {"Idle"},
    {"Idle", 2, false, 2},
    {"Idle_Looking_Down", 1, false, 2},
    {"Idle", 1, false, 2},
    {"Idle_Looking_Looking_Around"},
    {"Idle", 3, false, 2},
    {"Idle_Looking_Left"},
    {"Idle"},
    {"Idle", 2, false, 2},
    {"Idle"},
    {"Idle", 1, false, 2},
    {"Idle_Looking_Right", 1, false, 2},
    {"Idle", 1, false, 2},
    {"Idle_Looking_Looking_Around"},
    {"Idle", 1, false, 2},
    {"Idle_Looking_Right", 1, false, 2},
    {"Idle", 1, false, 2},
    {"Idle_Looking_Looking_Around"},
    {"Idle_Looking_up"},
    {"Idle", 2, false, 2},
    {"Idle_Looking_Down"},
    {"Idle_EB"},
    {"Idle", 1, true},
};

// Her side-view idle, twice over, ending in the sad loop that the sad blink acts on.
constexpr const char* I = "front_look_idle";
constexpr const char* A = "front_look_idle_looking_around";
constexpr const char* N = "front_look_idle_normal";
constexpr const char* B = "front_look_idle_iblink";
const IdleEntry kSideIdle[] = {
    {I},
    {A},
    {N},
    {B},
    {A},
    {I},
    {B},
    {N},
    {I},
    {A},
    {I, 2},
    {B},
    {I, 2},
    {B},
    {N},
    {A},
    {I, 2},
    {I},
    {A},
    {N},
    {B},
    {A},
    {I},
    {B},
    {N},
    {I},
    {A},
    {I, 2},
    {B},
    {I, 2},
    {B},
    {N},
    {A},
    {I, 2},
    {"front_look_idle_iblink_sad"},
    {"front_look_idle_sad", 1, true},
};

// The two passengers' idle.
const IdleEntry kPassengerIdle[] = {
    {"Idle", 2},
    {"Idle_Looking_Looking_Around"},
    {"Idle", 2},
    {"Idle_EB"},
    {"Idle"},
    {"Idle_Looking_Looking_Around"},
    {"Idle", 2},
    {"Idle_EB"},
    {"Idle", 4},
    {"Idle_EB"},
    {"Idle", 3},
    {"Idle_Looking_Looking_Around"},
    {"Idle"},
    {"Idle_EB"},
    {"Idle_Looking_Looking_Around", 1, false, 1},
    {"Idle", 1, false, 3},
    {"Idle", 1, false, 2},
    {"Idle_EB"},
    {"Idle_Looking_Looking_Around", 1, false, 2},
    {"Idle_Looking_Looking_Around", 1, true, 1},
    {"Idle", 1, true},
};

// What the boy and the second girl play while they wait for their drag.
const IdleEntry kBoyWaiting[] = {{"Idle"},    {"Idle_EB"}, {"Idle", 3},      {"Idle_EB"},
                                 {"Idle", 3}, {"Idle_EB"}, {"Idle", 1, true}};
const IdleEntry kSecondGirlWaiting[] = {{"Idle"},    {"Idle_EB"}, {"Idle", 5}, {"Idle_EB"},
                                        {"Idle", 4}, {"Idle_EB"}, {"Idle", 4}};

}  // namespace

// Queues four walk clips, a glance to the right and three idles on an emptied track. It does not
// move her: any change of position has to come from the caller. Without clearTracks the walk would
// wait behind whatever the track still held.
void P14_Take_Off_Bus::Character_Front_walk_Animation(float) {
    girl_->clearTracks();
    for (int i = 0; i < 4; ++i) girl_->addAnimation(0, "Walk_EB_2", false);
    girl_->addAnimation(0, "Idle_Looking_Right", false);
    for (int i = 0; i < 3; ++i) girl_->addAnimation(0, "Idle", false);
    // After seven seconds the front idle playlist takes over from this queue, so a longer queue
    // above needs a longer delay here.
    scheduleOnce(&P14_Take_Off_Bus::CharacterExpressionFront, 7.0f);
    runAction(stairSteps(3));
}

// Hands the heroine over from the front-view skeleton to the side-view one and walks her aside.
// The two views are separate nodes, so the side view takes the front view's position before it is
// shown; otherwise she would jump.
void P14_Take_Off_Bus::Character_Side_Move(float) {
    sideGirl_->clearTracks();
    girl_->setVisible(false);
    const eng::Vec2 from = girl_->getPosition();
    sideGirl_->setPosition(from);
    sideGirl_->setVisible(true);
    sideGirl_->addAnimation(0, "side_walk_looking_front", false);
    sideGirl_->addAnimation(0, "side_walk_looking_front_iblink", false);
    sideGirl_->addAnimation(0, "front_look_idle", false);
    runAction(walkSteps(2));
    // The position read from girl_ is already scaled, so only the offsets take POSX and POSY: with
    // both at 1, a start at (300, 200) ends at (700, 150).
    const eng::Vec2 aside{from.x + 400 * POSX, from.y - 50 * POSY};
    sideGirl_->runAction(eng::MoveTo::create(2.0, aside));
    ShowToolParticle(aside, 2.0f);
    // The same two seconds as the MoveTo above. In kWaitBoy, Character_manage copies the side
    // view's position to the front view, so an earlier call would catch her halfway.
    scheduleOnce(&P14_Take_Off_Bus::Character_manage, 2.0f);
}

// Plays the side walk on the spot, without a move. The looping idle at the end of the queue holds
// her until the side playlist takes over at five seconds.
void P14_Take_Off_Bus::Character_Side_walk_Animation(float) {
    sideGirl_->clearTracks();
    for (const char* name : {"side_walk_looking_front", "side_walk_looking_front_iblink",
                             "side_walk_looking_front", "side_walk_looking_side_normal"})
        sideGirl_->addAnimation(0, name, false);
    sideGirl_->addAnimation(0, "front_look_idle", true);
    runAction(walkSteps(5));
    scheduleOnce(&P14_Take_Off_Bus::CharacterExpressionSideView, 5.0f);
}

// Swaps the side view for girl_, whose skeleton also carries the back-view clips, and sends her
// upwards with her back to the player.
void P14_Take_Off_Bus::Character_Back_walk(float) {
    sideGirl_->setVisible(false);
    girl_->setVisible(true);
    scheduleOnce(&P14_Take_Off_Bus::CharacterExpressionFront, 5.0f);
    girl_->setPosition(sideGirl_->getPosition() + eng::Vec2(50, 0));
    const eng::Vec2 at = girl_->getPosition();
    // She stands for 1.5 seconds, then climbs 190 design units in two seconds while her scale goes
    // to 0.12 by 0.15 (0.8 times 0.15 across). The footsteps below wait the same 1.5 seconds, so
    // the two delays have to change together.
    girl_->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.5), eng::Spawn::create(eng::MoveTo::create(2.0, {at.x, at.y + 190 * POSY}),
                                                        eng::ScaleTo::create(2.0, 0.8f * 0.15f, 0.15f))));
    runAction(eng::Sequence::create(eng::DelayTime::create(1.5), stairSteps(3)));
    girl_->clearTracks();
    for (const char* name : {"back_idle_stand", "back_walk", "back_walk"})
        girl_->addAnimation(0, name, false);
    // 1.5 seconds of standing plus 2 of climbing: Character_manage runs as she reaches the top. If
    // the step is kBoarding by then, it hides her and queues the bus's closing clips.
    scheduleOnce(&P14_Take_Off_Bus::Character_manage, 3.5f);
}

// One timer callback serves several walks and drags. It acts on the step at the moment it fires,
// not the one at which it was scheduled, so changing step_ while a call is pending also changes
// what that call does. Steps without a case do nothing.
void P14_Take_Off_Bus::Character_manage(float) {
    switch (step_) {
        case kWaitBoy:
            // The heroine turns to the front at the end of her side walk.
            girl_->setScale(0.32f);
            girl_->setVisible(true);
            // The front view takes the side view's last place, so the change of skeleton does not
            // shift her.
            girl_->setPosition(sideGirl_->getPosition());
            sideGirl_->setVisible(false);
            scheduleOnce(&P14_Take_Off_Bus::CharacterExpressionFront, 5.0f);
            break;
        case kCarryBoy:
            shell::replaceIdle(boy_, kBoyWaiting);
            break;
        case kCarrySecondGirl:
            shell::replaceIdle(secondGirl_, kSecondGirlWaiting);
            break;
        case kBusDoor:
            vehicle_->sleepParticle->stopSystem();
            // Set, not queued, so the open-door loop cuts in at once. The boarding clips in the
            // next case are queued behind it.
            bus_->setAnimation(0, "bus_come_and_stop_on_stand_and_open_door_idle", true);
            shell::playEffect("door open.mp3");
            break;
        case kBoarding:
            girl_->setVisible(false);
            bus_->addAnimation(0, "bus_come_and_stop_on_stand_and_character_go_on", false);
            bus_->addAnimation(0, "bus_close_the_door_after_take_the_charecter_and_go", false);
            runAction(eng::Sequence::create(eng::DelayTime::create(1.6),
                                            SoundAction::create("door close.mp3", 2.0f, 0)));
            break;
        default:
            break;
    }
}

void P14_Take_Off_Bus::CharacterExpressionFront(float) { shell::replaceIdle(girl_, kFrontIdle); }

void P14_Take_Off_Bus::CharacterExpressionSideView(float) {
    // Dropped first so that a repeated call starts the wait afresh. The blink then comes after 25
    // seconds and every four seconds from there: 25, 29, 33 and so on.
    unschedule(&BusScene::EyeBlinkCharacterFrontSad);
    schedule(&BusScene::EyeBlinkCharacterFrontSad, 4.0f, eng::Node::kRepeatForever, 25.0f);
    shell::replaceIdle(sideGirl_, kSideIdle);
}

// Both passengers play the one table kPassengerIdle, so an edit to it changes the boy and the
// second girl alike.
void P14_Take_Off_Bus::BoyAnimations(float) { shell::replaceIdle(boy_, kPassengerIdle); }

void P14_Take_Off_Bus::GirlAnimations(float) { shell::replaceIdle(secondGirl_, kPassengerIdle); }

// Level 12, the end: once every passenger has had a pillow the service closes, the voice asks
// for high fives and all four clap. A tap on a passenger gives it its high five: its belt opens,
// it jumps up and walks out of the picture. The fourth ends the level.
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "levels/cabin_flight/Phase5.h"
#include "levels/cabin_flight/Phase5Scene.h"
#include "shell/Helpers.h"
#include "shell/ParticleSetup.h"
#include "shell/SetAnimationAction.h"
#include "shell/SoundAction.h"

using namespace cabin;

// The scene's entry to the shared hand; highFiveTest calls it with touchPoint_, the place of the
// tap.
void Phase5::clap_Hand(const eng::Vec2& p) { clapHand_.clap(p); }

// Seat 1's flag turns 2 when the service ends, so this holds once.
bool Phase5::serviceEnded() const {
    // servePillow sets a flag to 1 and wake leaves it so, which means a passenger woken after its
    // pillow still counts.
    for (int flag : satisfiedFlags_)
        if (flag != 1) return false;
    return true;
}

// The passengers go on with what they do until the claps replace it two seconds later.
void Phase5::endService() {
    // From here serviceButtonTest, dragServiceItem and wakeTest return at once, and highFiveTest
    // begins to take taps.
    highFivePhase_ = 1;
    lockInput(1.6f);
    // A pending wish would open a new bubble, and a pending loop or look would clear the
    // passenger's actions and tracks and so cut off the clapping.
    for (int seat = 1; seat <= kSeats; ++seat) {
        const SeatTimers& timers = timersOf(seat);
        unschedule(timers.wish);
        unschedule(timers.seatedLoop);
        unschedule(timers.look);
    }
    // The sleep sound was started looping, so it has to be stopped by its id.
    for (int s = 0; s < kSeats; ++s) {
        sleepParticles_[s]->setPosition(kParked);
        musicParticles_[s]->setPosition(kParked);
        eng::Audio::instance().stopEffect(sleepSoundIds_[s]);
    }
    scheduleOnce(&Phase5::efftets_buttons_two_out_main, 1.0f);
    for (int s = 0; s < kSeats; ++s) {
        if (eng::Sprite* bubble = wishBubbles_[s]) {
            bubble->stopAllActions();
            bubble->setPosition(kParked);
        }
        headphoneFlags_[s] = false;
    }
    scheduleOnce(&Phase5::clap_animation, 2.0f);
    for (int seat = 1; seat <= kSeats; ++seat)
        if (eng::Node* cup = getChildByTag(cupTag(seat))) cup->setPosition(kParked);
    // Each pillow goes back to where wake sends it, leaving after 1.6 s and arriving at 2.1 s. One
    // already put away by a wake just moves to its own place.
    for (int s = 0; s < kSeats; ++s)
        seatPillows_[s]->runAction(
            eng::Sequence::create(eng::DelayTime::create(1.6),
                                  eng::MoveTo::create(0.5, at({kPillowBuildAt[s].x, kPillowParkedY}))));
    requestVoice(kVoiceHighFive, 0.5f);
    // Any value but 1 makes serviceEnded false, so this keeps the ending from starting a second
    // time.
    satisfiedFlags_[seatSlot(1)] = 2;
}

// Opacity doubles as the passenger's state: armed can still be tapped, used has had its high five
// and is skipped. The loop does not stop at the first hit, so one tap on two overlapping
// passengers counts for both.
void Phase5::highFiveTest(const eng::Vec2& point) {
    for (int seat = 1; seat <= kSeats; ++seat) {
        eng::SkeletonNode* p = body(seat);
        if (highFivePhase_ != 1 || p->getOpacity() != kOpacityArmed ||
            !p->getBoundingBox().containsPoint(point))
            continue;
        TapSound();
        seatBelts_[seatSlot(seat)]->setImage("Phase_5_chair_Object-2.png");
        playEffect("Seat belt Close.mp3");
        clap_Hand(touchPoint_);
        p->setOpacity(kOpacityUsed);
        // set_charter put the passengers at 20, so the one leaving is drawn in front of those
        // still seated.
        p->setLocalZOrder(50);
        // The endless clap sequence must go first, or it would keep setting clap animations over
        // the jump and the walk.
        p->stopAllActions();
        p->clearTracks();

        // The jump starts after 1 s, so d is the moment it ends: a jump of 2 s would give 3, when
        // the walk, the move and the walking sound all start.
        const float d = GetAnimationDuration(p, "Seating_TO_Jump_Idle") + 1.0f;
        p->runAction(eng::Sequence::create(eng::DelayTime::create(1.0),
                                           SetAnimationAction::create(p, "Seating_TO_Jump_Idle", false)));
        p->runAction(eng::Sequence::create(eng::DelayTime::create(1.0),
                                           SoundAction::create(kJumpVoice[seatSlot(seat)], 0.8f, 0)));
        p->runAction(eng::Sequence::create(eng::DelayTime::create(d),
                                           SetAnimationAction::create(p, "Walk_1", false),
                                           eng::DelayTime::create(GetAnimationDuration(p, "Walk_1")),
                                           SetAnimationAction::create(p, "Walk_2", false),
                                           eng::DelayTime::create(GetAnimationDuration(p, "Walk_2")),
                                           SetAnimationAction::create(p, "Walk_EB_2", true),
                                           eng::DelayTime::create(GetAnimationDuration(p, "Walk_EB_2"))));
        // Only y changes: the passenger goes straight down by the scaled kWalkDrop in 3 s while
        // the walk animations play.
        const eng::Vec2 from = p->getPosition();
        p->runAction(eng::Sequence::create(eng::DelayTime::create(d),
                                           eng::MoveTo::create(3.0, {from.x, from.y - kWalkDrop * POSY})));
        p->runAction(
            eng::Sequence::create(eng::DelayTime::create(d), SoundAction::create(kWalkSound, 1.2f, 1)));

        // This passenger is already marked used, so the check passes on the fourth tap itself.
        // Used passengers never get this far, so the level's end is scheduled once.
        bool allGiven = true;
        for (eng::SkeletonNode* other : passengers_)
            allGiven = allGiven && other->getOpacity() == kOpacityUsed;
        if (!allGiven) continue;
        requestVoice(kVoiceAllDone, 0.5f);
        if (phase_5_parti) phase_5_parti->ResetParticle(true, at({512, 384}), kLevelEndDelay);
        scheduleOnce(&Phase5::create_level_complated, kLevelEndDelay);
    }
}

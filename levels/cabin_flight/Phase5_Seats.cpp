// Level 12, first two steps: the four seat backs tapped upright (a raised back goes down again
// on a second tap), then the passengers drop into their seats and the four belts are tapped
// shut. The fourth belt opens the service.
#include "engine/Actions.h"
#include "levels/cabin_flight/Phase5.h"
#include "levels/cabin_flight/Phase5Scene.h"
#include "shell/HintAnimation.h"
#include "shell/ParticleSetup.h"
#include "shell/SoundAction.h"

using namespace cabin;

namespace {

// Leaves out a hint that was never built, as hideHint does for hiding.
void showLater(HintAnimation* hint, double delay) {
    if (hint) hint->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::Show::create()));
}

}  // namespace

// Moves from the tools to the seat backs. Raising stage_ makes any later call return at once, so
// the panel leaves and the voice speaks only once.
void Phase5::NewPhase() {
    if (stage_ != kTools) return;
    lockInput(1.0f);
    scheduleOnce(&Phase5::efftets_buttons_out_main, 1.0f);
    stage_ = kTools + 1;
    for (HintAnimation* hint : seatBackHints_) showLater(hint, 1.0);
    requestVoice(kVoiceSeatBacks, 1.0f);
    seatGate_ = kGateBacks;
}

// Does nothing when the scene has no particle object.
void Phase5::sparkleAt(const eng::Vec2& p) {
    if (phase_5_parti) phase_5_parti->ResetParticle(false, p, 0.1f);
}

// Serves both backs and belts, since both use opacity as their state: kOpacityUsed means upright
// or fastened.
bool Phase5::allSeatPieces(eng::Sprite* const (&pieces)[kSeats]) const {
    for (const eng::Sprite* piece : pieces)
        if (piece->getOpacity() != kOpacityUsed) return false;
    return true;
}

// --- the seat backs ---

void Phase5::seatBackTest(const eng::Vec2& point) {
    for (int seat = 1; seat <= kSeats; ++seat) {
        eng::Sprite* back = seatBacks_[seatSlot(seat)];
        if (seatGate_ != kGateBacks || !back->getBoundingBox().containsPoint(point)) continue;
        playEffect("Chair handle Down.mp3");
        // The else matters: raising sets the opacity to used, and a second plain if would lower
        // the same back again within one tap.
        if (back->getOpacity() == kOpacityArmed)
            raiseSeatBack(seat);
        else if (back->getOpacity() == kOpacityUsed)
            lowerSeatBack(seat);
        // The gate changes only half a second later, so input is locked meanwhile; a tap in that
        // gap could lower a back again.
        if (allSeatPieces(seatBacks_)) {
            lockInput(1.5f);
            scheduleOnce(&Phase5::check_count_char_main, 0.5f);
        }
    }
}

// A back is two sprites whose images must change together, but only the back itself carries the
// state that allSeatPieces reads.
void Phase5::raiseSeatBack(int seat) {
    const int s = seatSlot(seat);
    seatBacks_[s]->setImage("Phase_5_chair_Object-4.png");
    seatBackOverlays_[s]->setImage("Phase_5_chair_Object-6.png");
    sparkleAt(seatBacks_[s]->getPosition());
    seatBacks_[s]->setOpacity(kOpacityUsed);
    hideHint(seatBackHints_[s]);
}

// No sparkle, and the hint stays hidden.
void Phase5::lowerSeatBack(int seat) {
    const int s = seatSlot(seat);
    seatBacks_[s]->setImage("Phase_5_chair_Object-5.png");
    seatBackOverlays_[s]->setImage("Phase_5_chair_Object-7.png");
    seatBacks_[s]->setOpacity(kOpacityArmed);
}

// --- the arrival ---

void Phase5::check_count_char_main(float /*dt*/) {
    // From here seatBackTest ignores taps, so the backs stay upright, and beltTest starts to
    // accept them.
    seatGate_ = kGateBelts;
    for (HintAnimation* hint : beltHints_) showLater(hint, 0.5);
    requestVoice(kVoiceBelts, 0.5f);
    for (int seat = 1; seat <= kSeats; ++seat) {
        eng::SkeletonNode* p = body(seat);
        p->stopAllActions();
        p->runAction(eng::MoveTo::create(0.5, at(kSeatedAt[seatSlot(seat)])));
    }
    // Has to come before the entry sound, which runs on this same node and would be cancelled. The
    // sound plays at 0.25 s, halfway through the passengers' drop.
    stopAllActions();
    runAction(eng::Sequence::create(eng::DelayTime::create(0.25),
                                    SoundAction::create("Character Entry.mp3", 0.5f, 0)));
    for (int seat = 1; seat <= kSeats; ++seat) {
        // seatedLoop stops the passenger's actions, so a delay shorter than the 0.5 s drop would
        // leave it hanging short of its seat.
        scheduleOnce(timersOf(seat).seatedLoop, kSeatedLoopAfterArrival);
        restartLooks(seat, kFirstLook);
    }
}

// --- the belts ---

void Phase5::beltTest(const eng::Vec2& point) {
    for (int seat = 1; seat <= kSeats; ++seat) {
        eng::Sprite* belt = seatBelts_[seatSlot(seat)];
        // The gate stays at kGateBelts after the last belt, so beltsDone_ is what keeps a further
        // tap on a fastened belt from running beltsFastened again.
        if (beltsDone_ || seatGate_ != kGateBelts || !belt->getBoundingBox().containsPoint(point)) continue;
        // A fastened belt stays fastened.
        if (belt->getOpacity() == kOpacityArmed) fastenBelt(seat);
        if (allSeatPieces(seatBelts_)) beltsFastened();
    }
}

// Nothing here arms the belt again, unlike a seat back; highFiveTest later changes its image but
// not its opacity.
void Phase5::fastenBelt(int seat) {
    const int s = seatSlot(seat);
    playEffect("Seat belt Close.mp3");
    seatBelts_[s]->setImage("Phase_5_chair_Object-3.png");
    sparkleAt(seatBelts_[s]->getPosition());
    seatBelts_[s]->setOpacity(kOpacityUsed);
    hideHint(beltHints_[s]);
}

// Opens the service: the item panel slides in and every seat gets its first wish.
void Phase5::beltsFastened() {
    beltsDone_ = true;
    scheduleOnce(&Phase5::efftets_buttons_two_in_main, 0.5f);
    requestVoice(kVoiceService, 0.5f);
    // The wishes come at 0.5, 0.75, 1.0 and 1.25 s. Bubbles of seats 2 to 4 wait another 0.5 s
    // before growing for 0.5 s, so the last is open at 2.25 s, within the 3 s input lock.
    float first = 0.5f;
    for (int seat = 1; seat <= kSeats; ++seat, first += 0.25f) scheduleOnce(timersOf(seat).wish, first);
    lockInput(3.0f);
}

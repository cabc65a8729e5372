// Finding the seat: the walk in, the ticket, the seat tap, the walk to the seat, the nudge and
// the opening of the close-up.
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "levels/cabin_flight/Phase11Data.h"
#include "levels/cabin_flight/Phase11_plane_insdie_view.h"
#include "shell/HintAnimation.h"
#include "shell/ParticleSetup.h"
#include "shell/globals.h"

namespace {

using namespace seat_meal;
using shell::design;
using shell::playEffect;

void stopAllEffects() { eng::Audio::instance().stopAllEffects(); }

}  // namespace

// Runs 3 s after init. Growing from scale 0.11 to 0.35 over the 9 s move makes her seem to come
// closer; the end of that move calls StopCharacter, and the ticket follows by its own timer.
void Phase11_plane_insdie_view::ArriveCharecterInPlane(float) {
    input_.touch->setEnabled(false);
    schedule(&Phase11_plane_insdie_view::walksound, 0.65f);
    heroine_->setAnimation(0, "Walk_2", true);
    // She was built at order -1, behind the door curtain; 3 puts her in front of the seats, which
    // stand at 1.
    heroine_->setLocalZOrder(3);
    heroine_->runAction(eng::Sequence::create(eng::Spawn::create(eng::MoveTo::create(9.0, design(418, 200)),
                                                                 eng::ScaleTo::create(9.0, 0.35f * AVGSCALE)),
                                              eng::CallFunc::create([this] { StopCharacter(); })));
    playEffect("door close.mp3");
    // Counted from the start of the walk: 12 s less the 9 s of walking leaves her about 3 s in the
    // aisle first.
    scheduleOnce(&Phase11_plane_insdie_view::ShowTicket, 12.0f);
}

// Left, right, left, ... carried on from the walk in to the walk to the seat.
void Phase11_plane_insdie_view::walksound(float) { footStep_.step(); }

void Phase11_plane_insdie_view::StopCharacter() {
    step_ = Step::InAisle;
    // Silence comes before the new line, since the call stops every effect and would cut off one
    // started earlier.
    stopAllEffects();
    playEffect("aw i have to find mysit.mp3");
    unschedule(&Phase11_plane_insdie_view::walksound);
    heroine_->addAnimation(0, "Idle_EB", true);
    armPlaylist(&Phase11_plane_insdie_view::stopanimation, 5.0f);
}

void Phase11_plane_insdie_view::ShowTicket(float) {
    stopAllEffects();
    playEffect("let me check the ticket.mp3");
    ticketCard_->runAction(
        eng::Ease::create(eng::EaseKind::BackOut, eng::MoveTo::create(0.7, design(806, 184))));
    ticketRingHint_->RoundHint(design(667, 131), 1.0f);
    seatHandHint_->BlinkHint(design(704, 350), 1.0f);
    // The ticket needs 0.7 s to slide in, so the seat can't be tapped until the card has settled.
    scheduleOnce(&Phase11_plane_insdie_view::TouchEnable, 1.0f);
}

void Phase11_plane_insdie_view::TouchEnable(float) { input_.touch->setEnabled(true); }

// The tap locks nothing: touches stay on through the walk and the sitting down.
void Phase11_plane_insdie_view::seatTap() {
    // The step check makes this a one-time tap: once the walk has begun, seatTapped() stays true
    // for the rest of the level.
    if (seatTapped() || !heroineSeat_->getBoundingBox().containsPoint(touchPoint_)) return;
    // Moved on before the 2 s wait below, so a second tap during her happy animation can't start
    // the walk again.
    step_ = Step::WalkingToSeat;
    stopAllEffects();
    playEffect("hey that's my sit .mp3");
    const eng::Vec2 standing = heroine_->getPosition();
    particleSetup_->ResetParticle(false, standing + design(0, 200), 0);
    playEffect("particle 1.mp3");
    seatHandHint_->HideHint();
    ticketRingHint_->HideRoundHint();
    ticketCard_->runAction(
        eng::Ease::create(eng::EaseKind::InOut, eng::MoveTo::create(0.5, design(1806, 184)), 1.0));
    // The same point where the walk in ended. The side-view figure is still hidden here, and
    // walkToSeat swaps the two on the spot.
    sideGirl_->setPosition(design(418, 200));
    heroine_->setAnimation(0, "Happy", false);
    scheduleOnce(&Phase11_plane_insdie_view::walkToSeat, 2.0f);
}

void Phase11_plane_insdie_view::walkToSeat(float) {
    heroine_->setVisible(false);
    schedule(&Phase11_plane_insdie_view::walksound, 0.4f);
    sideGirl_->setVisible(true);
    // Drops the looping idle set at build, so that the queued walk doesn't have to wait behind it.
    sideGirl_->clearTracks();
    sideGirl_->addAnimation(0, "side_walk_looking_front", false);
    sideGirl_->addAnimation(0, "front_look_idle_looking_around_hand_motion", true);
    sideGirl_->runAction(eng::Sequence::create(eng::MoveTo::create(1.0, design(654, 200)),
                                               eng::CallFunc::create([this] { SitCharacter(); })));
}

// Undoes the swap of walkToSeat: the front-view heroine returns, now at the seat, and the side
// view hides. From here timers alone lead to the close-up.
void Phase11_plane_insdie_view::SitCharacter() {
    step_ = Step::Seated;
    unschedule(&Phase11_plane_insdie_view::walksound);
    heroine_->setPosition(design(685, 250));
    heroine_->setVisible(true);
    sideGirl_->setVisible(false);
    heroine_->setAnimation(0, "Idle_To_Seat", false);
    queueAll(rightDownBoy_, kDozeList);
    queueAll(heroine_, kSitDownList);
    scheduleOnce(&Phase11_plane_insdie_view::boytouch, 3.0f);
}

void Phase11_plane_insdie_view::boytouch(float) {
    heroine_->setAnimation(0, "touch_to_nearest_girl_whwn_she_sleap", false);
    // The neighbour's reaction trails the nudge by a tenth of a second, so it reads as caused by
    // it.
    scheduleOnce(&Phase11_plane_insdie_view::girlflore, 0.1f);
    schedule(&Phase11_plane_insdie_view::sitanimation, 3.0f);
}

void Phase11_plane_insdie_view::girlflore(float) {
    rightDownBoy_->setAnimation(0, "Seating_user_hit_on_charecter_face", false);
    armPlaylist(&Phase11_plane_insdie_view::rightdowncharacterAnimation, 5.0f);
    stopAllEffects();
    playEffect("time to have some refreshments .mp3");
    scheduleOnce(&Phase11_plane_insdie_view::ShowZoomLayer, 2.5f);
}

void Phase11_plane_insdie_view::ShowZoomLayer(float) {
    step_ = Step::CloseUp;
    zoomView_->runAction(eng::ScaleTo::create(0.3, 1.0f * AVGSCALE));
    stopAllEffects();
    playEffect("i need to drink something .mp3");
    shell::lockInput(this, input_.touch, &Phase11_plane_insdie_view::EnableTouch, 1.0f);
    // Panel and tray were built at scale 0 and off the screen. Each waits, jumps to full size
    // while still outside, then slides in with a slight overshoot.
    const auto slideIn = [](float delay, eng::Vec2 to) {
        return eng::Sequence::create(eng::DelayTime::create(delay),
                                     eng::ScaleTo::create(0.01, 1.0f * AVGSCALE),
                                     eng::Ease::create(eng::EaseKind::BackOut, eng::MoveTo::create(0.3, to)));
    };
    // In place after 0.5 + 0.01 + 0.3 = 0.81 s, within the 1 s given to the input lock; the tray
    // follows at 1.11 s.
    servicePanel_->runAction(slideIn(0.5f, design(936 + 3 * I5_Width, 383)));
    foodTray_->runAction(slideIn(0.8f, design(476, 160)));
}

void Phase11_plane_insdie_view::EnableTouch(float) { input_.touch->setEnabled(true); }

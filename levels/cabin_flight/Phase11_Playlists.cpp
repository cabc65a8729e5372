// The skeletons' idle playlists, the passengers' tap reactions and the heroine's long-idle looks.
#include <cstddef>

#include "levels/cabin_flight/Phase11Data.h"
#include "levels/cabin_flight/Phase11_plane_insdie_view.h"
#include "shell/Helpers.h"
#include "shell/IdlePlaylist.h"

namespace {

using namespace seat_meal;

constexpr const char* kSad = "Seating_Sad_EB";
// Every third counted tap on a passenger makes it react.
constexpr int kTapsToReact = 3;

}  // namespace

// --- playlists ---

void Phase11_plane_insdie_view::rightTopgirlanimation(float) { restart(rightTopGirl_, kSeatedList); }

// The seated girl's list with one more look: topped up as one list of 44.
void Phase11_plane_insdie_view::rightdowncharacterAnimation(float) {
    constexpr std::size_t kWhole = entryCount(kSeatedList) + entryCount(kNeighbourTail);
    if (!shell::idleQueueHasRoom(rightDownBoy_, 0, kWhole)) return;
    queueAll(rightDownBoy_, kSeatedList);
    queueAll(rightDownBoy_, kNeighbourTail);
}

void Phase11_plane_insdie_view::rightTopgirlanimationzoomlayer(float) { topUp(zoomGirl_, kZoomGirlList); }

void Phase11_plane_insdie_view::leftgirlanimationzoomlayer(float) {
    shell::restartIdle(zoomBoy_, kAround, kZoomBoyList);
}

void Phase11_plane_insdie_view::zoom_maincharacter_animation(float) { topUp(zoomHeroine_, kZoomHeroineList); }

void Phase11_plane_insdie_view::stopanimation(float) { topUp(heroine_, kAisleList); }

void Phase11_plane_insdie_view::sitanimation(float) { restart(heroine_, kSeatList); }

// --- long idle ---

void Phase11_plane_insdie_view::rearmLongIdle() {
    unschedule(&Phase11_plane_insdie_view::Long_time_sad);
    scheduleOnce(&Phase11_plane_insdie_view::Long_time_sad, 15.0f);
}

void Phase11_plane_insdie_view::Long_time_sad(float) {
    heroine_->setAnimation(0, "Idle", true);
    SadExpreess = true;
}

// The flag stays set for the scene's life, so a touch queues the looks only while fewer than
// four of them wait: tapping about for long never grows her track.
void Phase11_plane_insdie_view::queueSadExpression() {
    if (SadExpreess) topUp(heroine_, kSadList);
}

// --- tap reactions ---

void Phase11_plane_insdie_view::tapReactions() {
    if (zoomHeroine_->getBoundingBox().containsPoint(touchPoint_))
        sadReaction(zoomHeroine_, heroineTapCount_, &Phase11_plane_insdie_view::zoom_maincharacter_animation);
    if (zoomGirl_->getBoundingBox().containsPoint(touchPoint_))
        sadReaction(zoomGirl_, passengerTapCount_,
                    &Phase11_plane_insdie_view::rightTopgirlanimationzoomlayer);
    if (rightDownBoy_->getBoundingBox().containsPoint(touchPoint_))
        sadReaction(rightDownBoy_, passengerTapCount_,
                    &Phase11_plane_insdie_view::rightdowncharacterAnimation);
    if (rightTopGirl_->getBoundingBox().containsPoint(touchPoint_))
        sadReaction(rightTopGirl_, passengerTapCount_, &Phase11_plane_insdie_view::rightTopgirlanimation);
    if (zoomBoy_->getBoundingBox().containsPoint(touchPoint_)) faceReaction();
}

// The reaction's one-shot takes the place of the passenger's repeating playlist timer.
void Phase11_plane_insdie_view::sadReaction(eng::SkeletonNode* passenger, int& count,
                                            void (Phase11_plane_insdie_view::*playlist)(float)) {
    if (++count < kTapsToReact) return;
    if (!CompareRunningAnimation(passenger, kSad)) {
        passenger->setAnimation(0, kSad, false);
        scheduleOnce(playlist, GetAnimationDuration(passenger, kSad));
    }
    count = 0;
}

void Phase11_plane_insdie_view::faceReaction() {
    if (++passengerTapCount_ < kTapsToReact) return;
    zoomBoy_->clearTracks();
    zoomBoy_->setAnimation(0, "Seating_user_hit_on_charecter_face", false);
    zoomBoy_->addAnimation(0, kIdle, false);
    zoomBoy_->addAnimation(0, kBlink, false);
    passengerTapCount_ = 0;
}

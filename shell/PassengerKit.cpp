/*
 * Helpers for passengers who wait and are high-fived: a random order, a tick of idle animation and
 * a clap hand. The idle tick keeps no state of its own and takes a passenger's running actions as
 * the sign that it is busy. ClapHand::create has to come before clap, which uses both sprites
 * unchecked.
 */
#include "shell/PassengerKit.h"

#include <utility>

#include "engine/Actions.h"
#include "engine/Random.h"
#include "shell/Helpers.h"
#include "shell/SoundAction.h"
#include "shell/Vocabulary.h"

namespace shell {

// With n = 3 and draws 7 and 4: 0 1 2 swaps places 2 and 1 (7 % 3) to 0 2 1, then places 1 and 0
// (4 % 2) to 2 0 1, and ends as 3 1 2.
void shuffleFromBack(int* order, int n) {
    for (int i = 0; i < n; ++i) order[i] = i;
    // A mask and a modulus draw the same for a power of two.
    for (int i = n - 1; i >= 1; --i) std::swap(order[i], order[arc4random() % static_cast<uint32_t>(i + 1)]);
    for (int i = 0; i < n; ++i) order[i] += 1;
}

namespace {
const char* const kIdleLooks[4] = {"Idle_Looking_Down", "Idle_Looking_Right", "Idle_Looking_Left",
                                   "Idle_Looking_Looking_Around"};
}  // namespace

void randomIdleLooks(eng::SkeletonNode* const* passengers, eng::SkeletonNode* const* echoes, int count,
                     int waitingTag, int track) {
    for (int i = 0; i < count; ++i) {
        // Drawn before the skip, so a tick uses `count` numbers however many passengers are busy.
        // Body and echo share the draw and so play the same look.
        const uint32_t r = arc4random();
        eng::SkeletonNode* body = passengers[i];
        if (body->getNumberOfRunningActions() > 0 || body->getTag() == waitingTag) continue;
        for (eng::SkeletonNode* skeleton : {body, echoes ? echoes[i] : nullptr}) {
            if (!skeleton) continue;
            skeleton->clearTracks();
            skeleton->addAnimation(track, kIdleLooks[r & 3], false);
            skeleton->addAnimation(track, "Idle", false);
            skeleton->addAnimation(track, "Idle_EB", true);
        }
        body->runAction(eng::DelayTime::create(3.2 * GetAnimationDuration(body, "Idle_EB")));
    }
}

void ClapHand::create(eng::Node* parent, int z) {
    hand_ = createSprite(parent, "Clap_Hand.png", kParked, z);
    const eng::Size size = hand_->getContentSize();
    // As a child of the hand, the glow moves, scales and parks with it.
    glow_ = createSprite(hand_, "Clap_Hand_Effect.png", eng::Vec2(size.width / 2, size.height / 2), -1);
}

void ClapHand::clap(const eng::Vec2& point, float scale) {
    const float avg = AVGSCALE;
    glow_->setScale(0.0f);
    hand_->setScale(avg);
    hand_->runAction(eng::Sequence::create(
        eng::Place::create(design(512, 200)),
        eng::Spawn::create(eng::MoveTo::create(0.2, point), eng::ScaleTo::create(0.2, scale * avg)),
        eng::DelayTime::create(0.2), eng::Place::create(kParked)));
    // The delay equals the hand's travel time, so sound and glow start on arrival.
    glow_->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.2),
        eng::Spawn::create(SoundAction::create("Hi_5.mp3", 0.2f, 0), eng::ScaleTo::create(0.1, 1.0f))));
}

}  // namespace shell

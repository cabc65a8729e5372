#pragma once
// The queue-and-high-five levels' passengers: their arrival order, finding one by its tag, the
// random idle look of those waiting, and the clap hand of a high five.
#include <cstdint>
#include <string>

#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "engine/Types.h"

namespace shell {

// A shuffle of 1..n from the back, with the platform's draws: place i (from n - 1 down to 1)
// swaps with place draw % (i + 1). Each of the n! orders is equally likely.
void shuffleFromBack(int* order, int n);
template <int N>
void shuffleFromBack(int (&order)[N]) {
    shuffleFromBack(order, N);
}

// The identity (index + 1) of the first passenger whose tag is `tag`, or 0.
template <int N>
int passengerWithTag(eng::SkeletonNode* const (&passengers)[N], int tag) {
    for (int identity = 1; identity <= N; ++identity)
        if (passengers[identity - 1]->getTag() == tag) return identity;
    return 0;
}

// One tick of the waiting passengers' random looks. Every passenger draws a number; one that
// runs no action and is not waiting for its high five (tag `waitingTag`) has its tracks
// cleared and queues on `track` a look (by the draw's low two bits), "Idle", then "Idle_EB"
// looped; its echo, where it has one, does the same. A delay on the passenger keeps the next
// ticks off it until the look is over.
void randomIdleLooks(eng::SkeletonNode* const* passengers, eng::SkeletonNode* const* echoes, int count,
                     int waitingTag, int track);

// The hand that claps a passenger's high five: from (512, 200) to the touch in 0.2 s, shrinking
// to `scale` x the average scale, holds 0.2 s and is parked; its glow grows with "Hi_5.mp3".
class ClapHand {
public:
    // "Clap_Hand.png" parked, at z on `parent`, with its glow behind it.
    void create(eng::Node* parent, int z);
    void clap(const eng::Vec2& point, float scale = 0.6f);

    eng::Sprite* hand() const { return hand_; }
    eng::Sprite* glow() const { return glow_; }

private:
    eng::Sprite* hand_ = nullptr;
    eng::Sprite* glow_ = nullptr;
};

}  // namespace shell

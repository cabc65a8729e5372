#pragma once
// The one form of an idle playlist: animations queued on a skeleton's track one after the
// other, each a number of times, looped where asked. A batch is skipped while the track
// already holds kIdleQueueLimit entries or the skeleton is hidden, so that an idle timer
// firing faster than its list plays (or on a character that has left) never grows a queue
// without end.
#include <cstddef>

#include "engine/Skeleton.h"

namespace shell {

struct IdleEntry {
    const char* name;
    int times = 1;
    bool loop = false;
    // Seconds after the start of the entry before it (each repetition counts as an entry).
    float delay = 0.0f;
};

constexpr std::size_t kIdleQueueLimit = 32;

// Whether an idle batch may go on the track now.
bool idleQueueHasRoom(eng::SkeletonNode* skeleton, int track = 0, std::size_t limit = kIdleQueueLimit);

// Queues the list on the track unless the bound says no; true when it was queued.
bool queueIdle(eng::SkeletonNode* skeleton, const IdleEntry* list, std::size_t count, int track = 0,
               std::size_t limit = kIdleQueueLimit);

template <std::size_t N>
bool queueIdle(eng::SkeletonNode* skeleton, const IdleEntry (&list)[N], int track = 0,
               std::size_t limit = kIdleQueueLimit) {
    return queueIdle(skeleton, list, N, track, limit);
}

// A playlist that replaces whatever the skeleton played: tracks cleared, then every entry on
// track 0, whether the character shows yet or not (it may be about to). Clearing first keeps
// it bounded however often it is called.
void replaceIdle(eng::SkeletonNode* skeleton, const IdleEntry* list, std::size_t count);

template <std::size_t N>
void replaceIdle(eng::SkeletonNode* skeleton, const IdleEntry (&list)[N]) {
    replaceIdle(skeleton, list, N);
}

// A playlist started afresh: tracks cleared, `first` set once on track 0, then the list.
template <std::size_t N>
void restartIdle(eng::SkeletonNode* skeleton, const char* first, const IdleEntry (&list)[N]) {
    skeleton->clearTracks();
    skeleton->setAnimation(0, first, false);
    queueIdle(skeleton, list, N);
}

}  // namespace shell

#pragma once
// An idle playlist: animations queued on track 0 one after the other, each a number of times,
// ending in one that loops.
#include <cstddef>

#include "engine/Skeleton.h"

namespace shell {

struct PlaylistEntry {
    const char* name;
    int times;
};

template <size_t N>
void queuePlaylist(eng::SkeletonNode* skeleton, const PlaylistEntry (&list)[N], const char* last) {
    for (const PlaylistEntry& e : list)
        for (int i = 0; i < e.times; ++i) skeleton->addAnimation(0, e.name, false, 0.0f);
    skeleton->addAnimation(0, last, true, 0.0f);
}

}  // namespace shell

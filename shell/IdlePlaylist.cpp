/*
 * Turns idle lists into skeleton track entries, one addAnimation call per repetition; queueIdle
 * appends behind the room test, while replaceIdle clears the tracks first and so needs none.
 */
#include "shell/IdlePlaylist.h"

namespace shell {

bool idleQueueHasRoom(eng::SkeletonNode* skeleton, int track, std::size_t limit) {
    return skeleton->isVisible() && skeleton->queuedCount(track) < limit;
}

bool queueIdle(eng::SkeletonNode* skeleton, const IdleEntry* list, std::size_t count, int track,
               std::size_t limit) {
    // Tested once for the whole batch: a track holding 31 entries still takes a full list and ends
    // above 32.
    if (!idleQueueHasRoom(skeleton, track, limit)) return false;
    for (std::size_t i = 0; i < count; ++i)
        for (int n = 0; n < list[i].times; ++n)
            skeleton->addAnimation(track, list[i].name, list[i].loop, list[i].delay);
    return true;
}

void replaceIdle(eng::SkeletonNode* skeleton, const IdleEntry* list, std::size_t count) {
    skeleton->clearTracks();
    for (std::size_t i = 0; i < count; ++i)
        for (int n = 0; n < list[i].times; ++n)
            skeleton->addAnimation(0, list[i].name, list[i].loop, list[i].delay);
}

}  // namespace shell

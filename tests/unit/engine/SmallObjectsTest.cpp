// Pooled small objects: every size gets storage of its own, whatever order they come and go in,
// and actions freed through their base give back the size they were made with.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/Actions.h"
#include "engine/SmallObjects.h"

using eng::SmallObjects;

namespace {

// A block in use. The size is kept because give() needs the one the block was taken with, and the
// mark is the byte that fills the whole block.
struct Held {
    unsigned char* p;
    std::size_t size;
    unsigned char mark;
};

// If another block overlapped this one, filling it with a different mark would leave at least one
// wrong byte here.
bool intact(const Held& h) {
    for (std::size_t i = 0; i < h.size; ++i)
        if (h.p[i] != h.mark) return false;
    return true;
}

}  // namespace

TEST(SmallObjectsTest, MixedSizesNeverShareStorage) {
    // Sizes across the pooled range and past it, freed at random and taken again.
    std::mt19937 rng(7);
    // The generator's seed is fixed, so a failure comes back with the same sequence of sizes.
    std::uniform_int_distribution<std::size_t> sizeOf(1, 700);
    std::vector<Held> held;
    unsigned char mark = 1;
    for (int round = 0; round < 20000; ++round) {
        // About one round in three gives a block back, so the number held grows over the run. The
        // test for empty comes first, since an index modulo 0 is undefined.
        if (!held.empty() && rng() % 3 == 0) {
            const std::size_t i = rng() % held.size();
            ASSERT_TRUE(intact(held[i])) << "size " << held[i].size;
            SmallObjects::give(held[i].p, held[i].size);
            // The last entry fills the gap, as the order of the held blocks does not matter.
            held[i] = held.back();
            held.pop_back();
            continue;
        }
        const std::size_t size = sizeOf(rng);
        auto* p = static_cast<unsigned char*>(SmallObjects::take(size));
        ASSERT_NE(p, nullptr);
        // Storage must suit any ordinary type, as it would from plain new, whatever small size was
        // asked for.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u);
        std::memset(p, mark, size);
        held.push_back({p, size, mark});
        // Runs from 1 to 250 and back to 1, leaving out 0, so that zeroed memory is not mistaken
        // for an intact block.
        mark = static_cast<unsigned char>(mark % 250 + 1);
    }
    for (const Held& h : held) {
        EXPECT_TRUE(intact(h)) << "size " << h.size;
        SmallObjects::give(h.p, h.size);
    }
}

TEST(SmallObjectsTest, ActionsOfEverySizeComeAndGoThroughTheirBase) {
    // Later rounds can take storage that earlier ones gave back, possibly for another kind of
    // action.
    for (int round = 0; round < 3; ++round) {
        const size_t before = eng::Ref::liveCount();
        std::vector<eng::Action*> made;
        for (int i = 0; i < 500; ++i) {
            eng::Action* a = nullptr;
            // Mixes simple actions with ones that hold others, so that blocks of different sizes
            // are freed in turn through the same base pointer.
            switch (i % 4) {
                case 0:
                    a = eng::MoveBy::create(1.0, {1, 0});
                    break;
                case 1:
                    a = eng::DelayTime::create(0.5);
                    break;
                case 2:
                    a = eng::Sequence::create(eng::DelayTime::create(0.1), eng::Show::create());
                    break;
                default:
                    a = eng::RepeatForever::create(eng::MoveBy::create(0.2, {0, 1}));
                    break;
            }
            // Keeps the action past the drain below, which drops the reference left by create().
            a->retain();
            made.push_back(a);
        }
        eng::ReleasePool::instance().drain();
        for (eng::Action* a : made) {
            // One reference is left, the test's own, so the release that follows destroys the
            // action and any it holds.
            EXPECT_EQ(a->refCount(), 1u);
            a->release();
        }
        // Back to the start of the round, which also shows that the inner actions of sequences and
        // repeats went with them.
        EXPECT_EQ(eng::Ref::liveCount(), before);
    }
}

TEST(SmallObjectsTest, ShortListsGrowPastThePooledSizesAndShrinkBack) {
    eng::SmallVector<int> list;
    for (int i = 0; i < 1000; ++i) {
        list.push_back(i);
        // The first element is checked after each push, because growing moves the contents to a
        // new block.
        ASSERT_EQ(list.front(), 0);
        ASSERT_EQ(list.back(), i);
    }
    list.resize(3);
    // Gives up the large block; the three values left must survive the move to a smaller one.
    list.shrink_to_fit();
    EXPECT_EQ(list, (eng::SmallVector<int>{0, 1, 2}));
    eng::SmallVector<int> other{7};
    // The two storages differ in size, and each list must come away with both the contents and the
    // length of the other.
    other.swap(list);
    EXPECT_EQ(other.size(), 3u);
    EXPECT_EQ(list, eng::SmallVector<int>{7});
}

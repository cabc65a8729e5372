/*
 * Checks the two random sources, platform and engine, which are seeded together but run
 * separately. A source first hands out values queued by a test and then goes on with its seeded
 * sequence; range() turns one raw value into a number between two bounds. Tests that compare
 * sequences seed first, since a draw moves the source on.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <vector>

namespace eng {
namespace {

// Takes the source by reference and advances it n steps, so two calls in a row give different
// values. n must not be negative: the cast would turn it into a huge reservation.
std::vector<uint32_t> draw(RandomSource& r, int n) {
    std::vector<uint32_t> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(r.next32());
    return out;
}

class RandomTest : public ::testing::Test {
protected:
    // Seeds both sources again and drops values a failed test left queued.
    void TearDown() override { seedAll(kDefaultSeed); }
};

TEST_F(RandomTest, SplitMixSequenceIsFixed) {
    // The high halves of the published SplitMix64 outputs for seed 0: the same on every machine.
    RandomSource r;
    r.seed(0);
    EXPECT_EQ(draw(r, 3), (std::vector<uint32_t>{0xE220A839u, 0x6E789E6Au, 0x06C45D18u}));
}

TEST_F(RandomTest, SeedAllReproducesEverySource) {
    seedAll(1234);
    const auto platform = draw(platformRandom(), 8);
    const auto engine = draw(engineRandom(), 8);
    seedAll(1234);
    EXPECT_EQ(draw(platformRandom(), 8), platform);
    EXPECT_EQ(draw(engineRandom(), 8), engine);
    // One seed, yet the two sources produce different sequences.
    EXPECT_NE(platform, engine);
    seedAll(1235);
    EXPECT_NE(draw(platformRandom(), 8), platform);
}

TEST_F(RandomTest, SourcesAreIndependent) {
    seedAll(99);
    const auto engine = draw(engineRandom(), 4);
    seedAll(99);
    // Had the sources shared any state, these 50 draws would shift the engine values compared
    // next.
    draw(platformRandom(), 50);
    EXPECT_EQ(draw(engineRandom(), 4), engine);
}

TEST_F(RandomTest, ScriptedValuesComeFirstThenTheGeneratorResumes) {
    seedAll(7);
    const auto plain = draw(platformRandom(), 3);
    seedAll(7);
    platformRandom().script(5);
    platformRandom().script(0xFFFFFFFFu);
    EXPECT_EQ(platformRandom().scriptedLeft(), 2u);
    EXPECT_EQ(arc4random(), 5u);  // the game's name binds to the platform source
    EXPECT_EQ(arc4random(), 0xFFFFFFFFu);
    // Queued values use up none of the seeded sequence: it begins at its first value, as without a
    // script.
    EXPECT_EQ(draw(platformRandom(), 3), plain);
}

TEST_F(RandomTest, SeedAllDropsScripts) {
    platformRandom().script(1);
    engineRandom().script(2);
    seedAll(3);
    EXPECT_EQ(platformRandom().scriptedLeft(), 0u);
    EXPECT_EQ(engineRandom().scriptedLeft(), 0u);
}

TEST_F(RandomTest, RangeMapsScriptedValuesByTheFixedFormula) {
    struct Case {
        uint32_t raw;
        int a, b, expected;
    };
    // The result is the lower bound plus raw modulo the number of values: for 10 in [1, 3], 10 % 3
    // = 1 gives 2. The full int range has 2^32 values, a count that does not fit in 32 bits, so
    // there the raw value is the offset itself.
    const Case cases[] = {
        {10, 1, 3, 2},
        {11, 1, 3, 3},
        {12, 1, 3, 1},
        {10, 3, 1, 2},  // reversed bounds are swapped
        {0xFFFFFFFFu, 5, 5, 5},
        {0xFFFFFFFFu, -10, -1, -10 + static_cast<int>(0xFFFFFFFFu % 10)},
        {0xFFFFFFFFu, INT_MIN, INT_MAX, INT_MAX},
        {0, INT_MIN, INT_MAX, INT_MIN},
        {7, 0, INT_MAX, 7},
    };
    for (const auto& c : cases) {
        engineRandom().script(c.raw);
        EXPECT_EQ(engineRandom().range(c.a, c.b), c.expected)
            << c.raw << " in [" << c.a << ", " << c.b << "]";
    }
}

TEST_F(RandomTest, RangeStaysInBoundsAndReachesEveryValue) {
    seedAll(kDefaultSeed);
    std::set<int> seen;
    // The fixed seed makes these draws the same on each run, so the check for all three values
    // cannot fail by chance.
    for (int i = 0; i < 600; ++i) {
        const int v = engineRandom().range(1, 3);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 3u);
    for (int i = 0; i < 1000; ++i) {
        const int v = engineRandom().range(-5, -2);
        ASSERT_GE(v, -5);
        ASSERT_LE(v, -2);
    }
}

}  // namespace
}  // namespace eng

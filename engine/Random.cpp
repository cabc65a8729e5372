// The C library may declare its own arc4random: pull its headers in before ours maps the name.
// clang-format off
#include <cstdint>
#include <cstdlib>

#include "engine/Random.h"
// clang-format on

namespace eng {

namespace {

constexpr uint64_t kEngineSeedMix = 0x9E3779B97F4A7C15ULL;

}  // namespace

void RandomSource::seed(uint64_t s) { state_ = s; }

uint32_t RandomSource::next32() {
    if (!scripted_.empty()) {
        const uint32_t v = scripted_.front();
        scripted_.pop_front();
        return v;
    }
    // SplitMix64 (Steele, Lea, Flood 2014); the high half has the better bits.
    state_ += 0x9E3779B97F4A7C15ULL;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<uint32_t>(z >> 32);
}

// Our own formula, fixed forever: a + next32() mod (b - a + 1), in 64 bits so that no span
// overflows. The slight modulo bias is part of the contract.
int RandomSource::range(int a, int b) {
    if (b < a) {
        const int t = a;
        a = b;
        b = t;
    }
    const int64_t span = static_cast<int64_t>(b) - static_cast<int64_t>(a) + 1;
    const int64_t offset = static_cast<int64_t>(next32()) % span;
    return static_cast<int>(static_cast<int64_t>(a) + offset);
}

// Both start as if seedAll(kDefaultSeed) had been called, so an unseeded run is reproducible too.
RandomSource& platformRandom() {
    static RandomSource source = [] {
        RandomSource r;
        r.seed(kDefaultSeed);
        return r;
    }();
    return source;
}

RandomSource& engineRandom() {
    static RandomSource source = [] {
        RandomSource r;
        r.seed(kDefaultSeed ^ kEngineSeedMix);
        return r;
    }();
    return source;
}

void seedAll(uint64_t s) {
    platformRandom().seed(s);
    platformRandom().clearScript();
    engineRandom().seed(s ^ kEngineSeedMix);
    engineRandom().clearScript();
}

}  // namespace eng

uint32_t pelvaro_arc4random() { return eng::platformRandom().next32(); }

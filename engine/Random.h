#pragma once
// Seedable, scriptable random sources. SplitMix64 so that a seed gives the same sequence on
// every machine and library.
#include <cstdint>
#include <cstdlib>  // any libc arc4random is declared before the mapping below
#include <deque>

namespace eng {

class RandomSource {
public:
    void seed(uint64_t s);
    uint32_t next32();  // scripted values first, then the generator
    void script(uint32_t v) { scripted_.push_back(v); }
    void clearScript() { scripted_.clear(); }
    size_t scriptedLeft() const { return scripted_.size(); }
    // Uniform integer in [a, b] by our own fixed formula.
    int range(int a, int b);

private:
    uint64_t state_ = 0x5eed5eed5eedULL;
    std::deque<uint32_t> scripted_;
};

// The platform's 32-bit source (what the game calls arc4random).
RandomSource& platformRandom();
// The engine's own random engine (uniform integers in a range).
RandomSource& engineRandom();

constexpr uint64_t kDefaultSeed = 20261227;
// Seeds both sources. The C library's rand() is left alone: the game never seeds it.
void seedAll(uint64_t s);

}  // namespace eng

// The name the game's code calls; the layer's own, whatever the C library declares.
uint32_t pelvaro_arc4random();
#define arc4random pelvaro_arc4random

#pragma once
// The completion overlay: after a delay, either the level-complete burst at the top centre of
// the window with "particle.mp3", or the step sparkle at a point with "particle 1.mp3". One
// effect can be pending: a new call before it fires replaces it. Each firing adds a system that
// stays, up to kKeptSystems: past that the oldest goes, so a player who fires it again and again
// (the trolley puzzle's connect and cut) grows nothing without bound.
#include <cstddef>
#include <deque>

#include "engine/Scene.h"
#include "engine/Types.h"

class ParticleSetup : public eng::Layer {
public:
    static eng::Scene* createScene();
    bool init() override;

    // `position` is in the overlay's space; the burst ignores it. A delay of 0 fires on the next frame.
    void ResetParticle(bool levelComplete, eng::Vec2 position, float delay);
    void ShowParticle(bool levelComplete, eng::Vec2 position, float delay);
    void ResetParticle1(bool levelComplete, eng::Vec2 position, float delay);

    static constexpr size_t kKeptSystems = 16;

    void ResetTimer(float dt = 0.0f);
    void ResetTimer1(float dt = 0.0f);

private:
    void addLevelComplete();
    void addSparkle(const char* plist);
    void keep(eng::Node* system, int z);

    std::deque<eng::Node*> systems_;  // oldest first; children of this overlay
    int levelComplete_ = 0;
    eng::Vec2 sparklePoint_;
};

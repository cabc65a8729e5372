/*
 * Builds a particle node that keeps just an emitting flag and a restart count, and journals its
 * creation and each reset.
 */
#include "engine/Particles.h"

#include "engine/Assets.h"
#include "engine/Journal.h"

namespace eng {

ParticleSystem* ParticleSystem::create(const std::string& plist) {
    auto* p = makeAutoreleased<ParticleSystem>();
    p->plist_ = plist;
    // The answer is dropped: the node is returned either way.
    Assets::instance().hasParticle(plist);
    Journal::instance().record("particles create", plist);
    return p;
}

bool ParticleSystem::init() {
    className_ = "ParticleSystem";
    anchor_ = {0.5f, 0.5f};
    return true;
}

void ParticleSystem::stopSystem() { active_ = false; }

void ParticleSystem::resetSystem() {
    active_ = true;
    ++restarts_;
    Journal::instance().record("particles reset", plist_);
}

}  // namespace eng

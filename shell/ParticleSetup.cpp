/*
 * Plays a completion effect some time after it is asked for. A Reset call stores the kind and the
 * point in fields and arms a one-shot timer; the timer method reads the fields when it fires,
 * picks burst or sparkle, and hands the new system to keep. Both timer methods read the same two
 * fields, so what they play follows the latest call, whichever method made it.
 */
#include "shell/ParticleSetup.h"

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Particles.h"
#include "engine/Random.h"
#include "shell/Vocabulary.h"
#include "shell/globals.h"

namespace {}  // namespace

eng::Scene* ParticleSetup::createScene() { return eng::sceneWith<ParticleSetup>(); }

bool ParticleSetup::init() {
    setClassName("ParticleSetup");
    return Layer::init();
}

void ParticleSetup::ResetParticle(bool levelComplete, eng::Vec2 position, float delay) {
    levelComplete_ = levelComplete ? 1 : 0;
    sparklePoint_ = position;
    // Re-arming the one timer restarts it: only the last call's effect fires.
    scheduleOnce(&ParticleSetup::ResetTimer, delay);
}

void ParticleSetup::ShowParticle(bool levelComplete, eng::Vec2 position, float delay) {
    ResetParticle(levelComplete, position, delay);
}

void ParticleSetup::ResetParticle1(bool levelComplete, eng::Vec2 position, float delay) {
    levelComplete_ = levelComplete ? 1 : 0;
    sparklePoint_ = position;
    scheduleOnce(&ParticleSetup::ResetTimer1, delay);
}

void ParticleSetup::addLevelComplete() {
    shell::playEffect("particle.mp3");
    eng::ParticleSystem* burst = eng::ParticleSystem::create("PhaseCompleteParticle.plist");
    burst->setScale(POSX, POSY);
    const eng::Size win = eng::Director::instance().getWinSize();
    burst->setPosition(win.width / 2, win.height);
    // The z below the sparkles' 10000 keeps a burst behind any sparkle still on the overlay.
    keep(burst, 9990);
}

void ParticleSetup::addSparkle(const char* plist) {
    eng::ParticleSystem* sparkle = eng::ParticleSystem::create(plist);
    sparkle->setScale(POSX, POSY);
    sparkle->setPosition(sparklePoint_);
    keep(sparkle, 10000);
}

void ParticleSetup::keep(eng::Node* system, int z) {
    // Making room before adding holds the count at 16 at most: the 17th firing removes the first
    // system. The child has to be removed while the deque still holds its pointer, so pop_front
    // comes second.
    if (systems_.size() >= kKeptSystems) {
        removeChild(systems_.front());
        systems_.pop_front();
    }
    addChild(system, z);
    systems_.push_back(system);
}

// Each firing adds a system that stays until the scene goes.
void ParticleSetup::ResetTimer(float /*dt*/) {
    if (levelComplete_) {
        addLevelComplete();
        return;
    }
    shell::playEffect("particle 1.mp3");
    addSparkle("ToolCompleted.plist");
}

void ParticleSetup::ResetTimer1(float /*dt*/) {
    if (levelComplete_) {
        addLevelComplete();
        return;
    }
    addSparkle("ToolCompleteParticle.plist");
    static const char* const kSparkles[] = {"tap sparkle 1.mp3", "tap sparkle 2.mp3", "tap sparkle 3.mp3",
                                            "tap sparkle 4.mp3"};
    // The mask keeps the low two bits, an index from 0 to 3: a draw of 6 gives 2, "tap sparkle
    // 3.mp3". It fits exactly four names, so a longer or shorter list needs another way to draw.
    shell::playEffect(kSparkles[arc4random() & 3u]);
}

// The cabin's passengers and the high-five hand, which the scene builds in both levels; in level
// 8 the passengers wait above the screen. Below them, the hooks where level 12 comes in.
#include <string>

#include "engine/Actions.h"
#include "engine/Journal.h"
#include "engine/Log.h"
#include "levels/cabin_flight/Phase5.h"
#include "levels/cabin_flight/Phase5Scene.h"
#include "shell/Helpers.h"
#include "shell/SoundAction.h"

using namespace cabin;

namespace {

// Only the passenger care shows the headphones again.
void showHeadphones(eng::SkeletonNode* skeleton, bool shown) {
    if (!shown) {
        shell::hideHeadphones(skeleton);
        return;
    }
    for (const char* name : {"Tool/Headphone_L", "Tool/Headphone_R"})
        if (eng::Slot* slot = skeleton->findSlot(name)) slot->color.a = 1.0f;
}

}  // namespace

void Phase5::set_charter() {
    for (int seat = 1; seat <= kSeats; ++seat) {
        const PassengerSpec& spec = kPassengerSpec[seatSlot(seat)];
        const std::string name = spec.skeleton;
        eng::SkeletonNode* body = eng::SkeletonNode::create(name + ".json", name + ".atlas", 1.0f);
        body->setPosition(at(spec.start));
        body->setScale(kPassengerScale * POSX, kPassengerScale * POSY);
        addChild(body, 20);
        shell::hideHeadphones(body);
        passengers_[seatSlot(seat)] = body;
    }
    const auto particles = [this](eng::ParticleSystem** out, const char* plist, const Point* places, int z) {
        for (int seat = 1; seat <= kSeats; ++seat) {
            eng::ParticleSystem* p = eng::ParticleSystem::create(plist);
            p->setScale(POSX, POSY);
            addChild(p, z);
            p->setPosition(at(places[seatSlot(seat)]));
            p->stopSystem();
            out[seatSlot(seat)] = p;
        }
    };
    particles(sleepParticles_, "Sleep_z.plist", kSleepParticleAt, 150);
    particles(musicParticles_, "effect_yinfu_z.plist", kMusicParticleAt, 50);
}

// The hand waits parked; its effect greets the scene with one "Hi_5.mp3" 0.2 s in.
void Phase5::create_clap() {
    clapHand_.create(this, 51);
    clapHand_.hand()->setScale(0.4f * POSX, 0.4f * POSY);
    clapHand_.glow()->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.2),
        eng::Spawn::create(SoundAction::create("Hi_5.mp3", 0.2f, 0), eng::ScaleTo::create(0.1, 1.0f))));
}

void Phase5::headphoneRule() {
    for (int seat = 1; seat <= kSeats; ++seat)
        if (eng::SkeletonNode* body = passengers_[seatSlot(seat)])
            showHeadphones(body, headphoneFlags_[seatSlot(seat)]);
}

// --- level 12 hooks ---
// Level 12 (the care of the passengers) starts here: `stage` goes from 4 to 5 so that level 8's
// end never fires, and its steps take over from this point. Until they are built the scene
// says so and waits; its Menu still leaves.
void Phase5::NewPhase() {
    if (stage_ != kTools) return;
    stage_ = kTools + 1;
    eng::Journal::instance().record("level not built", "Phase5 level 12");
    eng::logf("Phase5 level 12 is not built yet");
}

// The seat-back and belt tests pass only while `seatGate_` opens them (0 backs, 1 belts).
void Phase5::seatBackTest(const eng::Vec2& /*point*/) {}
void Phase5::beltTest(const eng::Vec2& /*point*/) {}
// The service buttons stand parked in level 8, the pillows and passengers above the screen.
void Phase5::serviceButtonTest(const eng::Vec2& /*point*/) {}
void Phase5::wakeTest(const eng::Vec2& /*point*/) {}
// Passes only once `highFivePhase_` is 1.
void Phase5::highFiveTest(const eng::Vec2& /*point*/) {}
void Phase5::dragServiceItem() {}
void Phase5::releaseServiceItem() {}
// Every seat had its pillow.
bool Phase5::serviceEnded() const { return false; }
void Phase5::endService() {}

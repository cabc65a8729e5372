/*
 * Gives level code its shared helpers: window geometry, a random fraction, effects, numbered
 * names, headphone slots and footsteps. The free functions keep nothing between calls and work on
 * their arguments or the engine's singletons. Only FootstepPair remembers something, namely which
 * foot comes next.
 */
#include "shell/Vocabulary.h"

#include <cstdio>

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "shell/SoundAction.h"

namespace shell {

eng::Size winSize() { return eng::Director::instance().getWinSize(); }

eng::Vec2 windowCentre() {
    const eng::Size win = winSize();
    return {win.width / 2, win.height / 2};
}

float randomFraction() { return static_cast<float>(arc4random() / 4294967296.0); }

unsigned playEffect(const std::string& file, bool loop) {
    return eng::Audio::instance().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

// The pattern must hold exactly one int conversion: "Phs1_Stamp%d.png" with 3 gives
// "Phs1_Stamp3.png". The buffer cuts a result longer than 127 characters.
std::string numbered(const char* pattern, int n) {
    char name[128];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

std::string numbered(const char* pattern, int a, int b) {
    char name[128];
    std::snprintf(name, sizeof name, pattern, a, b);
    return name;
}

namespace {
const char* const kHeadphoneSlots[2] = {"Tool/Headphone_L", "Tool/Headphone_R"};
}  // namespace

void hideHeadphones(eng::SkeletonNode* skeleton) {
    for (const char* name : kHeadphoneSlots)
        if (eng::Slot* slot = skeleton->findSlot(name)) slot->color.a = 0.0f;
}

void emptyHeadphones(eng::SkeletonNode* skeleton) {
    for (const char* name : kHeadphoneSlots) skeleton->setAttachment(name, "");
}

eng::Action* footsteps(unsigned times) { return stepPairs(kFootLeft, 0.68f, kFootRight, 0.7f, times); }

// `times` counts pairs, not steps: footsteps(3) queues six sounds, with holds of 3 x (0.68 + 0.7)
// = 4.14 s.
eng::Action* stepPairs(const char* left, float leftSeconds, const char* right, float rightSeconds,
                       unsigned times) {
    return eng::Repeat::create(eng::Sequence::create(SoundAction::create(left, leftSeconds, 0),
                                                     SoundAction::create(right, rightSeconds, 0)),
                               times);
}

void FootstepPair::step() {
    // Play first, then flip, so a fresh or reset pair starts on the left.
    playEffect(leftNext_ ? kFootLeft : kFootRight);
    leftNext_ = !leftNext_;
}

}  // namespace shell

/*
 * Makes sprites and backgrounds, and holds the tap sound, the scale pulses and the animation
 * lookups that go with them. The createSprite forms with x and y pass on to those with a point;
 * these get a placed and scaled sprite from makeSprite, which leaves the adding to them so that
 * the z order can differ. Both pulses end at the average scale, whatever scale the node had
 * before.
 */
#include "shell/Helpers.h"

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "shell/Vocabulary.h"
#include "shell/globals.h"

namespace {

const char* const kTapSound = "Other button.mp3";

// Steps 1 to 3 of every form: make, place, scale under a layer.
eng::Sprite* makeSprite(eng::Node* parent, const std::string& file, const eng::Vec2& position) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    sprite->setPosition(position);
    // Layers of every derived class count, so ask the type, not the kind tag.
    if (dynamic_cast<eng::Layer*>(parent)) sprite->setScale(POSX, POSY);
    return sprite;
}

using shell::windowCentre;

}  // namespace

eng::Sprite* createSprite(eng::Node* parent, const std::string& file, float x, float y) {
    return createSprite(parent, file, eng::Vec2(x, y));
}

eng::Sprite* createSprite(eng::Node* parent, const std::string& file, float x, float y, int zOrder) {
    return createSprite(parent, file, eng::Vec2(x, y), zOrder);
}

eng::Sprite* createSprite(eng::Node* parent, const std::string& file, const eng::Vec2& position) {
    eng::Sprite* sprite = makeSprite(parent, file, position);
    parent->addChild(sprite);
    return sprite;
}

eng::Sprite* createSprite(eng::Node* parent, const std::string& file, const eng::Vec2& position, int zOrder) {
    eng::Sprite* sprite = makeSprite(parent, file, position);
    parent->addChild(sprite, zOrder);
    return sprite;
}

eng::Sprite* createBackground(eng::Node* parent, const std::string& image, const char* wide) {
    eng::Sprite* sprite = nullptr;
    // A null `wide` falls through to the plain image even with the wide layout on.
    if (wide && isIphone5) {
        // The wide image is drawn for the stretched canvas already.
        sprite = eng::Sprite::create(wide);
        sprite->setPosition(windowCentre());
    } else {
        sprite = eng::Sprite::create(image);
        sprite->setPosition(windowCentre());
        sprite->setScale(POSX, POSY);
    }
    parent->addChild(sprite);
    return sprite;
}

void TapSound() { shell::playEffect(kTapSound); }

void TapButtonSound() { shell::playEffect(kTapSound); }

void ScaleInOutEffectOnce(eng::Node* node) {
    const float scale = AVGSCALE;
    const auto down = static_cast<float>(0.9 * static_cast<double>(scale));
    eng::Action* pulse =
        eng::Sequence::create(eng::ScaleTo::create(0.2, down), eng::ScaleTo::create(0.2, scale));
    // The tag lets a caller find or stop this pulse; the one in TapEffect carries none.
    pulse->setTag(kScalePulseTag);
    node->runAction(pulse);
}

void TapEffect(eng::Node* node) {
    const float scale = AVGSCALE;
    eng::Action* pulse =
        eng::Sequence::create(eng::ScaleTo::create(0.2, scale * 1.1f), eng::ScaleTo::create(0.2, scale));
    // The easing wraps the whole 0.4 s sequence rather than each half, so the overshoot falls on
    // the way back to the average scale.
    node->runAction(eng::EaseBackOut(pulse));
}

float GetAnimationDuration(eng::SkeletonNode* skeleton, const std::string& name) {
    // A missing skeleton, missing data and an unknown name all give 0, so a caller cannot tell
    // them from an animation of no length.
    if (!skeleton || !skeleton->data()) return 0.0f;
    for (const eng::AnimationData& a : skeleton->data()->animations())
        if (a.name == name) return static_cast<float>(a.duration);
    return 0.0f;
}

bool CompareRunningAnimation(eng::SkeletonNode* skeleton, const std::string& name) {
    if (!skeleton) return false;
    const eng::TrackEntry* entry = skeleton->getCurrent(0);
    // An empty track has no entry to follow, so each pointer is tested before the next is used.
    return entry && entry->animation && entry->animation->name == name;
}

void PrintAllAnimation(eng::SkeletonNode* skeleton) {
    if (!skeleton || !skeleton->data()) return;
    for (const eng::AnimationData& a : skeleton->data()->animations())
        eng::logf("%s,%f", a.name.c_str(), a.duration);
}

// No table is consulted. When the argument is a temporary string, the pointer is good only until
// the end of the calling expression.
const char* ZyvMultiLanguageString(const std::string& text) { return text.c_str(); }

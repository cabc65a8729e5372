/*
 * Holds a percentage for a sprite and animates it with two interval actions. Their updates go
 * linearly from from_ to to_ through setPercentage, which clamps to 0..100; a target that is not a
 * ProgressBar is left alone.
 */
#include "engine/ProgressBar.h"

#include <algorithm>

namespace eng {

ProgressBar* ProgressBar::create(Sprite* sprite) {
    auto* p = makeAutoreleased<ProgressBar>();
    p->sprite_ = sprite;
    if (sprite) {
        sprite->retain();
        // Copied once: later changes of the sprite's size do not reach the bar.
        p->setContentSize(sprite->getContentSize());
    }
    return p;
}

ProgressBar::~ProgressBar() {
    if (sprite_) sprite_->release();
}

bool ProgressBar::init() {
    className_ = "ProgressBar";
    anchor_ = {0.5f, 0.5f};
    return true;
}

void ProgressBar::setPercentage(float p) { percentage_ = std::max(0.0f, std::min(100.0f, p)); }

ProgressFromTo* ProgressFromTo::create(double seconds, float from, float to) {
    auto* a = new ProgressFromTo();
    a->setDuration(seconds);
    a->from_ = from;
    a->to_ = to;
    a->autorelease();
    return a;
}

void ProgressFromTo::update(float t) {
    // From 20 to 80, t = 0.25 gives 20 + 60 * 0.25 = 35.
    if (auto* bar = dynamic_cast<ProgressBar*>(target_)) bar->setPercentage(from_ + (to_ - from_) * t);
}

ProgressTo* ProgressTo::create(double seconds, float to) {
    auto* a = new ProgressTo();
    a->setDuration(seconds);
    a->to_ = to;
    a->autorelease();
    return a;
}

void ProgressTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Read at the start, not in create, so the bar moves on from its percentage at that moment.
    if (auto* bar = dynamic_cast<ProgressBar*>(target)) from_ = bar->getPercentage();
}

void ProgressTo::update(float t) {
    if (auto* bar = dynamic_cast<ProgressBar*>(target_)) bar->setPercentage(from_ + (to_ - from_) * t);
}

}  // namespace eng

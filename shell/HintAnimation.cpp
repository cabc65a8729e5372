/*
 * Shows the player where to touch or drag, using a hand, an arrow and a ring that init makes once
 * and every hint reuses. Each form stops its sprite's running actions, places it and starts new
 * ones, so the last call on a sprite wins, while the ring can pulse beside the hand. rotation_ is
 * read when a form starts, so a change to it shows from the next hint on. Sprites out of use stay
 * children of the layer, far off the canvas at opacity 0.
 */
#include "shell/HintAnimation.h"

#include "engine/Actions.h"
#include "engine/Log.h"
#include "shell/globals.h"

namespace {
constexpr float kUnseen = 1000000.0f;
const eng::Vec2 kPutAway{10000.0f, 100000.0f};
}  // namespace

eng::Scene* HintAnimation::createScene() { return eng::sceneWith<HintAnimation>(); }

bool HintAnimation::init() {
    setClassName("HintAnimation");
    if (!Layer::init()) return false;
    hand_ = makeHintSprite("Indication_Hand.png");
    arrow_ = makeHintSprite("Arrow_Indication.png");
    ring_ = makeHintSprite("Indication.png");
    return true;
}

eng::Sprite* HintAnimation::makeHintSprite(const char* image) {
    eng::Sprite* sprite = eng::Sprite::create(image);
    sprite->setScale(AVGSCALE);
    sprite->setPosition(kUnseen, kUnseen);
    addChild(sprite, 0);
    // Each form has to bring the opacity back itself; showing the sprite is not enough.
    sprite->setOpacity(0);
    return sprite;
}

bool HintAnimation::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    return true;
}

void HintAnimation::onTouchMoved(eng::Touch* touch, eng::Event* /*event*/) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

void HintAnimation::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    eng::logf("----------------------------------------");
    eng::logf("HintAnimation touch %f %f", touchPoint_.x, touchPoint_.y);
    eng::logf("----------------------------------------");
}

// --- blink ---

void HintAnimation::blinkAt(eng::Vec2 point) {
    hand_->stopAllActions();
    hand_->setRotation(static_cast<float>(rotation_));
    // A slide may have been stopped while the hand was hidden, and fading in would not make it
    // visible again.
    hand_->runAction(eng::Show::create());
    hand_->setPosition(point);
    // One cycle takes 0.5 + 0.5 + 0.3 + 0.2 = 1.5 s.
    hand_->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::FadeIn::create(0.5), eng::DelayTime::create(0.5),
                              eng::FadeOut::create(0.3), eng::DelayTime::create(0.2))));
}

// A delayed blink cut short (by HideHint or another form) leaves the hand at scale 0: every
// form on the hand and its putting away give it back its size.
void HintAnimation::restoreHand() { hand_->setScale(POSX, POSY); }

void HintAnimation::BlinkHint(eng::Vec2 point) {
    restoreHand();
    blinkAt(point);
}

void HintAnimation::BlinkHint(eng::Vec2 point, float delay) {
    // Hidden by its size, because the blink drives the opacity from the start. With a delay of 2 s
    // the hand appears 0.5 s into the second cycle, just as it is fully faded in.
    hand_->setScale(0.0f);
    // The blink first, since it stops the hand's actions; the scale-up then runs beside it, so
    // the hand appears in mid-cycle.
    blinkAt(point);
    hand_->runAction(
        eng::Sequence::create(eng::DelayTime::create(delay), eng::ScaleTo::create(0.0, POSX, POSY)));
}

// --- ring ---

void HintAnimation::pulseRing(eng::Vec2 point, float delay, float top, float bottom) {
    const float avg = AVGSCALE;
    ring_->setScale(avg);
    ring_->stopAllActions();
    // Drawn over the hand and the arrow, which init adds at order 0.
    ring_->setLocalZOrder(100000);
    // Unseen at the opacity it had until the delay is over.
    ring_->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::FadeTo::create(0.01, 255),
                                           eng::ScaleTo::create(0.0, top * avg)));
    ring_->setRotation(static_cast<float>(rotation_));
    ring_->runAction(eng::Show::create());
    ring_->setPosition(point);
    // Starts at once, beside the delayed fade. With an average scale of 1, RoundHint swings
    // between 0.8 and 0.3 in a cycle of 1.02 s.
    ring_->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(0.5, bottom * avg), eng::DelayTime::create(0.01),
                              eng::ScaleTo::create(0.5, top * avg), eng::DelayTime::create(0.01))));
}

void HintAnimation::RoundHint(eng::Vec2 point, float delay) { pulseRing(point, delay, 0.8f, 0.3f); }

void HintAnimation::RoundHint_small(eng::Vec2 point, float delay) { pulseRing(point, delay, 0.4f, 0.1f); }

// --- slides ---

void HintAnimation::slide(eng::Sprite* sprite, float delay, float x1, float y1, float x2, float y2,
                          int repeat, int seconds) {
    // Both ends move right by 50 design units: with POSX at 1, an x1 of 100 starts the slide at
    // 150. TwoWayHintAnimation uses its points as given.
    const eng::Vec2 from{x1 + 50 * POSX, y1};
    const eng::Vec2 to{x2 + 50 * POSX, y2};
    sprite->stopAllActions();
    sprite->setRotation(static_cast<float>(rotation_));
    sprite->setPosition(from);
    // The sprite jumps back while hidden, so only the forward move is seen. With `seconds` 2 and
    // `repeat` 3 the passes take 3 * 2.2 = 6.6 s after the delay, and the sprite ends visible at
    // its start.
    eng::Action* cycle =
        eng::Sequence::create(eng::MoveTo::create(seconds, to), eng::Hide::create(), eng::Place::create(from),
                              eng::DelayTime::create(0.2), eng::Show::create());
    // A slide stopped while the sprite was hidden must not start the next one unseen.
    eng::Action* appear = eng::Spawn::create(eng::FadeTo::create(0.0, 255), eng::Show::create());
    // `repeat` must not be negative: the cast to unsigned would turn it into a huge count.
    sprite->runAction(eng::Sequence::create(eng::DelayTime::create(delay), appear,
                                            eng::Repeat::create(cycle, static_cast<unsigned>(repeat))));
}

void HintAnimation::OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeat,
                                        int seconds) {
    restoreHand();
    slide(hand_, delay, x1, y1, x2, y2, repeat, seconds);
}

void HintAnimation::OneWayHintAnimation_telqa(float delay, float x1, float y1, float x2, float y2, int repeat,
                                              int seconds) {
    // The arrow needs no scale put back, since no form here changes the one it got in init.
    slide(arrow_, delay, x1, y1, x2, y2, repeat, seconds);
}

void HintAnimation::TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeat,
                                        int seconds) {
    restoreHand();
    hand_->stopAllActions();
    hand_->setRotation(static_cast<float>(rotation_));
    hand_->runAction(eng::Show::create());
    hand_->setPosition(x1, y1);
    // `seconds` is the time for each way, so 1 s with a `repeat` of 2 moves the hand for 4 s.
    eng::Action* thereAndBack =
        eng::Sequence::create(eng::MoveTo::create(seconds, {x2, y2}), eng::MoveTo::create(seconds, {x1, y1}));
    hand_->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::FadeTo::create(0.0, 255),
                                           eng::Repeat::create(thereAndBack, static_cast<unsigned>(repeat))));
}

// --- hide ---

void HintAnimation::putAway(eng::Sprite* sprite) {
    // Stopped first, or a running move or fade would bring the sprite back into sight.
    sprite->stopAllActions();
    sprite->setPosition(kPutAway);
    sprite->setOpacity(0);
}

void HintAnimation::HideHint() {
    putAway(hand_);
    restoreHand();
    putAway(ring_);
}

// Leaves a hint on the hand running.
void HintAnimation::HideRoundHint() { putAway(ring_); }

#pragma once
// The hint overlay: a pointing hand that blinks at a spot or slides along a path, a pulsing
// ring that marks a spot, and an arrow that slides. It only animates its own three sprites;
// points are in the overlay's own space (the caller's design values already multiplied out).
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Types.h"

class HintAnimation : public eng::Layer {
public:
    static eng::Scene* createScene();
    bool init() override;

    // Never bound to a listener.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // The hand blinks at the point, forever.
    void BlinkHint(eng::Vec2 point);
    // The same, but the hand stays unseen until `delay` s have passed; the blink runs meanwhile.
    void BlinkHint(eng::Vec2 point, float delay);
    // The ring pulses at the point, forever, and turns opaque once `delay` s have passed.
    void RoundHint(eng::Vec2 point, float delay);
    void RoundHint_small(eng::Vec2 point, float delay);
    // The hand slides from (x1, y1) to (x2, y2), both shifted 50 right, `repeat` times (taken
    // unsigned: -1 slides until stopped), `seconds` s a slide, after `delay` s.
    void OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeat, int seconds);
    // The same slide with the arrow.
    void OneWayHintAnimation_telqa(float delay, float x1, float y1, float x2, float y2, int repeat,
                                   int seconds);
    void TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeat, int seconds);
    // Hand and ring stopped and parked off-screen, transparent.
    void HideHint();
    void HideRoundHint();

    eng::Sprite* handSprite() const { return hand_; }
    eng::Sprite* ringSprite() const { return ring_; }
    // Opacity 255 means an arrow slide is showing.
    eng::Sprite* arrowSprite() const { return arrow_; }

private:
    eng::Sprite* makeHintSprite(const char* image);
    void blinkAt(eng::Vec2 point);
    void pulseRing(eng::Vec2 point, float delay, float top, float bottom);
    void slide(eng::Sprite* sprite, float delay, float x1, float y1, float x2, float y2, int repeat,
               int seconds);
    static void putAway(eng::Sprite* sprite);
    void restoreHand();

    eng::Vec2 touchPoint_;
    eng::Sprite* hand_ = nullptr;
    eng::Sprite* ring_ = nullptr;
    eng::Sprite* arrow_ = nullptr;
    int rotation_ = 0;
};

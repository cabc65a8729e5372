/*
 * Declares a node pairing a sprite with a fill percentage, and two interval actions that animate
 * it: one between two given values, the other from the value found at its start.
 */
#pragma once
// A horizontal bar over a sprite's image, filling from the left.
#include "engine/Actions.h"
#include "engine/Sprite.h"

namespace eng {

class ProgressBar : public Node {
public:
    static ProgressBar* create(Sprite* sprite);
    ~ProgressBar() override;
    bool init() override;
    NodeKind kind() const override { return NodeKind::ProgressBar; }

    void setPercentage(float p);
    float getPercentage() const { return percentage_; }
    // Borrowed: the bar's own reference lasts until its destructor, so retain the sprite to keep
    // it longer.
    Sprite* getSprite() const { return sprite_; }
    void setMidpoint(const Vec2& m) { midpoint_ = m; }
    void setBarChangeRate(const Vec2& r) { rate_ = r; }
    void setTypeBar() {}

private:
    Sprite* sprite_ = nullptr;  // retained
    float percentage_ = 0.0f;
    Vec2 midpoint_{0, 1};
    Vec2 rate_{1, 0};
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(double seconds, float from, float to);
    void update(float t) override;

private:
    float from_ = 0, to_ = 100;
};

class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(double seconds, float to);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    // from_ is replaced by the bar's percentage at each start; 0 remains only for other targets.
    float from_ = 0, to_ = 100;
};

}  // namespace eng

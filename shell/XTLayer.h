#pragma once
// A layer base that turns raw touches into gestures: tap, double tap, long tap and swipes in
// four directions. Gesture input stays off until a subclass calls xtTouchEnabled(true); then
// the subclass overrides the hooks it wants (all empty here).
#include <cstdint>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Types.h"

class XTLayer : public eng::Layer {
public:
    // y grows upwards: 2 is a swipe down the screen, 3 one up it.
    enum XTTouchDirection {
        XTLayerTouchDirectionRight = 0,
        XTLayerTouchDirectionLeft = 1,
        XTLayerTouchDirectionDown = 2,
        XTLayerTouchDirectionUp = 3
    };

    XTLayer();
    ~XTLayer() override = default;

    void onExit() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesCancelled(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    // Hooks for subclasses.
    virtual void xtTouchesBegan(const std::vector<eng::Touch*>& /*touches*/, eng::Event* /*event*/) {}
    virtual void xtTouchesMoved(const std::vector<eng::Touch*>& /*touches*/, eng::Event* /*event*/) {}
    virtual void xtTouchesEnded(const std::vector<eng::Touch*>& /*touches*/, eng::Event* /*event*/) {}
    virtual void xtTouchesBegan(eng::Vec2 /*position*/) {}
    virtual void xtTouchesMoved(eng::Vec2 /*position*/) {}
    virtual void xtTouchesEnded(eng::Vec2 /*position*/) {}
    virtual void xtTapGesture(eng::Vec2 /*position*/) {}
    virtual void xtDoubleTapGesture(eng::Vec2 /*position*/) {}
    virtual void xtLongTapGesture(eng::Vec2 /*position*/) {}
    virtual void xtSwipeGesture(XTTouchDirection /*direction*/, float /*distance*/, float /*speed*/) {}

    virtual void xtTouchEnabled(bool on);
    virtual void xtTouchMode(eng::Layer::TouchMode mode);

    // Wall-clock milliseconds (the injectable clock of shell/WallClock.h).
    static int64_t millisecondNow();
    // The double-tap window's end: resolves the taps counted in it.
    void tapHandler(float dt);

    XTTouchDirection swipeDirection() const { return swipeDirection_; }
    int tapCount() const { return tapCount_; }

protected:
    XTTouchDirection swipeDirection_ = XTLayerTouchDirectionRight;
    float swipeThreshold_ = 30.0f;  // percent of the window side
    float swipeTime_ = 500.0f;      // ms; a swipe must end sooner
    float tapThreshold_ = 10.0f;
    float tapTime_ = 250.0f;
    float longTapThreshold_ = 10.0f;
    float longTapTime_ = 2000.0f;   // ms held (without a swipe) for a long tap
    float doubleTapTime_ = 250.0f;  // ms after a first tap in which a second one counts
    eng::Vec2 touchStartPoint_;
    eng::Vec2 touchMovePoint_;
    eng::Vec2 touchBeginPoint_;
    eng::Vec2 touchEndPoint_;
    bool touchHasMoved_ = false;
    int64_t touchStartTime_ = 0;
    int tapCount_ = 0;

private:
    eng::Vec2 locationInLayer(const std::vector<eng::Touch*>& touches) const;
    bool isHorizontalSwipe(float dx, float dy, int64_t elapsed) const;
    bool isVerticalSwipe(float dx, float dy, int64_t elapsed) const;
    void countTap();
};

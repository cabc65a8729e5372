#include "shell/XTLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "shell/WallClock.h"

XTLayer::XTLayer() { setClassName("XTLayer"); }

void XTLayer::onExit() {
    xtTouchEnabled(false);
    Layer::onExit();
}

// --- the layer's touch-enabled flag and listener ---

void XTLayer::xtTouchEnabled(bool on) {
    // The layer keeps the listener: one by one it binds the single-touch callbacks, all at once
    // the multi-touch ones, and off it removes the kept listener.
    setTouchEnabled(on);
}

void XTLayer::xtTouchMode(eng::Layer::TouchMode mode) {
    if (mode == getTouchMode()) return;
    setTouchMode(mode);
    if (isTouchEnabled()) {
        // A new listener of the new kind.
        xtTouchEnabled(false);
        xtTouchEnabled(true);
    }
}

int64_t XTLayer::millisecondNow() { return shell::wallClockMillis(); }

// --- single-touch callbacks: each a one-element list ---

bool XTLayer::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    onTouchesBegan({touch}, event);
    return true;
}

void XTLayer::onTouchMoved(eng::Touch* touch, eng::Event* event) { onTouchesMoved({touch}, event); }

void XTLayer::onTouchEnded(eng::Touch* touch, eng::Event* event) { onTouchesEnded({touch}, event); }

// A cancelled touch is no gesture: no swipe, tap or long tap comes of it.
void XTLayer::onTouchCancelled(eng::Touch* /*touch*/, eng::Event* /*event*/) {}

// --- the gesture rule ---

eng::Vec2 XTLayer::locationInLayer(const std::vector<eng::Touch*>& touches) const {
    return convertToNodeSpace(touches.front()->getLocation());
}

void XTLayer::onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    touchHasMoved_ = false;
    touchStartTime_ = millisecondNow();
    const eng::Vec2 point = locationInLayer(touches);
    touchStartPoint_ = point;
    touchBeginPoint_ = touchStartPoint_;
    xtTouchesBegan(point);
    xtTouchesBegan(touches, event);
}

void XTLayer::onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    touchHasMoved_ = true;
    touchMovePoint_ = locationInLayer(touches);
    xtTouchesMoved(touchMovePoint_);
    xtTouchesMoved(touches, event);
}

bool XTLayer::isHorizontalSwipe(float dx, float dy, int64_t elapsed) const {
    const float width = eng::Director::instance().getWinSize().width;
    return std::fabs(dx) > std::fabs(dy) && std::fabs(dx) / width * 100.0f > swipeThreshold_ &&
           static_cast<float>(elapsed) < swipeTime_;
}

bool XTLayer::isVerticalSwipe(float dx, float dy, int64_t elapsed) const {
    const float height = eng::Director::instance().getWinSize().height;
    return std::fabs(dy) > std::fabs(dx) && std::fabs(dy) / height * 100.0f > swipeThreshold_ &&
           static_cast<float>(elapsed) < swipeTime_;
}

void XTLayer::countTap() {
    if (tapCount_ == 0) {
        // The first tap opens the double-tap window.
        touchStartTime_ = millisecondNow();
        schedule(&XTLayer::tapHandler, doubleTapTime_ / 1000.0f);
    }
    ++tapCount_;
}

void XTLayer::onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    touchEndPoint_ = locationInLayer(touches);
    const int64_t elapsed = millisecondNow() - touchStartTime_;
    // A swipe inside one millisecond still has a speed.
    const auto speedTime = static_cast<float>(std::max<int64_t>(elapsed, 1));
    const float dx = touchStartPoint_.x - touchEndPoint_.x;
    const float dy = touchStartPoint_.y - touchEndPoint_.y;

    if (isHorizontalSwipe(dx, dy, elapsed)) {
        swipeDirection_ = dx < 0 ? XTLayerTouchDirectionRight : XTLayerTouchDirectionLeft;
        xtSwipeGesture(swipeDirection_, std::fabs(dx), std::fabs(dx) / speedTime);
    } else if (isVerticalSwipe(dx, dy, elapsed)) {
        swipeDirection_ = dy < 0 ? XTLayerTouchDirectionUp : XTLayerTouchDirectionDown;
        xtSwipeGesture(swipeDirection_, std::fabs(dy), std::fabs(dy) / speedTime);
    } else if (static_cast<float>(elapsed) < longTapTime_) {
        countTap();
    } else {
        xtLongTapGesture(touchEndPoint_);
    }
    xtTouchesEnded(touchEndPoint_);
    xtTouchesEnded(touches, event);
}

void XTLayer::onTouchesCancelled(const std::vector<eng::Touch*>& /*touches*/, eng::Event* /*event*/) {}

void XTLayer::tapHandler(float /*dt*/) {
    unschedule(&XTLayer::tapHandler);
    const int taps = tapCount_;
    tapCount_ = 0;
    if (taps == 1) {
        // A finger that wandered was not a tap.
        if (!touchHasMoved_) xtTapGesture(touchEndPoint_);
    } else if (taps == 2) {
        xtDoubleTapGesture(touchEndPoint_);
    }
}

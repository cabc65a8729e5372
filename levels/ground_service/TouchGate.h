#pragma once
// A scene's own touch input switch. It may be thrown before the scene's listener exists (both
// trolley scenes lock input first thing and register their listener last); the listener takes
// the switch's state when it is attached.
#include "engine/EventDispatcher.h"

namespace trolley {

class TouchGate {
public:
    void attach(eng::TouchListener* listener) {
        listener_ = listener;
        apply();
    }
    void set(bool on) {
        on_ = on;
        apply();
    }
    bool isOn() const { return on_; }

private:
    void apply() {
        if (listener_) listener_->setEnabled(on_);
    }
    eng::TouchListener* listener_ = nullptr;
    bool on_ = true;
};

}  // namespace trolley

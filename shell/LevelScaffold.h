#pragma once
// The opening every level repeats, and its input lock. A level's init reads:
//
//     const shell::OpenedLevel opened = shell::openLevel(this, {ScreenName::Phase3, {1000, 1000, 99}});
//     ... build the scene ...
//     input_ = shell::listenAsLevel(this, &Phase3::EnabledKeyBack);
//
// and a step that locks input for t seconds: shell::lockInput(this, input_.touch, &Phase3::EnableTouch, t).
#include <climits>

#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "shell/Listeners.h"

class HintAnimation;
class ParticleSetup;
class SettingButton;

namespace shell {

// An overlay of type T added to `parent` at z, or null when it failed to build.
template <class T>
T* addOverlay(eng::Node* parent, int z) {
    T* overlay = eng::createInline<T>();
    if (overlay) parent->addChild(overlay, z);
    return overlay;
}

// The overlays a level adds at its opening, in this order, at these z-orders; kNone leaves
// one out (the level adds it later, or on another parent).
struct LevelOverlays {
    static constexpr int kNone = INT_MIN;
    int hintZ = kNone;
    int particleZ = kNone;
    int settingsZ = kNone;
};

struct LevelOpening {
    // The analytics screen name: the game's title, a colon and the class name.
    const char* screenName = "";
    LevelOverlays overlays;
    // Level 2's scenes switch the host's multi-touch off; nothing switches it on again.
    bool multiTouchOff = false;
};

struct OpenedLevel {
    HintAnimation* hint = nullptr;
    ParticleSetup* particle = nullptr;
    SettingButton* settings = nullptr;
};

// Reports the screen, tells the host this is not the title menu, hides the promotion button
// and adds the overlays asked for.
OpenedLevel openLevel(eng::Layer* layer, const LevelOpening& opening);

struct LevelInput {
    eng::TouchListener* touch = nullptr;
    eng::KeyboardListener* keys = nullptr;
};

enum class Dispatcher { SwitchOn, Leave };

// The level's key listener (Back does nothing in a level; on after 1.0 s through the level's
// own member) and its single-touch listener; by default the whole dispatcher back on, as the
// screen after a step that switched it off must. A level follows one finger at a time, so that a
// second finger neither takes a second item nor drops the first; a scene where two fingers work
// together (one drives, the other taps) asks for `Fingers::Any`.
template <class T>
LevelInput listenAsLevel(T* layer, void (T::*enableKeys)(float), Dispatcher dispatcher = Dispatcher::SwitchOn,
                         Fingers fingers = Fingers::One) {
    LevelInput input;
    input.keys = listenToKeys(layer, enableKeys);
    input.touch = listenToTouches(layer, fingers);
    if (dispatcher == Dispatcher::SwitchOn) eng::EventDispatcher::instance().setEnabled(true);
    return input;
}

// Input off now, back on when the level's own member timer `enable` fires `seconds` later
// (arming it again restarts it: the later lock wins).
template <class T>
void lockInput(T* layer, eng::TouchListener* touch, void (T::*enable)(float), float seconds) {
    touch->setEnabled(false);
    layer->scheduleOnce(enable, seconds);
}

}  // namespace shell

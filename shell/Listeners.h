#pragma once
// The listeners every screen, level and overlay registers, the same way each time.
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"

namespace shell {

// A single-touch listener on the layer's own began/moved/ended/cancelled handlers, with
// scene-graph priority and no swallowing. A cancelled touch (the app sent away mid-drag) goes
// to the cancelled handler, never to the ended one: it must end what the touch held (a dragged
// item home, a held control let go) without completing it. The base layer's does nothing.
// With `Fingers::One` a touch that begins while another is held never reaches the layer: a scene
// that follows one dragged item at a time would otherwise drop the first mid-way.
enum class Fingers { Any, One };
eng::TouchListener* listenToTouches(eng::Layer* layer, Fingers fingers = Fingers::Any);

// A keyboard listener on the layer's key-release handler, registered off.
eng::KeyboardListener* listenToKeysOff(eng::Layer* layer);

// The same, switched on by `enable` one second after it is built, as every screen does.
template <class T>
eng::KeyboardListener* listenToKeys(T* layer, void (T::*enable)(float)) {
    eng::KeyboardListener* listener = listenToKeysOff(layer);
    layer->scheduleOnce(enable, 1.0f);
    return listener;
}

}  // namespace shell

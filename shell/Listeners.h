#pragma once
// The listeners every screen, level and overlay registers, the same way each time.
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"

namespace shell {

// A single-touch listener on the layer's own began/moved/ended handlers, with scene-graph
// priority and no swallowing. A cancelled touch (the app sent away mid-drag) is handed to the
// ended handler, so no drag or held control is left running.
eng::TouchListener* listenToTouches(eng::Layer* layer);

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

#pragma once
// How the engine layer reaches the game it runs, and the "new process" reset.
#include <functional>
#include <string>

namespace eng {

struct GameBinding {
    // The host's native start-up: creates the application object.
    std::function<void()> startProcess;
    // Brings the game's globals back to their start values and empties its caches.
    std::function<void()> resetProcess;
    // A shell global by name, as text ("1", "true", a path); false when unknown.
    std::function<bool(const std::string& name, std::string& value)> readGlobal;
};

void setGameBinding(GameBinding binding);
const GameBinding& gameBinding();

// Everything a process holds goes: scenes, nodes, actions, timers, listeners, textures, audio
// state, host changes, parse counts and the game's globals; the random sources are seeded
// again. The settings store stays, reloaded from its file (only flushed writes survive).
void newProcess(unsigned long long seed);

// The end of the process: everything it holds is released (so that leak checks see none).
void endProcess();

}  // namespace eng

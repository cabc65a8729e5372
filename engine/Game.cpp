/*
 * Keeps the one table of game callbacks and resets the engine's singletons around a run, either
 * for a fresh start or for the end of one. Both resets drop the director's state first, then the
 * game's, then audio and textures.
 */
#include "engine/Game.h"

#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/Skeleton.h"

namespace eng {

namespace {
GameBinding& binding() {
    static GameBinding b;
    return b;
}
}  // namespace

void setGameBinding(GameBinding b) { binding() = std::move(b); }

const GameBinding& gameBinding() { return binding(); }

void newProcess(unsigned long long seed) {
    Director::instance().reset();
    // The callback is optional, and calling an empty std::function would throw.
    if (binding().resetProcess) binding().resetProcess();
    Audio::instance().reset();
    TextureCache::instance().reset();
    HostRegistry::instance().restoreDefaults();
    EventDispatcher::instance().setMultiTouch(true);
    resetParseCounts();
    Log::instance().forgetMissingNames();
    seedAll(seed);
    Settings::instance().reload();
}

void endProcess() {
    Director::instance().reset();
    if (binding().resetProcess) binding().resetProcess();
    Audio::instance().reset();
    TextureCache::instance().reset();
}

}  // namespace eng

#include "shell/GameBinding.h"

#include "engine/Game.h"
#include "shell/GameApp.h"
#include "shell/SkeletonCache.h"
#include "shell/WallClock.h"
#include "shell/globals.h"
#include "shell/host/AndroidJNI.h"

namespace shell {

namespace {
GameApp* g_app = nullptr;

// The host's native start-up. A second one replaces the first instance, which then goes.
void startProcess() {
    GameApp* earlier = g_app;
    g_app = new GameApp();
    delete earlier;
}

void resetProcess() {
    resetGlobals();
    SkeletonCache::instance().clear();
    bindWallClockToJournal();
}
}  // namespace

void installGame() {
    // The runtime's loader carries the cache for the whole process.
    SkeletonCache::instance().install();
    // The host may call the native entry points from its first moment on.
    registerHostEntryPoints();
    eng::GameBinding binding;
    binding.startProcess = startProcess;
    binding.resetProcess = resetProcess;
    binding.readGlobal = readGlobal;
    eng::setGameBinding(binding);
}

}  // namespace shell

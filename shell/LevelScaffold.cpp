/*
 * Makes the host calls that open a level, then adds the overlays it asked for and hands back
 * pointers to them.
 */
#include "shell/LevelScaffold.h"

#include "shell/HintAnimation.h"
#include "shell/ParticleSetup.h"
#include "shell/SettingButton.h"
#include "shell/host/GoogleAnalytics.h"
#include "shell/host/demoClass.h"

namespace shell {

OpenedLevel openLevel(eng::Layer* layer, const LevelOpening& opening) {
    GoogleAnalytics::sendScreen(opening.screenName);
    demoClass::ZyvPromotion_ShowHomeScreenPopup(false);
    demoClass::ZyvPromotion_HideMoreButton();
    if (opening.multiTouchOff) demoClass::setMultiTouchOn(false);

    OpenedLevel opened;
    const LevelOverlays& z = opening.overlays;
    // A pointer stays null both for kNone and for an overlay that failed to build, so the level
    // must test it before use.
    if (z.hintZ != LevelOverlays::kNone) opened.hint = addOverlay<HintAnimation>(layer, z.hintZ);
    if (z.particleZ != LevelOverlays::kNone) opened.particle = addOverlay<ParticleSetup>(layer, z.particleZ);
    if (z.settingsZ != LevelOverlays::kNone) opened.settings = addOverlay<SettingButton>(layer, z.settingsZ);
    return opened;
}

}  // namespace shell

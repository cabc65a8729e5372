/*
 * Gives the registry in-process versions of the host's methods. Only the two multi-touch entries
 * carry an action; the others are empty.
 */
#include "shell/host/HostMethods.h"

#include "engine/EventDispatcher.h"
#include "engine/Host.h"

namespace shell {

void installHostMethods() {
    // The host's view delivers only the first finger once multi-touch is off.
    auto multiTouch = [](bool on) { return [on] { eng::EventDispatcher::instance().setMultiTouch(on); }; };
    // Keys are class name without package, a dot and the method, so the class part must equal what
    // hostClassName returns.
    eng::HostRegistry::instance().install({
        {"AppActivity.getInstance", {}},
        {"AppActivity.mainScreenTrue", {}},
        {"AppActivity.mainScreenFalse", {}},
        {"AppActivity.MoreAppBTNOnClickListenerF", {}},
        {"ZyvActivity.showInterstitialAd", {}},
        {"HostSurfaceView.multitouchon", multiTouch(true)},
        {"HostSurfaceView.multitouchoff", multiTouch(false)},
        {"AndroidJNI.taskbarRemoveCallback", {}},
    });
}

}  // namespace shell

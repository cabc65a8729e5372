/*
 * Turns each scene request into one call of a parameterless static void method on a host class. A
 * boolean request becomes a choice between two method names, and the result of callStatic is
 * dropped, so callers never learn whether the host was reached.
 */
#include "shell/host/demoClass.h"

#include "shell/host/HostBridge.h"

namespace {
void callVoid(const char* classPath, const char* method) {
    shell::hostBridge().callStatic(classPath, method, "()V", {});
}
}  // namespace

void demoClass::getInstance() { callVoid(shell::hostclass::AppActivity, "getInstance"); }

void demoClass::ZyvPromotion_ShowHomeScreenPopup(bool onMainScreen) {
    callVoid(shell::hostclass::AppActivity, onMainScreen ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::ShowFullScreenAd() { callVoid(shell::hostclass::ZyvActivity, "showInterstitialAd"); }

void demoClass::setMultiTouchOn(bool on) {
    callVoid(shell::hostclass::HostSurfaceView, on ? "multitouchon" : "multitouchoff");
}

void demoClass::MoreAppBTNOnClickListener(bool /*clicked*/) {
    callVoid(shell::hostclass::AppActivity, "MoreAppBTNOnClickListenerF");
}

// Native side of org.pelvaro.host.NativeTest: lets the Java test host start the game, step its
// frames, make the core call out, and read the core's state back. The caller steps the frames,
// so it is the engine's thread.
#include <jni.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Game.h"
#include "engine/Log.h"
#include "org_pelvaro_host_NativeTest.h"
#include "shell/GameBinding.h"
#include "shell/globals.h"
#include "shell/host/HostBridge.h"
#include "shell/host/demoClass.h"
#include "shell/host/jni/JniStrings.h"

namespace {

// The keys are the exact strings Java passes, with the argument spelled inside the name, so
// "setMultiTouchOn(true)" is looked up whole and never parsed. The table is built on first use;
// C++ makes that initialisation thread-safe, which matters because callDemoOffThread gets here
// from a worker thread.
const std::map<std::string, std::function<void()>>& demoOps() {
    static const std::map<std::string, std::function<void()>> ops = {
        {"getInstance", [] { demoClass::getInstance(); }},
        {"ZyvPromotion_ShowHomeScreenPopup(true)", [] { demoClass::ZyvPromotion_ShowHomeScreenPopup(true); }},
        {"ZyvPromotion_ShowHomeScreenPopup(false)",
         [] { demoClass::ZyvPromotion_ShowHomeScreenPopup(false); }},
        {"ShowFullScreenAd", [] { demoClass::ShowFullScreenAd(); }},
        {"setMultiTouchOn(true)", [] { demoClass::setMultiTouchOn(true); }},
        {"setMultiTouchOn(false)", [] { demoClass::setMultiTouchOn(false); }},
        {"MoreAppBTNOnClickListener(true)", [] { demoClass::MoreAppBTNOnClickListener(true); }},
        {"LoadZyvPromotion", [] { demoClass::LoadZyvPromotion(); }},
        {"Initialize_AdmobBanner", [] { demoClass::Initialize_AdmobBanner(); }},
        {"ZyvPromotion_HideMoreButton", [] { demoClass::ZyvPromotion_HideMoreButton(); }},
        {"ZyvPromotion_ShowMoreButton", [] { demoClass::ZyvPromotion_ShowMoreButton(); }},
        {"My_LanguageCodeIs(13)", [] { demoClass::My_LanguageCodeIs(13); }},
        {"Open_Share_Sheet", [] { demoClass::Open_Share_Sheet(); }},
    };
    return ops;
}

// False means only that the name is not in the table. A known operation gives true even if the
// host call behind it failed, since demoClass reports no result.
bool runDemo(const std::string& op) {
    const auto it = demoOps().find(op);
    if (it == demoOps().end()) return false;
    it->second();
    return true;
}

template <typename T>
std::string joined(const std::vector<T>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        if (i > 0) out += ',';
        // The choice must be made at compile time: std::to_string takes no std::string, so a plain
        // if would not compile for string lists.
        if constexpr (std::is_same_v<T, std::string>) {
            out += item;
        } else {
            out += std::to_string(item);
        }
    }
    return out;
}

bool readState(const std::string& name, std::string& value) {
    // The entries are functions, so only the state asked for is read, and it is read at the time
    // of the call.
    const std::map<std::string, std::function<std::string()>> extra = {
        {"MoreAppImgPath", [] { return joined(MoreAppImgPath); }},
        {"MoreAppImgUrl", [] { return joined(MoreAppImgUrl); }},
        {"MoreAppBTNImgPath", [] { return joined(MoreAppBTNImgPath); }},
        {"MoreAppBTNImgUrl", [] { return joined(MoreAppBTNImgUrl); }},
        {"MoreAppExtras", [] { return joined(MoreAppExtras); }},
        {"paused", [] { return std::string(eng::Director::instance().isPaused() ? "true" : "false"); }},
        {"sceneRunning",
         [] { return std::string(eng::Director::instance().getRunningScene() ? "true" : "false"); }},
    };
    const auto it = extra.find(name);
    if (it != extra.end()) {
        value = it->second();
        return true;
    }
    // Names outside the table above go to the shell's own lookup, so a name present in both is
    // answered by the table.
    return shell::readGlobal(name, value);
}

}  // namespace

extern "C" {

// Java may launch more than once in a process: the game is installed the first time only, while
// the start hook and postLaunch run on each launch.
JNIEXPORT void JNICALL Java_org_pelvaro_host_NativeTest_launch(JNIEnv*, jclass) {
    static bool installed = false;
    if (!installed) {
        shell::installGame();
        installed = true;
    }
    // The hook is optional; calling an empty std::function would throw.
    if (const auto& start = eng::gameBinding().startProcess) start();
    eng::Application::postLaunch();
}

JNIEXPORT void JNICALL Java_org_pelvaro_host_NativeTest_stepFrames(JNIEnv*, jclass, jint n) {
    // A negative count steps no frames: -5 becomes 0.
    eng::stepFrames(std::max(0, static_cast<int>(n)));
}

JNIEXPORT jboolean JNICALL Java_org_pelvaro_host_NativeTest_callDemo(JNIEnv* env, jclass, jstring op) {
    return runDemo(shell::jni::toStd(env, op)) ? JNI_TRUE : JNI_FALSE;
}

// Runs the operation on a thread the JVM has not seen, which makes JniHostBridge::env() attach it
// and detach it again when the thread ends.
JNIEXPORT jboolean JNICALL Java_org_pelvaro_host_NativeTest_callDemoOffThread(JNIEnv* env, jclass,
                                                                              jstring op) {
    const std::string name = shell::jni::toStd(env, op);
    bool known = false;
    std::thread worker([&] { known = runDemo(name); });
    // The worker writes known and reads name by reference, so both must outlive it; the join also
    // makes its write visible before known is read.
    worker.join();
    return known ? JNI_TRUE : JNI_FALSE;
}

// Bypasses the table of operations, so Java can try any class, method and signature, including
// those callStatic turns down. The result is callStatic's own: true once the call was made, even
// if the method threw.
JNIEXPORT jboolean JNICALL Java_org_pelvaro_host_NativeTest_callHost(JNIEnv* env, jclass, jstring classPath,
                                                                     jstring method, jstring signature,
                                                                     jobjectArray args) {
    const bool called =
        shell::hostBridge().callStatic(shell::jni::toStd(env, classPath), shell::jni::toStd(env, method),
                                       shell::jni::toStd(env, signature), shell::jni::toStd(env, args));
    return called ? JNI_TRUE : JNI_FALSE;
}

// An unknown name gives null, while a known one with no content gives an empty string, so Java can
// tell the two apart.
JNIEXPORT jstring JNICALL Java_org_pelvaro_host_NativeTest_readGlobal(JNIEnv* env, jclass, jstring name) {
    std::string value;
    if (!readState(shell::jni::toStd(env, name), value)) return nullptr;
    return shell::jni::toJava(env, value);
}

// Matches a whole log line exactly; a part of a line is not found.
JNIEXPORT jboolean JNICALL Java_org_pelvaro_host_NativeTest_logHas(JNIEnv* env, jclass, jstring line) {
    const std::string wanted = shell::jni::toStd(env, line);
    const auto& lines = eng::Log::instance().lines();
    return std::find(lines.begin(), lines.end(), wanted) != lines.end() ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"

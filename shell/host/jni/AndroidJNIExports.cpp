// The host's native methods of org.pelvaro.host.AndroidJNI, and the library's load hook.
#include <jni.h>

#include "org_pelvaro_host_AndroidJNI.h"
#include "shell/host/AndroidJNI.h"
#include "shell/host/jni/JniHostBridge.h"
#include "shell/host/jni/JniStrings.h"

namespace {
// A jboolean is an unsigned byte, so any nonzero value counts as true here; a comparison with
// JNI_TRUE would read 2 as false.
bool flag(jboolean b) { return b != JNI_FALSE; }
}  // namespace

extern "C" {

// The JVM runs this while it loads the library, and the bridge is built from the vm it hands over.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    // Lives as long as the library: the JVM never unloads it while the game can call out.
    static shell::jni::JniHostBridge bridge(vm);
    // Only a pointer is handed over, which the bridge's static storage keeps valid after this
    // function returns.
    shell::setHostBridge(&bridge);
    shell::registerHostEntryPoints();
    // The JVM refuses a library that reports a version it does not support. JniHostBridge::env()
    // asks GetEnv for this same version.
    return JNI_VERSION_1_6;
}

// Withdraws the pointer to the bridge, because the static object behind it goes away with the
// library.
JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) { shell::setHostBridge(nullptr); }

// The JVM finds this function by its exported name, which spells out package, class and method. If
// the Java side is renamed without it, the build can still pass and the first call throws
// UnsatisfiedLinkError. A null path is passed on as an empty string.
JNIEXPORT void JNICALL Java_org_pelvaro_host_AndroidJNI_getMorePath(JNIEnv* env, jclass, jstring path) {
    AndroidJNI::getMorePath(shell::jni::toStd(env, path));
}

JNIEXPORT void JNICALL Java_org_pelvaro_host_AndroidJNI_isMoreAppShowFromService(JNIEnv*, jclass,
                                                                                 jboolean show) {
    AndroidJNI::isMoreAppShowFromService(flag(show));
}

JNIEXPORT void JNICALL Java_org_pelvaro_host_AndroidJNI_isshowFullAdAtLevelScreenFromService(JNIEnv*, jclass,
                                                                                             jboolean show) {
    AndroidJNI::isshowFullAdAtLevelScreenFromService(flag(show));
}

// Runs on whichever Java thread made the call; nothing here moves the work to another thread.
JNIEXPORT void JNICALL Java_org_pelvaro_host_AndroidJNI_PauseView(JNIEnv*, jclass) {
    AndroidJNI::PauseView();
}

JNIEXPORT void JNICALL Java_org_pelvaro_host_AndroidJNI_ResumeView(JNIEnv*, jclass) {
    AndroidJNI::ResumeView();
}

JNIEXPORT void JNICALL Java_org_pelvaro_host_AndroidJNI_FullAdClosedCallback(JNIEnv*, jclass,
                                                                             jboolean closed) {
    AndroidJNI::FullAdClosedCallback(flag(closed));
}

// Each array is copied in order, and a null element stays in place as an empty string, so
// positions in both lists are the same as on the Java side.
JNIEXPORT void JNICALL Java_org_pelvaro_host_AndroidJNI_getMoreAppImgPath(JNIEnv* env, jclass,
                                                                          jobjectArray paths,
                                                                          jobjectArray links) {
    AndroidJNI::getMoreAppImgPath(shell::jni::toStd(env, paths), shell::jni::toStd(env, links));
}

JNIEXPORT void JNICALL Java_org_pelvaro_host_AndroidJNI_getMoreAppBtnImgPath(JNIEnv* env, jclass,
                                                                             jobjectArray paths,
                                                                             jobjectArray links) {
    AndroidJNI::getMoreAppBtnImgPath(shell::jni::toStd(env, paths), shell::jni::toStd(env, links));
}

// The numbers are copied out, so the core holds no reference to the Java array once this returns.
JNIEXPORT void JNICALL Java_org_pelvaro_host_AndroidJNI_getMoreAppExtras(JNIEnv* env, jclass,
                                                                         jintArray values) {
    AndroidJNI::getMoreAppExtras(shell::jni::toStd(env, values));
}

JNIEXPORT void JNICALL Java_org_pelvaro_host_AndroidJNI_InternetFalseCallback(JNIEnv*, jclass) {
    AndroidJNI::InternetFalseCallback();
}

JNIEXPORT void JNICALL Java_org_pelvaro_host_AndroidJNI_InternetTrueCallback(JNIEnv*, jclass) {
    AndroidJNI::InternetTrueCallback();
}

JNIEXPORT void JNICALL Java_org_pelvaro_host_AndroidJNI_SignInSuccessfully(JNIEnv*, jclass) {
    AndroidJNI::SignInSuccessfully();
}

JNIEXPORT void JNICALL Java_org_pelvaro_host_AndroidJNI_SignOutSuccessfully(JNIEnv*, jclass) {
    AndroidJNI::SignOutSuccessfully();
}

// The number arrives as text and goes on as text; no parsing or range check happens at this
// border.
JNIEXPORT void JNICALL Java_org_pelvaro_host_AndroidJNI_ScaleMyView(JNIEnv* env, jclass, jstring number) {
    AndroidJNI::ScaleMyView(shell::jni::toStd(env, number));
}

}  // extern "C"

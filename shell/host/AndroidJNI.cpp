/*
 * Host calls arrive by name through the registry, have their arguments unpacked by position with
 * defaults for missing ones, and reach a static AndroidJNI method. Most of those methods capture
 * copies in a closure and post it to the director. Globals are written only inside such closures,
 * so a caller can't expect to see the effect when its call returns. ScaleMyView also calls back
 * out through the host bridge. An entry can be called by name only after registerHostEntryPoints
 * has run.
 */
#include "shell/host/AndroidJNI.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <utility>

#include "engine/Director.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "shell/globals.h"
#include "shell/host/HostBridge.h"
#include "shell/host/HostMethods.h"

namespace {

// The engine's state, the globals, the log and the journal belong to the engine's thread.
void onEngineThread(std::function<void()> work) { eng::Director::instance().post(std::move(work)); }

// Host text goes in as an argument to "%s", so a percent sign in a path or link isn't read as a
// format.
void logItems(const std::vector<std::string>& items) {
    for (const auto& item : items) eng::logf("%s", item.c_str());
}

// Replaces the whole list, so an empty one from the host clears what was there. Called only from
// posted work, as it writes a global.
void storeList(std::vector<std::string>& list, const std::vector<std::string>& items) {
    list = items;
    logItems(items);
}

}  // namespace

void AndroidJNI::getMorePath(const std::string& path) {
    onEngineThread([path] {
        eng::logf("%s", path.c_str());
        ::MoreAppPath = path;
    });
}

// The leading :: is needed: inside the class the bare name means this method, not the global flag.
void AndroidJNI::isMoreAppShowFromService(bool show) {
    onEngineThread([show] { ::isMoreAppShowFromService = show; });
}

void AndroidJNI::isshowFullAdAtLevelScreenFromService(bool show) {
    onEngineThread([show] { ::isshowFullAdAtLevelScreenFromService = show; });
}

void AndroidJNI::PauseView() {
    onEngineThread([] { eng::Director::instance().pause(); });
}

void AndroidJNI::ResumeView() {
    onEngineThread([] { eng::Director::instance().resume(); });
}

void AndroidJNI::FullAdClosedCallback(bool closed) {
    onEngineThread([closed] { ::FullAdClosed = closed; });
}

// The closure holds its own copies, since the caller's vectors may be gone when it runs. One
// closure stores both lists, so other work on the engine's thread can't run between them and find
// new paths beside old links.
void AndroidJNI::getMoreAppImgPath(const std::vector<std::string>& paths,
                                   const std::vector<std::string>& links) {
    onEngineThread([paths, links] {
        storeList(::MoreAppImgPath, paths);
        storeList(::MoreAppImgUrl, links);
    });
}

void AndroidJNI::getMoreAppBtnImgPath(const std::vector<std::string>& paths,
                                      const std::vector<std::string>& links) {
    onEngineThread([paths, links] {
        storeList(::MoreAppBTNImgPath, paths);
        storeList(::MoreAppBTNImgUrl, links);
    });
}

// Position decides the meaning: {5, 2} sets the display rate to 5 and the interstitial refresh
// rate to 2, and leaves MoreBTNRefreshRate alone. An empty list clears MoreAppExtras and changes
// no rate; values after the third are kept only in MoreAppExtras.
void AndroidJNI::getMoreAppExtras(const std::vector<int>& values) {
    onEngineThread([values] {
        for (int v : values) eng::logf("%d", v);
        ::MoreAppExtras = values;
        // Rates the host leaves out keep their values.
        if (values.size() >= 1) ::MoreInterstitialDisplayRate = values[0];
        if (values.size() >= 2) ::MoreInterstitialRefreshRate = values[1];
        if (values.size() >= 3) ::MoreBTNRefreshRate = values[2];
    });
}

// Only logs; no connection state is kept for later use.
void AndroidJNI::InternetFalseCallback() {
    onEngineThread([] { eng::logf("Internet False Callback"); });
}

void AndroidJNI::InternetTrueCallback() {
    onEngineThread([] { eng::logf("Internet True Callback"); });
}

// Registered below like the other entries, but the call changes no state.
void AndroidJNI::SignInSuccessfully() {}

void AndroidJNI::SignOutSuccessfully() {}

// Parsing touches only the argument, so it runs on the caller's thread; just the int travels to
// the engine's thread.
void AndroidJNI::ScaleMyView(const std::string& number) {
    const int n = shell::parseViewScale(number);
    // The stored scale is one more than the number sent: "99" gives 100.0f, and text without
    // digits gives 1.0f. The sum is made in long long because n + 1 would overflow an int at
    // INT_MAX.
    onEngineThread([n] {
        ::ScalePixels = static_cast<float>(static_cast<long long>(n) + 1);
        ::IsScaleWithAnimation = true;
        // The host is called back only while no scene is running. This happens after both globals
        // are set, so they already hold the new scale.
        if (!eng::Director::instance().getRunningScene()) {
            shell::hostBridge().callStatic(shell::hostclass::AndroidJNI, "taskbarRemoveCallback", "()V", {});
        }
        // Logs the number as parsed, which is one less than ScalePixels.
        eng::logf("%d View Scale", n);
    });
}

namespace shell {

int parseViewScale(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but doesn't clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    // end == begin means that no digits were read. Where long has 64 bits the INT limits catch
    // 3000000000; where it has 32, ERANGE does. Both give 0, the same result as the text "0".
    if (end == begin || errno == ERANGE || value < INT_MIN || value > INT_MAX) return 0;
    return static_cast<int>(value);
}

namespace {

using Args = std::vector<eng::HostArg>;

// Missing arguments read as empty or false, a null string as empty.
std::string text(const Args& a, size_t i) {
    return i < a.size() && a[i].kind != eng::HostArg::Kind::NullString ? a[i].text : std::string();
}
bool flag(const Args& a, size_t i) { return i < a.size() && a[i].flag; }
std::vector<std::string> strings(const Args& a, size_t i) {
    return i < a.size() ? a[i].strings : std::vector<std::string>();
}
std::vector<int> ints(const Args& a, size_t i) { return i < a.size() ? a[i].ints : std::vector<int>(); }

constexpr char kString[] = "(Ljava/lang/String;)V";
constexpr char kBool[] = "(Z)V";
constexpr char kNone[] = "()V";
constexpr char kTwoStringArrays[] = "([Ljava/lang/String;[Ljava/lang/String;)V";
constexpr char kIntArray[] = "([I)V";

}  // namespace

void registerHostEntryPoints() {
    // The two halves of the bridge come together: the host's methods, then our entry points.
    installHostMethods();
    auto& r = eng::HostRegistry::instance();
    // Each entry pairs a name with a signature, and its lambda reads the arguments by index, so a
    // changed parameter list needs the signature constant and the indices changed together.
    r.registerEntry("getMorePath", kString, [](const Args& a) { AndroidJNI::getMorePath(text(a, 0)); });
    r.registerEntry("isMoreAppShowFromService", kBool,
                    [](const Args& a) { AndroidJNI::isMoreAppShowFromService(flag(a, 0)); });
    r.registerEntry("isshowFullAdAtLevelScreenFromService", kBool,
                    [](const Args& a) { AndroidJNI::isshowFullAdAtLevelScreenFromService(flag(a, 0)); });
    r.registerEntry("PauseView", kNone, [](const Args&) { AndroidJNI::PauseView(); });
    r.registerEntry("ResumeView", kNone, [](const Args&) { AndroidJNI::ResumeView(); });
    r.registerEntry("FullAdClosedCallback", kBool,
                    [](const Args& a) { AndroidJNI::FullAdClosedCallback(flag(a, 0)); });
    r.registerEntry("getMoreAppImgPath", kTwoStringArrays,
                    [](const Args& a) { AndroidJNI::getMoreAppImgPath(strings(a, 0), strings(a, 1)); });
    r.registerEntry("getMoreAppBtnImgPath", kTwoStringArrays,
                    [](const Args& a) { AndroidJNI::getMoreAppBtnImgPath(strings(a, 0), strings(a, 1)); });
    r.registerEntry("getMoreAppExtras", kIntArray,
                    [](const Args& a) { AndroidJNI::getMoreAppExtras(ints(a, 0)); });
    r.registerEntry("InternetFalseCallback", kNone, [](const Args&) { AndroidJNI::InternetFalseCallback(); });
    r.registerEntry("InternetTrueCallback", kNone, [](const Args&) { AndroidJNI::InternetTrueCallback(); });
    r.registerEntry("SignInSuccessfully", kNone, [](const Args&) { AndroidJNI::SignInSuccessfully(); });
    r.registerEntry("SignOutSuccessfully", kNone, [](const Args&) { AndroidJNI::SignOutSuccessfully(); });
    r.registerEntry("ScaleMyView", kString, [](const Args& a) { AndroidJNI::ScaleMyView(text(a, 0)); });
}

}  // namespace shell

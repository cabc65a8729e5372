/*
 * Checks calls coming in from the host. An entry point only queues its work: the call leaves
 * globals, engine state and log as they were, and the next stepped frame applies it on the
 * engine's thread. The tests enter either by name through HostRegistry::invoke or directly through
 * AndroidJNI, step a frame, then read the globals, the log and the journal. Two tests make the
 * calls from a second thread to check order and waiting. All but the number parsing test rely on
 * the fixture, which resets the process and registers the entry points.
 */
#include <climits>
#include <deque>
#include <functional>
#include <thread>

#include "host_fixture.h"

namespace {

// Puts commas between items only, so an empty list gives empty text and two empty lists show as
// "|" in imgLists().
std::string join(const std::vector<std::string>& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) out += (i > 0 ? "," : "") + v[i];
    return out;
}
std::string join(const std::vector<int>& v) {
    std::vector<std::string> s;
    s.reserve(v.size());
    for (int i : v) s.push_back(std::to_string(i));
    return join(s);
}
// Reads a global by name, as text. A name that can't be read fails the test but lets it go on.
std::string global(const char* name) {
    std::string v;
    EXPECT_TRUE(shell::readGlobal(name, v)) << name;
    return v;
}

// The readers from here on share one shape, no arguments and a string result, so that each can
// serve as EntryCase::observe and the loop needn't know the types behind them.
std::string morePath() { return MoreAppPath; }
std::string showMore() { return global("isMoreAppShowFromService"); }
std::string fullAdAtLevel() { return global("isshowFullAdAtLevelScreenFromService"); }
std::string fullAdClosed() { return global("FullAdClosed"); }
std::string paused() { return eng::Director::instance().isPaused() ? "paused" : "running"; }
// Paths, a bar, then addresses. The bar keeps lists of unequal length apart, which the button row
// needs with one path and two addresses.
std::string imgLists() { return join(MoreAppImgPath) + "|" + join(MoreAppImgUrl); }
std::string btnLists() { return join(MoreAppBTNImgPath) + "|" + join(MoreAppBTNImgUrl); }
// The list, then the display, refresh and button rates. The values {7, 8, 9, 10} are expected as
// "7,8,9,10|7 8 9": the first three also become rates, the fourth stays in the list only.
std::string extras() {
    return join(MoreAppExtras) + "|" + std::to_string(MoreInterstitialDisplayRate) + " " +
           std::to_string(MoreInterstitialRefreshRate) + " " + std::to_string(MoreBTNRefreshRate);
}
std::string viewScale() { return global("ScalePixels") + " " + global("IsScaleWithAnimation"); }
// For entry points whose only expected trace is a log line, or that leave none.
std::string nothing() { return ""; }

// One call by name with its expected results. The observe function runs three times: before the
// call, after the call, where nothing may have changed, and after the frame, where the text must
// equal after.
struct EntryCase {
    const char* entry;
    const char* signature;
    std::vector<eng::HostArg> args;
    std::function<std::string()> observe;
    std::string after;                // the state once a frame has run
    std::vector<std::string> logged;  // the log lines written by that frame
};

}  // namespace

// Every entry point changes nothing on the calling thread and takes effect in the next frame.
TEST_F(HostTest, EntryPointsTakeEffectOnTheNextFrame) {
    // Some rows carry worked values. With {5} only the display rate changes and the other two keep
    // their 3, and with {5, -1} the negative value is taken as it is. ScaleMyView stores the
    // parsed number plus one: "41" gives 42, while "abc" and null parse as 0 and give 1. For
    // "2147483647" the expected scale is about 2.14748e+09 and positive, so the addition must not
    // wrap around as an int would.
    const std::vector<EntryCase> cases = {
        {"getMorePath",
         "(Ljava/lang/String;)V",
         {str("/sdcard/more.png")},
         morePath,
         "/sdcard/more.png",
         {"/sdcard/more.png"}},
        {"getMorePath", "(Ljava/lang/String;)V", {nullStr()}, morePath, "", {""}},
        {"isMoreAppShowFromService", "(Z)V", {boolean(true)}, showMore, "true", {}},
        {"isshowFullAdAtLevelScreenFromService", "(Z)V", {boolean(true)}, fullAdAtLevel, "true", {}},
        {"FullAdClosedCallback", "(Z)V", {boolean(true)}, fullAdClosed, "true", {}},
        {"PauseView", "()V", {}, paused, "paused", {}},
        {"getMoreAppImgPath",
         "([Ljava/lang/String;[Ljava/lang/String;)V",
         {strings({"a.png", "b.png"}), strings({"http://a", "http://b"})},
         imgLists,
         "a.png,b.png|http://a,http://b",
         {"a.png", "b.png", "http://a", "http://b"}},
        {"getMoreAppBtnImgPath",
         "([Ljava/lang/String;[Ljava/lang/String;)V",
         {strings({"btn.png"}), strings({"http://btn", "http://extra"})},
         btnLists,
         "btn.png|http://btn,http://extra",
         {"btn.png", "http://btn", "http://extra"}},
        {"getMoreAppExtras", "([I)V", {ints({7, 8, 9, 10})}, extras, "7,8,9,10|7 8 9", {"7", "8", "9", "10"}},
        {"getMoreAppExtras", "([I)V", {ints({5})}, extras, "5|5 3 3", {"5"}},
        {"getMoreAppExtras", "([I)V", {ints({5, -1})}, extras, "5,-1|5 -1 3", {"5", "-1"}},
        {"InternetFalseCallback", "()V", {}, nothing, "", {"Internet False Callback"}},
        {"InternetTrueCallback", "()V", {}, nothing, "", {"Internet True Callback"}},
        {"SignInSuccessfully", "()V", {}, nothing, "", {}},
        {"SignOutSuccessfully", "()V", {}, nothing, "", {}},
        {"ScaleMyView", "(Ljava/lang/String;)V", {str("abc")}, viewScale, "1 true", {"0 View Scale"}},
        {"ScaleMyView", "(Ljava/lang/String;)V", {str("41")}, viewScale, "42 true", {"41 View Scale"}},
        {"ScaleMyView", "(Ljava/lang/String;)V", {str(" -7px")}, viewScale, "-6 true", {"-7 View Scale"}},
        {"ScaleMyView", "(Ljava/lang/String;)V", {nullStr()}, viewScale, "1 true", {"0 View Scale"}},
        {"ScaleMyView", "(Ljava/lang/String;)V", {str("99999999999")}, viewScale, "1 true", {"0 View Scale"}},
        {"ScaleMyView",
         "(Ljava/lang/String;)V",
         {str("2147483647")},
         viewScale,
         "2.14748e+09 true",
         {"2147483647 View Scale"}},
        // The host hands in fewer arguments than declared: read as empty.
        {"getMoreAppImgPath", "([Ljava/lang/String;[Ljava/lang/String;)V", {}, imgLists, "|", {}},
    };
    for (const auto& c : cases) {
        // Several rows share an entry name, so the expected state is added to tell them apart. The
        // inner parentheses make a std::string first, because two C strings can't be joined with a
        // plus.
        SCOPED_TRACE(c.entry + (" -> " + c.after));
        // Each row gets a new process, so it can't see globals set by the row before.
        fresh();
        runScene();
        EXPECT_EQ(eng::HostRegistry::instance().entrySignature(c.entry), c.signature);
        const std::string before = c.observe();
        // Taken after runScene has stepped its frame, so lines written by the start of the scene
        // aren't counted for the entry point.
        const size_t logBefore = eng::Log::instance().lines().size();

        // ASSERT ends the whole test for an entry that isn't registered, since the checks after it
        // would have nothing to observe.
        ASSERT_TRUE(eng::HostRegistry::instance().invoke(c.entry, c.args));
        // An entry point that wrote its global directly would be caught here. Where the state is
        // the same before and after, as for the null path, the log count on the next line is what
        // shows the waiting.
        EXPECT_EQ(c.observe(), before);
        EXPECT_EQ(eng::Log::instance().lines().size(), logBefore);

        eng::stepFrames(1);
        EXPECT_EQ(c.observe(), c.after);
        const auto& lines = eng::Log::instance().lines();
        // Only the lines from logBefore on belong to this frame. A null path still logs one line,
        // an empty one.
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(logBefore), lines.end()),
                  c.logged);
    }
}

TEST_F(HostTest, EveryEntryPointIsRegistered) {
    // In byte order, as entryNames() must return it: capitals sort before small letters, so
    // "SignOutSuccessfully" stands ahead of "getMoreAppBtnImgPath". A new entry point has to be
    // put in at its sorted place.
    const std::vector<std::string> expected = {"FullAdClosedCallback",
                                               "InternetFalseCallback",
                                               "InternetTrueCallback",
                                               "PauseView",
                                               "ResumeView",
                                               "ScaleMyView",
                                               "SignInSuccessfully",
                                               "SignOutSuccessfully",
                                               "getMoreAppBtnImgPath",
                                               "getMoreAppExtras",
                                               "getMoreAppImgPath",
                                               "getMorePath",
                                               "isMoreAppShowFromService",
                                               "isshowFullAdAtLevelScreenFromService"};
    shell::registerHostEntryPoints();  // a second registration changes nothing
    EXPECT_EQ(eng::HostRegistry::instance().entryNames(), expected);
    // If the second registration had added another handler beside the first, the path would be
    // logged twice. The single "/once" in the log rules that out.
    ASSERT_TRUE(eng::HostRegistry::instance().invoke("getMorePath", {str("/once")}));
    eng::stepFrames(1);
    EXPECT_EQ(MoreAppPath, "/once");
    EXPECT_EQ(eng::Log::instance().lines(), std::deque<std::string>{"/once"});
}

// A later path replaces the whole value, whether the one before it was applied in an earlier frame
// or is still queued.
TEST_F(HostTest, SecondPathReplacesTheFirst) {
    AndroidJNI::getMorePath("/first.png");
    eng::stepFrames(1);
    EXPECT_EQ(MoreAppPath, "/first.png");
    AndroidJNI::getMorePath("/second.png");
    eng::stepFrames(1);
    EXPECT_EQ(MoreAppPath, "/second.png");
    // Two calls before one frame apply in the order made.
    AndroidJNI::getMorePath("/third.png");
    AndroidJNI::getMorePath("/fourth.png");
    eng::stepFrames(1);
    EXPECT_EQ(MoreAppPath, "/fourth.png");
}

TEST_F(HostTest, EmptyArraysEmptyTheListsAndLeaveTheRates) {
    // The lists are filled first so that finding them empty later is the work of the calls and not
    // of the fresh process.
    MoreAppImgPath = {"old.png"};
    MoreAppImgUrl = {"http://old"};
    MoreAppBTNImgPath = {"oldbtn.png"};
    MoreAppBTNImgUrl = {"http://oldbtn"};
    MoreAppExtras = {1, 2, 3};
    // Nine differs from the 3 that an untouched rate shows in the table above. Reading "|9 9 9"
    // afterwards therefore means that the rates were left alone, not put back to their starting
    // values.
    MoreInterstitialDisplayRate = MoreInterstitialRefreshRate = MoreBTNRefreshRate = 9;
    AndroidJNI::getMoreAppImgPath({}, {});
    AndroidJNI::getMoreAppBtnImgPath({}, {});
    AndroidJNI::getMoreAppExtras({});
    eng::stepFrames(1);
    EXPECT_TRUE(MoreAppImgPath.empty());
    EXPECT_TRUE(MoreAppImgUrl.empty());
    EXPECT_TRUE(MoreAppBTNImgPath.empty());
    EXPECT_TRUE(MoreAppBTNImgUrl.empty());
    EXPECT_TRUE(MoreAppExtras.empty());
    EXPECT_EQ(extras(), "|9 9 9");
    // The log gets one line for each item, so empty arrays write none.
    EXPECT_TRUE(eng::Log::instance().lines().empty());
}

// Pause is a flag: pausing twice needs one resume; posted work still runs while paused.
TEST_F(HostTest, PauseAndResumeActOnTheEngine) {
    runScene();
    AndroidJNI::PauseView();
    AndroidJNI::PauseView();
    eng::stepFrames(1);
    EXPECT_TRUE(eng::Director::instance().isPaused());
    // Scheduler time must stand still over the three paused frames. The comparison is exact
    // because no time at all may be added.
    const double schedulerTime = eng::Director::instance().schedulerTime();
    eng::stepFrames(3);
    EXPECT_EQ(eng::Director::instance().schedulerTime(), schedulerTime);
    // Both calls are queued while the engine is paused and applied by the same frame. If pausing
    // also stopped queued work, ResumeView could never take effect.
    AndroidJNI::getMorePath("/while-paused");
    AndroidJNI::ResumeView();
    EXPECT_TRUE(eng::Director::instance().isPaused());
    eng::stepFrames(1);
    EXPECT_FALSE(eng::Director::instance().isPaused());
    EXPECT_EQ(MoreAppPath, "/while-paused");
}

// The first call comes before a scene has run and must send one request to the host. The journal
// isn't cleared in between, so a count still at 1 after the second call means that a running scene
// brings no further request.
TEST_F(HostTest, ScaleMyViewAsksForTheTaskbarOnlyBeforeTheFirstScene) {
    AndroidJNI::ScaleMyView("3");
    eng::stepFrames(1);
    EXPECT_EQ(events("host call"), std::vector<std::string>{"AndroidJNI.taskbarRemoveCallback ()V"});

    runScene();
    AndroidJNI::ScaleMyView("abc");
    eng::stepFrames(1);
    EXPECT_EQ(events("host call").size(), 1u);
    EXPECT_EQ(ScalePixels, 1.0f);
    EXPECT_TRUE(IsScaleWithAnimation);
}

// The failed host request is journaled and the scaling goes on regardless: "9" gives 9 + 1 = 10.
TEST_F(HostTest, ScaleMyViewWithoutTheHostMethodStillScales) {
    eng::HostRegistry::instance().remove("AndroidJNI.taskbarRemoveCallback");
    AndroidJNI::ScaleMyView("9");
    eng::stepFrames(1);
    EXPECT_EQ(events("host miss"), std::vector<std::string>{"AndroidJNI.taskbarRemoveCallback ()V"});
    EXPECT_TRUE(events("host call").empty());
    EXPECT_EQ(ScalePixels, 10.0f);
    EXPECT_TRUE(IsScaleWithAnimation);
}

// Leading blanks and one sign directly before the digits are accepted, and reading stops at the
// first other character: "12abc" gives 12, "0x10" stops at the x and gives 0, "- 4" gives 0. A
// number outside the range of int gives 0 rather than the nearest limit, so 2147483647 is kept and
// 2147483648 becomes 0.
TEST(HostViewScale, ParsesADecimalPrefixAndNothingElse) {
    const struct {
        const char* text;
        int n;
    } cases[] = {
        {"abc", 0},
        {"", 0},
        {"12", 12},
        {"-3", -3},
        {"+5", 5},
        {"  8", 8},
        {"12abc", 12},
        {"0x10", 0},
        {"- 4", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"99999999999999999999999", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(shell::parseViewScale(c.text), c.n) << '"' << c.text << '"';
}

// The host calls from its own thread while the engine's thread keeps stepping frames; nothing
// is applied off the engine's thread, and every call is applied, in order, on a later frame.
TEST_F(HostTest, CallsFromAnotherThreadApplyOnTheEngineThread) {
    runScene();
    // Being constexpr, it can be read inside the thread's lambda without a capture.
    constexpr int kCalls = 500;
    std::vector<std::string> seen;
    // Each round makes one call by name and one direct call. The flag is sent last, so once it is
    // seen as true, the rounds before it must have been applied too.
    std::thread host([] {
        for (int i = 1; i <= kCalls; ++i) {
            eng::HostRegistry::instance().invoke("getMorePath", {str("/p" + std::to_string(i))});
            AndroidJNI::getMoreAppExtras({i, i + 1});
        }
        AndroidJNI::FullAdClosedCallback(true);
    });
    // Ends when the last call has taken effect. The limit of 100000 frames keeps a lost call from
    // hanging the test. The globals are read without a lock because they are written only during a
    // frame, on this same thread.
    while (seen.size() < 100000 && !FullAdClosed) {
        eng::stepFrames(1);
        seen.push_back(MoreAppPath);
    }
    // A std::thread destroyed without a join ends the program, so no ASSERT may return from the
    // test before this line.
    host.join();
    int last = 0;
    for (const auto& path : seen) {
        // A path such as "/p17" gives 17 once its first two characters are dropped, and an empty
        // path, seen before the first call is applied, counts as 0. A frame may apply no call or
        // several, so numbers may repeat or be skipped but must not go back.
        const int n = path.empty() ? 0 : std::stoi(path.substr(2));
        EXPECT_GE(n, last);
        last = n;
    }
    // No more calls can arrive after the join, so this frame applies whatever is left if the loop
    // stopped at its limit.
    eng::stepFrames(1);
    EXPECT_EQ(MoreAppPath, "/p" + std::to_string(kCalls));
    // The last round sends {500, 501}, which gives "500,501|500 501 3": two values set two rates
    // and the third keeps its 3.
    EXPECT_EQ(extras(), std::to_string(kCalls) + "," + std::to_string(kCalls + 1) + "|" +
                            std::to_string(kCalls) + " " + std::to_string(kCalls + 1) + " 3");
    EXPECT_TRUE(FullAdClosed);
    // Each item was logged once, on the engine thread: one path line and two value lines per call.
    EXPECT_EQ(eng::Log::instance().lines().size(), static_cast<size_t>(3 * kCalls));
}

TEST_F(HostTest, EntryFromAnotherThreadWaitsForTheNextFrame) {
    runScene();
    std::thread host([] {
        AndroidJNI::isshowFullAdAtLevelScreenFromService(true);
        AndroidJNI::ScaleMyView("abc");
        AndroidJNI::PauseView();
    });
    // Once joined, the three calls have certainly returned. Unchanged values below then mean
    // waiting work, not a thread that hasn't got there yet.
    host.join();
    EXPECT_FALSE(isshowFullAdAtLevelScreenFromService);
    // A fresh process starts with a scale of 100. The queued "abc" brings it to 0 + 1 = 1 in the
    // next frame.
    EXPECT_EQ(ScalePixels, 100.0f);
    EXPECT_FALSE(eng::Director::instance().isPaused());
    eng::stepFrames(1);
    EXPECT_TRUE(isshowFullAdAtLevelScreenFromService);
    EXPECT_EQ(ScalePixels, 1.0f);
    EXPECT_TRUE(IsScaleWithAnimation);
    EXPECT_TRUE(eng::Director::instance().isPaused());
}

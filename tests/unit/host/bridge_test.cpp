/*
 * Checks calls going out from the game: the demoClass wrappers that ask for host methods, the
 * bridge that carries them, and the analytics calls. One table of demoClass calls is run twice,
 * first through the default in-process bridge, which journals each request as "host call" or "host
 * miss", then through a bridge installed by the test that records full class paths. The remaining
 * tests pin the in-process bridge's answer and text format, the shortening of class paths, and the
 * screen names sent to analytics. Journal, log and bridge are shared by the whole process, so the
 * tests depend on the fixture's reset and on clearing the journal between rows.
 */
#include <functional>

#include "engine/EventDispatcher.h"
#include "host_fixture.h"
#include "shell/host/GoogleAnalytics.h"
#include "shell/host/ScreenNames.h"
#include "shell/host/demoClass.h"

namespace {

// One demoClass call with the journal lines it must leave. An empty hostCalls means that the call
// must not reach a host method.
struct DemoCase {
    const char* op;
    std::function<void()> call;
    std::vector<std::string> hostCalls;  // "CLASS.METHOD SIGNATURE"
};

// Built on first use and shared by two tests. The order of the rows counts:
// InstalledBridgeGetsTheFullClassPaths runs them in sequence and compares with one flat list, so a
// new row that reaches the host needs a line at the same place there. Both
// MoreAppBTNOnClickListener rows expect the same host method, whatever the flag.
const std::vector<DemoCase>& demoCases() {
    static const std::vector<DemoCase> cases = {
        {"getInstance", [] { demoClass::getInstance(); }, {"AppActivity.getInstance ()V"}},
        {"ShowHomeScreenPopup(true)",
         [] { demoClass::ZyvPromotion_ShowHomeScreenPopup(true); },
         {"AppActivity.mainScreenTrue ()V"}},
        {"ShowHomeScreenPopup(false)",
         [] { demoClass::ZyvPromotion_ShowHomeScreenPopup(false); },
         {"AppActivity.mainScreenFalse ()V"}},
        {"ShowFullScreenAd", [] { demoClass::ShowFullScreenAd(); }, {"ZyvActivity.showInterstitialAd ()V"}},
        {"setMultiTouchOn(true)",
         [] { demoClass::setMultiTouchOn(true); },
         {"HostSurfaceView.multitouchon ()V"}},
        {"setMultiTouchOn(false)",
         [] { demoClass::setMultiTouchOn(false); },
         {"HostSurfaceView.multitouchoff ()V"}},
        {"MoreAppBTNOnClickListener(true)",
         [] { demoClass::MoreAppBTNOnClickListener(true); },
         {"AppActivity.MoreAppBTNOnClickListenerF ()V"}},
        {"MoreAppBTNOnClickListener(false)",
         [] { demoClass::MoreAppBTNOnClickListener(false); },
         {"AppActivity.MoreAppBTNOnClickListenerF ()V"}},
        {"LoadZyvPromotion", [] { demoClass::LoadZyvPromotion(); }, {}},
        {"Initialize_AdmobBanner", [] { demoClass::Initialize_AdmobBanner(); }, {}},
        {"ZyvPromotion_HideMoreButton", [] { demoClass::ZyvPromotion_HideMoreButton(); }, {}},
        {"ZyvPromotion_ShowMoreButton", [] { demoClass::ZyvPromotion_ShowMoreButton(); }, {}},
        {"My_LanguageCodeIs", [] { demoClass::My_LanguageCodeIs(13); }, {}},
        {"Open_Share_Sheet", [] { demoClass::Open_Share_Sheet(); }, {}},
    };
    return cases;
}

// Records what reaches the host side, by full class path.
class RecordingBridge : public shell::HostBridge {
public:
    // Joins path, method, signature and then the arguments with single blanks. The true it returns
    // is the answer the in-process bridge gives for a method it finds.
    bool callStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                    const std::vector<std::string>& args) override {
        std::string line = classPath + " " + method + " " + signature;
        for (const auto& a : args) line += " " + a;
        calls.push_back(line);
        return true;
    }
    // In order of arrival. These calls don't appear in the journal, so the test reads them here
    // and not through events().
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(HostTest, DemoClassCallsTheHostMethods) {
    for (const auto& c : demoCases()) {
        // Names the row in a failure, as the rows share one set of assertions.
        SCOPED_TRACE(c.op);
        // Without this the events of earlier rows would count towards this row's list and size.
        eng::Journal::instance().clear();
        c.call();
        EXPECT_EQ(events("host call"), c.hostCalls);
        // Only calls out: nothing else is journaled, and the log stays quiet.
        EXPECT_EQ(eng::Journal::instance().size(), c.hostCalls.size());
    }
    // The log isn't cleared inside the loop, so one check here covers the rows together.
    EXPECT_TRUE(eng::Log::instance().lines().empty());
}

// With its method removed from the registry, a request is journaled as "host miss" in place of
// "host call". The last request goes to a method still registered and shows that earlier misses
// don't hold up later calls.
TEST_F(HostTest, MissingHostMethodDoesNothing) {
    eng::HostRegistry::instance().remove("AppActivity.mainScreenFalse");
    eng::HostRegistry::instance().remove("HostSurfaceView.multitouchoff");
    demoClass::ZyvPromotion_ShowHomeScreenPopup(false);
    demoClass::setMultiTouchOn(false);
    demoClass::ZyvPromotion_ShowHomeScreenPopup(true);
    EXPECT_EQ(events("host miss"), (std::vector<std::string>{"AppActivity.mainScreenFalse ()V",
                                                             "HostSurfaceView.multitouchoff ()V"}));
    EXPECT_EQ(events("host call"), std::vector<std::string>{"AppActivity.mainScreenTrue ()V"});
    // The surface view never heard the switch, so every finger still comes through.
    EXPECT_TRUE(eng::EventDispatcher::instance().multiTouch());
}

TEST_F(HostTest, InstalledBridgeGetsTheFullClassPaths) {
    RecordingBridge bridge;
    // The bridge is passed as a pointer to a local, so the in-process bridge has to be put back
    // while this one still exists, before the test returns.
    shell::setHostBridge(&bridge);
    for (const auto& c : demoCases()) c.call();
    // No scene has run yet, so scaling also asks for taskbarRemoveCallback. The work is applied by
    // a frame, which therefore has to be stepped while the recording bridge is still installed.
    AndroidJNI::ScaleMyView("2");
    eng::stepFrames(1);
    shell::setHostBridge(nullptr);
    // The fourteen rows give eight lines, since six of them expect no host call. The ninth line
    // comes from ScaleMyView.
    EXPECT_EQ(bridge.calls, (std::vector<std::string>{
                                "org/pelvaro/host/AppActivity getInstance ()V",
                                "org/pelvaro/host/AppActivity mainScreenTrue ()V",
                                "org/pelvaro/host/AppActivity mainScreenFalse ()V",
                                "org/pelvaro/host/ZyvActivity showInterstitialAd ()V",
                                "org/pelvaro/host/HostSurfaceView multitouchon ()V",
                                "org/pelvaro/host/HostSurfaceView multitouchoff ()V",
                                "org/pelvaro/host/AppActivity MoreAppBTNOnClickListenerF ()V",
                                "org/pelvaro/host/AppActivity MoreAppBTNOnClickListenerF ()V",
                                "org/pelvaro/host/AndroidJNI taskbarRemoveCallback ()V",
                            }));
    // The "host call" events are written by the in-process bridge, which was out of use until now.
    EXPECT_TRUE(events("host call").empty());
    // Back on the in-process bridge.
    demoClass::getInstance();
    EXPECT_EQ(events("host call"), std::vector<std::string>{"AppActivity.getInstance ()V"});
}

// Talks to the bridge directly, without the demoClass wrappers, to pin its result and its text. A
// string argument is added in double quotes, and getInstance is found here with a string signature
// although demoClass calls it with ()V.
TEST_F(HostTest, InProcessBridgePassesStringArguments) {
    shell::InProcessHostBridge bridge;
    EXPECT_TRUE(
        bridge.callStatic("org/pelvaro/host/AppActivity", "getInstance", "(Ljava/lang/String;)V", {"x y"}));
    EXPECT_FALSE(bridge.callStatic("org/pelvaro/host/AppActivity", "noSuchMethod", "()V", {}));
    EXPECT_EQ(events("host call"),
              std::vector<std::string>{"AppActivity.getInstance (Ljava/lang/String;)V \"x y\""});
    EXPECT_EQ(events("host miss"), std::vector<std::string>{"AppActivity.noSuchMethod ()V"});
}

// Keeps what follows the last slash. A name without a slash comes back whole, and an empty one
// stays empty.
TEST(HostClassName, DropsThePackage) {
    EXPECT_EQ(shell::hostClassName("org/pelvaro/host/ZyvActivity"), "ZyvActivity");
    EXPECT_EQ(shell::hostClassName("AppActivity"), "AppActivity");
    EXPECT_EQ(shell::hostClassName(""), "");
}

TEST_F(HostTest, ScreenNamesAreExact) {
    // class, name: as the screens must report them, blanks before the colon included.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"MainScreen", "Pelvaro  : MainScreen"},
        {"LevelScreen", "Pelvaro : LevelScreen"},
        {"StoryPopup", "Pelvaro : StoryPopup"},
        {"SettingButton", "Pelvaro : SettingButton"},
        {"Vehicals", "Pelvaro : Vehicals"},
        {"WellDonePopup", "Pelvaro : WellDonePopup"},
        {"WriteAReview", "Pelvaro : WriteAReview"},
        {"Phase1", "Pelvaro  : Phase1"},
        {"Phase_1_TexiView", "Pelvaro  : Phase_1_TexiView"},
        {"Phase_2_Boarding_Counter_View", "Pelvaro  : Phase_2_Boarding_Counter_View"},
        {"Phase2", "Pelvaro  : Phase2"},
        {"Phase6_Waiting_Room_View", "Pelvaro : Phase6_Waiting_Room_View"},
        {"Phase3", "Pelvaro : Phase3"},
        {"Phase_10_Luggage_Collection", "Pelvaro : Phase_10_Luggage_Collection"},
        {"Phase5_LevelSelection", "Pelvaro  : Phase5_LevelSelection"},
        {"Phase5_TrolyParking", "Pelvaro  : Phase5_TrolyParking"},
        {"Phase5", "Pelvaro : Phase5"},
        {"P789_Go_To_Plane", "Pelvaro : P789_Go_To_Plane"},
        {"Phase4", "Pelvaro : Phase4"},
        {"Phase11_plane_insdie_view", "Pelvaro : Phase11_plane_insdie_view"},
        {"P14_Take_Off_Bus", "Pelvaro : P14_Take_Off_Bus"},
        {"P15_Back_to_Bus", "Pelvaro : P15_Back_to_Bus"},
        {"phase16_entry_luggage", "Pelvaro : phase16_entry_luggage"},
        {"Phase6", "Pelvaro  : Phase6"},
    };
    // Copied into pairs of std::string so that one comparison covers content, order and length. A
    // screen added to kAll has to be added at the same position in the list above.
    std::vector<std::pair<std::string, std::string>> table;
    for (const auto& e : ScreenName::kAll) table.emplace_back(e.className, e.name);
    EXPECT_EQ(table, expected);
    // The constants are C strings: EXPECT_STREQ compares their characters, where EXPECT_EQ would
    // compare addresses.
    EXPECT_STREQ(ScreenName::MainScreen, "Pelvaro  : MainScreen");
    EXPECT_STREQ(ScreenName::LevelScreen, "Pelvaro : LevelScreen");

    // The names sent serve as the expectation: each sendScreen must leave one "screen" event with
    // the name unchanged. Comparing the journal's size as well rules out events of other kinds.
    std::vector<std::string> sent;
    for (const auto& e : ScreenName::kAll) {
        GoogleAnalytics::sendScreen(e.name);
        sent.push_back(e.name);
    }
    EXPECT_EQ(events("screen"), sent);
    EXPECT_EQ(eng::Journal::instance().size(), sent.size());
}

// Of these six calls only sendScreen may leave a trace. The other five must add neither a journal
// event nor a log line.
TEST_F(HostTest, AnalyticsDoesNothingElse) {
    GoogleAnalytics::setTrackUncaughtExceptions(true);
    GoogleAnalytics::setDispatchInterval(20);
    GoogleAnalytics::setTrackerWithTrackingId("UA-00000000-1");
    GoogleAnalytics::setCustomDimension(1, "x");
    GoogleAnalytics::sendEvent("cat", "act", "lab", 3);
    // The leading, doubled and trailing blanks show that the name is neither trimmed nor tidied on
    // its way.
    GoogleAnalytics::sendScreen(" odd  name ");
    EXPECT_EQ(events("screen"), std::vector<std::string>{" odd  name "});
    EXPECT_EQ(eng::Journal::instance().size(), 1u);
    EXPECT_TRUE(eng::Log::instance().lines().empty());
}

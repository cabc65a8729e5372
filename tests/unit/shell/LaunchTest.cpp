/*
 * Checks what a launch does to the settings store, the globals, the view and the application
 * object, and how the running game goes to the background and back. A test first puts the store or
 * the frame size into some state, then launches or relaunches, then reads globals and stored keys.
 * The launch reads part of the store and rewrites other keys, so anything prepared must be there
 * before it. Globals go back to their initial values with each new process, while flushed settings
 * carry over.
 */
#include <vector>

#include "ShellFixture.h"
#include "engine/Audio.h"
#include "shell/GameApp.h"
#include "shell/globals.h"

namespace {

TEST_F(ShellTest, FirstLaunchWritesEveryLaunchKeyAndRunsTheFirstScene) {
    launch();
    // describe gives a stored value as text, whatever its type, and "absent" when the key does not
    // exist.
    EXPECT_EQ(store().describe("AdScaleRatio"), "1");
    EXPECT_EQ(store().describe("GameLaunchFirstTime"), "true");
    EXPECT_EQ(store().describe("Phase5_Level"), "1");
    EXPECT_EQ(store().describe("Scale_Ratio"), "1");
    EXPECT_EQ(store().describe("Ad_Gravity_Bottom"), "false");
    EXPECT_EQ(Phase5_Level, 1);
    EXPECT_TRUE(isIphone5);
    EXPECT_EQ(I5_Width, 44);

    ASSERT_NE(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getRunningScene()->title(), "SplashScreen");
    EXPECT_DOUBLE_EQ(director().animationInterval(), 1.0 / 60);
    EXPECT_EQ(director().getWinSize(), eng::Size(1024, 768));
    EXPECT_FLOAT_EQ(POSX, 1.0f);
    EXPECT_FLOAT_EQ(POSY, 1.0f);
    EXPECT_EQ(director().getView()->contextAttributes(), (std::vector<int>{8, 8, 8, 8, 24, 8, 0}));
}

// The view exists before the launch here. The launch must set it up in place, attributes and
// design size included, and not create a second one, since the host may already hold this pointer.
TEST_F(ShellTest, AViewTheHostStartUpMadeIsKeptAndGetsTheContextAttributes) {
    eng::View* hostView = director().createView();
    launch();
    EXPECT_EQ(director().getView(), hostView);
    EXPECT_EQ(hostView->contextAttributes(), (std::vector<int>{8, 8, 8, 8, 24, 8, 0}));
    EXPECT_TRUE(hostView->hasDesignSize());
}

TEST_F(ShellTest, LaunchKeysAreFlushedSoTheyOutliveAKill) {
    launch();
    store().reload();  // drops whatever was written and not flushed
    EXPECT_EQ(store().describe("AdScaleRatio"), "1");
    EXPECT_EQ(store().describe("GameLaunchFirstTime"), "true");
    EXPECT_EQ(store().describe("Phase5_Level"), "1");
    EXPECT_EQ(store().describe("Scale_Ratio"), "1");
    EXPECT_EQ(store().describe("Ad_Gravity_Bottom"), "false");
}

TEST_F(ShellTest, SecondLaunchReadsBackWhateverThePuzzleStored) {
    launch();
    // Changes made after the first launch stand in for play. Level 7 must come back through the
    // global, while Scale_Ratio goes from 0.5 back to 1 because the launch writes that key without
    // reading it.
    store().setInt("Phase5_Level", 7);
    store().setFloat("Scale_Ratio", 0.5f);
    store().flush();
    relaunch();
    EXPECT_EQ(Phase5_Level, 7);
    EXPECT_EQ(store().describe("Phase5_Level"), "7");
    EXPECT_EQ(store().describe("GameLaunchFirstTime"), "true");
    EXPECT_EQ(store().describe("Scale_Ratio"), "1");  // rewritten at every launch
}

// A store as an earlier run might have left it, and the level expected after the next launch. The
// has flags say whether a key is written at all, because a missing key and a key holding false or
// 0 are different cases.
struct StoredProgress {
    const char* name;
    bool hasFirstTime;
    bool firstTime;
    bool hasLevel;
    int level;
    int wantGlobal;
    const char* wantKey;
};

class LaunchProgressTest : public ShellTest, public ::testing::WithParamInterface<StoredProgress> {};

TEST_P(LaunchProgressTest, Phase5LevelComesFromTheStoreOnlyAfterTheFirstLaunch) {
    const StoredProgress& p = GetParam();
    if (p.hasFirstTime) store().setBool("GameLaunchFirstTime", p.firstTime);
    if (p.hasLevel) store().setInt("Phase5_Level", p.level);
    // Flushed so that the prepared keys belong to the stored settings the new process starts from,
    // not just to unsaved changes.
    store().flush();
    relaunch();
    EXPECT_EQ(Phase5_Level, p.wantGlobal);
    EXPECT_EQ(store().describe("Phase5_Level"), p.wantKey);
    EXPECT_EQ(store().describe("GameLaunchFirstTime"), "true");
}

// GameLaunchFirstTime decides the path. Absent or false means a first launch: the level becomes 1
// and is stored, even over a stored 9. When true, the level is read as it stands: 99 is not
// clamped, and a missing key gives 0 and stays missing.
INSTANTIATE_TEST_SUITE_P(
    Launch, LaunchProgressTest,
    ::testing::Values(StoredProgress{"FreshStore", false, false, false, 0, 1, "1"},
                      StoredProgress{"LaunchedWithoutLevelKey", true, true, false, 0, 0, "absent"},
                      StoredProgress{"LaunchedAtLevel12", true, true, true, 12, 12, "12"},
                      StoredProgress{"OutOfRangeKeptAsStored", true, true, true, 99, 99, "99"},
                      StoredProgress{"FlagFalseIsAFirstLaunch", true, false, true, 9, 1, "1"}),
    [](const ::testing::TestParamInfo<StoredProgress>& i) { return std::string(i.param.name); });

// Stored language settings and the LanguageID expected after launch. As with the progress cases,
// the has flags keep a missing key apart from a zero value.
struct StoredLanguage {
    const char* name;
    bool hasLocal;
    bool local;
    bool hasId;
    int id;
    int want;
};

class LaunchLanguageTest : public ShellTest, public ::testing::WithParamInterface<StoredLanguage> {};

TEST_P(LaunchLanguageTest, LanguageIdIsTheStoredOneOnlyWhenTheLocalFlagIsSet) {
    const StoredLanguage& p = GetParam();
    if (p.hasLocal) store().setBool("IsLocalAppLanguage", p.local);
    if (p.hasId) store().setInt("MyMultiLanguageID", p.id);
    launch();
    EXPECT_EQ(LanguageID, p.want);
}

// Without a true flag the stored id 4 is ignored and 13 is used. With the flag on, the stored id
// is taken as it is, so a missing id gives 0 and does not fall back to 13.
INSTANTIATE_TEST_SUITE_P(Launch, LaunchLanguageTest,
                         ::testing::Values(StoredLanguage{"NothingStored", false, false, false, 0, 13},
                                           StoredLanguage{"IdWithoutFlag", false, false, true, 4, 13},
                                           StoredLanguage{"FlagOff", true, false, true, 4, 13},
                                           StoredLanguage{"FlagOn", true, true, true, 4, 4},
                                           StoredLanguage{"FlagOnNoId", true, true, false, 0, 0}),
                         [](const ::testing::TestParamInfo<StoredLanguage>& i) {
                             return std::string(i.param.name);
                         });

// A frame size in pixels and whether the launch should set isIphone6 for it.
struct Screen {
    float width, height;
    bool tall;
};

class LaunchScreenTest : public ShellTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(LaunchScreenTest, TallPhonesAreToldByFrameSizeAndEveryScreenGetsTheWideLayout) {
    const Screen& s = GetParam();
    // Must precede the launch, which creates the view and from then on reports the design size
    // instead of the frame size.
    director().setNextFrameSize(s.width, s.height);
    launch();
    EXPECT_EQ(isIphone6, s.tall);
    EXPECT_TRUE(isIphone5);
    EXPECT_EQ(I5_Width, 44);
    EXPECT_EQ(director().getWinSize(), eng::Size(1024, 768));  // the design size from then on
}

// Two sizes match, each in both orientations, and the match is exact: 1334 by 751 is one pixel off
// and does not count.
INSTANTIATE_TEST_SUITE_P(Launch, LaunchScreenTest,
                         ::testing::Values(Screen{1334, 750, true}, Screen{750, 1334, true},
                                           Screen{2208, 1242, true}, Screen{1242, 2208, true},
                                           Screen{1280, 720, false}, Screen{1136, 640, false},
                                           Screen{1024, 768, false}, Screen{1334, 751, false}));

// Values of the music and effects globals, and the volumes expected once the game is in the
// foreground again.
struct Switches {
    int music;
    int effects;
    float wantMusic;
    float wantEffects;
};

class LifecycleTest : public ShellTest, public ::testing::WithParamInterface<Switches> {};

TEST_P(LifecycleTest, BackgroundSilencesEverythingAndForegroundRestoresOnlyWhatIsSwitchedOn) {
    const Switches& s = GetParam();
    launch();
    auto& audio = eng::Audio::instance();
    audio.playMusic("Main screen.mp3", true);
    // Looped, so that the voice is still there to be paused and resumed, however long the effect
    // is.
    const unsigned voice = audio.playEffect("some ambience.mp3", true);
    music = s.music;
    effects = s.effects;

    // The change is only posted here; a frame is stepped before its results are read.
    eng::Application::postBackground();
    step();
    EXPECT_TRUE(director().isPaused());
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.0f);
    ASSERT_EQ(audio.playing().count(voice), 1u);
    EXPECT_TRUE(audio.playing().at(voice).paused);
    EXPECT_EQ(audio.currentMusic(), "Main screen.mp3");  // plays on, silently

    eng::Application::postForeground();
    step();
    EXPECT_FALSE(director().isPaused());
    EXPECT_FALSE(audio.playing().at(voice).paused);
    // Both volumes were 0 in the background, so this shows that each switch is consulted on its
    // own: music 0 with effects 1 gives 0 and 1.
    EXPECT_FLOAT_EQ(audio.musicVolume(), s.wantMusic);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), s.wantEffects);
}

INSTANTIATE_TEST_SUITE_P(Launch, LifecycleTest,
                         ::testing::Values(Switches{1, 1, 1.0f, 1.0f}, Switches{0, 1, 0.0f, 1.0f},
                                           Switches{1, 0, 1.0f, 0.0f}, Switches{0, 0, 0.0f, 0.0f}));

TEST_F(ShellTest, ASecondStartUpReplacesTheFirstApplication) {
    eng::gameBinding().startProcess();
    const eng::Application* first = eng::Application::current();
    ASSERT_NE(dynamic_cast<const GameApp*>(first), nullptr);
    eng::gameBinding().startProcess();  // the first instance is deleted here (ASan checks)
    // Checked only against null. The first pointer is dangling by now, and the new object could
    // even have been given the same address.
    EXPECT_NE(eng::Application::current(), nullptr);
    eng::Application::postLaunch();
    step();
    EXPECT_EQ(director().getRunningScene()->title(), "SplashScreen");
}

TEST_F(ShellTest, TheNewProcessResetBringsGlobalsBackAndTheBindingReadsThem) {
    // The launch makes some globals differ from their initial values, such as I5_Width at 44, and
    // the lines below change more. The reset has to undo both kinds, including array elements and
    // strings.
    launch();
    whichLevel = 9;
    WhichPlane = 3;
    music = 0;
    LevelMaxTroly[3] = 42;
    MoreAppPath = "/data/promo.png";
    eng::newProcess(1);
    EXPECT_EQ(whichLevel, 0);
    EXPECT_EQ(WhichPlane, 1);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(LevelMaxTroly[3], 2);
    EXPECT_FALSE(isIphone5);
    std::string value;
    // The binding hands out globals by name as text and reports an unknown name by returning
    // false.
    ASSERT_TRUE(eng::gameBinding().readGlobal("I5_Width", value));
    EXPECT_EQ(value, "0");
    ASSERT_TRUE(eng::gameBinding().readGlobal("MoreAppPath", value));
    EXPECT_EQ(value, "");
    EXPECT_FALSE(eng::gameBinding().readGlobal("noSuchGlobal", value));
}

}  // namespace

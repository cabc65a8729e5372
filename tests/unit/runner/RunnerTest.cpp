/*
 * Runs short scripts against the fake game and compares the exit code, the printed text, the
 * journal and the touches the game received with what the commands promise. play() returns the
 * code and leaves the text in out and err, which the next play() replaces. The engine's director,
 * journal and log outlive a single script, so fresh() comes before a script that must not see what
 * an earlier one left. Tables of small scripts cover the messages and the cursor rules; longer
 * scripts cover relaunch, touch timing, captures and output. The last test checks the conversion
 * from seconds to frames alone.
 */
#include <cmath>
#include <fstream>
#include <limits>

#include "Fixture.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Settings.h"

namespace {

// The menu's Play button: plays "Tap.mp3" then "Voice.mp3", writes taps (flushed) and
// unflushed (not flushed).
const char* const kTapPlay = "frames 2\ntap-node image:MainScreen_Play.png\n";

struct FailingCase {
    const char* script;
    int line;
    const char* message;
};

TEST_F(RunnerTest, FailedChecksNameTheirLineAndWhatWasThere) {
    // The scripts without a launch line show that a check starts the game by itself. A launch
    // alone does not yet give a running scene; that takes a frame, hence the "got no running
    // scene" case.
    const FailingCase cases[] = {
        {"frames 2\nexpect scene FakeMenu\nexpect scene Nope\n", 3, "expected scene Nope, got FakeMenu"},
        {"expect setting taps 1\n", 1, "expected setting taps 1, got absent"},
        {"frames 2\ntap-node image:MainScreen_Play.png\nexpect setting taps 2\n", 3,
         "expected setting taps 2, got 1"},
        {"frames 2\ntap-node image:MainScreen_Play.png\nexpect setting taps absent\n", 3,
         "expected setting taps absent, got 1"},
        {"frames 2\n\n# a comment\nexpect node image:Nope.png\n", 4,
         "expected node image:Nope.png, got 0 visible"},
        {"frames 2\nexpect no node label:Hello\n", 2, "expected no node label:Hello, got 1 visible"},
        {"frames 2\nexpect sound late.mp3\n", 2, "expected sound late.mp3, got none"},
        {"frames 2\ntap-node label:Nope\n", 2, "expected a visible node label:Nope to tap, got none"},
        {"expect global taps 3\n", 1, "expected global taps 3, got 0"},
        {"expect volume music 0\n", 1, "expected volume music 0, got 1"},
        {"launch\nexpect scene FakeMenu\n", 2, "expected scene FakeMenu, got no running scene"},
        {"expect no sound late.mp3 for 2\n", 1, "expected no sound late.mp3 for 2, got "},
        {"expect host AppActivity.getInstance within 0.5\n", 1,
         "expected host AppActivity.getInstance within 0.5"},
    };
    for (const FailingCase& c : cases) {
        SCOPED_TRACE(c.script);
        // Without this a tap saved by one case would still count in the next, and "got 1" would no
        // longer hold.
        fresh();
        EXPECT_EQ(play(c.script), runner::kFailed);
        EXPECT_NE(err.find("t.play:" + std::to_string(c.line) + ": " + c.message), std::string::npos) << err;
        EXPECT_NE(err.find("last journal lines"), std::string::npos) << err;
    }
}

TEST_F(RunnerTest, ChecksThatHoldPass) {
    fresh();
    // A setting is compared as a number, so both 1 and 1.0 fit the stored value. The menu shows a
    // single Play button, so its #2 must be missing. The last check has to step frames, since
    // late.mp3 is played by a timer.
    EXPECT_EQ(play(std::string(kTapPlay) + "expect scene FakeMenu\n"
                                           "expect setting taps 1\n"
                                           "expect setting taps 1.0\n"
                                           "expect setting nothing absent\n"
                                           "expect global taps 1\n"
                                           "expect node image:MainScreen_Play.png\n"
                                           "expect node label:Hello\n"
                                           "expect no node image:MainScreen_Play.png#2\n"
                                           "expect volume effects 1\n"
                                           "back\n"
                                           "expect host AppActivity.getInstance\n"
                                           "expect sound late.mp3 within 1\n"),
              runner::kPassed)
        << err;
}

TEST_F(RunnerTest, WithinStepsUntilTheEventAndNoFurther) {
    // The menu enters in the launch's frame; its 1 s timer plays "late.mp3" 60 frames later.
    EXPECT_EQ(play("launch\nframes 1\nexpect sound late.mp3 within 1\n"), runner::kPassed) << err;
    const auto late = events("sound play", "late.mp3");
    // With a single event, late[0] is surely the one that ended the waiting.
    ASSERT_EQ(late.size(), 1u);
    // Stepping stopped with the frame that played it.
    EXPECT_NEAR(eng::Director::instance().journalTime(), late[0]->time + eng::Director::kFrame, 1e-9);

    fresh();
    // Taken first and subtracted later, because the engine's frame count need not be 0 at this
    // point.
    const auto before = eng::Director::instance().frameIndex();
    EXPECT_EQ(play("launch\nframes 1\nexpect sound late.mp3 within 0.98\n"), runner::kFailed);
    // ceil(0.98 x 60) = 59 frames were tried, one short of the sound.
    EXPECT_EQ(eng::Director::instance().frameIndex() - before, 1u + 59u);
    EXPECT_TRUE(events("sound play", "late.mp3").empty());

    // 0.02 s is 1.2 frames, which rounds up to 2. That is enough for the menu to become the
    // running scene even though no frames command came before.
    fresh();
    EXPECT_EQ(play("launch\nexpect scene FakeMenu within 0.02\n"), runner::kPassed) << err;
}

// The checks run after the Play button was tapped, so Tap.mp3 and then Voice.mp3 are already in
// the journal.
struct CursorCase {
    const char* checks;
    int code;
};

TEST_F(RunnerTest, EventChecksMatchInJournalOrder) {
    // An event check searches forward from a cursor. For Voice then Tap, the first match puts the
    // cursor behind Voice, and Tap lies before it, so the second check fails although both sounds
    // were played. In the `for 0.5` case the cursor ends up behind both sounds, so Voice is not
    // found either.
    const CursorCase cases[] = {
        {"expect sound Tap.mp3\nexpect sound Voice.mp3\n", runner::kPassed},
        {"expect sound Voice.mp3\nexpect sound Tap.mp3\n", runner::kFailed},
        // A match moves the cursor just past it, so the same event cannot match twice.
        {"expect sound Tap.mp3\nexpect sound Tap.mp3\n", runner::kFailed},
        {"expect sound Tap.mp3\nexpect no sound Tap.mp3 for 0\n", runner::kPassed},
        {"expect no sound Voice.mp3 for 0\n", runner::kFailed},
        // `expect no` leaves the cursor at the end of the journal.
        {"expect no sound Nope.mp3 for 0.5\nexpect sound Voice.mp3\n", runner::kFailed},
        // State checks and input leave it where it is.
        {"expect sound Tap.mp3\nexpect setting taps 1\nexpect node label:Hello\ntap 5 5\nexpect sound "
         "Voice.mp3\n",
         runner::kPassed},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.checks);
        fresh();
        EXPECT_EQ(play(std::string(kTapPlay) + c.checks), c.code) << err;
    }
}

TEST_F(RunnerTest, TheCursorAndTheJournalCommandKeepWhatTheyNeedBeyondTheWindow) {
    // The window is made smaller than the number of events that follow, so the sounds survive only
    // if the running script holds on to them.
    const SmallWindow window(8);
    // Sixty touches dropped while in the background, between the sounds and their checks.
    const std::string busy = "background\nhold 5 5 1\nforeground\n";
    EXPECT_EQ(play(std::string(kTapPlay) + busy + "expect sound Tap.mp3\nexpect sound Voice.mp3\n"),
              runner::kPassed)
        << err;
    EXPECT_GT(events("input dropped").size(), 8u) << "the check must reach past the window";

    fresh();
    // The first journal command prints the sounds; the second has to print the whole busy stretch,
    // which is far longer than the window of 8.
    EXPECT_EQ(play(std::string(kTapPlay) + "journal\n" + busy + "journal\n"), runner::kPassed) << err;
    const auto firstTap = out.find("sound play \"Tap.mp3\"");
    EXPECT_NE(firstTap, std::string::npos) << out;
    std::size_t dropped = 0;
    for (auto at = out.find("input dropped"); at != std::string::npos; at = out.find("input dropped", at + 1))
        ++dropped;
    // A hold of 1 s is a press, 60 moves and a release, so at least 60 lines must be there. A
    // journal cut to its window would show no more than 8.
    EXPECT_GE(dropped, 60u) << out;

    // With no reader left, the journal keeps its window only.
    eng::Journal::instance().record("after");
    EXPECT_EQ(eng::Journal::instance().events().kept(), 8u);
}

// message is a fragment to look for; where it starts with "t.play:" it also fixes the line number.
struct BadCase {
    const char* script;
    const char* message;
};

TEST_F(RunnerTest, BadLinesExitWithTwo) {
    // These are faults of the script itself, such as an unknown name, a wrong argument or a
    // command that does not fit the moment. They get another exit code than a check that did not
    // hold, so a caller can tell a broken script from a broken game.
    const BadCase cases[] = {
        {"launch\nfoo 1 2\n", "t.play:2: unknown command"},
        {"wait abc\n", "t.play:1: wait: S is not a number"},
        {"host noSuchEntry 1\n", "t.play:1: host: no entry point noSuchEntry"},
        {"host isMoreAppShowFromService maybe\n",
         "t.play:1: host isMoreAppShowFromService: argument 1 must be true"},
        {"host getMoreAppImgPath a [b]\n", "must be an array"},
        {"host getMorePath a b\n", "too many arguments"},
        {"release\n", "t.play:1: release: no finger is down"},
        {"move-by 5 5\n", "no finger is down"},
        {"expect global noSuchGlobal 1\n", "the game has no global noSuchGlobal"},
        {"snapshot /no/such/folder/x.svg\n", "t.play:1: snapshot: cannot write"},
        {"launch\nlaunch\n", "t.play:2: launch: the game runs already"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.script);
        fresh();
        EXPECT_EQ(play(c.script), runner::kScriptError);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST_F(RunnerTest, AScriptWithBadLinesRunsNothingAndNamesEveryLine) {
    EXPECT_EQ(play("launch\nwait 1\ntap 1\nexpect sound\nframes -1\n"), runner::kScriptError);
    for (const char* line : {"t.play:3:", "t.play:4:", "t.play:5:"})
        EXPECT_NE(err.find(line), std::string::npos) << err;
    EXPECT_EQ(err.find("t.play:1:"), std::string::npos);
    EXPECT_TRUE(events("launch").empty());
}

TEST_F(RunnerTest, RelaunchKeepsOnlyTheFlushedSettings) {
    // Tapping Play sets two kinds of state: globals, which a relaunch resets to 0, and settings,
    // of which only the flushed ones come back. The host method taken away by host-lacks works
    // again too. After the second tap the setting is 1 and not 2, so the game's count did not go
    // on from the saved value.
    EXPECT_EQ(play(std::string(kTapPlay) + "expect setting unflushed 1\n"
                                           "expect global taps 1\n"
                                           "host-lacks AppActivity.getInstance\n"
                                           "frame-size 2048 1536\n"
                                           "relaunch\n"
                                           "expect setting taps 1\n"
                                           "expect setting flushed 1\n"
                                           "expect setting unflushed absent\n"
                                           "expect global taps 0\n"
                                           "expect scene FakeMenu within 0.1\n"
                                           // The host has its methods back.
                                           "back\n"
                                           "expect host AppActivity.getInstance\n"
                                           "tap-node image:MainScreen_Play.png\n"
                                           "expect setting taps 1\n"),
              runner::kPassed)
        << err;
    // One launch was implied by the first command and one came from relaunch. Both are still in
    // the journal, so a relaunch does not empty it.
    EXPECT_EQ(events("launch").size(), 2u);
    // Effect ids start again with the new process.
    const auto taps = events("sound play", "Tap.mp3");
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0]->id, 1u);
    EXPECT_EQ(taps[1]->id, 1u);
    // The frame size asked for before the relaunch is the new view's.
    ASSERT_NE(eng::Director::instance().getView(), nullptr);
    EXPECT_EQ(eng::Director::instance().getView()->getFrameSize(), eng::Size(2048, 1536));
}

TEST_F(RunnerTest, EachTouchPhaseHasItsFrame) {
    ASSERT_EQ(play("frames 2\ndrag 100 100 200 160 0.1\nhold 50 60 0.05\ntap 10 20\n"), runner::kPassed)
        << err;
    const auto& t = fake::touches;
    // drag: press, ceil(0.1 x 60) = 6 moves, release; hold: press, 3 moves, release; tap: 2.
    ASSERT_EQ(t.size(), 8u + 5u + 2u);
    // This also holds from one command to the next: the hold's press comes one frame after the
    // drag's release, with no idle frame between them.
    for (std::size_t i = 1; i < t.size(); ++i) EXPECT_EQ(t[i].frame, t[i - 1].frame + 1) << i;
    EXPECT_EQ(t[0].phase, eng::TouchPhase::Began);
    EXPECT_EQ(t[1].phase, eng::TouchPhase::Moved);
    // The first move already covers a sixth of the way: x goes from 100 to 100 + 100/6, about
    // 116.67. The sixth move, at index 6, is at the end point, and the release follows in its own
    // frame.
    EXPECT_NEAR(t[1].at.x, 100 + 100 / 6.0, 1e-3);
    EXPECT_EQ(t[6].phase, eng::TouchPhase::Moved);
    EXPECT_NEAR(t[6].at.x, 200, 1e-3);
    EXPECT_NEAR(t[6].at.y, 160, 1e-3);
    EXPECT_EQ(t[7].phase, eng::TouchPhase::Ended);
    EXPECT_EQ(t[8].phase, eng::TouchPhase::Began);
    // The hold starts at index 8. Its 0.05 s give 3 moves, at 9 to 11, and the release is at 12;
    // the tap takes 13 and 14.
    EXPECT_EQ(t[11].phase, eng::TouchPhase::Moved);
    EXPECT_NEAR(t[11].at.y, 60, 1e-3);
    EXPECT_EQ(t[12].phase, eng::TouchPhase::Ended);
    EXPECT_EQ(t[14].phase, eng::TouchPhase::Ended);
}

TEST_F(RunnerTest, TouchesLandOnTheSameScenePointsWhateverTheFrameSize) {
    // Script coordinates belong to the scene, not to the window. The sizes are 4:3, the same
    // doubled, a wider one and a portrait one, so both the scale and the offset of the mapping
    // have to cancel out.
    const eng::Size sizes[] = {{1024, 768}, {2048, 1536}, {1136, 640}, {800, 1280}};
    for (const eng::Size& s : sizes) {
        SCOPED_TRACE(s.width);
        // Emptied for each size, so that the count and the last touch below belong to this script.
        fake::touches.clear();
        fresh();
        // The casts matter: std::to_string of a float would write 1024.000000 into the script.
        const std::string script = "frame-size " + std::to_string(static_cast<int>(s.width)) + " " +
                                   std::to_string(static_cast<int>(s.height)) +
                                   "\ntap 256 192\nframes 1\npress 1000 700\nmove-by -10 20\nrelease\n";
        ASSERT_EQ(play(script), runner::kPassed) << err;
        // The first tap comes in the launch's own frame, before any scene runs to get it.
        ASSERT_GE(fake::touches.size(), 3u);
        // The press at (1000, 700) moved by (-10, 20) must end at (990, 720) for each size. The
        // tolerance allows for rounding on the way to window coordinates and back.
        const auto& last = fake::touches.back();
        EXPECT_EQ(last.phase, eng::TouchPhase::Ended);
        EXPECT_NEAR(last.at.x, 990, 0.01);
        EXPECT_NEAR(last.at.y, 720, 0.01);
    }
}

TEST_F(RunnerTest, HostWordsAreTypedByTheEntrysSignature) {
    // The same kind of word gets its type from the entry it is passed to: 0x10 becomes the integer
    // 16, and quotes keep "/a b.png" together as one array element. The empty brackets give an
    // empty array, so the second parameter is present but has no elements.
    ASSERT_EQ(play("host getMoreAppExtras 5 -6 0x10\n"
                   "host getMoreAppImgPath [\"/a b.png\" c.png] []\n"
                   "host isMoreAppShowFromService true\n"
                   "host getMorePath \"/data/promo.png\"\n"),
              runner::kPassed)
        << err;
    EXPECT_EQ(fake::extras, (std::vector<int>{5, -6, 16}));
    EXPECT_EQ(fake::imagePaths, (std::vector<std::string>{"/a b.png", "c.png"}));
    EXPECT_TRUE(fake::imageUrls.empty());
}

TEST_F(RunnerTest, OutputCommandsPrintTheJournalTheTreeAndASnapshot) {
    const std::string svg = folder->path() + "/shot.svg";
    // The tap between the two journal commands gives the second one something new to print. A
    // second command that started from the beginning would show the launch twice.
    ASSERT_EQ(play("frames 2\njournal\ntap 1 1\njournal\ntree\nsnapshot " + svg + "\n"), runner::kPassed)
        << err;
    // Each `journal` prints what came since the last one.
    const auto first = out.find("launch");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(out.find("launch", first + 1), std::string::npos);
    EXPECT_NE(out.find("FakeMenu [layer]"), std::string::npos) << out;
    EXPECT_NE(out.find("Sprite [sprite] image=MainScreen_Play.png pos=(512,384)"), std::string::npos) << out;
    EXPECT_NE(out.find("text=Hello"), std::string::npos) << out;
    std::ifstream in(svg);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<svg"), std::string::npos);
    // The leading ">" ties the name to the content of a text element, so a name found in an
    // attribute does not satisfy the check.
    EXPECT_NE(text.find(">MainScreen_Play.png</text>"), std::string::npos);
    EXPECT_NE(text.find(">Hello</text>"), std::string::npos);
}

}  // namespace

namespace {

// `capture` binds what a selector's '*' stands for in its N-th fitting node (front-most first); "$NAME" in
// a later selector stands for it, and a capture with nothing to fit fails like a selector.
TEST_F(RunnerTest, CaptureBindsAPartOfANodesNameForLaterSelectors) {
    fresh();
    // BUTTON must become Play: the final tap goes through the captured name, and the taps setting
    // proves that it hit the Play button. For the label, H*o on Hello binds WORD to "ell". In
    // H$WORDo the name ends before the lower-case o, so the selector reads Hello again.
    EXPECT_EQ(
        play("frames 2\ncapture BUTTON image:MainScreen_*.png#2\nexpect node image:MainScreen_$BUTTON.png\n"
             "capture WORD label:H*o\nexpect node label:H$WORDo\ntap-node image:MainScreen_$BUTTON.png\n"
             "expect setting taps 1\n"),
        runner::kPassed)
        << err;
    fresh();
    EXPECT_EQ(play("frames 2\ncapture X image:Nothing_*.png\n"), runner::kFailed);
    EXPECT_NE(err.find("t.play:2: expected a visible node image:Nothing_*.png to capture X, got none"),
              std::string::npos)
        << err;
    // Bindings end with the script.
    fresh();
    // If BUTTON were still bound to Play, the selector would find the button and this check would
    // fail.
    EXPECT_EQ(play("frames 2\nexpect no node image:MainScreen_$BUTTON.png\n"), runner::kPassed) << err;
}

TEST_F(RunnerTest, LaunchRunsTheHandlerBeforeTheNextCommand) {
    // No frames command stands between launch and the first check, so deviceWidth can be there
    // only if the launch handler has already run. Each new width shows up after the next relaunch,
    // because the handler then reads the new view.
    EXPECT_EQ(play("frame-size 2048 1536\n"
                   "launch\n"
                   "expect setting deviceWidth 2048\n"
                   "frame-size 800 600\n"
                   "relaunch\n"
                   "expect setting deviceWidth 800\n"
                   // Implicit too: the first command that needs the game sees the launch done.
                   "relaunch\n"
                   "expect global taps 0\n"
                   "expect setting deviceWidth 800\n"),
              runner::kPassed)
        << err;
    // Stamped where the posted launch would have been: at the time of the frame to come.
    const auto launches = events("launch");
    // One launch and two relaunches. No frame was stepped among them, so the game clock still
    // stands at 0.
    ASSERT_EQ(launches.size(), 3u);
    for (const auto* l : launches) EXPECT_EQ(l->time, 0.0);
    fresh();
    EXPECT_EQ(play("frames 3\nrelaunch\nframes 1\n"), runner::kPassed) << err;
    // Three frames ran first, so the relaunch is stamped at 3 times the frame length and not at 0.
    EXPECT_NEAR(events("launch").back()->time, 3 * eng::Director::kFrame, 1e-9);
}

struct ForZeroCase {
    const char* script;
    int code;
};

TEST_F(RunnerTest, ExpectNoForZeroIsRefusedWhereItCanNeverFail) {
    // `for 0` steps no frames and looks just at what lies between the cursor and the end of the
    // journal. If an earlier `expect no` moved the cursor to the end and nothing ran since, no
    // event can be there, and the check is refused as a script error instead of passing without
    // meaning. `expect scene FakeMenu within 1` also runs nothing here, as the menu is up already.
    // After a match on Tap.mp3, Voice.mp3 is still ahead of the cursor, so that check fails for
    // real.
    const ForZeroCase cases[] = {
        // Right after another `expect no`, or after checks that run nothing, the window is empty.
        {"expect no sound Nope.mp3 for 0.5\nexpect no sound Tap.mp3 for 0\n", runner::kScriptError},
        {"expect no sound Nope.mp3 for 0.5\nexpect scene FakeMenu\nexpect setting taps absent\n"
         "journal\nseed 3\nexpect no sound Tap.mp3 for 0\n",
         runner::kScriptError},
        // After something ran, the window holds what it did: the check can pass or fail.
        {"expect no sound Nope.mp3 for 0.5\ntap 5 5\nexpect no sound Tap.mp3 for 0\n", runner::kPassed},
        {"expect no sound Nope.mp3 for 0.5\ntap-node image:MainScreen_Play.png\nexpect no sound Tap.mp3 for "
         "0\n",
         runner::kFailed},
        {"expect no sound Nope.mp3 for 0.5\nexpect scene FakeMenu within 1\nexpect no sound Tap.mp3 for 0\n",
         runner::kScriptError},
        {"expect no sound late.mp3 for 0\n", runner::kPassed},
        {"frames 2\ntap-node image:MainScreen_Play.png\nexpect sound Tap.mp3\nexpect no sound Voice.mp3 for "
         "0\n",
         runner::kFailed},
    };
    for (const ForZeroCase& c : cases) {
        SCOPED_TRACE(c.script);
        fresh();
        EXPECT_EQ(play(c.script), c.code) << err;
        if (c.code == runner::kScriptError) {
            EXPECT_NE(err.find("expect no sound Tap.mp3 for 0: can never fail here"), std::string::npos)
                << err;
        }
    }
}

TEST_F(RunnerTest, AFailedRunShowsTheEnginesLogAboutAssetsSkeletonsAndSettings) {
    // Four of these six lines belong in the report of a failed run. The prefix alone does not
    // decide: "settings: cannot read" is shown, while "settings: no file at" is left out, as a
    // missing file is normal on a first start. The lines are logged before the script starts and
    // must be shown all the same.
    eng::logf("assets: cannot read /x/manifest.json");
    eng::logf("HintAnimation touch 1 2");
    eng::logf("settings: no file at /y/settings.json, starting empty");
    eng::logf("skeleton: bad box in Boy_3.json");
    eng::logf("settings: cannot read /z/settings.json, starting empty");
    eng::logf("bad skeleton: x.json (not JSON)");
    EXPECT_EQ(play("frames 1\nexpect sound Nope.mp3\n"), runner::kFailed);
    const char* const shown[] = {
        "the engine's log about assets, skeletons and settings:", "    assets: cannot read /x/manifest.json",
        "    skeleton: bad box in Boy_3.json", "    settings: cannot read /z/settings.json",
        "    bad skeleton: x.json"};
    for (const char* line : shown) EXPECT_NE(err.find(line), std::string::npos) << line << "\n" << err;
    EXPECT_EQ(err.find("HintAnimation"), std::string::npos) << err;
    EXPECT_EQ(err.find("no file at"), std::string::npos) << err;
    // A run that holds says nothing of it.
    EXPECT_EQ(play("frames 1\n"), runner::kPassed);
    // Empty although the earlier log lines were never cleared here: the report is tied to a failed
    // run.
    EXPECT_EQ(err, "");
}

TEST_F(RunnerTest, MessagesQuoteNamesAsShortEscapedExcerpts) {
    const std::string huge(100000, 'n');
    EXPECT_EQ(play("frames 1\nexpect sound " + huge + "\n"), runner::kFailed);
    // Only the first line is measured, because the journal excerpt follows it.
    const std::string first = err.substr(0, err.find('\n'));
    EXPECT_LT(first.size(), 200u) << first;
    EXPECT_NE(first.find("... (100000 bytes)"), std::string::npos) << first;
    fresh();
    // The name holds two control bytes, the second of which starts a terminal colour sequence. The
    // message must show them as the visible text \x01 and \x1b, so that printing it cannot change
    // the terminal.
    EXPECT_EQ(play("frames 1\nexpect scene \"a\x01\x1b[31m\"\n"), runner::kFailed);
    EXPECT_NE(err.find("expected scene \"a\\x01\\x1b[31m\", got FakeMenu"), std::string::npos) << err;
}

TEST(FramesFor, IsDefinedForAnyValue) {
    // Zero, negative values and NaN give no frames. Converting a negative, NaN or too large double
    // straight to an unsigned integer is undefined in C++, so these values need handling before
    // the cast.
    EXPECT_EQ(runner::framesFor(0), 0u);
    EXPECT_EQ(runner::framesFor(-1), 0u);
    EXPECT_EQ(runner::framesFor(std::nan("")), 0u);
    // One sixtieth of a second must stay one frame; a rounding error just above 1 would otherwise
    // round up to 2.
    EXPECT_EQ(runner::framesFor(1.0 / 60), 1u);
    EXPECT_EQ(runner::framesFor(0.5), 30u);
    EXPECT_EQ(runner::framesFor(runner::kMaxSeconds), runner::kMaxFrames);
    const auto all = std::numeric_limits<std::uint64_t>::max();
    // Values too large for 64 bits stop at the largest count and do not wrap round to a small one.
    EXPECT_EQ(runner::framesFor(1e308), all);
    EXPECT_EQ(runner::framesFor(std::numeric_limits<double>::infinity()), all);
}

}  // namespace

/*
 * Lets the monkey play the fake game from a seed and checks what it reports. The fixture supplies
 * default options, which the tests change one or two at a time, and turns the engine's journal
 * into text so that two runs can be compared. The journal and the fake's faults are process-wide
 * state, so what a test needs from one run is copied before the next one starts. One test has no
 * game at all and checks the slow-frame rule by numbers.
 */
#include "Fixture.h"
#include "engine/Director.h"
#include "runner/Monkey.h"

namespace {

class MonkeyTest : public RunnerTest {
protected:
    runner::MonkeyOptions options(std::uint64_t seed) {
        runner::MonkeyOptions o;
        o.seed = seed;
        o.events = 150;
        o.level = 1;
        // 1e9 ms is more than eleven days, so a slow machine cannot fail a test that is not about
        // frame times.
        o.frameMs = 1e9;
        o.out = &log;
        o.toLevelScreen = fake::toLevelScreen();
        o.entries = fake::levelEntries();
        return o;
    }
    // The journal of the run that started at journal time t0, its times counted from there
    // (the engine's frame count goes on from run to run within one test process).
    static std::vector<std::string> journal(double t0) {
        std::vector<std::string> lines;
        // Taken by value, so that shifting the time leaves the journal's own event as it was.
        for (eng::JournalEvent e : eng::Journal::instance().events()) {
            e.time -= t0;
            lines.push_back(eng::Journal::format(e));
        }
        return lines;
    }
    std::ostringstream log;
};

TEST_F(MonkeyTest, TheSameSeedPlaysTheSameGame) {
    // Every run starts its game clock at 0.
    const runner::MonkeyResult first = runner::runMonkey(options(42));
    // Copied before the second run, since both runs write to the same journal.
    const std::vector<std::string> firstJournal = journal(0);
    const runner::MonkeyResult second = runner::runMonkey(options(42));
    ASSERT_FALSE(first.failed) << first.reason;
    EXPECT_EQ(first.level, 1);
    EXPECT_GT(first.wayOuts, 0);
    EXPECT_EQ(second.events, first.events);
    // Guards against two nearly empty journals counting as equal.
    EXPECT_GT(firstJournal.size(), 100u);
    EXPECT_EQ(journal(0), firstJournal);

    // A different seed must lead elsewhere, or the equality above would also hold for a monkey
    // that ignores its seed.
    const runner::MonkeyResult other = runner::runMonkey(options(43));
    EXPECT_NE(other.events, first.events);
}

TEST_F(MonkeyTest, ALongRunKeepsItsRecordsBounded) {
    const SmallWindow window(64);
    runner::MonkeyOptions o = options(9);
    o.events = 3000;
    const runner::MonkeyResult r = runner::runMonkey(o);
    ASSERT_FALSE(r.failed) << r.reason;
    // The count goes on past the cap while the list stops at it, so the list's size does not tell
    // how much happened.
    EXPECT_GT(r.eventCount, runner::MonkeyResult::kKeptEvents);
    EXPECT_EQ(r.events.size(), runner::MonkeyResult::kKeptEvents);
    // Nothing of the run holds the journal once it is over.
    EXPECT_GT(eng::Journal::instance().size(), 1000u);
    eng::Journal::instance().record("after");
    EXPECT_EQ(eng::Journal::instance().events().kept(), 64u);
}

struct FaultCase {
    fake::Faults faults;
    double frameMs;
    const char* reason;
};

TEST_F(MonkeyTest, FindsWhatIsWrong) {
    // Each case switches on one fault. The first two keep the frame limit out of reach, so that a
    // slow frame cannot be reported in place of the fault; the third lowers it to 16 ms.
    const FaultCase cases[] = {
        {{true, false, false}, 1e9, "the level cannot be left"},
        {{false, true, false}, 1e9, "missing image: NoSuchImage.png"},
        {{false, false, true}, 16, "a frame took"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.reason);
        // Assigning the whole struct also clears the fault of the case before.
        fake::faults = c.faults;
        runner::MonkeyOptions o = options(7);
        o.frameMs = c.frameMs;
        const runner::MonkeyResult r = runner::runMonkey(o);
        EXPECT_TRUE(r.failed);
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
    }
}

// Wall time over the limit is excused only if the thread was pre-empted and its own use stayed
// within the limit. With a limit of 16 ms, 30 ms of wall time passes with 2 ms of use and 3
// pre-emptions, but fails with 17 ms of use. Blocking without a pre-emption is the frame's own
// fault: 40 ms fails with just 1 ms of use.
TEST(MonkeyFrameCheck, APreemptedFrameFailsOnlyWhenItsOwnUseWasOverTheLimit) {
    struct Case {
        const char* name;
        double wallMs;
        runner::ThreadUse after;  // from {0 ms, 0 pre-emptions}
        bool tooSlow;
    };
    const Case cases[] = {
        {"under the limit", 15, {15, 0}, false},
        {"over it on its own", 20, {20, 0}, true},
        {"over it, blocked but never pre-empted", 40, {1, 0}, true},
        {"over it, pre-empted, little use of its own", 30, {2, 3}, false},
        {"over it, pre-empted, but over the limit of its own too", 30, {17, 1}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runner::frameTooSlow(c.wallMs, 16, {0, 0}, c.after), c.tooSlow) << c.name;
}

TEST_F(MonkeyTest, WithoutAWayInItPlaysOnWhatTheLaunchShows) {
    runner::MonkeyOptions o = options(5);
    // With no level asked for; one asked for and not enterable is an error (below).
    o.level.reset();
    o.entries.clear();
    const runner::MonkeyResult r = runner::runMonkey(o);
    EXPECT_FALSE(r.failed) << r.reason;
    EXPECT_EQ(r.level, 0);
    // The run went through its full number of events although no level was entered, which level 0
    // tells.
    EXPECT_EQ(r.step, o.events);
}

TEST_F(MonkeyTest, ALevelWithoutAWayInIsAnErrorNotAPass) {
    runner::MonkeyOptions o = options(5);
    o.level = 7;
    const runner::MonkeyResult r = runner::runMonkey(o);
    EXPECT_TRUE(r.failed);
    EXPECT_TRUE(r.noWayIn);
    EXPECT_EQ(r.level, 0);
    // The command-line entry reports this as a script error, so a mistyped level differs from a
    // fault found in the game.
    EXPECT_EQ(runner::monkeyMain(o), runner::kScriptError);
    EXPECT_NE(log.str().find("monkey: level 7 cannot be entered: the level table has no way into it"),
              std::string::npos)
        << log.str();
}

TEST_F(MonkeyTest, ABrokenWayInIsAFailure) {
    runner::MonkeyOptions o = options(5);
    o.entries = {{1, {"tap-node image:LS_Bag_1.png", "expect scene Elsewhere within 0.5"}}};
    const runner::MonkeyResult r = runner::runMonkey(o);
    EXPECT_TRUE(r.failed);
    // The way in breaks before the first random event, when the scene Elsewhere has not come
    // within half a second.
    EXPECT_EQ(r.step, 0);
    EXPECT_NE(r.reason.find("cannot enter level 1"), std::string::npos) << r.reason;
}

}  // namespace

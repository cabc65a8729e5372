/*
 * Checks when animation entries on a skeleton node's tracks start, hold, loop and hand over to the
 * next in the queue. Most timing cases are rows of a table: play() replays a row's calls against a
 * stepped clock, collects start events through a journal observer and returns the starts for
 * comparison with the expected list. The remaining tests drive the node directly, for leftover
 * time, queue queries, bad indices and names, journal order, time scale and the cost of a long
 * queue. The journal is shared through a singleton, so an observer has to be removed and old
 * events cleared where a test counts them.
 */
#include <chrono>
#include <cmath>
#include <sstream>
#include <vector>

#include "skeleton_fixture.h"

using namespace eng;

namespace {

// Steps are binary fractions so that the expected start times are exact.
constexpr double kStep = 0.125;

// One scripted call on track 0. Ops must be listed in ascending time, because play() stops at the
// first one that is not yet due and looks no further. Set ignores the delay, and Clear ignores
// every field but the time.
struct Op {
    double at;  // track time at which the call is made, before that moment's advance
    enum Kind { Set, Add, Clear } kind;
    std::string name;
    bool loop = false;
    float delay = 0.0f;
};

struct Start {
    std::string name;
    double at;
    // The tolerance absorbs rounding in the clock arithmetic; it is far below one step, so a start
    // that is a whole step off still fails.
    bool operator==(const Start& o) const { return name == o.name && std::fabs(at - o.at) < 1e-9; }
};

std::ostream& operator<<(std::ostream& os, const Start& s) { return os << s.name << "@" << s.at; }

struct Scenario {
    const char* title;
    std::vector<Op> ops;
    std::vector<Start> starts;  // on track 0, in order, over 4 s
};

// The track-0 entries that became current, with the moment each started: calls start at the
// moment they are made, queued entries at (end of the advance - time they have played).
std::vector<Start> play(SkeletonNode* node, const std::vector<Op>& ops, double total) {
    // The observer lambda fills pending while a node call runs; the loop below then gives those
    // names a time, which the event itself does not supply.
    std::vector<Start> starts;
    std::vector<std::string> pending;
    const int observer = Journal::instance().addObserver([&](const JournalEvent& e) {
        // A direct set and the start of a queued entry are reported under different kinds, and
        // both count as starts. The "animation queued" event is left out, since the entry may
        // still be waiting.
        if (e.kind != "animation set" && e.kind != "animation started") return;
        std::istringstream words(e.extra);
        std::string trackWord, trackNo, name;
        // The text looks like "track 0 walk loop": the first three words are read and a trailing
        // "loop" is left alone.
        words >> trackWord >> trackNo >> name;
        if (trackNo == "0") pending.push_back(name);
    });
    size_t next = 0;
    // Runs 32 advances for 4 s; the small margin keeps rounding from adding another.
    for (double clock = 0.0; clock < total - 1e-9; clock += kStep) {
        // Every op that is due runs before the advance, so several calls can share one moment, as
        // a clear and an add do at 0.25.
        for (; next < ops.size() && ops[next].at <= clock + 1e-9; ++next) {
            const Op& op = ops[next];
            if (op.kind == Op::Set) node->setAnimation(0, op.name, op.loop);
            if (op.kind == Op::Add) node->addAnimation(0, op.name, op.loop, op.delay);
            if (op.kind == Op::Clear) node->clearTracks();
            // Must be flushed before the advance: names still pending afterwards would be dated by
            // the playing time of the current entry instead of by the call.
            for (auto& n : pending) starts.push_back({n, clock});
            pending.clear();
        }
        node->advance(kStep);
        if (!pending.empty()) {
            const TrackEntry* cur = node->getCurrent(0);
            // If walk takes over from tap at 1.0, the advance from 1.0 to 1.125 leaves it with
            // 0.125 played, giving 1.125 - 0.125 = 1.0. All names pending from one advance get
            // this same time, so a row should not let a queued entry of non-zero length start and
            // end within a single step.
            const double at = clock + kStep - (cur ? cur->time : 0.0);
            for (auto& n : pending) starts.push_back({n, at});
            pending.clear();
        }
    }
    // The lambda holds references to locals of this function, so it must be gone before they are.
    Journal::instance().removeObserver(observer);
    return starts;
}

// The expected times rest on these lengths: tap 1 s, walk 0.5 s, blink 0.25 s, idle 2 s, still
// zero. A delay of 0 means "when the previous pass ends", while a positive one counts from the
// previous entry's start. So blink starting at 1.0 with walk delayed by 0.5 gives 1.5, although
// blink itself is over at 1.25. Changing a length in the fixture's data shifts these numbers.
const Scenario kScenarios[] = {
    {"a one-shot hands over at its end",
     {{0, Op::Set, "tap"}, {0, Op::Add, "walk"}},
     {{"tap", 0}, {"walk", 1.0}}},
    {"a looping entry in the queue plays one cycle",
     {{0, Op::Set, "tap"}, {0, Op::Add, "walk", true}, {0, Op::Add, "blink"}},
     {{"tap", 0}, {"walk", 1.0}, {"blink", 1.5}}},
    {"an entry queued behind a running loop follows its current pass",
     {{0, Op::Set, "walk", true}, {1.25, Op::Add, "tap"}},
     {{"walk", 0}, {"tap", 1.5}}},
    {"queued right at a loop's seam: that pass has ended",
     {{0, Op::Set, "walk", true}, {1.0, Op::Add, "tap"}},
     {{"walk", 0}, {"tap", 1.0}}},
    {"a looping last entry repeats", {{0, Op::Set, "walk", true}}, {{"walk", 0}}},
    {"positive delay after the previous one ended: it holds until then",
     {{0, Op::Set, "tap"}, {0, Op::Add, "walk", false, 1.5f}},
     {{"tap", 0}, {"walk", 1.5}}},
    {"positive delay inside the previous one: it is cut",
     {{0, Op::Set, "idle"}, {0, Op::Add, "walk", false, 0.75f}},
     {{"idle", 0}, {"walk", 0.75}}},
    {"positive delay cuts a loop too",
     {{0, Op::Set, "walk", true}, {0, Op::Add, "tap", false, 0.625f}},
     {{"walk", 0}, {"tap", 0.625}}},
    {"the delay counts from the actual start of the entry before",
     {{0, Op::Set, "tap"}, {0, Op::Add, "blink"}, {0, Op::Add, "walk", false, 0.5f}},
     {{"tap", 0}, {"blink", 1.0}, {"walk", 1.5}}},
    {"a moment already past when queued means the next advance",
     {{0, Op::Set, "idle"}, {1.0, Op::Add, "walk", false, 0.5f}},
     {{"idle", 0}, {"walk", 1.0}}},
    {"queued behind a finished one-shot: the next advance",
     {{0, Op::Set, "tap"}, {2.0, Op::Add, "walk"}},
     {{"tap", 0}, {"walk", 2.0}}},
    {"on an empty track a queued entry starts at once, whatever its delay",
     {{0.5, Op::Add, "walk", false, 2.0f}, {0.5, Op::Add, "blink"}},
     {{"walk", 0.5}, {"blink", 1.0}}},
    {"set drops the queue",
     {{0, Op::Set, "tap"}, {0, Op::Add, "walk"}, {0, Op::Add, "blink"}, {0.5, Op::Set, "idle"}},
     {{"tap", 0}, {"idle", 0.5}}},
    {"clear empties the track, so the next queued entry starts at once",
     {{0, Op::Set, "walk", true},
      {0, Op::Add, "tap"},
      {0.25, Op::Clear, ""},
      {0.25, Op::Add, "blink", false, 1.0f}},
     {{"walk", 0}, {"blink", 0.25}}},
    {"a zero-length one-shot with a successor ends at once",
     {{0, Op::Set, "still"}, {0, Op::Add, "walk"}},
     {{"still", 0}, {"walk", 0}}},
    {"a zero-length loop with a successor ends at once",
     {{0, Op::Set, "still", true}, {0, Op::Add, "walk"}},
     {{"still", 0}, {"walk", 0}}},
    {"a zero-length looping last entry holds", {{0, Op::Set, "still", true}}, {{"still", 0}}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Scenario; it shows the title in place of raw bytes.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.title; }

class ScenarioTest : public SkeletonTest, public ::testing::WithParamInterface<Scenario> {};

}  // namespace

TEST_P(ScenarioTest, EntriesStartWhenTheirPredecessorYields) {
    SkeletonNode* node = hero();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(play(node, GetParam().ops, 4.0), GetParam().starts) << GetParam().title;
}

INSTANTIATE_TEST_SUITE_P(Tracks, ScenarioTest, ::testing::ValuesIn(kScenarios));

// The 0.625 s are used up in order: 0.25 by the first blink, 0.25 by one pass of the looping
// blink, none by still, which leaves 0.125 for walk.
TEST_F(SkeletonTest, SeveralShortEntriesPassInOneAdvanceAndTheLastGetsTheLeftover) {
    SkeletonNode* node = hero();
    node->setAnimation(0, "blink", false);
    node->addAnimation(0, "blink", true);
    node->addAnimation(0, "still", false);
    node->addAnimation(0, "walk", false);
    node->advance(0.625);
    ASSERT_NE(node->getCurrent(0), nullptr);
    EXPECT_EQ(node->getCurrent(0)->name(), "walk");
    EXPECT_DOUBLE_EQ(node->getCurrent(0)->time, 0.125);
    EXPECT_EQ(node->queuedCount(0), 0u);
}

TEST_F(SkeletonTest, AFinishedOneShotHoldsItsLastFrameAndStaysCurrent) {
    SkeletonNode* node = hero();
    TrackEntry* tap = node->setAnimation(0, "tap", false);
    ASSERT_NE(tap, nullptr);
    // Five seconds of steps on a one-second entry: its time must stop at 1.0 instead of running
    // on.
    for (int i = 0; i < 40; ++i) node->advance(kStep);
    EXPECT_EQ(node->getCurrent(0), tap);
    EXPECT_DOUBLE_EQ(tap->time, 1.0);
    EXPECT_EQ(node->queuedCount(0), 0u);

    // Queued behind it, the new entry waits for the next advance: the finished one still reports.
    node->addAnimation(0, "walk", false);
    EXPECT_EQ(node->getCurrent(0)->name(), "tap");
    EXPECT_EQ(node->queuedCount(0), 1u);
    node->advance(kStep);
    EXPECT_EQ(node->getCurrent(0)->name(), "walk");
    // Walk gets just this step; the four seconds tap spent holding are not passed on as leftover.
    EXPECT_DOUBLE_EQ(node->getCurrent(0)->time, kStep);
}

TEST_F(SkeletonTest, QueueQueriesListTheCurrentFirstAndCountOnlyTheWaiting) {
    SkeletonNode* node = hero();
    EXPECT_EQ(node->queuedCount(0), 0u);
    EXPECT_TRUE(node->queueOf(0).empty());
    EXPECT_EQ(node->getCurrent(0), nullptr);

    // The track is empty, so this entry becomes current inside the call; that is why three adds
    // leave two waiting, while the queue listing has three entries.
    node->addAnimation(0, "tap", false);
    node->addAnimation(0, "walk", true, 0.5f);
    node->addAnimation(0, "blink", false);
    EXPECT_EQ(node->queuedCount(0), 2u);
    const auto q = node->queueOf(0);
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0], node->getCurrent(0));
    EXPECT_EQ(q[0]->name(), "tap");
    EXPECT_TRUE(q[0]->started);
    EXPECT_EQ(q[1]->name(), "walk");
    EXPECT_TRUE(q[1]->loop);
    EXPECT_FLOAT_EQ(q[1]->delay, 0.5f);
    EXPECT_FALSE(q[1]->started);
    EXPECT_EQ(q[2]->name(), "blink");
}

TEST_F(SkeletonTest, TracksAreIndependentAndBadIndicesAreIgnored) {
    SkeletonNode* node = hero();
    node->setAnimation(0, "idle", true);
    node->setAnimation(1, "blink", false);
    node->addAnimation(1, "walk", false);
    // On track 1 blink takes 0.25 and walk gets the remaining 0.125, while idle on track 0 is
    // still in its first pass.
    node->advance(0.375);
    EXPECT_EQ(node->getCurrent(0)->name(), "idle");
    EXPECT_EQ(node->getCurrent(1)->name(), "walk");
    EXPECT_DOUBLE_EQ(node->getCurrent(1)->time, 0.125);

    node->clearTrack(1);
    EXPECT_EQ(node->getCurrent(1), nullptr);
    EXPECT_EQ(node->getCurrent(0)->name(), "idle");

    // Covers negative indices and one far too large, which must be refused rather than create a
    // track; the advance afterwards shows that track 0 still plays.
    for (int bad : {-1, -1000, 1000000}) {
        EXPECT_EQ(node->setAnimation(bad, "idle", true), nullptr);
        EXPECT_EQ(node->addAnimation(bad, "idle", true), nullptr);
        EXPECT_EQ(node->getCurrent(bad), nullptr);
        EXPECT_EQ(node->queuedCount(bad), 0u);
        EXPECT_TRUE(node->queueOf(bad).empty());
        node->clearTrack(bad);
    }
    node->advance(kStep);
    EXPECT_EQ(node->getCurrent(0)->name(), "idle");
}

TEST_F(SkeletonTest, AnUnknownAnimationIsSkippedWithOneLineAndLeavesTheTrackAsItWas) {
    SkeletonNode* node = hero();
    TrackEntry* tap = node->setAnimation(0, "tap", false);
    node->addAnimation(0, "walk", false);
    // Clearing after the setup calls means the counts below cover only the two failed ones.
    Log::instance().clear();
    Journal::instance().clear();

    EXPECT_EQ(node->setAnimation(0, "jump", true), nullptr);
    EXPECT_EQ(node->addAnimation(0, "TAP", false), nullptr);  // names are case-sensitive
    EXPECT_EQ(logCount("missing animation: jump (hero)"), 1);
    EXPECT_EQ(logCount("missing animation: TAP (hero)"), 1);
    EXPECT_EQ(node->getCurrent(0), tap);
    ASSERT_EQ(node->queuedCount(0), 1u);
    EXPECT_EQ(node->queueOf(0)[1]->name(), "walk");
    // Only the two missing names were journaled: nothing was set or queued.
    ASSERT_EQ(Journal::instance().size(), 2u);
    for (const auto& e : Journal::instance().events()) EXPECT_EQ(e.kind, "missing animation");

    // On an empty track nothing starts either.
    EXPECT_EQ(node->addAnimation(1, "jump", false), nullptr);
    EXPECT_EQ(node->getCurrent(1), nullptr);
}

TEST_F(SkeletonTest, CallsAndStartsAreJournaled) {
    SkeletonNode* node = hero();
    node->setAnimation(0, "walk", true);
    node->addAnimation(0, "tap", false);
    node->addAnimation(1, "blink", false, 1.0f);
    node->advance(0.5);

    std::vector<std::string> seen;
    for (const auto& e : Journal::instance().events())
        seen.push_back(e.kind + "|" + e.subject + "|" + e.extra);
    // Blink starts before tap although it was queued later: track 1 is empty, so it starts within
    // the add call despite its delay of 1.0. Tap has to wait for the advance, which completes the
    // 0.5 s pass of walk.
    const std::vector<std::string> expected = {
        "animation set|hero|track 0 walk loop", "animation queued|hero|track 0 tap",
        "animation queued|hero|track 1 blink",  "animation started|hero|track 1 blink",
        "animation started|hero|track 0 tap",
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(SkeletonTest, TimeScaleHalvesProgress) {
    SkeletonNode* node = hero();
    node->setTimeScale(0.5f);
    node->setAnimation(0, "tap", false);
    node->addAnimation(0, "walk", false);
    // Eight steps of 0.125 at half speed play 0.5 s of tap. The next eight bring it to exactly
    // 1.0, and the advance that reaches the end already makes walk current.
    for (int i = 0; i < 8; ++i) node->advance(kStep);  // one second of frames
    EXPECT_EQ(node->getCurrent(0)->name(), "tap");
    EXPECT_DOUBLE_EQ(node->getCurrent(0)->time, 0.5);
    for (int i = 0; i < 8; ++i) node->advance(kStep);
    EXPECT_EQ(node->getCurrent(0)->name(), "walk");
}

TEST_F(SkeletonTest, AnHourOfQueueGrowthStaysCheap) {
    SkeletonNode* node = hero();
    node->setAnimation(0, "idle", true);
    // Two one-second entries a second: the queue grows by one a second for an hour.
    const auto t0 = std::chrono::steady_clock::now();
    const int frames = 3600 * 60;
    for (int f = 0; f < frames; ++f) {
        // Every 30th frame is twice a second at 60 frames, so 7200 entries are added over the
        // hour.
        if (f % 30 == 0) node->addAnimation(0, "tap", false);
        node->advance(1.0 / 60.0);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // The loop yields after its first pass (2 s), then one entry ends per second.
    EXPECT_NEAR(static_cast<double>(node->queuedCount(0)), 7200.0 - 3598.0, 2.0);
    EXPECT_EQ(node->getCurrent(0)->name(), "tap");
    // A scan of the queue per frame takes seconds; the margin is for sanitizer builds on a busy machine.
    EXPECT_LT(seconds, 2.0);
}

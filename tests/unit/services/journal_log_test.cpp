/*
 * Checks the journal, a numbered list of timed events with observers, and the log, a list of text
 * lines that also reports assets missing or bad. Both keep only their newest entries while their
 * numbering runs on, so size() counts what was written since the last clear and kept() counts what
 * is still held. Reports of missing and bad assets pass through both services: a line goes to the
 * log and an event to the journal. Both are shared objects, so the fixtures clear them around a
 * test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Journal.h"
#include "engine/Log.h"

namespace eng {
namespace {

// One event and its expected text. An id of 0 and an empty subject or extra leave their part out
// of the line.
struct FormatCase {
    double time;
    const char* kind;
    const char* subject;
    const char* extra;
    unsigned id;
    const char* expected;
};

TEST(JournalFormat, Lines) {
    // Times are rounded to three decimals: 61/60 is 1.01666..., printed as 1.017. Quotes and
    // backslashes are escaped in the subject only; the extra goes out as given, so whoever records
    // it must do its own quoting.
    const FormatCase cases[] = {
        {12.35, "sound play", "Other button.mp3", "", 14, R"(12.350 sound play "Other button.mp3" id=14)"},
        {0.0, "setting flush", "", "", 0, "0.000 setting flush"},
        {61.0 / 60.0, "effects volume", "", "0", 0, "1.017 effects volume 0"},
        {2.0, "sound play", "Loop.mp3", "loop", 3, R"(2.000 sound play "Loop.mp3" id=3 loop)"},
        {2.0, "sound stop", "a.mp3", "all", 7, R"(2.000 sound stop "a.mp3" id=7 all)"},
        {1.5, "setting write", "Name", "string \"x\"", 0, R"(1.500 setting write "Name" string "x")"},
        {0.25, "screen", R"(say "hi")", "", 0, R"(0.250 screen "say \"hi\"")"},
        {0.25, "screen", R"(a\b)", "", 0, R"(0.250 screen "a\\b")"},
        {0.25, "screen", " Pelvaro : LevelScreen ", "", 0, R"(0.250 screen " Pelvaro : LevelScreen ")"},
    };
    for (const auto& c : cases) {
        JournalEvent e;
        e.time = c.time;
        e.kind = c.kind;
        e.subject = c.subject;
        e.extra = c.extra;
        e.id = c.id;
        EXPECT_EQ(Journal::format(e), c.expected);
    }
}

class JournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal::instance().clear();
        Journal::instance().setTime(0.0);
    }
    void TearDown() override { SetUp(); }
};

TEST_F(JournalTest, RecordStampsTimeAndNotifiesObservers) {
    Journal& j = Journal::instance();
    std::vector<std::string> seen;
    // The callback holds a reference to a local vector, so it has to be removed before this test
    // returns.
    const int handle = j.addObserver([&](const JournalEvent& e) { seen.push_back(Journal::format(e)); });
    j.setTime(3.5);
    const JournalEvent& stored = j.record("music start", "Main screen.mp3", "loop");
    EXPECT_EQ(stored.time, 3.5);
    // The same address, not just equal content: record() hands back the stored event itself.
    EXPECT_EQ(&stored, &j.events().back());
    j.removeObserver(handle);
    // The observer is gone, so this event raises the size to 2 but does not reach the list of seen
    // lines.
    j.record("music volume", {}, "0");
    EXPECT_EQ(seen, std::vector<std::string>{R"(3.500 music start "Main screen.mp3" loop)"});
    EXPECT_EQ(j.size(), 2u);
}

TEST_F(JournalTest, ObserverMayRecordAndUnregisterWhileNotified) {
    Journal& j = Journal::instance();
    // Declared ahead of the callback, which captures it by reference and reads it only once
    // addObserver() has returned the real value.
    int handle = 0;
    int calls = 0;
    handle = j.addObserver([&](const JournalEvent& e) {
        ++calls;
        // The echo events call this observer again from within itself. They fail this test, which
        // keeps the nesting one level deep.
        if (e.kind == "first") {
            // Enough events to force the vector to grow under the outer record.
            for (int i = 0; i < 100; ++i) j.record("echo");
            j.removeObserver(handle);
        }
    });
    // The result must still name this event after 100 others were stored during the call. The
    // counts are 1 + 100 = 101 for events and calls alike, and the last record adds an event but
    // no call.
    const JournalEvent& first = j.record("first", "subject");
    EXPECT_EQ(first.kind, "first");
    EXPECT_EQ(first.subject, "subject");
    EXPECT_EQ(j.size(), 101u);
    EXPECT_EQ(calls, 101);
    j.record("after");
    EXPECT_EQ(calls, 101);
}

TEST_F(JournalTest, KeepsItsWindowAndWhatAHoldNeedsWhileNumbersStay) {
    Journal& j = Journal::instance();
    j.setWindow(4);
    // Ten events are numbered 0 to 9. A window of 4 keeps 6 to 9, so the first kept number is 10 -
    // 4 = 6, and asking for a dropped number throws.
    for (int i = 0; i < 10; ++i) j.record("e", std::to_string(i));
    EXPECT_EQ(j.size(), 10u);
    EXPECT_EQ(j.events().first(), 6u);
    EXPECT_EQ(j.events()[6].subject, "6");
    EXPECT_EQ(j.events().back().subject, "9");
    EXPECT_THROW(j.events()[5], std::out_of_range);

    {
        // With 20 events the window alone would begin at 16; the hold at 8 wins because it is
        // lower.
        JournalHold cursor(8);
        for (int i = 10; i < 20; ++i) j.record("e", std::to_string(i));
        EXPECT_EQ(j.events().first(), 8u);  // everything the hold may look at
        EXPECT_EQ(j.events()[8].subject, "8");
        cursor.moveTo(15);
        // Recording is what brings the trimming into view. There are 21 events now, so the window
        // would begin at 17, but the moved hold still needs 15.
        j.record("e", "20");
        EXPECT_EQ(j.events().first(), 15u);
    }
    // This makes 22 events, and 22 - 4 = 18.
    j.record("e", "21");
    EXPECT_EQ(j.events().first(), 18u);  // the window again, once the hold is gone
    EXPECT_EQ(j.events().kept(), 4u);

    j.clear();
    EXPECT_EQ(j.size(), 0u);
    // Numbering starts over after a clear, so this event is number 0.
    j.record("e", "again");
    EXPECT_EQ(j.events()[0].subject, "again");
    // The fixture does not call setWindow(), so the test puts the default back itself.
    j.setWindow(Journal::kDefaultWindow);
}

TEST_F(JournalTest, AMillionEventsKeepTheWindowOnly) {
    Journal& j = Journal::instance();
    for (int i = 0; i < 1000000; ++i) j.record("input dropped", {}, "touch (paused)");
    EXPECT_EQ(j.size(), 1000000u);
    EXPECT_EQ(j.events().kept(), Journal::kDefaultWindow);
}

// The journal is cleared along with the log because reports of missing and bad assets write to
// both.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::instance().clear();
        Journal::instance().clear();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(LogTest, LogfKeepsFormatsAndLongLines) {
    logf("%s Created From Cache Animations ", "Walk");
    logf("%d View Scale", 2);
    // The finished line has 5002 characters and must come out whole, neither cut by the formatting
    // nor shortened as a huge line.
    const std::string longText(5000, 'x');
    logf("%s|%d", longText.c_str(), 7);
    const auto& lines = Log::instance().lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Walk Created From Cache Animations ");
    EXPECT_EQ(lines[1], "2 View Scale");
    EXPECT_EQ(lines[2], longText + "|7");
}

TEST_F(LogTest, ALongRunNeverMovesWhatIsLogged) {
    logf("first");
    // Points at the stored string itself. The loop below adds kKeptLines - 1 lines, which fills
    // the log exactly without dropping this one; the longer loop after it does drop it, so the
    // pointer is not used from there on.
    const std::string* first = &Log::instance().lines().front();
    // While it is kept, a line stays where it is however many come after it.
    for (size_t i = 1; i < Log::kKeptLines; ++i) logf("POSX*%2.0f,POSY*%2.0f", 1.0 * i, 2.0);
    EXPECT_EQ(&Log::instance().lines().front(), first);
    EXPECT_EQ(*first, "first");
    // A long run keeps only the newest lines.
    for (int i = 0; i < 200000; ++i) logf("POSX*%2.0f,POSY*%2.0f", 1.0 * i, 2.0);
    EXPECT_EQ(Log::instance().lines().kept(), Log::kKeptLines);
}

TEST_F(LogTest, AHugeLineIsKeptAsAShortExcerptOfWholeCharacters) {
    const std::string path = "/data/" + std::string(10 << 20, 'p');
    logf("%s", path.c_str());
    // The character's first byte is the last one inside the excerpt and its second byte falls
    // outside. The total is 159 + 2 + 9000 = 9161 bytes, which puts kExcerpt at 160.
    Log::instance().write(std::string(Log::kExcerpt - 1, 'a') + "\xc3\xa9" + std::string(9000, 'b'));
    const auto& lines = Log::instance().lines();
    ASSERT_EQ(lines.kept(), 2u);
    EXPECT_EQ(lines[0], path.substr(0, Log::kExcerpt) + "... (" + std::to_string(path.size()) + " bytes)");
    // The two-byte character at the cut is left out whole.
    EXPECT_EQ(lines[1], std::string(Log::kExcerpt - 1, 'a') + "... (9161 bytes)");
}

TEST_F(LogTest, KeepsTheNewestLinesByCountAndBytes) {
    for (int i = 0; i < 10000; ++i) logf("line %d", i);
    // Taken once and used again after the clear below: the reference follows the live list. Lines
    // are indexed by their running number, so the oldest one kept is 10000 - kKeptLines.
    const auto& lines = Log::instance().lines();
    EXPECT_EQ(lines.size(), 10000u);
    EXPECT_EQ(lines.kept(), Log::kKeptLines);
    EXPECT_EQ(lines.back(), "line 9999");
    EXPECT_EQ(lines[10000 - Log::kKeptLines], "line " + std::to_string(10000 - Log::kKeptLines));

    Log::instance().clear();
    // Exactly at the length limit, so each line is kept whole. Here the limit on bytes takes
    // effect before the limit on the number of lines.
    const std::string big(Log::kLongLine, 'x');
    for (int i = 0; i < 1000; ++i) Log::instance().write(big);
    EXPECT_EQ(lines.kept(), Log::kKeptBytes / Log::kLongLine);
}

TEST_F(LogTest, ReportsOfMissingAndBadAssetsKeepABoundedListAndCountOn) {
    Log& log = Log::instance();
    // The 500 rounds make 1000 different reports. The count takes in all of them while the list
    // stops at its limit, and the reason of 20000 characters must be shortened to fit a line.
    for (int i = 0; i < 500; ++i) {
        log.missing("image", "M" + std::to_string(i) + ".png");
        log.bad("skeleton", "B" + std::to_string(i) + ".json", std::string(20000, 'x'));
    }
    EXPECT_EQ(log.missingCount(), 1000);
    EXPECT_EQ(log.missingLines().size(), Log::kKeptMissingLines);
    for (const std::string& line : log.missingLines())
        EXPECT_LE(line.size(), Log::kLongLine) << line.substr(0, 40);
}

TEST_F(LogTest, MissingIsLoggedAndJournaledOncePerKindAndName) {
    Log& log = Log::instance();
    log.missing("image", "Bag.png");
    // The repeat is dropped, but the same name under another kind is a new report: four calls,
    // three counted.
    log.missing("image", "Bag.png");
    log.missing("font", "Bag.png");
    log.missing("image", "Box.png");
    EXPECT_EQ(log.missingCount(), 3);
    EXPECT_EQ(log.missingLines(), (std::vector<std::string>{"missing image: Bag.png", "missing font: Bag.png",
                                                            "missing image: Box.png"}));
    // Equal lists also show that the log received no other line.
    EXPECT_EQ(std::vector<std::string>(log.lines().begin(), log.lines().end()), log.missingLines());
    const auto& events = Journal::instance().events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, "missing image");
    EXPECT_EQ(events[0].subject, "Bag.png");
    EXPECT_EQ(events[1].kind, "missing font");

    log.clear();  // a new process reports again
    log.missing("image", "Bag.png");
    EXPECT_EQ(log.missingCount(), 1);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(LogTest, BadIsToldApartFromMissingAndCountedWithIt) {
    Log& log = Log::instance();
    log.missing("skeleton", "Boy.json");
    log.bad("skeleton", "Girl.json", "not JSON");
    // Dropped as a repeat, so four calls give a count of 3. The reason appears in the log line in
    // brackets, while the journal event carries the name as its subject.
    log.bad("skeleton", "Girl.json", "not JSON");
    // The same name both missing and bad in one process (the file came or went) is told both ways.
    log.bad("skeleton", "Boy.json", "not JSON");
    EXPECT_EQ(log.missingCount(), 3);
    EXPECT_EQ(log.missingLines(),
              (std::vector<std::string>{"missing skeleton: Boy.json", "bad skeleton: Girl.json (not JSON)",
                                        "bad skeleton: Boy.json (not JSON)"}));
    const auto& events = Journal::instance().events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].kind, "bad skeleton");
    EXPECT_EQ(events[1].subject, "Girl.json");
}

}  // namespace
}  // namespace eng

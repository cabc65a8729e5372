/*
 * Checks the settings store, a set of typed values held in memory and saved as settings.json in a
 * folder. Setters change memory only; flush() writes the file, flushSoon() puts that off to the
 * end of the frame, and reload() replaces memory with what the file holds. Much of the code feeds
 * the store files it cannot use, or makes a write fail, and checks that the earlier file survives
 * in place or set aside. Results are read from the values, the files in a temporary folder, the
 * log lines and the journal events.
 */
#include "engine/Settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../common/TempDir.h"
#include "engine/Director.h"
#include "engine/Journal.h"
#include "engine/Log.h"

namespace {
// A copy of the lines still kept, so that a failed comparison prints plain strings.
std::vector<std::string> logLines() {
    const auto& lines = eng::Log::instance().lines();
    return {lines.begin(), lines.end()};
}
}  // namespace

namespace eng {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::instance().clear();
        Journal::instance().clear();
        settings.open(dir.path());
        // Opening an empty folder logs that there is no file. That line is dropped here, so tests
        // can expect an empty log or exactly one line.
        Log::instance().clear();
    }
    void TearDown() override {
        // Detaches the shared store from the folder while the folder still exists: the fixture's
        // members are destroyed only after TearDown().
        settings.open("");
        Log::instance().clear();
        Journal::instance().clear();
    }
    std::string cannotRead(const std::string& why) const {
        return "settings: cannot read " + dir.file("settings.json") + " (" + why + "), starting empty";
    }
    // The one line a damaged file gives, with its reason between the brackets.
    ::testing::AssertionResult oneCannotReadLine() const {
        const auto& lines = Log::instance().lines();
        const std::string head = "settings: cannot read " + dir.file("settings.json") + " (";
        const std::string tail = "), starting empty";
        // rfind() with position 0 asks whether the line starts with the head. The size check
        // requires at least one character of reason and must come before the last comparison,
        // whose subtraction could otherwise wrap around.
        if (lines.kept() == 1 && lines[0].rfind(head, 0) == 0 &&
            lines[0].size() > head.size() + tail.size() &&
            lines[0].compare(lines[0].size() - tail.size(), tail.size(), tail) == 0)
            return ::testing::AssertionSuccess();
        // A failure lists the lines found, which a plain true or false would hide.
        auto failure = ::testing::AssertionFailure() << lines.kept() << " lines:";
        for (const auto& l : lines) failure << "\n  " << l;
        return failure;
    }
    size_t flushes() const {
        size_t n = 0;
        // Each comparison adds 0 or 1.
        for (const auto& e : Journal::instance().events()) n += e.kind == "setting flush";
        return n;
    }

    TempDir dir;
    // The one store of the process: what a test leaves in it stays until another open, reload or
    // clear.
    Settings& settings = Settings::instance();
};

TEST_F(SettingsTest, FreshFolderIsCreatedAndStartsEmptyWithOneLine) {
    const std::string nested = dir.file("a/b");
    // Both missing levels, a and then b, are created by opening.
    settings.open(nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_TRUE(settings.values().empty());
    EXPECT_EQ(settings.filePath(), nested + "/settings.json");
    EXPECT_EQ(logLines(),
              std::vector<std::string>{"settings: no file at " + nested + "/settings.json, starting empty"});
}

TEST_F(SettingsTest, EveryTypeSurvivesFlushAndReload) {
    settings.setBool("GameLaunchFirstTime", true);
    settings.setBool("off", false);
    settings.setInt("Phase5_Level", 3);
    settings.setInt("max", INT_MAX);
    settings.setInt("min", INT_MIN);
    settings.setFloat("Scale_Ratio", 0.8f);
    settings.setFloat("tiny", 1e-30f);
    // JSON numbers have no form for NaN or infinity, so these two entries check that the store
    // carries them through the file all the same.
    settings.setFloat("nan", NAN);
    settings.setFloat("inf", -INFINITY);
    settings.setString("name", "say \"hi\" \\ \xc3\xa9");
    settings.setString("empty", "");
    // A copy, since the store is emptied before the comparison.
    const auto before = settings.values();
    settings.flush();
    // Emptied in memory only and not flushed, so what the reload brings back comes from the file.
    settings.clearAll();
    settings.reload();
    ASSERT_EQ(settings.values().size(), before.size());
    for (const auto& entry : before) {
        const auto& now = settings.values().at(entry.first);
        // The index tells which type the variant holds; a float that came back as an int would
        // fail here.
        ASSERT_EQ(now.index(), entry.second.index()) << entry.first;
        // NaN is not equal even to itself, so it needs its own check.
        if (entry.first == "nan") {
            EXPECT_TRUE(std::isnan(std::get<float>(now)));
        } else {
            EXPECT_EQ(now, entry.second) << entry.first;
        }
    }
    EXPECT_TRUE(Log::instance().lines().empty());
}

TEST_F(SettingsTest, ReadsSeeWritesAtOnceAndOtherTypesGiveTheDefault) {
    settings.setInt("k", 5);
    EXPECT_EQ(settings.getInt("k"), 5);
    // No conversion between types: the stored 5 is not read as 5.0, the caller's default comes
    // back instead.
    EXPECT_EQ(settings.getFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(settings.getBool("k", true), true);
    EXPECT_EQ(settings.getString("k", "d"), "d");
    // A write may change the type of a key; the int is gone afterwards.
    settings.setString("k", "now a string");
    EXPECT_EQ(settings.getInt("k", -1), -1);
    EXPECT_EQ(settings.getString("k"), "now a string");
    EXPECT_EQ(settings.getBool("none"), false);
    EXPECT_EQ(settings.getInt("none"), 0);
    EXPECT_EQ(settings.getFloat("none"), 0.0f);
    EXPECT_EQ(settings.getString("none"), "");
}

TEST_F(SettingsTest, WritesAndFlushesAreJournaled) {
    settings.setBool("b", true);
    settings.setInt("i", 1);
    settings.setFloat("f", 1.0f);
    settings.setFloat("g", 0.8f);
    settings.setString("s", "x");
    settings.setString("q", "a\"b");
    settings.flush();
    std::vector<std::string> lines;
    for (const auto& e : Journal::instance().events()) lines.push_back(Journal::format(e));
    // Floats appear in short form, 0.8 rather than the longer digits of the nearest float. String
    // values are quoted and escaped before they reach the journal, which prints the extra part
    // unchanged.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"(0.000 setting write "b" bool true)",
                         R"(0.000 setting write "i" int 1)",
                         R"(0.000 setting write "f" float 1)",
                         R"(0.000 setting write "g" float 0.8)",
                         R"(0.000 setting write "s" string "x")",
                         R"(0.000 setting write "q" string "a\"b")",
                         "0.000 setting flush",
                     }));
}

TEST_F(SettingsTest, DescribeGivesTheTextChecksCompare) {
    settings.setBool("b", false);
    settings.setInt("i", -42);
    settings.setFloat("f", 0.8f);
    settings.setString("s", "two words");
    EXPECT_EQ(settings.describe("b"), "false");
    EXPECT_EQ(settings.describe("i"), "-42");
    EXPECT_EQ(settings.describe("f"), "0.8");
    // Strings come without the quotes that the journal line has.
    EXPECT_EQ(settings.describe("s"), "two words");
    EXPECT_EQ(settings.describe("nothing"), "absent");
}

TEST_F(SettingsTest, UnflushedWritesAreLostOnReload) {
    settings.setInt("kept", 1);
    settings.flush();
    settings.setInt("kept", 2);
    settings.setInt("lost", 3);
    // Memory is replaced as a whole: the changed key returns to its flushed value and the key that
    // was never flushed disappears.
    settings.reload();
    EXPECT_EQ(settings.getInt("kept"), 1);
    EXPECT_FALSE(settings.has("lost"));
}

TEST_F(SettingsTest, FlushInterruptedBeforeRenameLeavesTheOldFile) {
    settings.setInt("level", 1);
    settings.flush();
    const std::string old = dir.read("settings.json");
    settings.setInt("level", 2);
    // New content goes to a separate file that is then renamed over the old one. Stopping just
    // before the rename must leave the old file as it was, byte for byte.
    settings.failNextFlushBeforeRename();
    settings.flush();
    EXPECT_EQ(dir.read("settings.json"), old);
    // Drops the 2 that is still in memory, so the value read next is the one on disk.
    settings.reload();
    EXPECT_EQ(settings.getInt("level"), 1);

    settings.setInt("level", 3);
    settings.flush();  // the hook holds for one flush only
    settings.reload();
    EXPECT_EQ(settings.getInt("level"), 3);
    EXPECT_TRUE(Log::instance().lines().empty());
}

TEST_F(SettingsTest, FlushWithoutFolderOnlyJournals) {
    settings.open("");
    settings.setInt("k", 1);
    // Removes the event of the write above, which leaves the flush as the only one to count.
    Journal::instance().clear();
    settings.flush();
    ASSERT_EQ(Journal::instance().size(), 1u);
    EXPECT_EQ(Journal::instance().events()[0].kind, "setting flush");
    EXPECT_EQ(settings.getInt("k"), 1);
}

TEST_F(SettingsTest, DamagedFileGivesAnEmptyStoreAndOneLine) {
    // The second text needs its length of 20 spelled out because it contains zero bytes. Others
    // hold numbers outside int or float, such as 99999999999 against a maximum of 2147483647. The
    // entry named ok is sound, yet it is lost with its bad neighbour: one bad entry empties the
    // whole store. The 100000 open brackets check that deep nesting ends in an error and not in a
    // crash.
    const std::string cases[] = {
        "",
        std::string("\x89PNG\r\n\x1a\n\0\0\xff\xfe garbage", 20),
        "not json at all",
        R"({"a": {"type": "int", "value": 1})",
        R"([1, 2, 3])",
        R"("just a string")",
        R"({"a": 1})",
        R"({"a": {"type": "int"}})",
        R"({"a": {"value": 1}})",
        R"({"a": {"type": 7, "value": 1}})",
        R"({"a": {"type": "int", "value": "1"}})",
        R"({"a": {"type": "int", "value": 1.5}})",
        R"({"a": {"type": "int", "value": 99999999999}})",
        R"({"a": {"type": "int", "value": -99999999999}})",
        R"({"a": {"type": "int", "value": 18446744073709551615}})",
        R"({"a": {"type": "float", "value": 1e300}})",
        R"({"a": {"type": "float", "value": "fast"}})",
        R"({"a": {"type": "bool", "value": 1}})",
        R"({"a": {"type": "string", "value": null}})",
        R"({"a": {"type": "double", "value": 1}})",
        R"({"ok": {"type": "int", "value": 1}, "bad": {"type": "bool", "value": "yes"}})",
        std::string(100000, '['),
    };
    for (const auto& text : cases) {
        // Gives the reload something to throw away; an empty store afterwards shows that old
        // values do not outlast a failed read.
        settings.setInt("stale", 1);
        dir.write("settings.json", text);
        Log::instance().clear();
        settings.reload();
        // The message is cut to 80 characters because one of the texts is 100000 bytes long.
        EXPECT_TRUE(settings.values().empty()) << text.substr(0, 80);
        EXPECT_TRUE(oneCannotReadLine()) << text.substr(0, 80);
    }
}

TEST_F(SettingsTest, TheLineSaysWhyTheFileCouldNotBeRead) {
    struct Case {
        std::string text;
        // Only a fragment of the reason, searched for inside the line, since parser messages carry
        // more text around it. Column 2 for the plain text follows from JSON: a value that starts
        // with n can only be null, so the o is the first wrong character. The key of 500 bytes
        // must appear shortened to 40.
        std::string why;
    } cases[] = {
        {"", "syntax error while parsing value - unexpected end of input"},
        {"not json at all", "parse error at line 1, column 2"},
        {R"([1, 2, 3])", "the top level is not an object"},
        {R"({"a": 1})", "entry \"a\" is not an object"},
        {R"({"a": {"type": "int"}})", "entry \"a\" lacks its type or value"},
        {R"({"a": {"type": 7, "value": 1}})", "entry \"a\" has a type that is not a string"},
        {R"({"a": {"type": "int", "value": 1.5}})", "entry \"a\" holds no int"},
        {R"({"b": {"type": "double", "value": 1}})", "entry \"b\" has the unknown type \"double\""},
        {"{\"" + std::string(500, 'k') + "\": 1}",
         "entry \"" + std::string(40, 'k') + "... (500 bytes)\" is not"},
    };
    for (const Case& c : cases) {
        dir.write("settings.json", c.text);
        Log::instance().clear();
        settings.reload();
        ASSERT_TRUE(oneCannotReadLine()) << c.text.substr(0, 80);
        EXPECT_NE(Log::instance().lines()[0].find(c.why), std::string::npos) << Log::instance().lines()[0];
    }
}

TEST_F(SettingsTest, UnreadableFileGivesAnEmptyStoreAndOneLine) {
    // A folder under the file's name cannot be read as a file by any user, whereas removed
    // permissions would not stop root.
    std::filesystem::create_directory(dir.file("settings.json"));
    Log::instance().clear();
    settings.reload();
    EXPECT_TRUE(settings.values().empty());
    EXPECT_EQ(Log::instance().lines(), std::vector<std::string>{cannotRead("not a regular file")});
}

TEST_F(SettingsTest, AStoreThatCouldNotBeReadIsMovedAsideNeverOverwritten) {
    // Well-formed JSON, but the int is given as a string, so the read is refused.
    const std::string damaged = R"({"Phase5_Level": {"type": "int", "value": "3"}})";
    dir.write("settings.json", damaged);
    settings.reload();
    settings.flush();  // nothing new: the damaged file stays where it is
    EXPECT_EQ(dir.read("settings.json"), damaged);

    settings.setInt("Phase5_Level", 1);
    Log::instance().clear();
    // The store now holds something new, so this flush has to write. It first renames the damaged
    // file to settings.json.bad and then saves the new values under the usual name.
    settings.flush();
    EXPECT_EQ(dir.read("settings.json.bad"), damaged);
    EXPECT_EQ(Log::instance().lines(),
              std::vector<std::string>{"settings: moved the unreadable " + dir.file("settings.json") +
                                       " aside to " + dir.file("settings.json.bad")});
    settings.reload();
    EXPECT_EQ(settings.getInt("Phase5_Level"), 1);

    // Another damaged store later: the set-aside copy is the last one.
    dir.write("settings.json", "{oops");
    settings.reload();
    settings.setInt("Phase5_Level", 2);
    settings.flush();
    // The newer damaged file has replaced the copy set aside before; only one is kept.
    EXPECT_EQ(dir.read("settings.json.bad"), "{oops");
    settings.reload();
    EXPECT_EQ(settings.getInt("Phase5_Level"), 2);
}

TEST_F(SettingsTest, AStoreAboveTheLimitIsNeitherReadNorWritten) {
    std::string huge = R"({"a": {"type": "string", "value": ")";
    // The text is valid JSON; with the characters around the long string its size is above the
    // limit, and size alone decides here.
    huge += std::string(Settings::kMaxBytes, 'x') + "\"}}";
    dir.write("settings.json", huge);
    Log::instance().clear();
    settings.reload();
    EXPECT_TRUE(settings.values().empty());
    EXPECT_EQ(
        Log::instance().lines(),
        std::vector<std::string>{cannotRead(std::to_string(huge.size()) + " bytes, above the limit of " +
                                            std::to_string(Settings::kMaxBytes))});
    settings.setInt("k", 1);
    settings.flush();
    // A file refused for its size is set aside in the same way as a damaged one.
    EXPECT_EQ(dir.read("settings.json.bad"), huge);
    settings.reload();
    EXPECT_EQ(settings.getInt("k"), 1);

    // A store that would not fit under the limit leaves the file as it was.
    const std::string before = dir.read("settings.json");
    // This value alone is as long as the limit, so the saved form with its key and quotes must
    // exceed it.
    settings.setString("big", std::string(Settings::kMaxBytes, 'y'));
    Log::instance().clear();
    settings.flush();
    EXPECT_EQ(dir.read("settings.json"), before);
    ASSERT_EQ(Log::instance().lines().kept(), 1u);
    EXPECT_NE(Log::instance().lines()[0].find("above the limit of"), std::string::npos);
    // The refused write leaves the changes pending, so a later flush has something to save again.
    EXPECT_TRUE(settings.changed());
}

TEST_F(SettingsTest, AFlushWithNothingChangedWritesNothing) {
    settings.setInt("k", 1);
    settings.flush();
    const std::string sentinel = R"({"other": {"type": "int", "value": 5}})";
    dir.write("settings.json", sentinel);  // so that a rewrite would show
    settings.setInt("k", 1);               // the same value: no change
    settings.flush();
    // The foreign content is still there, which shows that the second flush did not touch the
    // file, though it was journaled.
    EXPECT_EQ(dir.read("settings.json"), sentinel);
    EXPECT_EQ(flushes(), 2u);  // both asked for, both journaled
    settings.setFloat("f", 0.5f);
    settings.flush();
    // A real change makes the flush write again, and it replaces the content put there by hand.
    EXPECT_NE(dir.read("settings.json"), sentinel);
    settings.reload();
    EXPECT_EQ(settings.getFloat("f"), 0.5f);
    EXPECT_FALSE(settings.changed());
}

TEST_F(SettingsTest, AFlushAskedForSoonIsOneFlushAtTheFrameEndOrBeforeTheFileIsRead) {
    auto& director = Director::instance();
    Journal::instance().clear();
    settings.setInt("a", 1);
    settings.flushSoon();
    settings.setInt("b", 2);
    settings.flushSoon();
    // Two requests are waiting, and neither has reached the journal or the disk.
    EXPECT_EQ(flushes(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir.file("settings.json")));
    director.stepFrame();
    // Both requests became one flush, which saved a and b together.
    EXPECT_EQ(flushes(), 1u);
    settings.reload();
    EXPECT_EQ(settings.getInt("b"), 2);

    // Differs from flush(), which is journaled even when nothing has changed.
    settings.flushSoon();  // nothing changed: nothing to do
    director.stepFrame();
    EXPECT_EQ(flushes(), 1u);

    settings.setInt("c", 3);
    settings.flushSoon();
    // The waiting flush runs before the file is read; otherwise the reload would wipe out c. That
    // makes the second flush.
    settings.reload();  // what was asked for comes first
    EXPECT_EQ(settings.getInt("c"), 3);
    EXPECT_EQ(flushes(), 2u);

    settings.setInt("d", 4);
    settings.flushSoon();
    // The direct flush also settles the waiting request, so the frame after it adds nothing and
    // the count stops at 3.
    settings.flush();  // takes it along
    director.stepFrame();
    EXPECT_EQ(flushes(), 3u);
}

namespace {
// Kept outside the function below, which has the signature of write() and so no room for a
// counter.
int g_writes = 0;
// Behaves like a write that a signal interrupts before any byte goes out: -1 with errno set to
// EINTR.
ssize_t alwaysInterrupted(int, const void*, size_t) {
    ++g_writes;
    errno = EINTR;
    return -1;
}
}  // namespace

TEST_F(SettingsTest, AnInterruptedWriteIsTriedAgainABoundedNumberOfTimes) {
    settings.setInt("level", 1);
    settings.flush();
    const std::string old = dir.read("settings.json");
    settings.setInt("level", 2);
    settings.setWriteCall(alwaysInterrupted);
    g_writes = 0;
    Log::instance().clear();
    settings.flush();
    // Puts the ordinary write back. It has to happen before the flush at the end, and the store is
    // shared with later tests.
    settings.setWriteCall(nullptr);
    // One first attempt plus the permitted retries; without a limit this flush would never return.
    EXPECT_EQ(g_writes, Settings::kMaxRetries + 1);
    EXPECT_EQ(dir.read("settings.json"), old);
    // The temporary file is removed after giving up, and the earlier settings file has not been
    // touched.
    EXPECT_FALSE(std::filesystem::exists(dir.file("settings.json.tmp")));
    ASSERT_EQ(Log::instance().lines().kept(), 1u);
    EXPECT_NE(Log::instance().lines()[0].find("cannot write"), std::string::npos);
    EXPECT_TRUE(settings.changed());
    settings.flush();  // the write goes through on the next flush
    settings.reload();
    EXPECT_EQ(settings.getInt("level"), 2);
}

TEST_F(SettingsTest, ExtremeValuesInAValidFileLoad) {
    // The two int values are the ends of the int range, one step short of being refused. A float
    // may be written as a whole number, and 3.0e38 still fits below the float maximum of about
    // 3.4e38.
    dir.write("settings.json", R"({"max": {"type": "int", "value": 2147483647},
                                   "min": {"type": "int", "value": -2147483648},
                                   "f": {"type": "float", "value": 3},
                                   "big": {"type": "float", "value": 3.0e38}})");
    settings.reload();
    EXPECT_EQ(settings.getInt("max"), INT_MAX);
    EXPECT_EQ(settings.getInt("min"), INT_MIN);
    EXPECT_EQ(settings.getFloat("f"), 3.0f);
    EXPECT_EQ(settings.getFloat("big"), 3.0e38f);
    EXPECT_TRUE(Log::instance().lines().empty());
}

}  // namespace
}  // namespace eng

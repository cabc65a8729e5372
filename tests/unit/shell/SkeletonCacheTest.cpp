/*
 * Checks the cache that lets skeletons made from the same files share one parsed data object, and
 * the record of it kept in the settings store. eng::SkeletonNode::create goes through the cache,
 * so most tests just make nodes and then look at data pointers, parse counts, log lines and stored
 * keys. The table lives in memory for one process. The store holds each registered atlas name
 * under a number counted up from 1000, plus a flag and a slot per atlas, and the next launch uses
 * those numbers to clear the flags.
 */
#include <unistd.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/Skeleton.h"
#include "shell/SkeletonCache.h"

namespace {

using shell::SkeletonCache;

class SkeletonCacheTest : public ShellTest {
protected:
    // The launch comes first because it sets the stored bookkeeping to its starting values:
    // counter 1000, next slot 1.
    void SetUp() override {
        ShellTest::SetUp();
        launch();
    }
    static eng::SkeletonNode* make(const std::string& pair) {
        return eng::SkeletonNode::create(pair + ".json", pair + ".atlas");
    }
    static std::string key(const char* k) { return store().describe(k); }
    static std::string flag(const std::string& atlas) {
        return store().describe(SkeletonCache::flagKey(atlas));
    }
};

// Two nodes, one parse of each file. The log tells the two paths apart: the first line comes from
// reading the files, the second from finding the pair in the table.
TEST_F(SkeletonCacheTest, ThePairIsParsedOnceAndEveryLaterSkeletonSharesItsData) {
    const size_t log0 = logSize();
    eng::SkeletonNode* first = make("Girl_1");
    eng::SkeletonNode* second = make("Girl_1");
    EXPECT_EQ(eng::parseCount("Girl_1.atlas"), 1);
    EXPECT_EQ(eng::parseCount("Girl_1.json"), 1);
    EXPECT_EQ(first->data(), second->data());
    EXPECT_FALSE(first->data()->animations().empty());
    EXPECT_EQ(logSince(log0), (std::vector<std::string>{"1 Created From File index",
                                                        "Girl_1.atlas Created From Cache Animations "}));
}

TEST_F(SkeletonCacheTest, CachedDataOutlivesTheScenesThatUsedIt) {
    eng::Scene* a = eng::Scene::create();
    eng::SkeletonNode* girl = make("Girl_1");
    a->addChild(girl);
    // A bare pointer kept for comparison. It is not followed after the scene is gone, only
    // compared with what a later skeleton gets.
    const eng::SkeletonData* shared = girl->data();
    director().replaceScene(a);
    step();
    director().replaceScene(eng::Scene::create());
    step(2);  // the first scene and its skeleton are gone

    eng::Scene* b = eng::Scene::create();
    eng::SkeletonNode* later = make("Girl_1");
    b->addChild(later);
    director().replaceScene(b);
    step();
    EXPECT_EQ(later->data(), shared);
    // Playing an animation shows that the shared data is still usable, which an equal address
    // alone would not prove.
    ASSERT_NE(later->setAnimation(0, "Hi", false), nullptr);
    step(10);
    EXPECT_EQ(later->getCurrent(0)->name(), "Hi");
    EXPECT_EQ(eng::parseCount("Girl_1.atlas"), 1);
}

TEST_F(SkeletonCacheTest, EachNewAtlasIsRegisteredAndFlushed) {
    EXPECT_EQ(key(SkeletonCache::kCounterKey), "1000");
    EXPECT_EQ(key(SkeletonCache::kNextSlotKey), "1");
    EXPECT_EQ(key(SkeletonCache::kFirstTimeKey), "false");
    make("Boy_1");
    // The repeat must register nothing: the counter ends at 1001 and the next slot at 2, as after
    // a single new atlas.
    make("Boy_1");
    // No frame is stepped before this reload, so what counts is the flush, not the file write that
    // waits for the frame's end.
    store().reload();  // only what was flushed
    EXPECT_EQ(store().describe("1000"), "Boy_1.atlas");
    EXPECT_EQ(key(SkeletonCache::kCounterKey), "1001");
    EXPECT_EQ(key(SkeletonCache::kNextSlotKey), "2");
    EXPECT_EQ(flag("Boy_1.atlas"), "true");
    EXPECT_EQ(store().describe(SkeletonCache::slotKey("Boy_1.atlas")), "1");
    make("Girl_1");
    EXPECT_EQ(store().describe("1001"), "Girl_1.atlas");
    EXPECT_EQ(store().describe(SkeletonCache::slotKey("Girl_1.atlas")), "2");
}

TEST_F(SkeletonCacheTest, TheNextLaunchClearsTheLastProcesssFlagsAndStartsAgain) {
    for (const char* pair : {"Boy_1", "Girl_1", "Trolly"}) make(pair);
    // Three atlases took the numbers 1000 to 1002, so the counter names the next free one. The
    // relaunch finds from it which flags to clear.
    EXPECT_EQ(key(SkeletonCache::kCounterKey), "1003");
    relaunch();
    EXPECT_EQ(flag("Boy_1.atlas"), "false");
    EXPECT_EQ(flag("Girl_1.atlas"), "false");
    EXPECT_EQ(flag("Trolly.atlas"), "false");
    EXPECT_EQ(key(SkeletonCache::kNextSlotKey), "1");
    EXPECT_EQ(key(SkeletonCache::kCounterKey), "1000");
    EXPECT_EQ(key(SkeletonCache::kFirstTimeKey), "false");

    // The new process has its own table: the first skeleton parses again and takes slot 1.
    EXPECT_EQ(SkeletonCache::instance().size(), 0u);
    const size_t log0 = logSize();
    make("Trolly");
    // This atlas was also parsed before the relaunch, so a count of 1 shows that the parse counts
    // start over with the process too.
    EXPECT_EQ(eng::parseCount("Trolly.atlas"), 1);
    EXPECT_EQ(logSince(log0), std::vector<std::string>{"1 Created From File index"});
    EXPECT_EQ(store().describe("1000"), "Trolly.atlas");
}

namespace {
// Kept outside WriteCounter because the hook is a plain function with no object to reach. Two live
// counters would therefore share and reset the same number.
int g_fileWrites = 0;
ssize_t countingWrite(int fd, const void* data, size_t size) {
    ++g_fileWrites;
    return ::write(fd, data, size);
}
// Counts the store's file writes while it lives.
class WriteCounter {
public:
    WriteCounter() {
        g_fileWrites = 0;
        eng::Settings::instance().setWriteCall(countingWrite);
    }
    // Takes the hook out when the test body ends, so the process reset in TearDown is not counted.
    ~WriteCounter() { eng::Settings::instance().setWriteCall(nullptr); }
    int writes() const { return g_fileWrites; }
};
}  // namespace

TEST_F(SkeletonCacheTest, TheAtlasesOfAFrameAreOneWriteOfTheStoreAndALaunchAddsNone) {
    // Created after SetUp has launched and stepped, so the first launch's write is not included.
    const WriteCounter counter;
    for (const char* pair : {"Boy_1", "Girl_1", "Trolly"}) make(pair);
    EXPECT_EQ(counter.writes(), 0);  // registered in memory; the file follows at the frame's end
    step();
    EXPECT_EQ(counter.writes(), 1);
    store().reload();
    EXPECT_EQ(store().describe("1002"), "Trolly.atlas");
    make("Boy_1");  // cached: no bookkeeping
    step();
    EXPECT_EQ(counter.writes(), 1);

    // A launch resets the bookkeeping of three atlases and writes its own keys: one file write.
    relaunch();
    // One write for the three atlases plus one for the whole relaunch.
    EXPECT_EQ(counter.writes(), 2);
    EXPECT_EQ(flag("Trolly.atlas"), "false");
    store().reload();
    EXPECT_EQ(key(SkeletonCache::kCounterKey), "1000");
}

// All three parts make up the key. Four nodes give three entries, since only the second request at
// scale 2 finds an existing one. Girl_1.json is thus parsed twice, for scales 1 and 2. The scale
// is part of the parsed data, as the doubled box width shows, so nodes of different scales cannot
// share it.
TEST_F(SkeletonCacheTest, APairIsCachedBySkeletonFileAtlasAndScale) {
    eng::SkeletonNode* once = eng::SkeletonNode::create("Girl_1.json", "Girl_1.atlas", 1.0f);
    eng::SkeletonNode* twice = eng::SkeletonNode::create("Girl_1.json", "Girl_1.atlas", 2.0f);
    eng::SkeletonNode* again = eng::SkeletonNode::create("Girl_1.json", "Girl_1.atlas", 2.0f);
    eng::SkeletonNode* other = eng::SkeletonNode::create("Boy_1.json", "Girl_1.atlas", 1.0f);
    EXPECT_NE(once->data(), twice->data());
    EXPECT_EQ(twice->data(), again->data());
    EXPECT_FLOAT_EQ(twice->data()->box().size.width, 2 * once->data()->box().size.width);
    EXPECT_NE(other->data(), once->data());
    EXPECT_EQ(eng::parseCount("Girl_1.json"), 2);
    EXPECT_EQ(eng::parseCount("Boy_1.json"), 1);
    EXPECT_TRUE(SkeletonCache::instance().contains("Girl_1.json", "Girl_1.atlas", 2.0f));
    EXPECT_FALSE(SkeletonCache::instance().contains("Girl_1.json", "Girl_1.atlas", 3.0f));
    EXPECT_EQ(SkeletonCache::instance().size(), 3u);
}

// The reset goes through the numbers from 1000 up to, but not including, the stored counter, and
// stops after 1198 whatever the counter says. A counter of 1001 clears just Boy_1, and 1000 or -5
// clears nothing. Without the upper limit, the largest int would mean over two billion lookups.
// The atlas names themselves stay stored, which is why one set of them serves every row.
TEST_F(SkeletonCacheTest, ResetClearsAtMostWhatOneProcessCanRegister) {
    store().setString("1000", "Boy_1.atlas");
    store().setString("1198", "Girl_1.atlas");
    store().setString("1199", "Trolly.atlas");  // beyond what the table can have held
    for (const char* atlas : {"Boy_1.atlas", "Girl_1.atlas", "Trolly.atlas"})
        store().setBool(SkeletonCache::flagKey(atlas), true);

    struct Case {
        int counter;
        const char* boy;
        const char* girl;
    } cases[] = {{std::numeric_limits<int>::max(), "false", "false"},
                 {1199, "false", "false"},
                 {1001, "false", "true"},
                 {1000, "true", "true"},
                 {-5, "true", "true"}};
    for (const Case& c : cases) {
        // Set again for each row because the row before may have cleared them. Trolly's flag is
        // set once, as no row may touch it.
        for (const char* atlas : {"Boy_1.atlas", "Girl_1.atlas"})
            store().setBool(SkeletonCache::flagKey(atlas), true);
        store().setInt(SkeletonCache::kCounterKey, c.counter);
        SkeletonCache::instance().resetBookkeeping();
        EXPECT_EQ(flag("Boy_1.atlas"), c.boy) << c.counter;
        EXPECT_EQ(flag("Girl_1.atlas"), c.girl) << c.counter;
        EXPECT_EQ(flag("Trolly.atlas"), "true") << c.counter;
        EXPECT_EQ(key(SkeletonCache::kCounterKey), "1000");
    }
}

TEST_F(SkeletonCacheTest, AFullTableLeavesFurtherPairsToTheirOwnNodes) {
    store().open("");  // memory only: a thousand flushes to disk would only cost time
    // Absolute paths are read as they are; one skeleton file serves every atlas.
    const std::string json = dir() + "/Pair.json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a skeleton reads it.
    std::ofstream(json) << R"({"animations": [{"name": "Idle", "duration": 1.0}]})";
    std::vector<eng::SkeletonNode*> nodes;
    // Two pairs more than there are slots, so that two nodes fall outside the table and can be
    // compared with each other.
    for (int i = 1; i <= SkeletonCache::kLastSlot + 2; ++i) {
        const std::string atlas = dir() + "/Pair" + std::to_string(i) + ".atlas";
        std::ofstream(atlas) << "atlas Pair\nbody\n";
        nodes.push_back(eng::SkeletonNode::create(json, atlas));
        // These nodes have no parent, so the test holds its own reference to each and gives it
        // back at the end.
        nodes.back()->retain();
    }
    EXPECT_EQ(SkeletonCache::instance().size(), static_cast<size_t>(SkeletonCache::kLastSlot));
    // Slots are numbered from 1, so a full table leaves the next slot one past the last, and the
    // pairs beyond it do not move the counter.
    EXPECT_EQ(key(SkeletonCache::kNextSlotKey), std::to_string(SkeletonCache::kLastSlot + 1));
    EXPECT_EQ(key(SkeletonCache::kCounterKey), std::to_string(1000 + SkeletonCache::kLastSlot));
    // The nodes past the table still have their data, each its own.
    EXPECT_FLOAT_EQ(static_cast<float>(nodes.back()->data()->animations().at(0).duration), 1.0f);
    EXPECT_NE(nodes.back()->data(), nodes[nodes.size() - 2]->data());
    for (auto* n : nodes) n->release();
}

TEST_F(SkeletonCacheTest, ClearEmptiesTheTable) {
    make("Boy_2");
    ASSERT_TRUE(SkeletonCache::instance().contains("Boy_2.atlas"));
    eng::newProcess(1);  // its reset clears the cache after every skeleton is gone
    EXPECT_FALSE(SkeletonCache::instance().contains("Boy_2.atlas"));
    make("Boy_2");
    // The count is 1 although the pair was parsed before as well, because the new process reset
    // the parse counts along with the cache.
    EXPECT_EQ(eng::parseCount("Boy_2.atlas"), 1);
}

}  // namespace

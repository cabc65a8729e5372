/*
 * Checks how skeleton and atlas files become data that nodes can use, and who owns that data.
 * Files are written to the fixture's temporary folder, read through the default loader or one the
 * test installs, and then compared with the node's view of them. Bad input is expected to give
 * empty but non-null data and a single log line per name, so callers need no null checks on it.
 * Parse counts show whether a file was read again or shared.
 */
#include <algorithm>
#include <map>
#include <memory>

#include "skeleton_fixture.h"

using namespace eng;

TEST_F(SkeletonTest, DataComesFromTheFilesInTheirOrder) {
    SkeletonNode* node = hero();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->skeletonName(), "hero");
    EXPECT_EQ(node->className(), "Skeleton");
    EXPECT_EQ(node->kind(), NodeKind::Skeleton);
    const SkeletonData* data = node->data();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->name(), "hero");

    // Listed in file order. "tap" and "Tap" are separate animations, so a lookup that ignored case
    // would return the wrong duration.
    const std::vector<std::pair<std::string, double>> expected = {
        {"idle", 2.0}, {"walk", 0.5}, {"tap", 1.0}, {"blink", 0.25}, {"still", 0.0}, {"Tap", 3.0}};
    ASSERT_EQ(data->animations().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(data->animations()[i].name, expected[i].first);
        EXPECT_DOUBLE_EQ(data->animations()[i].duration, expected[i].second);
    }
    ASSERT_NE(data->findAnimation("Tap"), nullptr);
    EXPECT_DOUBLE_EQ(data->findAnimation("Tap")->duration, 3.0);
    EXPECT_DOUBLE_EQ(data->findAnimation("tap")->duration, 1.0);
    EXPECT_EQ(data->findAnimation("TAP"), nullptr);

    ASSERT_EQ(data->slots().size(), 2u);
    EXPECT_EQ(data->slots()[1].name, "Tool/Drink");
    // A null attachment in the file means the slot has none.
    EXPECT_FALSE(data->slots()[1].hasAttachment);
    EXPECT_TRUE(data->slots()[0].hasAttachment);
    EXPECT_EQ(data->slots()[0].attachment, "Headphone_L");

    const BoneData* hand = node->findBone("hand_R");
    ASSERT_NE(hand, nullptr);
    EXPECT_FLOAT_EQ(hand->x, 40.0f);
    EXPECT_FLOAT_EQ(hand->y, 180.0f);
    EXPECT_EQ(node->findBone("hand_L"), nullptr);

    const Rect box = node->localBox();
    EXPECT_FLOAT_EQ(box.origin.x, -40.0f);
    EXPECT_FLOAT_EQ(box.size.width, 160.0f);
    EXPECT_FLOAT_EQ(box.size.height, 330.0f);
    // The box comes from the data and does not set the node's content size, which stays zero.
    EXPECT_EQ(node->getContentSize(), Size(0, 0));
    EXPECT_EQ(Log::instance().missingCount(), 0);
}

// Origin and size both scale: -40 becomes -20, and 160 by 330 becomes 80 by 165.
TEST_F(SkeletonTest, TheReaderScaleMultipliesTheBox) {
    SkeletonNode* node = hero(0.5f);
    const Rect box = node->localBox();
    EXPECT_FLOAT_EQ(box.origin.x, -20.0f);
    EXPECT_FLOAT_EQ(box.origin.y, 0.0f);
    EXPECT_FLOAT_EQ(box.size.width, 80.0f);
    EXPECT_FLOAT_EQ(box.size.height, 165.0f);
}

// A carriage return at the end of a line and blank lines are not part of the regions. A header
// with no regions is valid, while without a header the atlas is invalid and its lines are not
// taken as regions.
TEST_F(SkeletonTest, TheAtlasListsItsRegions) {
    struct Case {
        const char* text;
        std::vector<std::string> regions;
        bool valid;
    };
    const Case cases[] = {
        {"atlas hero\nHeadphone_L\r\nCup\n\n", {"Headphone_L", "Cup"}, true},
        {"atlas empty\n", {}, true},
        {"", {}, false},
        {"no header\nregion\n", {}, false},
    };
    for (const Case& c : cases) {
        // The same name is rewritten for each case, which is why the parse count reaches 4 below.
        writeSkeleton("x.atlas", c.text);
        // The caller owns what parse returns, and it returns an object even for a missing file.
        std::unique_ptr<Atlas> atlas(Atlas::parse("x.atlas"));
        ASSERT_NE(atlas, nullptr);
        EXPECT_EQ(atlas->file(), "x.atlas");
        EXPECT_EQ(atlas->regions(), c.regions) << c.text;
        EXPECT_EQ(atlas->valid(), c.valid) << c.text;
    }
    std::unique_ptr<Atlas> missing(Atlas::parse("nope.atlas"));
    EXPECT_FALSE(missing->valid());
    EXPECT_EQ(parseCount("x.atlas"), 4);
    // Two of the four texts are invalid, yet the line for this name appears once.
    EXPECT_EQ(logCount("bad skeleton: x.atlas (no \"atlas\" header)"), 1);
    EXPECT_EQ(logCount("missing skeleton: nope.atlas"), 1);
}

TEST_F(SkeletonTest, AMissingOrUnreadableFileGivesEmptyDataAndOneLinePerName) {
    // A directory under the file's name exists but cannot be read as a file, so it is expected to
    // count as missing.
    std::filesystem::create_directories(dir() + "/skeletons/folder.json");
    struct Case {
        const char* file;
        const char* text;  // null: not written
        const char* line;  // a file that is there but does not parse is bad, not missing
    };
    const Case cases[] = {
        {"nope.json", nullptr, "missing skeleton: nope.json"},
        {"broken.json", "{\"box\": [1, 2", "bad skeleton: broken.json (not JSON)"},
        {"list.json", "[1, 2, 3]", "bad skeleton: list.json (not a JSON object)"},
        {"empty.json", "", "bad skeleton: empty.json (not JSON)"},
        {"folder.json", nullptr, "missing skeleton: folder.json"},
    };
    for (const Case& c : cases) {
        if (c.text) writeSkeleton(c.file, c.text);
        // The second node asks for the same bad file again, to show that the log line is not
        // repeated.
        for (int i = 0; i < 2; ++i) {
            SkeletonNode* node = SkeletonNode::create(c.file, "hero.atlas");
            ASSERT_NE(node, nullptr) << c.file;
            ASSERT_NE(node->data(), nullptr);
            EXPECT_TRUE(node->data()->animations().empty()) << c.file;
            EXPECT_TRUE(node->slots().empty());
            EXPECT_EQ(node->localBox().size, Size(0, 0));
            // With no animations to find, setAnimation gives null rather than an entry.
            EXPECT_EQ(node->setAnimation(0, "idle", true), nullptr);
        }
        EXPECT_EQ(logCount(c.line), 1) << c.file;
        // Counted with the missing assets: the game cannot use it either.
        const auto& counted = Log::instance().missingLines();
        EXPECT_NE(std::find(counted.begin(), counted.end(), c.line), counted.end()) << c.file;
    }
    // The atlas and the skeleton fail separately: without the atlas all six animations are still
    // read.
    SkeletonNode* noAtlas = SkeletonNode::create("hero.json", "gone.atlas");
    EXPECT_EQ(noAtlas->data()->animations().size(), 6u);
    EXPECT_EQ(logCount("missing skeleton: gone.atlas"), 1);
}

// A wrong type costs only the entry or field it is in. The slot "ok" stays, with alpha 1 in place
// of its broken colour and no attachment in place of the number. Of the animations only "a" has
// both a text name and a duration that is not negative.
TEST_F(SkeletonTest, BadEntriesAreSkippedAndTheRestIsRead) {
    writeSkeleton("odd.json", R"({
      "box": "wide",
      "slots": [ 7, { "color": [1, 1, 1, 1] }, { "name": "ok", "color": [1, "x"], "attachment": 3 } ],
      "animations": [ { "name": "a", "duration": 1.5 }, { "name": 2, "duration": 1 },
                      { "name": "neg", "duration": -1 }, { "name": "none" }, "x" ]
    })");
    SkeletonNode* node = SkeletonNode::create("odd.json", "hero.atlas");
    const SkeletonData* data = node->data();
    ASSERT_EQ(data->animations().size(), 1u);
    EXPECT_EQ(data->animations()[0].name, "a");
    ASSERT_EQ(data->slots().size(), 1u);
    EXPECT_EQ(data->slots()[0].name, "ok");
    EXPECT_FLOAT_EQ(data->slots()[0].color.a, 1.0f);
    EXPECT_FALSE(data->slots()[0].hasAttachment);
    EXPECT_EQ(node->localBox().size, Size(0, 0));
    // The file parsed as a whole, so its bad entries do not count as a missing asset.
    EXPECT_EQ(Log::instance().missingCount(), 0);
}

TEST_F(SkeletonTest, TheDefaultLoaderParsesBothFilesForEveryNode) {
    // Both nodes are held so that both data objects exist at once and their addresses can be
    // compared.
    RefPtr<SkeletonNode> a(hero());
    RefPtr<SkeletonNode> b(hero());
    EXPECT_NE(a->data(), b->data());
    EXPECT_EQ(parseCount("hero.json"), 2);
    EXPECT_EQ(parseCount("hero.atlas"), 2);
    newProcess(1);  // a new process counts from zero
    EXPECT_EQ(parseCount("hero.json"), 0);
    EXPECT_EQ(parseCount("hero.atlas"), 0);
}

namespace {

// Parses each atlas once and hands the same data to every node, which then owns none of it.
struct SharedCache {
    // Members are destroyed in reverse order, so the data goes first, then the loader, and last
    // the atlas the loader points to.
    struct Entry {
        std::unique_ptr<Atlas> atlas;
        std::unique_ptr<AttachmentLoader> loader;
        std::unique_ptr<SkeletonData> data;
    };
    // Keyed by the atlas name alone: the json name and scale of the first request decide what
    // later requests for that atlas get.
    std::map<std::string, Entry> entries;
    // One line per request, including those answered from the cache.
    std::vector<std::string> calls;

    // The returned function holds a pointer to this cache, so it must be uninstalled before the
    // cache goes out of scope.
    SkeletonLoader hook() {
        return [this](SkeletonNode* node, const std::string& json, const std::string& atlas, float scale,
                      bool& owned) -> const SkeletonData* {
            calls.push_back(node->skeletonName() + " " + json + " " + atlas + " " + std::to_string(scale));
            // Tells the node not to delete the data, which stays with the cache entry.
            owned = false;
            auto it = entries.find(atlas);
            if (it == entries.end()) {
                Entry e;
                e.atlas.reset(Atlas::parse(atlas));
                // The loader keeps a plain pointer to the atlas. Moving the entry into the map
                // moves only the owning pointers, so that address stays good.
                e.loader = std::make_unique<AttachmentLoader>(e.atlas.get());
                auto reader = std::make_unique<SkeletonReader>(e.loader.get());
                reader->setScale(scale);
                e.data.reset(reader->readFile(json));
                // The reader is needed only while reading and goes before the entry is stored.
                reader.reset();
                it = entries.emplace(atlas, std::move(e)).first;
            }
            return it->second.data.get();
        };
    }
};

}  // namespace

TEST_F(SkeletonTest, ACustomLoaderSharesOneDataAndNodesDisposeOfNothingShared) {
    SharedCache cache;
    setSkeletonLoader(cache.hook());
    RefPtr<SkeletonNode> first(hero());
    RefPtr<SkeletonNode> second(hero());
    EXPECT_EQ(first->data(), second->data());
    EXPECT_EQ(first->data(), cache.entries.at("hero.atlas").data.get());
    EXPECT_EQ(parseCount("hero.json"), 1);
    EXPECT_EQ(parseCount("hero.atlas"), 1);
    ASSERT_EQ(cache.calls.size(), 2u);
    // std::to_string writes the scale with six decimals.
    EXPECT_EQ(cache.calls[0], "hero hero.json hero.atlas 1.000000");

    // Slots are per node even over shared data.
    first->findSlot("Tool/Headphone_L")->color.a = 0.0f;
    EXPECT_FLOAT_EQ(second->findSlot("Tool/Headphone_L")->color.a, 1.0f);

    // Drops the pool's references first, so that the reset below releases the last one.
    ReleasePool::instance().drain();
    first.reset();  // destroyed here
    const SkeletonData* data = second->data();
    // Reading and playing the data after the first node is gone shows that the node did not free
    // it.
    EXPECT_EQ(data->animations().size(), 6u);
    ASSERT_NE(second->setAnimation(0, "walk", true), nullptr);
    second->advance(0.25);
    EXPECT_EQ(second->getCurrent(0)->name(), "walk");

    // A later node over the same cache still gets the same data.
    RefPtr<SkeletonNode> third(hero());
    EXPECT_EQ(third->data(), data);
    EXPECT_EQ(parseCount("hero.json"), 1);
    second.reset();
    third.reset();
    ReleasePool::instance().drain();
    // Puts the default loader back while the cache still exists.
    setSkeletonLoader(nullptr);
    // With all three nodes released, the cache still holds its data intact.
    EXPECT_EQ(cache.entries.at("hero.atlas").data->animations().size(), 6u);
}

TEST_F(SkeletonTest, ALoaderThatGivesNothingLeavesAnEmptySkeleton) {
    setSkeletonLoader([](SkeletonNode*, const std::string&, const std::string&, float, bool& owned) {
        // Claims ownership of a null pointer, so the node has to supply empty data of its own.
        owned = true;
        return static_cast<const SkeletonData*>(nullptr);
    });
    SkeletonNode* node = hero();
    ASSERT_NE(node->data(), nullptr);
    EXPECT_TRUE(node->data()->animations().empty());
    EXPECT_EQ(node->setAnimation(0, "idle", true), nullptr);
}

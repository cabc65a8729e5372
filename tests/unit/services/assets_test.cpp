/*
 * Checks how image sizes, particles and fonts are looked up from a manifest on disk, how PNG files
 * are written and measured, and how textures are cached by name. Assets, TextureCache, Log and
 * Journal are shared by the whole process, so the fixture clears them and loads a small manifest
 * from a temporary directory before each test, and loads again without a path afterwards. Lookups
 * that fail are observed through the Log and the Journal. One test takes a written PNG apart byte
 * by byte, so the writer is not judged by the engine's own reader alone.
 */
#include "engine/Assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../common/TempDir.h"
#include "engine/Journal.h"
#include "engine/Log.h"

namespace eng {
namespace {

// PNG stores its numbers with the highest byte first, so 00 00 01 2C is 300. Each byte goes
// through unsigned char because a plain char may be negative. The caller makes sure that four
// bytes are there.
uint32_t be32(const std::string& s, size_t at) {
    return (uint32_t{static_cast<unsigned char>(s[at])} << 24) |
           (uint32_t{static_cast<unsigned char>(s[at + 1])} << 16) |
           (uint32_t{static_cast<unsigned char>(s[at + 2])} << 8) |
           uint32_t{static_cast<unsigned char>(s[at + 3])};
}

// Bit by bit, unlike the engine's table: an independent check of the chunk CRCs.
uint32_t slowCrc(const std::string& s, size_t at, size_t n) {
    // Standard CRC-32: start with all ones, feed in each byte lowest bit first, and invert at the
    // end.
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= static_cast<unsigned char>(s[at + i]);
        // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::instance().clear();
        Journal::instance().clear();
        TextureCache::instance().reset();
        // Bad.png has a string where a pair of numbers belongs, so that entry must be dropped
        // while the rest of the manifest loads.
        dir.write("manifest.json", R"({"images": {"Bag.png": [96, 120], "Bad.png": "x"},
                                       "particles": ["Stars.plist"], "fonts": ["Arial", "Marker Felt.ttf"]})");
        assets.load(dir.path());
        // Whatever the load itself logged must not count in a test's own expectations.
        Log::instance().clear();
    }
    void TearDown() override {
        TextureCache::instance().reset();
        // Replaces this test's manifest in the shared object, so that a later test does not find
        // Bag.png by accident.
        assets.load();
        Log::instance().clear();
        Journal::instance().clear();
    }

    TempDir dir;
    Assets& assets = Assets::instance();
};

TEST_F(AssetsTest, ManifestGivesSizesParticlesAndFonts) {
    EXPECT_EQ(assets.imageSize("Bag.png"), Size(96, 120));
    EXPECT_TRUE(assets.hasImage("Bag.png"));
    EXPECT_FALSE(assets.hasImage("Bad.png"));
    EXPECT_TRUE(assets.hasParticle("Stars.plist"));
    EXPECT_TRUE(assets.hasFont("Marker Felt.ttf"));
    EXPECT_EQ(assets.path("Bag.png"), dir.path() + "/Bag.png");
    EXPECT_EQ(Log::instance().missingCount(), 0);
}

TEST_F(AssetsTest, MissingNamesAreLoggedOncePerName) {
    // An unknown image has the empty size. The second request must return the same and log nothing
    // new.
    EXPECT_EQ(assets.imageSize("Nope.png"), Size());
    EXPECT_EQ(assets.imageSize("Nope.png"), Size());
    EXPECT_EQ(assets.imageSize(""), Size());  // an empty sprite, not a missing name
    EXPECT_FALSE(assets.hasParticle("Smoke.plist"));
    EXPECT_FALSE(assets.hasParticle("Smoke.plist"));
    EXPECT_FALSE(assets.hasFont("arial"));  // matched exactly
    EXPECT_EQ(Log::instance().missingLines(),
              (std::vector<std::string>{"missing image: Nope.png", "missing particle: Smoke.plist",
                                        "missing font: arial"}));
    // The journal holds one event for each name logged, with the kind and the name as separate
    // fields.
    ASSERT_EQ(Journal::instance().size(), 3u);
    EXPECT_EQ(Journal::instance().events()[0].kind, "missing image");
    EXPECT_EQ(Journal::instance().events()[0].subject, "Nope.png");
}

TEST_F(AssetsTest, LoadAgainReplacesTheManifest) {
    dir.write("manifest.json", R"({"images": {"Other.png": [1, 2]}, "particles": [], "fonts": []})");
    assets.load(dir.path());
    EXPECT_EQ(assets.imageSize("Other.png"), Size(1, 2));
    EXPECT_FALSE(assets.hasImage("Bag.png"));
    EXPECT_EQ(assets.images().size(), 1u);
}

TEST_F(AssetsTest, PartsInManifestDirAddToTheMainFileInNameOrder) {
    // The first size read for a name wins, and a later different one is only logged. So Bag.png
    // keeps the main file's 96 by 120, and Plane.png keeps level05's size because level06 comes
    // after it.
    std::filesystem::create_directories(dir.path() + "/manifest.d");
    dir.write("manifest.d/level05.json", R"({"images": {"Plane.png": [400, 200], "Bag.png": [1, 1]},
                                            "particles": ["Smoke.plist"], "fonts": []})");
    dir.write("manifest.d/level06.json", R"({"images": {"Plane.png": [9, 9], "Tug.png": [50, 40]}})");
    // Only .json files count as parts, so this valid content must be passed over.
    dir.write("manifest.d/notes.txt", R"({"images": {"Ignored.png": [1, 1]}})");
    // Sorts before the level files, so it also shows that an unreadable part does not stop those
    // after it.
    dir.write("manifest.d/broken.json", "{");
    assets.load(dir.path());
    EXPECT_EQ(assets.imageSize("Bag.png"), Size(96, 120));  // the main file is read first
    EXPECT_EQ(assets.imageSize("Plane.png"), Size(400, 200));
    EXPECT_EQ(assets.imageSize("Tug.png"), Size(50, 40));
    EXPECT_TRUE(assets.hasParticle("Smoke.plist"));
    EXPECT_TRUE(assets.hasParticle("Stars.plist"));
    EXPECT_FALSE(assets.hasImage("Ignored.png"));
    const auto lines = Log::instance().lines();
    const auto said = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(said("cannot read " + dir.path() + "/manifest.d/broken.json"));
    EXPECT_TRUE(said("Bag.png has another size in"));
    EXPECT_TRUE(said("Plane.png has another size in"));
}

TEST_F(AssetsTest, UnreadableManifestGivesNoImagesAndNoCrash) {
    // An empty file, cut-off JSON, an array at the top level, and members of the wrong type. None
    // may leave Bag.png behind from the manifest that SetUp loaded.
    for (const std::string text : {"", "{", "[]", R"({"images": [1], "particles": {}, "fonts": 3})"}) {
        dir.write("manifest.json", text);
        assets.load(dir.path());
        EXPECT_TRUE(assets.images().empty()) << text;
        EXPECT_EQ(assets.imageSize("Bag.png"), Size()) << text;
    }
}

TEST_F(AssetsTest, AbsolutePathSizeComesFromThePngHeader) {
    const std::string png = dir.file("promo.png");
    EXPECT_EQ(assets.imageSize(png), Size());  // the host has not written it yet
    EXPECT_EQ(Log::instance().missingLines(), std::vector<std::string>{"missing image: " + png});
    ASSERT_TRUE(writeBlankPng(png, 150, 90));
    // The earlier miss must not be remembered: once the file exists, the same path gives its real
    // size, and the missing count stays at 1.
    EXPECT_EQ(assets.imageSize(png), Size(150, 90));
    EXPECT_TRUE(assets.hasImage(png));
    EXPECT_EQ(Log::instance().missingCount(), 1);
}

TEST_F(AssetsTest, BlankPngRoundTrip) {
    // A row 16385 pixels wide takes 1 + 4 * 16385 = 65541 bytes, more than the 65535 that a stored
    // deflate block can hold, so even a single row has to be split.
    const std::pair<int, int> sizes[] = {{1, 1}, {300, 17}, {1024, 768}, {16385, 2}};
    for (const auto& wh : sizes) {
        const std::string file = dir.file("blank.png");
        ASSERT_TRUE(writeBlankPng(file, wh.first, wh.second));
        int w = 0, h = 0;
        ASSERT_TRUE(readPngSize(file, w, h));
        EXPECT_EQ(w, wh.first);
        EXPECT_EQ(h, wh.second);
    }
}

TEST_F(AssetsTest, BlankPngIsWellFormed) {
    const int w = 300, h = 120;  // more than one stored deflate block
    ASSERT_TRUE(writeBlankPng(dir.file("b.png"), w, h));
    const std::string s = dir.read("b.png");
    ASSERT_EQ(s.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)), 0);
    std::vector<std::string> types;
    std::string idat;
    size_t at = 8;
    // After the 8-byte signature, each chunk is a length, a type, the data and a CRC: 12 bytes
    // around len bytes of data.
    while (at + 12 <= s.size()) {
        const uint32_t len = be32(s, at);
        ASSERT_LE(at + 12 + len, s.size());
        types.push_back(s.substr(at + 4, 4));
        // The CRC covers the type and the data but not the length, hence the start at + 4 and the
        // count len + 4.
        EXPECT_EQ(be32(s, at + 8 + len), slowCrc(s, at + 4, len + 4)) << types.back();
        if (types.back() == "IDAT") idat += s.substr(at + 8, len);
        at += 12 + len;
    }
    EXPECT_EQ(at, s.size());
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types.front(), "IHDR");
    EXPECT_EQ(types.back(), "IEND");
    // 16 skips the signature and the chunk's length and type, and 8 more skip width and height.
    EXPECT_EQ(s.substr(16 + 8, 5), std::string("\x08\x06\x00\x00\x00", 5));  // 8-bit RGBA

    // zlib: header, stored blocks of zero bytes, Adler-32 of all of them.
    ASSERT_GE(idat.size(), 6u);
    // The two zlib header bytes, read as one big-endian number, must be a multiple of 31.
    EXPECT_EQ((static_cast<unsigned char>(idat[0]) * 256 + static_cast<unsigned char>(idat[1])) % 31, 0);
    size_t pos = 2, total = 0;
    bool last = false;
    while (!last) {
        ASSERT_LE(pos + 5, idat.size());
        const auto b = [&](size_t i) {
            return static_cast<unsigned>(static_cast<unsigned char>(idat[pos + i]));
        };
        // A stored block starts with 5 bytes: one whose low bit marks the last block and whose
        // next two bits give the type, then the length and its complement, both low byte first.
        last = (b(0) & 1u) != 0;
        EXPECT_EQ(b(0) & 6u, 0u);  // stored
        const unsigned len = b(1) | (b(2) << 8);
        EXPECT_EQ(len ^ (b(3) | (b(4) << 8)), 0xFFFFu);
        ASSERT_LE(pos + 5 + len, idat.size());
        EXPECT_EQ(idat.substr(pos + 5, len), std::string(len, '\0'));
        pos += 5 + len;
        total += len;
    }
    // Each row has a filter byte before its pixels: 120 * (1 + 1200) = 144120 bytes.
    const size_t raw = static_cast<size_t>(h) * (1 + 4 * static_cast<size_t>(w));
    EXPECT_EQ(total, raw);
    ASSERT_EQ(pos + 4, idat.size());
    // Over zero bytes the low Adler sum stays at 1 and the high one grows by 1 per byte, so it
    // ends as the count modulo 65521, here 13078.
    EXPECT_EQ(be32(idat, pos), (static_cast<uint32_t>(raw % 65521) << 16) | 1u);
}

TEST_F(AssetsTest, ReadPngSizeRejectsWhatIsNotAPng) {
    dir.write("text.png", "hello, this is not an image at all");
    dir.write("short.png", std::string("\x89PNG\r\n\x1a\n", 8));
    std::string badChunk;
    ASSERT_TRUE(writeBlankPng(dir.file("ok.png"), 4, 4));
    badChunk = dir.read("ok.png");
    // Offset 12 is the first letter of the first chunk's type, after the signature and the 4-byte
    // length.
    badChunk[12] = 'X';  // IHDR must come first
    dir.write("bad.png", badChunk);
    int w = -1, h = -1;
    for (const char* name : {"text.png", "short.png", "bad.png", "none.png"}) {
        EXPECT_FALSE(readPngSize(dir.file(name), w, h)) << name;
    }
    EXPECT_FALSE(readPngSize(dir.path(), w, h));
    // The writer must report a missing folder as a failure instead of creating it.
    EXPECT_FALSE(writeBlankPng(dir.file("no/such/folder.png"), 4, 4));
    EXPECT_FALSE(writeBlankPng(dir.file("zero.png"), 0, 4));
}

TEST_F(AssetsTest, FileExistsOnlyForRegularFiles) {
    dir.write("f.txt", "x");
    EXPECT_TRUE(fileExists(dir.file("f.txt")));
    EXPECT_FALSE(fileExists(dir.file("g.txt")));
    EXPECT_FALSE(fileExists(dir.path()));
    EXPECT_FALSE(fileExists(""));
}

TEST_F(AssetsTest, TextureCacheGivesOneTexturePerNameAndJournalsPurge) {
    TextureCache& cache = TextureCache::instance();
    const Texture* a = cache.addImage("Bag.png");
    // The pointers are compared, so this asks for the same object and not just an equal one.
    EXPECT_EQ(cache.addImage("Bag.png"), a);
    EXPECT_EQ(a->name, "Bag.png");
    EXPECT_EQ(a->size, Size(96, 120));
    // An unknown name still gives a texture, with an empty size, so callers get no null here.
    EXPECT_EQ(cache.addImage("Nope.png")->size, Size());
    cache.removeAllTextures();
    ASSERT_GE(Journal::instance().size(), 1u);
    // Looks at the last event because others may have been journaled before the purge. The old
    // pointer is not used after it; the name is asked for again.
    EXPECT_EQ(Journal::instance().events().back().kind, "texture purge");
    EXPECT_EQ(cache.addImage("Bag.png")->size, Size(96, 120));
}

// Runs without the fixture, on the manifest that load finds by default. A single log line of any
// kind fails it.
TEST(ProjectManifest, LoadsWithoutComplaint) {
    Log::instance().clear();
    Assets::instance().load();
    EXPECT_TRUE(Log::instance().lines().empty());
    Log::instance().clear();
}

}  // namespace
}  // namespace eng

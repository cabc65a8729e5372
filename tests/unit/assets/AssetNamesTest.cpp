// Every animation and slot name the game's code writes out exists in the skeleton data, and
// every image it names is in the manifest, so that no step is silently skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// parent_path() drops the last path component, so PELVARO_TEST_DIR must have no trailing slash:
// "/p/tests" gives "/p", but "/p/tests/" gives "/p/tests".
const fs::path kRoot = fs::path(PELVARO_TEST_DIR).parent_path();

// A file that cannot be opened reads as empty text. For the JSON files that still fails the test,
// because json::parse throws on empty input.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct SkeletonNames {
    std::set<std::string> animations, slots;
};

// Pools the names of all skeletons. A name therefore passes if any skeleton has it, not
// necessarily the one the code applies it to.
SkeletonNames allSkeletonNames() {
    SkeletonNames names;
    for (const auto& entry : fs::directory_iterator(kRoot / "assets" / "skeletons")) {
        if (entry.path().extension() != ".json") continue;
        const auto data = nlohmann::json::parse(readFile(entry.path()));
        // A skeleton without this list counts as having an empty one, but an entry without a
        // string name throws and fails the test.
        for (const auto& a : data.value("animations", nlohmann::json::array()))
            names.animations.insert(a["name"]);
        for (const auto& s : data.value("slots", nlohmann::json::array())) names.slots.insert(s["name"]);
    }
    return names;
}

// The game's sources, path -> text.
std::map<std::string, std::string> gameSources() {
    std::map<std::string, std::string> out;
    for (const char* dir : {"shell", "levels"})
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / dir)) {
            const auto ext = entry.path().extension();
            if (ext == ".cpp" || ext == ".h") out[entry.path().string()] = readFile(entry.path());
        }
    return out;
}

// The first string literal inside each call to one of `calls`.
std::set<std::pair<std::string, std::string>> literalsIn(const std::string& callsAlternation) {
    // The lazy part skips earlier arguments but cannot cross a semicolon or brace, so the match
    // stays within the statement: setAnimation(0, "idle", true) yields idle. Only the first
    // literal of a call is taken, so of x ? "a" : "b" just a is checked, and a call whose name
    // comes from a variable with no literal yields nothing.
    const std::regex call("(?:" + callsAlternation + ")\\s*\\([^;{}]*?\"([^\"]+)\"");
    // Holds pairs of name and file name, so a name used twice in one file is reported once, with
    // the place to look.
    std::set<std::pair<std::string, std::string>> found;
    for (const auto& [path, text] : gameSources())
        for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator();
             ++it)
            found.insert({(*it)[1].str(), fs::path(path).filename().string()});
    return found;
}

}  // namespace

TEST(AssetNames, EveryAnimationTheCodeNamesExists) {
    const SkeletonNames names = allSkeletonNames();
    const auto used = literalsIn(
        "setAnimation|addAnimation|SetAnimationAction::create|AddAnimationAction::create|"
        "GetAnimationDuration|"
        "CompareRunningAnimation");
    // Guards against passing for nothing: if the pattern or the source folders stopped matching,
    // the loop below would have no names to check.
    ASSERT_FALSE(used.empty());
    for (const auto& [name, file] : used) EXPECT_TRUE(names.animations.count(name)) << name << " in " << file;
}

// Both calls are searched for their first literal, which is taken to be the slot name; a later
// literal in the same call is not checked.
TEST(AssetNames, EverySlotTheCodeNamesExists) {
    const SkeletonNames names = allSkeletonNames();
    for (const auto& [name, file] : literalsIn("findSlot|setAttachment"))
        EXPECT_TRUE(names.slots.count(name)) << name << " in " << file;
}

// The images of manifest.json and of every part in manifest.d/.
std::set<std::string> manifestImages() {
    std::vector<fs::path> files = {kRoot / "assets" / "manifest.json"};
    for (const auto& entry : fs::directory_iterator(kRoot / "assets" / "manifest.d"))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::set<std::string> images;
    for (const auto& file : files) {
        const auto part = nlohmann::json::parse(readFile(file));
        // A manifest part may hold other kinds of assets only, so a missing images section is
        // skipped.
        if (!part.contains("images")) continue;
        // The image names are the keys of the section; the values are not looked at.
        for (const auto& item : part["images"].items()) images.insert(item.key());
    }
    return images;
}

TEST(AssetNames, EveryImageTheCodeNamesIsInTheManifest) {
    const std::set<std::string> images = manifestImages();
    // Names with a percent sign are left out, since a format such as "star%d.png" is no file name
    // until it is filled in. Other literals ending in .png are checked wherever they stand,
    // comments included.
    const std::regex literal("\"([^\"%]+\\.png)\"");
    for (const auto& [path, text] : gameSources())
        for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator();
             ++it)
            EXPECT_TRUE(images.count((*it)[1].str())) << (*it)[1].str() << " in " << path;
}

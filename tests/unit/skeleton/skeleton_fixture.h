/*
 * Gives skeleton tests a known hero skeleton on disk and an engine reset around each test. SetUp
 * writes the files, points the assets at them and only then clears the logs, so that a test counts
 * just its own lines. The engine's state lives in singletons that outlast a test, which is why
 * TearDown resets them again.
 */
#pragma once
// A fresh engine over a temporary asset folder holding a few skeleton files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../common/TempDir.h"
#include "engine/Assets.h"
#include "engine/Director.h"
#include "engine/Game.h"
#include "engine/Journal.h"
#include "engine/Log.h"
#include "engine/Skeleton.h"

// The box is deliberately off-centre so that a flipped scale shows.
inline const char* const kHeroJson = R"({
  "box": [-40, 0, 160, 330],
  "slots": [
    { "name": "Tool/Headphone_L", "color": [1, 1, 1, 1], "attachment": "Headphone_L" },
    { "name": "Tool/Drink", "color": [0.5, 0.25, 1, 0], "attachment": null }
  ],
  "bones": [ { "name": "hand_R", "x": 40, "y": 180 } ],
  "animations": [
    { "name": "idle", "duration": 2.0 },
    { "name": "walk", "duration": 0.5 },
    { "name": "tap", "duration": 1.0 },
    { "name": "blink", "duration": 0.25 },
    { "name": "still", "duration": 0 },
    { "name": "Tap", "duration": 3.0 }
  ]
})";

class SkeletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With an empty path the files would be written under the root directory.
        ASSERT_FALSE(folder_.path().empty());
        dir_ = folder_.path();
        std::filesystem::create_directories(dir_ + "/skeletons");
        write("manifest.json", "{}");
        writeSkeleton("hero.json", kHeroJson);
        writeSkeleton("hero.atlas", "atlas hero\nHeadphone_L\nCup\n");
        eng::Assets::instance().load(dir_);
        // Also sets the parse counts back to zero.
        eng::newProcess(1);
        // Null selects the default loader, in case another one was left installed.
        eng::setSkeletonLoader(nullptr);
        eng::Director::instance().createView()->setDesignResolutionSize(1024, 768);
        eng::Log::instance().clear();
        eng::Journal::instance().clear();
    }
    // Runs before folder_ is destroyed, so the assets are loaded from their default place while
    // the temporary folder still exists.
    void TearDown() override {
        eng::newProcess(1);
        eng::setSkeletonLoader(nullptr);
        eng::Assets::instance().load();
        eng::Log::instance().clear();
        eng::Journal::instance().clear();
    }

    void write(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps "\r\n" and "\n" as given, and truncation lets a test rewrite a file.
        // The stream closes on return, so the file is complete for the next read.
        std::ofstream out(dir_ + "/" + name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    void writeSkeleton(const std::string& name, const std::string& bytes) const {
        write("skeletons/" + name, bytes);
    }
    const std::string& dir() const { return dir_; }

    // Each call makes a new node; a test that needs it beyond a pool drain must hold a reference
    // or give it a parent.
    static eng::SkeletonNode* hero(float scale = 1.0f) {
        return eng::SkeletonNode::create("hero.json", "hero.atlas", scale);
    }

    // Counts lines equal to the whole text, so a partial match adds nothing.
    static int logCount(const std::string& line) {
        int n = 0;
        for (const auto& l : eng::Log::instance().lines()) n += l == line;
        return n;
    }

private:
    TempDir folder_;
    std::string dir_;
};

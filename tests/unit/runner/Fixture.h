/*
 * Gives each runner test a newly started fake game and lets it run script text while capturing the
 * exit code and the printed output. SetUp installs the game, clears its faults and touches and
 * then calls fresh(), which needs the game already installed. play() runs a script, and events()
 * reads from the journal what it caused.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FakeGame.h"
#include "engine/Game.h"
#include "engine/Journal.h"
#include "runner/Runner.h"
#include "runner/Session.h"

// A small journal window for one test.
class SmallWindow {
public:
    explicit SmallWindow(std::size_t n) { eng::Journal::instance().setWindow(n); }
    // Restores the default in the destructor, so the small window ends with the test even when an
    // assertion leaves it early.
    ~SmallWindow() { eng::Journal::instance().setWindow(eng::Journal::kDefaultWindow); }
    // A copy would restore the default window while the first object is still in use.
    SmallWindow(const SmallWindow&) = delete;
    SmallWindow& operator=(const SmallWindow&) = delete;
};

// Each test on a fresh process of the fake game, with its own settings folder.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::install();
        fake::faults = {};
        fake::touches.clear();
        fresh();
    }
    // Runs before the fixture's members are destroyed, so the game is replaced while its settings
    // folder still exists.
    void TearDown() override { eng::newProcess(1); }

    // May be called again within a test to start over with an empty folder. The new folder is made
    // before the old one is let go.
    void fresh() {
        folder = std::make_unique<runner::DataFolder>();
        ASSERT_TRUE(folder->ok());
        runner::freshProcess(folder->path(), 1);
    }

    // Runs a script; its printed output lands in `out` and `err`.
    int play(const std::string& text, bool launched = false) {
        std::ostringstream o, e;
        runner::RunnerOptions ro;
        ro.out = &o;
        ro.err = &e;
        ro.seed = 1;
        ro.launched = launched;
        runner::Runner r(ro);
        const int code = r.runText(text, "t.play");
        out = o.str();
        err = e.str();
        return code;
    }

    // An empty subject matches any. The pointers lead to the journal's own entries, so read them
    // before the game runs on.
    static std::vector<const eng::JournalEvent*> events(const std::string& kind,
                                                        const std::string& subject = {}) {
        std::vector<const eng::JournalEvent*> found;
        for (const auto& e : eng::Journal::instance().events())
            if (e.kind == kind && (subject.empty() || e.subject == subject)) found.push_back(&e);
        return found;
    }

    std::unique_ptr<runner::DataFolder> folder;
    std::string out, err;
};

#pragma once
// A level test's starting point: the real game launched on a fresh process and store, with
// play-script lines to drive it and no missing asset allowed by the end.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Game.h"
#include "engine/Log.h"
#include "runner/Runner.h"
#include "runner/Session.h"
#include "shell/GameBinding.h"

class LaunchedGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell::installGame();
        folder_ = std::make_unique<runner::DataFolder>();
        ASSERT_TRUE(folder_->ok());
        runner::freshProcess(folder_->path(), 1);
        runner::RunnerOptions ro;
        ro.out = &out_;
        ro.err = &out_;
        ro.seed = 1;
        runner_ = std::make_unique<runner::Runner>(ro);
        ASSERT_EQ(play("launch\nwait 3\n"), runner::kPassed) << out_.str();
    }
    void TearDown() override {
        EXPECT_EQ(eng::Log::instance().missingLines(), std::vector<std::string>{});
        runner_.reset();
        eng::newProcess(1);
    }

public:
    // Play-script lines on the running game.
    int play(const std::string& text) { return runner_->runText(text, "test.play"); }

    // A second finger (touch id 1) at a screen point, straight to the engine (a play script has
    // one finger), and one frame.
    static void secondFinger(eng::TouchPhase phase, const eng::Vec2& screen) {
        eng::Director::instance().queueTouch(phase, 1, {screen.x, 768.0f - screen.y});
        eng::stepFrames(1);
    }

protected:
    std::ostringstream out_;
    std::unique_ptr<runner::DataFolder> folder_;
    std::unique_ptr<runner::Runner> runner_;
};

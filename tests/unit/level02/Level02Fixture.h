#pragma once
// Level 2's scenes started directly on a launched game, driven by play-script lines where a
// player's view is enough and inspected node by node where it is not.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Game.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "levels/departure/Phase_1_TexiView.h"
#include "levels/departure/Phase_2_Boarding_Counter_View.h"
#include "runner/Runner.h"
#include "runner/Session.h"
#include "shell/GameBinding.h"

class Level02Test : public ::testing::Test {
protected:
    void SetUp() override {
        shell::installGame();
        folder_ = std::make_unique<runner::DataFolder>();
        ASSERT_TRUE(folder_->ok());
        runner::freshProcess(folder_->path(), 1);
        runner::Runner r;
        ASSERT_TRUE(r.launch().ok());
        r.step();
    }
    void TearDown() override {
        // Every image, skeleton and particle the two scenes name is in the asset data.
        EXPECT_EQ(eng::Log::instance().missingLines(), std::vector<std::string>{});
        eng::newProcess(1);
    }

    // Runs the scene as the running scene from the next frame on.
    template <class Layer>
    Layer* start() {
        eng::Scene* s = Layer::scene();
        eng::Director::instance().replaceScene(s);
        eng::stepFrames(1);
        return dynamic_cast<Layer*>(eng::Director::instance().getRunningScene()->firstLayer());
    }

    // Play-script lines on the running game; a failure shows the runner's message.
    void play(const std::string& text) {
        std::ostringstream out, err;
        runner::RunnerOptions o;
        o.out = &out;
        o.err = &err;
        o.launched = true;
        runner::Runner r(o);
        const int code = r.runText(text, "level02");
        ASSERT_EQ(code, runner::kPassed) << err.str() << out.str();
    }

    // One phase of the single finger at a scene point, in its own frame.
    static void touch(eng::TouchPhase phase, const eng::Vec2& at) {
        eng::Director& d = eng::Director::instance();
        d.queueTouch(phase, 0, d.convertToUI(at));
        eng::stepFrames(1);
    }

    // Every node under `root` showing the image, in draw order.
    static std::vector<eng::Sprite*> sprites(eng::Node* root, const std::string& image) {
        std::vector<eng::Sprite*> found;
        collect(root, [&](eng::Node* n) {
            auto* s = dynamic_cast<eng::Sprite*>(n);
            if (s && s->imageName() == image) found.push_back(s);
        });
        return found;
    }
    static eng::Sprite* sprite(const std::string& image) {
        auto all = sprites(eng::Director::instance().getRunningScene(), image);
        return all.empty() ? nullptr : all.front();
    }
    template <class F>
    static void collect(eng::Node* n, const F& f) {
        f(n);
        for (eng::Node* c : n->getChildren()) collect(c, f);
    }

private:
    std::unique_ptr<runner::DataFolder> folder_;
};

#pragma once
// Fixtures for the shell's tests: a temporary settings folder, the game bound to the engine,
// and helpers to launch and relaunch it as the host would.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../common/TempDir.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Game.h"
#include "engine/Journal.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "shell/GameBinding.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        dir_ = folder_.path();
        shell::installGame();
        eng::Settings::instance().open(dir_);
        eng::newProcess(1);
    }
    void TearDown() override {
        // Every image, skeleton, particle and font the shell names is in the manifest.
        EXPECT_EQ(eng::Log::instance().missingLines(), std::vector<std::string>{});
        eng::newProcess(1);
        eng::Director::instance().setNextFrameSize(1024, 768);
    }

    // The host's start-up and the engine's launch call, then the launch's frame.
    static void launch() {
        eng::gameBinding().startProcess();
        eng::Application::postLaunch();
        step();
    }
    // A new process on the same settings store, launched again.
    static void relaunch() {
        eng::newProcess(1);
        launch();
    }

    static void step(int n = 1) { eng::stepFrames(n); }
    static unsigned long long frame() { return eng::Director::instance().frameIndex(); }
    static eng::Settings& store() { return eng::Settings::instance(); }
    static eng::Director& director() { return eng::Director::instance(); }

    // Log lines written since `from`.
    static std::vector<std::string> logSince(size_t from) {
        const auto& all = eng::Log::instance().lines();
        std::vector<std::string> out;
        for (size_t i = std::max(from, all.first()); i < all.size(); ++i) out.push_back(all[i]);
        return out;
    }
    static size_t logSize() { return eng::Log::instance().lines().size(); }

    const std::string& dir() const { return dir_; }

private:
    TempDir folder_;
    std::string dir_;
};

// A launched game with a plain scene of one layer running in place of the first scene.
class RunningSceneTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        launch();
        scene = eng::Scene::create();
        layer = eng::Layer::create();
        scene->addChild(layer);
        director().replaceScene(scene);
        step();
        ASSERT_EQ(director().getRunningScene(), scene);
    }

    eng::Scene* scene = nullptr;
    eng::Layer* layer = nullptr;
};

#pragma once
// The menus' tests: a launched game on a temporary settings store, a scene under test run in
// place of the first one, and input injected at scene points.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "../common/TempDir.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Game.h"
#include "engine/Journal.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "shell/GameBinding.h"

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        dir_ = folder_.path();
        shell::installGame();
        eng::Settings::instance().open(dir_);
        eng::newProcess(1);
        eng::Director::instance().setWritablePath(dir_);
        eng::gameBinding().startProcess();
        eng::Application::postLaunch();
        step();
    }
    void TearDown() override { eng::newProcess(1); }

    static eng::Director& director() { return eng::Director::instance(); }
    static void step(int n = 1) { eng::stepFrames(n); }
    static void seconds(double s) { eng::stepSeconds(s); }

    // Makes `scene` the running scene, without a transition; its clocks start with the next frame.
    static void run(eng::Scene* scene) {
        director().replaceScene(scene);
        step();
        ASSERT_EQ(director().getRunningScene(), scene);
    }
    template <class T>
    static T* layerOf(eng::Scene* scene) {
        return dynamic_cast<T*>(scene->firstLayer());
    }

    static void touch(eng::TouchPhase phase, const eng::Vec2& at) {
        director().queueTouch(phase, 0, director().convertToUI(at));
    }
    // Down in one frame, up in the next.
    static void tap(const eng::Vec2& at) {
        touch(eng::TouchPhase::Began, at);
        step();
        touch(eng::TouchPhase::Ended, at);
        step();
    }
    static void back() {
        director().queueKey(eng::KeyCode::Back, false);
        director().queueKey(eng::KeyCode::Back, true);
        step();
    }
    // The centre of a node's box on screen.
    static eng::Vec2 centreOf(const eng::Node* node) {
        const eng::Rect box = node->worldBoundingBox();
        return {box.midX(), box.midY()};
    }

    // Journal events of a kind (and subject, when given) recorded since `from`.
    static int count(const std::string& kind, const std::string& subject = {}, size_t from = 0) {
        int n = 0;
        const auto& events = eng::Journal::instance().events();
        for (size_t i = from; i < events.size(); ++i)
            if (events[i].kind == kind && (subject.empty() || events[i].subject == subject)) ++n;
        return n;
    }
    static size_t mark() { return eng::Journal::instance().size(); }

    const std::string& dir() const { return dir_; }

private:
    TempDir folder_;
    std::string dir_;
};

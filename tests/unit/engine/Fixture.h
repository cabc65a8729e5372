/*
 * Gives engine tests a clean start and a way to move time by whole frames. Before each test the
 * engine is reset, a 1024 by 768 view is made and a scene with one layer is run for one frame;
 * afterwards the engine is reset again, so nothing that points into the finished test body carries
 * over. Frame counts in tests are therefore taken relative to frame().
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Game.h"
#include "engine/Journal.h"
#include "engine/Scene.h"

// A fresh engine with a running scene holding one layer.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::newProcess(1);
        eng::Director::instance().createView()->setDesignResolutionSize(1024, 768);
        scene = eng::Scene::create();
        layer = eng::Layer::create();
        scene->addChild(layer);
        eng::Director::instance().runWithScene(scene);
        step();
    }
    void TearDown() override { eng::newProcess(1); }

    // A frame lasts 1/60 s, so a delay of 1.0 falls on the 60th step.
    static void step(int n = 1) { eng::stepFrames(n); }
    static unsigned long long frame() { return eng::Director::instance().frameIndex(); }

    // Borrowed pointers: once a test has replaced the scene, the engine may have freed both.
    eng::Scene* scene = nullptr;
    eng::Layer* layer = nullptr;
};

// Records its hooks, like a sound that plays at start and stops at stop.
class ProbeAction : public eng::ActionInterval {
public:
    // The log is borrowed and must outlive the action.
    static ProbeAction* create(double d, std::vector<std::string>* log, std::string name) {
        auto* a = new ProbeAction();
        a->setDuration(d);
        a->log_ = log;
        a->name_ = std::move(name);
        a->autorelease();
        return a;
    }
    void startWithTarget(eng::Node* t) override {
        ActionInterval::startWithTarget(t);
        log_->push_back("start " + name_ + " @" + std::to_string(eng::Director::instance().frameIndex()));
    }
    void stop() override {
        log_->push_back("stop " + name_ + " @" + std::to_string(eng::Director::instance().frameIndex()));
    }

private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

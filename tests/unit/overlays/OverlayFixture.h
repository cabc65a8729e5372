/*
 * Gives overlay tests a freshly launched game in its own temporary folder, with a squeezed level
 * layer as the running scene. SetUp launches the game, swaps in the test scene and marks the
 * journal, so queries start after the launch. Touch helpers queue an event and step a frame, which
 * lets the test read the result straight away. The journal helpers are all built on `since`, which
 * looks only at entries after the latest mark; a test can call `mark()` again to narrow them.
 */
#pragma once
// A launched game with a plain level layer running, touches injected at scene points, and the
// journal read from a mark.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../common/TempDir.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Game.h"
#include "engine/Journal.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "shell/GameBinding.h"
#include "shell/WallClock.h"
#include "shell/globals.h"

// Stands for a level: a layer with the level's wide-screen squeeze.
class TestLevel : public eng::Layer {
public:
    // The 0.8 applies to x only, so children are narrower on screen than their own size says.
    // Touch points should come from world boxes, not from a child's own position.
    bool init() override {
        setClassName("TestLevel");
        if (!Layer::init()) return false;
        setScaleX(0.8f);
        return true;
    }
};

class OverlayTest : public ::testing::Test {
protected:
    // Order matters: the folder has to exist before the settings are opened in it, and the
    // settings are opened before the game process starts. A derived fixture has to call this
    // before it uses `level` or `scene`.
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        dir_ = folder_.path();
        shell::installGame();
        eng::Settings::instance().open(dir_);
        eng::newProcess(1);
        shell::bindWallClockToJournal();
        eng::gameBinding().startProcess();
        eng::Application::postLaunch();
        step();
        level = eng::createInline<TestLevel>();
        scene = eng::Scene::create();
        scene->addChild(level);
        eng::Director::instance().replaceScene(scene);
        // The replacement takes effect with a frame, so the step comes before the check that the
        // new scene is running.
        step();
        ASSERT_EQ(eng::Director::instance().getRunningScene(), scene);
        mark();
    }
    // Binds the clock to the journal again in case a test bound another one, so that the next test
    // does not inherit it.
    void TearDown() override {
        shell::bindWallClockToJournal();
        eng::newProcess(1);
    }

    static void step(int frames = 1) { eng::stepFrames(frames); }
    // Whole frames covering the seconds.
    static void wait(double seconds) { eng::stepSeconds(seconds); }
    static double now() { return eng::Journal::instance().time(); }

    // --- touches at scene points, each phase in its own frame ---
    static eng::Vec2 toView(eng::Vec2 p) { return eng::Director::instance().convertToUI(p); }
    // Takes a scene point and converts it to the view coordinates that the director's queue
    // expects. All four phase helpers use touch id 0, so they act as one finger and cannot imitate
    // two.
    static void press(eng::Vec2 p) {
        eng::Director::instance().queueTouch(eng::TouchPhase::Began, 0, toView(p));
        step();
    }
    static void move(eng::Vec2 p) {
        eng::Director::instance().queueTouch(eng::TouchPhase::Moved, 0, toView(p));
        step();
    }
    static void release(eng::Vec2 p) {
        eng::Director::instance().queueTouch(eng::TouchPhase::Ended, 0, toView(p));
        step();
    }
    static void cancel(eng::Vec2 p) {
        eng::Director::instance().queueTouch(eng::TouchPhase::Cancelled, 0, toView(p));
        step();
    }
    // Takes two frames, one per phase, which matters to tests that count frames.
    static void tap(eng::Vec2 p) {
        press(p);
        release(p);
    }
    // Uses the world box, so the scaling of parents such as the level is included and the point
    // can go straight to `press` or `tap`.
    static eng::Vec2 centreOf(const eng::Node* node) {
        const eng::Rect box = node->worldBoundingBox();
        return {box.midX(), box.midY()};
    }
    static void tapNode(const eng::Node* node) { tap(centreOf(node)); }

    // --- the journal since the mark ---
    void mark() { mark_ = eng::Journal::instance().size(); }
    // Returns copies in journal order, so the result stays valid while further frames add entries.
    std::vector<eng::JournalEvent> since(const std::string& kind) const {
        std::vector<eng::JournalEvent> out;
        const auto& all = eng::Journal::instance().events();
        for (size_t i = mark_; i < all.size(); ++i)
            if (all[i].kind == kind) out.push_back(all[i]);
        return out;
    }
    std::vector<std::string> subjects(const std::string& kind) const {
        std::vector<std::string> out;
        for (const auto& e : since(kind)) out.push_back(e.subject);
        return out;
    }
    std::vector<std::string> soundsPlayed() const { return subjects("sound play"); }
    int count(const std::string& kind, const std::string& subject) const {
        int n = 0;
        // The comparison yields 0 or 1, which is added up.
        for (const auto& e : since(kind)) n += e.subject == subject;
        return n;
    }
    // Journal time of the first such event since the mark, or -1.
    double timeOf(const std::string& kind, const std::string& subject) const {
        for (const auto& e : since(kind))
            if (e.subject == subject) return e.time;
        return -1;
    }
    // Calls of a host static method, by its name, whatever its class.
    std::vector<eng::JournalEvent> hostCalls(const std::string& method) const {
        std::vector<eng::JournalEvent> out;
        // The leading dot makes the whole method name match: "showAd" finds "Host.showAd" but not
        // "Host.preshowAd". The size check below also keeps `compare` from starting before the
        // beginning of the string.
        const std::string tail = "." + method;
        for (const auto& e : since("host call"))
            if (e.subject.size() > tail.size() &&
                e.subject.compare(e.subject.size() - tail.size(), tail.size(), tail) == 0)
                out.push_back(e);
        return out;
    }
    static bool isPlaying(const std::string& file) { return eng::Audio::instance().isPlaying(file); }
    static eng::Scene* running() { return eng::Director::instance().getRunningScene(); }
    // Gives an empty title when no scene is running, so a comparison fails normally instead of
    // crashing.
    static std::string runningTitle() { return running() ? running()->title() : std::string(); }

    eng::Scene* scene = nullptr;
    TestLevel* level = nullptr;

private:
    // Destroyed with the fixture, after TearDown, so the folder object still exists while TearDown
    // runs.
    TempDir folder_;
    std::string dir_;
    size_t mark_ = 0;
};

// Frame-exact times: journal times are whole frames of 1/60 s.
constexpr double kFrameEps = 1e-6;

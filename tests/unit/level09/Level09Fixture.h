#pragma once
// Level 9 and the bus-scene kit on the launched game: scenes started directly, touches at
// screen points or at points of the scrolled level layer, and journal counts since a mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../common/LevelTest.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Journal.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "levels/cabin_flight/P789_Go_To_Plane.h"
#include "runner/Runner.h"

class Level09Test : public LevelTest {
public:
    // The shared fixture's start, with the journal marked there.
    template <class T>
    T* startScene(eng::Scene* scene) {
        T* layer = LevelTest::startScene<T>(scene);
        mark();
        return layer;
    }
    P789_Go_To_Plane* startLevel() { return startScene<P789_Go_To_Plane>(P789_Go_To_Plane::createScene()); }

    static void frames(int n) { eng::stepFrames(n); }
    static void seconds(double s) { eng::stepFrames(static_cast<int>(s * 60 + 0.5)); }

    static std::string at(const eng::Vec2& p) { return point(p); }
    void run(const std::string& lines) { ASSERT_EQ(play(lines), runner::kPassed) << out_.str(); }
    void tap(const eng::Vec2& screen) { run("tap " + at(screen) + "\n"); }
    void press(const eng::Vec2& screen) { run("press " + at(screen) + "\n"); }
    void release() { run("release\n"); }
    // A point of the level layer, wherever the camera is.
    static eng::Vec2 onScreen(const eng::Node* layer, const eng::Vec2& p) {
        return {p.x + layer->getPositionX(), p.y + layer->getPositionY()};
    }
    void tapLevel(const eng::Node* layer, const eng::Vec2& p) { tap(onScreen(layer, p)); }
    void tapNode(const eng::Node* layer, const eng::Node* node) {
        const eng::Rect box = node->getBoundingBox();
        tapLevel(layer, {box.midX(), box.midY()});
    }

    // A second finger, straight to the engine (the scripts have one).
    static void secondFinger(eng::TouchPhase phase, const eng::Vec2& screen) {
        eng::Director::instance().queueTouch(phase, 2, {screen.x, 768.0f - screen.y});
        eng::stepFrames(1);
    }

    void mark() { mark_ = eng::Journal::instance().size(); }
    // Events since the mark of that kind and subject whose details contain `text`.
    int count(const std::string& kind, const std::string& subject, const std::string& text = "") const {
        int n = 0;
        const auto& events = eng::Journal::instance().events();
        for (std::size_t i = mark_; i < events.size(); ++i) {
            const eng::JournalEvent& e = events[i];
            if (e.kind == kind && e.subject == subject && e.extra.find(text) != std::string::npos) ++n;
        }
        return n;
    }
    int played(const std::string& file) const { return count("sound play", file); }
    // The animations queued since the mark on a skeleton file, in order.
    std::vector<std::string> queuedNames(const std::string& skeleton) const {
        std::vector<std::string> names;
        const auto& events = eng::Journal::instance().events();
        for (std::size_t i = mark_; i < events.size(); ++i)
            if (events[i].kind == "animation queued" && events[i].subject == skeleton)
                names.push_back(events[i].extra.substr(events[i].extra.find(' ', 6) + 1));
        return names;
    }

    static std::string current(eng::SkeletonNode* s) {
        const eng::TrackEntry* e = s->getCurrent(0);
        return e && e->animation ? e->name() : std::string();
    }

    // Level 9 up to the bus standing at the aircraft: the stop door, the lock, one long press.
    void driveToAircraft(P789_Go_To_Plane* level) {
        seconds(1);
        tap({700, 500});
        seconds(5.1);
        press({974, 468});
        for (int i = 0; i < 400 && !level->isBusArrived(); ++i) frames(1);
        release();
        ASSERT_TRUE(level->isBusArrived());
    }
    // On to the girl climbing the stairs (step 5), each tap once its lock is over.
    void walkToTheStairs(P789_Go_To_Plane* level) {
        driveToAircraft(level);
        seconds(0.5);
        tapLevel(level, {16175, 462});
        seconds(7.1);
        tapLevel(level, {16200, 350});
        seconds(13.1);
        tapNode(level, level->policeman());
        seconds(2.1);
        tapNode(level, level->sideGirl());
        ASSERT_EQ(level->boardingStep(), P789_Go_To_Plane::kClimbing);
        seconds(10.1);
    }

protected:
    std::size_t mark_ = 0;
};

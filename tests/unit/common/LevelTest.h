#pragma once
// The level tests' one fixture: the real game launched on a fresh process and store, a level
// scene started directly, and nodes found the way a play script finds them (the runner's
// selectors: "image:FILE", "skeleton:NAME", "label:TEXT", "#N"), tapped and dragged through
// play-script lines, with frames stepped until something holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "../common/LaunchedGame.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Game.h"
#include "engine/Journal.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "runner/Runner.h"
#include "runner/Script.h"
#include "runner/Selectors.h"

class LevelTest : public LaunchedGameTest {
public:
    // The scene as the running scene from the next frame on; its first layer as L.
    template <class L>
    L* startScene(eng::Scene* scene) {
        eng::Director::instance().replaceScene(scene);
        eng::stepFrames(1);
        EXPECT_EQ(eng::Director::instance().getRunningScene(), scene);
        return dynamic_cast<L*>(scene->firstLayer());
    }

    // --- finding nodes ---

    // The selector's match among every node of the running scene, shown or not (a hidden
    // node is found too: tests look at what the player cannot see). Fails the test on none.
    static eng::Node* node(const std::string& selector) {
        eng::Node* found = nullptr;
        findNode(selector, false, found);
        return found;
    }
    // The same, only among the nodes a player sees (what a tap would hit).
    static eng::Node* shownNode(const std::string& selector) {
        eng::Node* found = nullptr;
        findNode(selector, true, found);
        return found;
    }
    static eng::SkeletonNode* skeleton(const std::string& name) {
        return dynamic_cast<eng::SkeletonNode*>(node("skeleton:" + name));
    }
    static eng::Sprite* sprite(const std::string& image) {
        return dynamic_cast<eng::Sprite*>(node("image:" + image));
    }

    // The layer's own single-touch listener (its input lock), or null.
    static eng::TouchListener* touchListenerOf(eng::Node* layer) {
        for (eng::EventListener* l : eng::EventDispatcher::instance().listenersOf(layer))
            if (l->type() == eng::EventListener::Type::TouchOneByOne)
                return static_cast<eng::TouchListener*>(l);
        return nullptr;
    }

    // --- touching them ---

    static std::string point(const eng::Vec2& p) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f %.3f", p.x, p.y);
        return text;
    }
    void tapAt(const eng::Vec2& p) {
        ASSERT_EQ(play("tap " + point(p) + "\n"), runner::kPassed) << out_.str();
    }
    void tapNode(const eng::Node* n) { tapAt(runner::centreOf(n)); }
    void dragNode(const eng::Node* from, const eng::Node* to, double seconds = 0.3) {
        ASSERT_EQ(play("drag " + point(runner::centreOf(from)) + " " + point(runner::centreOf(to)) + " " +
                       std::to_string(seconds) + "\n"),
                  runner::kPassed)
            << out_.str();
    }

    // --- time ---

    // Steps frames until `holds`, at most `seconds`.
    static bool stepUntil(const std::function<bool()>& holds, double seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            if (holds()) return true;
            eng::stepFrames(1);
        }
        return holds();
    }

    // --- what happened ---

    // Whether the analytics screen was reported since journal event `from`.
    static bool reported(const std::string& screen, size_t from = 0) {
        const auto& events = eng::Journal::instance().events();
        for (size_t i = from; i < events.size(); ++i)
            if (events[i].kind == "screen" && events[i].subject == screen) return true;
        return false;
    }
    // Track 0's current animation, and what is queued behind it ("name*" for a looping one).
    static std::string current(eng::SkeletonNode* s) {
        const eng::TrackEntry* e = s->getCurrent(0);
        return e && e->animation ? e->name() : std::string();
    }
    static std::vector<std::string> queued(eng::SkeletonNode* s) {
        std::vector<std::string> names;
        for (const eng::TrackEntry* e : s->queueOf(0)) names.push_back(e->name() + (e->loop ? "*" : ""));
        if (!names.empty()) names.erase(names.begin());  // the current entry
        return names;
    }

private:
    static void findNode(const std::string& text, bool shownOnly, eng::Node*& found) {
        std::string error;
        const auto sel = runner::parseSelector(text, error);
        ASSERT_TRUE(sel) << text << ": " << error;
        eng::Scene* scene = eng::Director::instance().getRunningScene();
        ASSERT_NE(scene, nullptr);
        int seen = 0;
        for (eng::Node* n : runner::frontToBack(scene, shownOnly))
            if (runner::matches(*sel, n) && ++seen == sel->index) {
                found = n;
                return;
            }
        FAIL() << "no node " << text << " (" << seen << " matches)";
    }
};

// The visa check point where a play script cannot look: the arrival order over every draw,
// skeletons without headphones, and the scene's own touch listener after the level end.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../common/LevelTest.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Game.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "levels/departure/Phase1.h"
#include "runner/Runner.h"
#include "runner/Session.h"
#include "shell/GameBinding.h"
#include "shell/SkeletonCache.h"

namespace {

// The passengers by identity.
const char* const kSkeletons[Phase1::kPassengers] = {"Girl_1", "Boy_2", "Girl_2", "Boy_1"};

class Phase1Test : public LevelTest {
protected:
    // The level scene with the next three platform draws pinned.
    static eng::Scene* makeLevel(uint32_t a, uint32_t b, uint32_t c) {
        for (uint32_t v : {a, b, c}) eng::platformRandom().script(v);
        return Phase1::createScene();
    }

    static Phase1* levelOf(eng::Scene* scene) { return dynamic_cast<Phase1*>(scene->firstLayer()); }

    static eng::SkeletonNode* passenger(Phase1* level, int identity) {
        for (eng::Node* n : level->getChildren()) {
            auto* s = dynamic_cast<eng::SkeletonNode*>(n);
            if (s && s->skeletonName() == kSkeletons[identity - 1]) return s;
        }
        return nullptr;
    }

    // Arrival number of each identity, read from the passengers' tags.
    static std::vector<int> arrivals(Phase1* level) {
        std::vector<int> order;
        for (int identity = 1; identity <= Phase1::kPassengers; ++identity) {
            eng::SkeletonNode* p = passenger(level, identity);
            order.push_back(p ? p->getTag() : 0);
        }
        return order;
    }

    void start(eng::Scene* scene) { startScene<Phase1>(scene); }
};

TEST_F(Phase1Test, TheTwentyFourDrawCombinationsGiveTheTwentyFourOrders) {
    std::set<std::vector<int>> seen;
    for (uint32_t a = 0; a < 4; ++a) {
        for (uint32_t b = 0; b < 3; ++b) {
            for (uint32_t c = 0; c < 2; ++c) {
                eng::Scene* scene = makeLevel(a, b, c);
                std::vector<int> order = arrivals(levelOf(scene));
                std::vector<int> sorted = order;
                std::sort(sorted.begin(), sorted.end());
                EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4})) << a << " " << b << " " << c;
                seen.insert(order);
                eng::stepFrames(1);  // the unused scene goes with the release pool
            }
        }
    }
    EXPECT_EQ(seen.size(), 24u);
}

TEST_F(Phase1Test, DrawsOfTheirMaskOrModulusGiveIdentityOrderAndItsReverse) {
    struct Case {
        uint32_t a, b, c;
        std::vector<int> order;
    };
    // High bits do not matter: only the mask or the modulus of each draw counts.
    const Case cases[] = {
        {3, 2, 1, {1, 2, 3, 4}},
        {0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFF, {1, 2, 3, 4}},  // & 3 = 3, % 3 = 2, & 1 = 1
        {0, 1, 1, {4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        eng::Scene* scene = makeLevel(c.a, c.b, c.c);
        EXPECT_EQ(arrivals(levelOf(scene)), c.order) << c.a << " " << c.b << " " << c.c;
        eng::stepFrames(1);
    }
}

TEST_F(Phase1Test, APassengerWithoutHeadphoneSlotsIsBuiltAndTheOthersLoseTheirs) {
    eng::setSkeletonLoader([](eng::SkeletonNode* node, const std::string& json, const std::string& atlas,
                              float scale, bool& owned) -> const eng::SkeletonData* {
        // A boy of the game's set whose file has "Idle" and no slots.
        if (json == "Boy_2.json")
            return shell::SkeletonCache::instance().load(node, "airport_other_boy_1.json",
                                                         "airport_other_boy_1.atlas", scale, owned);
        return shell::SkeletonCache::instance().load(node, json, atlas, scale, owned);
    });
    eng::Scene* scene = makeLevel(3, 2, 1);
    shell::SkeletonCache::instance().install();
    Phase1* level = levelOf(scene);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(passenger(level, 2), nullptr);
    EXPECT_EQ(passenger(level, 2)->findSlot("Tool/Headphone_L"), nullptr);
    for (int identity : {1, 3, 4}) {
        for (const char* slot : {"Tool/Headphone_L", "Tool/Headphone_R"}) {
            eng::Slot* s = passenger(level, identity)->findSlot(slot);
            ASSERT_NE(s, nullptr) << kSkeletons[identity - 1] << " " << slot;
            EXPECT_EQ(s->color.a, 0.0f) << kSkeletons[identity - 1] << " " << slot;
        }
    }
    eng::stepFrames(1);
}

// The road of the four passengers in identity order, tapping each one's own stamp and the
// high-five hand once it shows.
std::string serveAll() {
    std::string s = "tap-node image:Phs1_BG_Door_Object2.png\n";
    for (int identity = 1; identity <= Phase1::kPassengers; ++identity) {
        s += "expect sound \"Passport Entry.mp3\" within 20\n"
             "wait 2.1\n"
             "tap-node image:Phs1_Passport_Stamp" +
             std::to_string(identity) +
             ".png\n"
             "expect sound \"stamp in Passport.mp3\" within 1\n"
             "wait 5\n"
             "tap-node image:Indication_Hand.png\n"
             "expect sound \"Hi_5.mp3\" within 0.5\n";
    }
    return s;
}

TEST_F(Phase1Test, TheSceneTouchStaysOffFromTheLevelEndOn) {
    eng::Scene* scene = makeLevel(3, 2, 1);
    start(scene);
    Phase1* level = levelOf(scene);
    ASSERT_NE(level, nullptr);
    eng::TouchListener* touch = touchListenerOf(level);
    ASSERT_NE(touch, nullptr);
    // Back to the moment of the last high five's tap.
    ASSERT_EQ(play(serveAll()), runner::kPassed) << out_.str();
    EXPECT_FALSE(touch->isEnabled());
    // The level end at 3.5 s; the last walk-out ends at 3.7 s; the well-done popup at 6.5 s.
    for (double wait : {3.6, 0.2, 0.5, 3.0}) {
        ASSERT_EQ(play("wait " + std::to_string(wait) + "\n"), runner::kPassed) << out_.str();
        EXPECT_FALSE(touch->isEnabled()) << "after another " << wait << " s";
    }
    ASSERT_EQ(play("expect screen \"Pelvaro : WellDonePopup\"\n"), runner::kPassed) << out_.str();
}

TEST_F(Phase1Test, EveryEarlierWalkOutGivesTheTouchBack) {
    eng::Scene* scene = makeLevel(3, 2, 1);
    start(scene);
    eng::TouchListener* touch = touchListenerOf(levelOf(scene));
    ASSERT_NE(touch, nullptr);
    ASSERT_EQ(play("tap-node image:Phs1_BG_Door_Object2.png\n"
                   "expect sound \"Passport Entry.mp3\" within 20\n"
                   "wait 2.1\n"
                   "tap-node image:Phs1_Passport_Stamp1.png\n"
                   "wait 5.5\n"
                   "tap-node image:Indication_Hand.png\n"
                   "wait 3.6\n"),
              runner::kPassed)
        << out_.str();
    EXPECT_FALSE(touch->isEnabled());
    ASSERT_EQ(play("wait 0.2\n"), runner::kPassed);
    EXPECT_TRUE(touch->isEnabled());
}

// A cancel is no end of a touch: the end handler (which logs where a touch ended) never runs,
// while a lifted finger does reach it. The layer is squeezed to 0.8 about x 512: screen x 592
// is layer x 612.
TEST_F(Phase1Test, ACancelledTouchIsNotEnded) {
    start(makeLevel(3, 2, 1));
    const auto endedAt = [this](const std::string& moves) {
        const size_t before = eng::Log::instance().lines().size();
        EXPECT_EQ(play(moves), runner::kPassed) << out_.str();
        const auto& lines = eng::Log::instance().lines();
        return std::find(lines.begin() + static_cast<long>(before), lines.end(),
                         "Vec2(612*POSX, 200*POSY)") != lines.end();
    };
    EXPECT_FALSE(endedAt("press 300 300\nmove 400 300\ncancel 592 200\n"));
    EXPECT_TRUE(endedAt("press 300 300\nmove 400 300\nrelease 592 200\n"));
}

}  // namespace

// The security scan where a play script cannot look: where the passengers stand when the first
// call comes, and every call order played through to the level end.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../common/LevelTest.h"
#include "engine/Director.h"
#include "engine/Game.h"
#include "engine/Journal.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "levels/departure/Phase2.h"
#include "runner/Runner.h"
#include "runner/Selectors.h"
#include "runner/Session.h"
#include "shell/GameBinding.h"

namespace {

constexpr int kCallFrame = 9 * 60;
// Draws of {r & 3, r % 3, r & 1} that keep every slot: the item pictures in slot order.
constexpr uint32_t kKeepOrder = 419;

// The passengers' skeletons by identity.
const char* const kSkeletons[Phase2::kPassengers] = {"Girl_1", "Boy_1", "Girl_2", "Boy_2"};

class Phase2Test : public LevelTest {
protected:
    // The level running, its arrival draws pinned to (a, b, c) and its item order kept.
    Phase2* start(uint32_t a, uint32_t b, uint32_t c) {
        for (uint32_t v : {a, b, c}) eng::platformRandom().script(v);
        for (int i = 0; i < 6; ++i) eng::platformRandom().script(kKeepOrder);
        return startScene<Phase2>(Phase2::createScene());
    }

    static eng::SkeletonNode* passenger(int identity) { return skeleton(kSkeletons[identity - 1]); }
    // With the item order kept, slot k shows item picture k.
    static eng::Sprite* item(int slot) { return sprite("Phs2_Objects" + std::to_string(slot) + ".png"); }

    // Plays the level through whatever the scans draw; the identities in the order called.
    std::vector<int> playThrough(Phase2* level) {
        std::vector<int> calls;
        for (int call = 1; call <= Phase2::kPassengers; ++call) {
            EXPECT_TRUE(stepUntil([&] { return level->calledCount() == call; }, 30)) << "call " << call;
            const int identity = level->currentPassenger();
            calls.push_back(identity);
            eng::SkeletonNode* body = passenger(identity);
            EXPECT_TRUE(stepUntil([&] { return body->getTag() == Phase2::kAtGate; }, 10));
            const int usedBefore = level->itemsUsed();
            tapNode(sprite("Phs2_Security_Machine_Button2.png"));
            for (int slot = usedBefore + 1; slot <= level->itemsUsed(); ++slot) {
                eng::Sprite* it = item(slot);
                EXPECT_TRUE(stepUntil(
                    [&] { return it->getTag() == Phase2::kItemReady && touchListenerOf(level)->isEnabled(); },
                    10));
                dragNode(it, sprite("Phs2_Dustbin_Part1.png"));
                EXPECT_EQ(it->getTag(), Phase2::kItemBinned) << "slot " << slot;
            }
            if (level->itemsUsed() == usedBefore) continue;  // a clean bag walks on by itself
            EXPECT_TRUE(stepUntil(
                [&] {
                    return body->getTag() == Phase2::kWaitingForHighFive &&
                           touchListenerOf(level)->isEnabled();
                },
                10));
            eng::Node* hand =
                runner::find(runner::Selector{runner::Selector::Image, "Indication_Hand.png", 1});
            EXPECT_NE(hand, nullptr);
            if (hand) tapNode(hand);
            EXPECT_EQ(body->getTag(), Phase2::kHighFived);
        }
        return calls;
    }
};

TEST_F(Phase2Test, EveryPassengerStandsInItsSlotWhenTheFirstCallComes) {
    for (uint32_t a = 0; a < 4; ++a) {
        for (uint32_t b = 0; b < 3; ++b) {
            for (uint32_t c = 0; c < 2; ++c) {
                SCOPED_TRACE(testing::Message() << "draws " << a << " " << b << " " << c);
                Phase2* level = start(a, b, c);
                ASSERT_NE(level, nullptr);
                int head = 0;
                for (int identity = 1; identity <= Phase2::kPassengers; ++identity)
                    if (level->arrivalOrder()[identity - 1] == 1) head = identity;
                ASSERT_NE(head, 0);

                eng::stepFrames(kCallFrame - 1);
                ASSERT_EQ(level->calledCount(), 0);
                // The head of the queue is done walking in before she is called.
                EXPECT_EQ(passenger(head)->getNumberOfRunningActions(), 0);
                eng::stepFrames(1);
                ASSERT_EQ(level->calledCount(), 1);
                EXPECT_EQ(level->currentPassenger(), head);
                for (int identity = 1; identity <= Phase2::kPassengers; ++identity) {
                    const int arrival = level->arrivalOrder()[identity - 1];
                    const eng::Vec2 at = passenger(identity)->getPosition();
                    const eng::Vec2 slot = level->queueSlot(arrival);
                    EXPECT_NEAR(at.x, slot.x, 0.01) << "identity " << identity;
                    EXPECT_NEAR(at.y, slot.y, 0.01) << "identity " << identity;
                }
                EXPECT_NEAR(level->queueSlot(1).x, 745, 1e-3);
                EXPECT_NEAR(level->queueSlot(1).y, 180, 1e-3);
            }
        }
    }
}

TEST_F(Phase2Test, EveryCallOrderCanOccurAndFollowsTheQueue) {
    std::set<std::vector<int>> seen;
    for (uint32_t a = 0; a < 4; ++a) {
        for (uint32_t b = 0; b < 3; ++b) {
            for (uint32_t c = 0; c < 2; ++c) {
                SCOPED_TRACE(testing::Message() << "draws " << a << " " << b << " " << c);
                const size_t from = eng::Journal::instance().size();
                Phase2* level = start(a, b, c);
                ASSERT_NE(level, nullptr);
                const std::vector<int> calls = playThrough(level);
                ASSERT_EQ(calls.size(), 4u);
                for (int k = 0; k < Phase2::kPassengers; ++k)
                    EXPECT_EQ(level->arrivalOrder()[calls[k] - 1], k + 1) << "call " << k + 1;
                seen.insert(calls);
                // The level ends in the well-done popup.
                EXPECT_TRUE(stepUntil([&] { return reported("Pelvaro : WellDonePopup", from); }, 20));
            }
        }
    }
    EXPECT_EQ(seen.size(), 24u);
}

// While one finger drags an item, a second neither takes the other item nor, lifting, drops the
// first: the first goes on into the bin.
TEST_F(Phase2Test, ASecondFingerNeitherTakesNorDropsAnItem) {
    Phase2* level = start(0, 0, 0);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(stepUntil([&] { return level->calledCount() == 1; }, 30));
    eng::SkeletonNode* body = passenger(level->currentPassenger());
    ASSERT_TRUE(stepUntil([&] { return body->getTag() == Phase2::kAtGate; }, 10));
    // Not the clean bag; two items.
    for (uint32_t v : {0u, 1u}) eng::platformRandom().script(v);
    tapNode(sprite("Phs2_Security_Machine_Button2.png"));
    eng::Sprite* held = item(1);
    eng::Sprite* other = item(2);
    ASSERT_TRUE(stepUntil(
        [&] {
            return held->getTag() == Phase2::kItemReady && other->getTag() == Phase2::kItemReady &&
                   touchListenerOf(level)->isEnabled();
        },
        10));
    const eng::Vec2 otherAt = runner::centreOf(other);
    const eng::Vec2 otherHome = other->getPosition();

    const eng::Vec2 from = runner::centreOf(held);
    ASSERT_EQ(play("press " + point(from) + "\nmove " + point({from.x + 40, from.y + 40}) + "\n"),
              runner::kPassed);
    secondFinger(eng::TouchPhase::Began, otherAt);
    secondFinger(eng::TouchPhase::Moved, {otherAt.x + 60, otherAt.y + 60});
    secondFinger(eng::TouchPhase::Ended, {otherAt.x + 60, otherAt.y + 60});
    // The item is dropped at the move after the one that brings it over the bin.
    const eng::Vec2 bin = runner::centreOf(sprite("Phs2_Dustbin_Part1.png"));
    ASSERT_EQ(play("move " + point(bin) + "\nmove " + point({bin.x + 2, bin.y}) + "\nrelease\n"),
              runner::kPassed);
    EXPECT_EQ(held->getTag(), Phase2::kItemBinned);
    EXPECT_EQ(other->getTag(), Phase2::kItemReady);
    EXPECT_EQ(other->getPosition(), otherHome);
    // The other item is taken as ever by the next touch.
    ASSERT_TRUE(stepUntil([&] { return touchListenerOf(level)->isEnabled(); }, 2));
    dragNode(other, sprite("Phs2_Dustbin_Part1.png"));
    EXPECT_EQ(other->getTag(), Phase2::kItemBinned);
}

}  // namespace

// The lost-and-found desk: the request order (drawn with the C library's rand(), which nothing
// seeds, so the tests read it from the scene), the whole road by that order, and the turns where
// a touch or an idle look could cut a passenger's walk or undo a lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../common/LaunchedGame.h"
#include "engine/Assets.h"
#include "engine/Director.h"
#include "engine/Game.h"
#include "engine/Journal.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "levels/arrival/Phase6.h"
#include "shell/Helpers.h"
#include "shell/globals.h"

namespace {

// The layer is squeezed to 0.8 about its centre.
float screenX(float layerX) { return 0.8f * layerX + 102.4f; }

// Moves by actions end within a rounding of their target.
void expectAt(const eng::Node* node, const eng::Vec2& at) {
    EXPECT_NEAR(node->getPositionX(), at.x, 0.05f);
    EXPECT_NEAR(node->getPositionY(), at.y, 0.05f);
}

std::string num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

class LostAndFoundTest : public LaunchedGameTest {
protected:
    Phase6* start() {
        whichLevel = 14;
        eng::Scene* scene = Phase6::createScene();
        eng::Director::instance().replaceScene(scene);
        eng::stepFrames(1);
        desk_ = dynamic_cast<Phase6*>(scene->firstLayer());
        return desk_;
    }
    eng::Sprite* shelfItem(int k) const {
        const std::string image = "phase_6_obejct_panel_" + std::to_string(k) + ".png";
        for (eng::Node* child : desk_->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(child); s && s->imageName() == image) return s;
        return nullptr;
    }
    eng::SkeletonNode* passenger() const {
        for (eng::Node* child : desk_->getChildren())
            if (auto* s = dynamic_cast<eng::SkeletonNode*>(child)) return s;
        return nullptr;
    }
    // Picks item k where it lies and lifts it onto the desk in one move.
    std::string dragToDesk(int k) const {
        const eng::Vec2 at = shelfItem(k)->getPosition();
        return "press " + num(screenX(at.x)) + " " + num(at.y) + "\nmove 515.2 322\nrelease\n";
    }
    void run(const std::string& lines) { ASSERT_EQ(play(lines), runner::kPassed) << out_.str(); }

    Phase6* desk_ = nullptr;
};

const char* const kHighFive = "tap 704.8 519\n";

TEST_F(LostAndFoundTest, TheOrderIsAPermutationWithTheLastItemInPlace) {
    // Multiples of 6 run 4 passes (5 draws); 5 modulo 6 runs 9 (10 draws).
    struct Case {
        unsigned value;
        size_t drawn;
    };
    for (const Case c : {Case{0, 5}, Case{6, 5}, Case{5, 10}, Case{11, 10}}) {
        for (int i = 0; i < 12; ++i) eng::platformRandom().script(c.value);
        Phase6* desk = start();
        ASSERT_NE(desk, nullptr);
        EXPECT_EQ(12 - eng::platformRandom().scriptedLeft(), c.drawn) << c.value;
        eng::platformRandom().clearScript();
        std::vector<int> first(desk->itemOrder + 1, desk->itemOrder + 23);
        std::sort(first.begin(), first.end());
        for (int k = 1; k <= 22; ++k) EXPECT_EQ(first[static_cast<size_t>(k - 1)], k) << c.value;
        EXPECT_EQ(desk->itemOrder[23], 23);
    }
}

TEST_F(LostAndFoundTest, NoShelfItemLiesOnTheDeskAndTheSadReactionOutlastsTheGlideHome) {
    start();
    const eng::Rect dropZone(466, 407, 100, 50);
    for (int k = 1; k <= Phase6::kItems; ++k) {
        ASSERT_NE(shelfItem(k), nullptr) << k;
        EXPECT_FALSE(shelfItem(k)->getBoundingBox().intersectsRect(dropZone)) << "item " << k;
    }
    for (const char* name : {"Girl_1", "Boy_2", "Girl_2", "Boy_1"}) {
        eng::SkeletonNode* s =
            eng::SkeletonNode::create(std::string(name) + ".json", std::string(name) + ".atlas", 1);
        EXPECT_GT(GetAnimationDuration(s, "Sad") + GetAnimationDuration(s, "Sad_EB"), 0.5f) << name;
    }
}

// The whole road by the scene's own order: eight deliveries, four high fives, the popup.
TEST_F(LostAndFoundTest, FourPassengersGetTheirItemsAndTheLevelEnds) {
    Phase6* desk = start();
    run("wait 7.05\n");
    for (int turn = 0; turn < 4; ++turn) {
        run(dragToDesk(desk->itemOrder[2 * turn + 1]) +
            "expect sound \"particle 1.mp3\" within 0.6\nwait 4.3\n");
        run(dragToDesk(desk->itemOrder[2 * turn + 2]) +
            "expect sound \"particle 1.mp3\" within 0.6\nwait 3.5\n");
        run(std::string(kHighFive) + "expect sound \"Hi_5.mp3\" within 0.3\n");
        if (turn < 3) run("wait 9.1\n");
    }
    run("expect sound particle.mp3 within 5.5\nexpect screen \"Pelvaro : WellDonePopup\" within 3.1\n"
        "expect sound \"Excellent Angelica reached to her holiday destination.mp3\" within 1.2\n");
}

// A high five given before the hand is up: the raise that was pending does not follow it.
TEST_F(LostAndFoundTest, AnEarlyHighFiveCancelsTheRaisedHand) {
    Phase6* desk = start();
    run("wait 7.05\n" + dragToDesk(desk->itemOrder[1]) + "wait 4.3\n" + dragToDesk(desk->itemOrder[2]) +
        "wait 2.7\n" + kHighFive + "expect sound \"Hi_5.mp3\" within 0.3\n" +
        "expect no sound \"GIVE ME A HI FIVE .mp3\" for 3\n");
    for (const auto& e : eng::Journal::instance().events())
        EXPECT_FALSE(e.kind == "animation set" && e.extra.find("Clap") != std::string::npos) << e.extra;
}

// After a high five the next passenger walks in whole, though idle looks keep ticking, and a
// touch in the second before her request takes nothing.
TEST_F(LostAndFoundTest, TheNextPassengerWalksInWholeAndInputOpensWithHerRequest) {
    Phase6* desk = start();
    run("wait 7.05\n" + dragToDesk(desk->itemOrder[1]) + "wait 4.3\n" + dragToDesk(desk->itemOrder[2]) +
        "wait 10\n" + kHighFive + "wait 8.5\n");
    // 8.5 s on: the newcomer stands at the desk; a pick now is refused.
    eng::SkeletonNode* boy = passenger();
    ASSERT_NE(boy, nullptr);
    expectAt(boy, eng::Vec2(540, 71));
    // A drag in the second before her request moves nothing; once she asks, it delivers.
    const int wanted = desk->itemOrder[3];
    const eng::Vec2 home = shelfItem(wanted)->getPosition();
    run(dragToDesk(wanted));
    expectAt(shelfItem(wanted), home);
    run("wait 0.5\n" + dragToDesk(wanted) + "wait 0.3\n");
    expectAt(shelfItem(wanted), eng::Vec2(537, 446));
}

// A wrong item on the desk: home, a sad face, and no touch until the reaction is over.
TEST_F(LostAndFoundTest, AWrongItemGoesHomeAndInputWaitsForTheSadFace) {
    Phase6* desk = start();
    const int wrong = desk->itemOrder[2];
    const eng::Vec2 home = shelfItem(wrong)->getPosition();
    run("wait 7.05\n" + dragToDesk(wrong) + "wait 0.55\n");
    expectAt(shelfItem(wrong), home);
    // Input waits for "Sad" and "Sad_EB" (3.0 s): the wanted item cannot be taken before.
    const int wanted = desk->itemOrder[1];
    const eng::Vec2 wantedHome = shelfItem(wanted)->getPosition();
    run("wait 2\n" + dragToDesk(wanted));
    expectAt(shelfItem(wanted), wantedHome);
    run("wait 0.5\n" + dragToDesk(wanted) + "wait 0.3\n");
    expectAt(shelfItem(wanted), eng::Vec2(537, 446));
}

// The app sent away mid-drag: the item flies home and nothing is delivered.
TEST_F(LostAndFoundTest, ACancelledDragSendsTheItemHome) {
    Phase6* desk = start();
    const int wanted = desk->itemOrder[1];
    const eng::Vec2 home = shelfItem(wanted)->getPosition();
    run("wait 7.05\npress " + num(screenX(home.x)) + " " + num(home.y) +
        "\nmove 300 200\ncancel\nwait 0.55\n");
    expectAt(shelfItem(wanted), home);
    run("expect no sound \"particle 1.mp3\" for 1\n");
}

}  // namespace

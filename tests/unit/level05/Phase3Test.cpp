// The aircraft service where a play script cannot look: the sizes its geometry needs, the
// z-order of each aircraft, the one touch it follows, what a cancelled or dropped touch leaves,
// the input lock between a fault and its popup, and the X-ray's draw list.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../common/LaunchedGame.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "levels/ground_service/Phase3.h"
#include "shell/SettingButton.h"
#include "shell/globals.h"

namespace {

// The wide-screen squeeze of the level's layers: where design x shows on screen.
float seen(float x) { return 512 + (x - 512) * 0.8f; }

std::string point(float x, float y) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f %.3f", x, y);
    return text;
}

// Tool buttons on screen, in the order of the slots.
const float kButtonX = 131.2f;
const float kButtonY[4] = {600, 460, 320, 180};

class Phase3Test : public LaunchedGameTest {
protected:
    Phase3* start() {
        eng::Scene* scene = Phase3::createScene();
        eng::Director::instance().replaceScene(scene);
        eng::stepFrames(1);
        EXPECT_EQ(eng::Director::instance().getRunningScene(), scene);
        return dynamic_cast<Phase3*>(scene->firstLayer());
    }

    // The level with aircraft n chosen and its first four tools on the panel.
    Phase3* startWith(int n) {
        Phase3* level = start();
        if (!level) return nullptr;
        eng::stepFrames(90);
        const eng::Vec2 p = level->choiceImage(n)->getPosition();
        run("tap " + point(seen(p.x), p.y));
        eng::stepFrames(120);
        return level;
    }

    void run(const std::string& lines) { ASSERT_EQ(play(lines + "\n"), runner::kPassed) << out_.str(); }

    // One phase of a touch by finger `id` at a screen point, in its own frame.
    static void finger(eng::TouchPhase phase, int id, float x, float y) {
        eng::Director& d = eng::Director::instance();
        d.queueTouch(phase, id, d.convertToUI({x, y}));
        eng::stepFrames(1);
    }

    // The four cleaning tools done the quick way, then the swap.
    void cleanUp(Phase3* level) {
        for (int k : {1, 5, 11, 15}) level->spot(k)->setOpacity(0);
        run("press " + point(kButtonX, 600) + "\nmove 560 511\nrelease");  // the shower finishes at once
        eng::stepFrames(20);
        for (int k : {2, 3, 4, 12, 13, 14}) level->spot(k)->setOpacity(0);
        run("press " + point(kButtonX, 460) + "\nmove 270 469\nrelease");
        eng::stepFrames(20);
        for (int k : {6, 7, 8, 9, 10}) level->spot(k)->setOpacity(0);
        run("press " + point(kButtonX, 320) + "\nmove 313 459\nrelease");
        eng::stepFrames(20);
        // All ten drops under the towel at once.
        for (int k = 1; k <= Phase3::kDrops; ++k) {
            level->drop(k)->stopAllActions();
            level->drop(k)->setScale(1);
            level->drop(k)->setPosition(400, 480);
        }
        run("press " + point(kButtonX, 180) + "\nmove 400 400\nrelease");
        eng::stepFrames(150);
    }
};

// --- the sizes the geometry needs ---

TEST_F(Phase3Test, NoTwoWireGripsOverlap) {
    Phase3* level = start();
    ASSERT_NE(level, nullptr);
    std::vector<eng::Sprite*> grips;
    for (int c = Phase3::kBlue; c <= Phase3::kRed; ++c) {
        grips.push_back(level->leftGrip(c));
        grips.push_back(level->rightGrip(c));
    }
    for (size_t i = 0; i < grips.size(); ++i)
        for (size_t j = i + 1; j < grips.size(); ++j)
            EXPECT_FALSE(grips[i]->getBoundingBox().intersectsRect(grips[j]->getBoundingBox()))
                << "grips " << i << " and " << j;
}

// The choice and the joins test the raw scene point against squeezed boxes: a touch within 45 of
// where an image shows must still land in its box.
TEST_F(Phase3Test, ATouchOnAChoiceImageOrAWirePieceAsSeenLandsInItsBox) {
    Phase3* level = start();
    ASSERT_NE(level, nullptr);
    struct Case {
        std::string what;
        eng::Sprite* sprite;
    };
    std::vector<Case> cases;
    for (int n = 1; n <= 4; ++n) cases.push_back({"choice " + std::to_string(n), level->choiceImage(n)});
    for (int c = Phase3::kBlue; c <= Phase3::kRed; ++c) {
        cases.push_back({"left piece " + std::to_string(c), level->leftPiece(c)});
        cases.push_back({"right piece " + std::to_string(c), level->rightPiece(c)});
    }
    for (const Case& k : cases) {
        const eng::Rect box = k.sprite->getBoundingBox();
        const eng::Vec2 p = k.sprite->getPosition();
        EXPECT_LE(std::abs(seen(p.x) - p.x), 45.0f) << k.what;
        for (float ox : {-45.0f, 45.0f})
            for (float oy : {-45.0f, 45.0f})
                EXPECT_TRUE(box.containsPoint({seen(p.x) + ox, p.y + oy}))
                    << k.what << " at " << ox << ", " << oy;
    }
    for (int a = 1; a <= 4; ++a)
        for (int b = a + 1; b <= 4; ++b)
            EXPECT_FALSE(level->choiceImage(a)->getBoundingBox().intersectsRect(
                level->choiceImage(b)->getBoundingBox()));
}

TEST_F(Phase3Test, TheColliderCanMeetTheFaultBoxesAndTheTyreBoxes) {
    Phase3* level = start();
    ASSERT_NE(level, nullptr);
    const eng::Size size = level->collider()->getBoundingBox().size;
    EXPECT_GT(size.width, 0);
    EXPECT_GT(size.height, 0);
    // Smaller than the boxes, so a test of the meeting means the collider stands on them.
    EXPECT_LE(size.width, 30);
    EXPECT_LE(size.height, 40);
}

TEST_F(Phase3Test, ToolButtonsStayClearOfTheMenuOnScreen) {
    Phase3* level = startWith(1);
    ASSERT_NE(level, nullptr);
    const eng::Rect menu = level->settingButton()->menuButton()->worldBoundingBox();
    for (int t = 1; t <= 4; ++t) {
        const eng::Rect button = level->buttonBack(t)->worldBoundingBox();
        EXPECT_FALSE(button.intersectsRect(menu)) << "tool " << t;
        EXPECT_TRUE(button.containsPoint({kButtonX, kButtonY[t - 1]})) << "tool " << t;
    }
}

// --- the aircraft ---

TEST_F(Phase3Test, EachAircraftOrdersItsObjectsAsItsBodyNeeds) {
    struct Case {
        int plane;
        int body, tyres, fuelPoint;
    };
    // Aircraft 2 keeps every object at 0; 1 and 3 put the body behind object 2; 4 puts the
    // tyres in front of the body.
    const Case cases[] = {{1, -1, 0, 2}, {2, 0, 0, 0}, {3, -1, 0, 2}, {4, 2, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "aircraft " << c.plane);
        Phase3* level = startWith(c.plane);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(WhichPlane, c.plane);
        EXPECT_EQ(level->planeObject(1)->getLocalZOrder(), c.body);
        EXPECT_EQ(level->planeObject(2)->getLocalZOrder(), 0);
        EXPECT_EQ(level->planeObject(3)->getLocalZOrder(), c.tyres);
        EXPECT_EQ(level->planeObject(5)->getLocalZOrder(), c.tyres);
        EXPECT_EQ(level->planeObject(7)->getLocalZOrder(), c.fuelPoint);
        EXPECT_EQ(level->planeObject(8)->getLocalZOrder(), c.fuelPoint);
        for (int k : {4, 6, 9}) EXPECT_FALSE(level->planeObject(k)->isVisible()) << "object " << k;
        EXPECT_EQ(level->planeObject(9)->getParent(), level);
        EXPECT_EQ(level->planeObject(1)->imageName(),
                  "Phs3_Plane" + std::to_string(c.plane) + "_Object1.png");
    }
}

// --- one touch at a time ---

TEST_F(Phase3Test, ASecondFingerNeitherPicksNorStrandsATool) {
    Phase3* level = startWith(1);
    ASSERT_NE(level, nullptr);
    finger(eng::TouchPhase::Began, 0, kButtonX, kButtonY[2]);  // the sponge
    ASSERT_EQ(level->currentTool(), Phase3::kSponge);
    finger(eng::TouchPhase::Began, 1, kButtonX, kButtonY[1]);  // the soap, by another finger
    EXPECT_EQ(level->currentTool(), Phase3::kSponge);
    EXPECT_TRUE(level->toolIcon(Phase3::kSoap)->isVisible());
    finger(eng::TouchPhase::Moved, 1, 300, 300);
    finger(eng::TouchPhase::Ended, 1, 300, 300);
    EXPECT_EQ(level->currentTool(), Phase3::kSponge);
    finger(eng::TouchPhase::Moved, 0, 400, 400);
    EXPECT_EQ(level->heldTool(Phase3::kSponge)->getPosition(), eng::Vec2(400, 480));
    finger(eng::TouchPhase::Ended, 0, 400, 400);
    EXPECT_EQ(level->currentTool(), Phase3::kNoTool);
    eng::stepFrames(15);
    EXPECT_TRUE(level->toolIcon(Phase3::kSponge)->isVisible());
    // Once the first finger is up, the next touch picks again.
    finger(eng::TouchPhase::Began, 1, kButtonX, kButtonY[1]);
    EXPECT_EQ(level->currentTool(), Phase3::kSoap);
}

TEST_F(Phase3Test, ACancelledTouchSendsTheHeldToolBackWithoutFinishingIt) {
    Phase3* level = startWith(1);
    ASSERT_NE(level, nullptr);
    for (int k : {6, 7, 8, 9}) level->spot(k)->setOpacity(0);
    level->spot(10)->setOpacity(10);  // one contact from clean
    run("press " + point(kButtonX, kButtonY[2]) + "\ncancel");
    EXPECT_EQ(level->currentTool(), Phase3::kNoTool);
    eng::stepFrames(15);
    EXPECT_TRUE(level->toolIcon(Phase3::kSponge)->isVisible());
    EXPECT_EQ(level->heldTool(Phase3::kSponge)->getPosition(), eng::Vec2(100000, 100000));
    EXPECT_FALSE(level->isDone(Phase3::kSponge));
    EXPECT_EQ(level->spot(10)->getOpacity(), 10);
}

// --- the X-ray and its popup ---

TEST_F(Phase3Test, InputStaysOffFromTheFaultUntilThePopupOpensEvenWhenTheFuelFillsMeanwhile) {
    Phase3* level = startWith(1);
    ASSERT_NE(level, nullptr);
    cleanUp(level);
    ASSERT_EQ(level->toolSwapCount(), 2);
    // The nozzle on the aircraft, then the X-ray finds the fault 2.9 s into the fill.
    run("press " + point(kButtonX, 320) + "\nmove 300 250\nmove 352 263\nrelease");
    ASSERT_GT(level->fuelNeedle()->getNumberOfRunningActions(), 0);
    eng::stepFrames(150);
    run("press " + point(kButtonX, 600) + "\nmove 720 300");
    ASSERT_EQ(level->step(), Phase3::Step::FaultFound);
    auto& dispatcher = eng::EventDispatcher::instance();
    for (int f = 0; f < 59; ++f) {
        eng::stepFrames(1);
        ASSERT_FALSE(dispatcher.isEnabled()) << "frame " << f;
    }
    EXPECT_TRUE(level->isDone(Phase3::kFuel));
    eng::stepFrames(1);
    EXPECT_EQ(level->step(), Phase3::Step::WirePopup);
    EXPECT_TRUE(dispatcher.isEnabled());
    EXPECT_EQ(level->currentTool(), Phase3::kNoTool);
}

TEST_F(Phase3Test, ACancelledGripLetsGoAndJoinsNothing) {
    Phase3* level = startWith(1);
    ASSERT_NE(level, nullptr);
    cleanUp(level);
    run("press " + point(kButtonX, 600) + "\nmove 720 300\nwait 1.7");
    ASSERT_EQ(level->step(), Phase3::Step::WirePopup);
    run("press 432 294\nmove 500 350");
    EXPECT_EQ(level->leftGrip(Phase3::kBlue)->getTag(), Phase3::kGripDragged);
    EXPECT_EQ(level->draggedSide(), 1);
    run("cancel");
    EXPECT_EQ(level->leftGrip(Phase3::kBlue)->getTag(), Phase3::kGripFree);
    EXPECT_EQ(level->draggedSide(), 0);
    EXPECT_EQ(level->wiresConnected(), 0);
    run("drag 432 294 643 431 0.3");
    EXPECT_EQ(level->wiresConnected(), 1);
    EXPECT_EQ(level->leftGrip(Phase3::kBlue)->getTag(), Phase3::kGripJoined);
}

TEST_F(Phase3Test, TheXRayDrawsTheOutsideThenCutsTheLens) {
    Phase3* level = startWith(1);
    ASSERT_NE(level, nullptr);
    cleanUp(level);
    run("press " + point(kButtonX, 600) + "\nmove 400 300");
    eng::RenderTexture* texture = level->renderTexture();
    const auto& draws = texture->lastCapture();
    ASSERT_EQ(draws.size(), 4u + Phase3::kSpots + 1u);
    EXPECT_EQ(draws[0].image, "Phs3_Bg.png");
    EXPECT_EQ(draws[1].image, "Phs3_Bg_Down.png");
    EXPECT_EQ(draws[2].image, "Phs3_Bg_Up.png");
    EXPECT_EQ(draws[3].className, "Layer");
    for (int k = 1; k <= Phase3::kSpots; ++k) {
        const int image = k <= 10 ? k : k - 10;
        EXPECT_EQ(draws[3 + k].image, "Phs3_Dust" + std::to_string(image) + ".png");
        // Its own transform only: the work layer's squeeze does not apply.
        EXPECT_FLOAT_EQ(draws[3 + k].transform.tx, level->spot(k)->getPositionX() - 40);
    }
    EXPECT_EQ(draws.back().image, "Phs3_Xray_Object3.png");
    EXPECT_EQ(texture->clearColor().a, 1.0f);
    EXPECT_FALSE(level->planeObject(3)->isVisible());
    EXPECT_TRUE(level->planeObject(9)->isVisible());
    // The lens drifts against the finger's distance from the centre.
    EXPECT_FLOAT_EQ(level->lens()->getPositionX(), 400 - (400 - 512) / 5.0f);
    run("release");
    EXPECT_EQ(texture->clearColor().a, 0.0f);
    EXPECT_TRUE(texture->lastCapture().empty());
    EXPECT_TRUE(level->planeObject(3)->isVisible());
    EXPECT_FALSE(level->planeObject(9)->isVisible());
}

// --- a step that drops the touch from outside it ---

TEST_F(Phase3Test, TheFuelFillingUpWhileAnotherToolIsHeldSendsThatToolHome) {
    Phase3* level = startWith(1);
    ASSERT_NE(level, nullptr);
    cleanUp(level);
    run("press " + point(kButtonX, 320) + "\nmove 300 250\nmove 352 263\nrelease");
    eng::stepFrames(20);
    run("press " + point(kButtonX, 180) + "\nmove 500 450");
    ASSERT_EQ(level->currentTool(), Phase3::kPolish);
    eng::stepFrames(200);
    ASSERT_TRUE(level->isDone(Phase3::kFuel));
    EXPECT_EQ(level->currentTool(), Phase3::kNoTool);
    EXPECT_TRUE(level->toolIcon(Phase3::kPolish)->isVisible());
    EXPECT_FALSE(level->isDone(Phase3::kPolish));
    // The polish can be taken again.
    run("release\nwait 0.3\npress " + point(kButtonX, 180));
    EXPECT_EQ(level->currentTool(), Phase3::kPolish);
}

// --- the tools' pace ---

TEST_F(Phase3Test, TheShowerWashesOncePerFrameAndTheSoapOncePerMove) {
    Phase3* level = startWith(1);
    ASSERT_NE(level, nullptr);
    run("press " + point(kButtonX, 600) + "\nmove 560 511");
    const int after = level->spot(1)->getOpacity();
    eng::stepFrames(10);
    EXPECT_EQ(level->spot(1)->getOpacity(), after - 50);
    EXPECT_EQ(level->spot(11)->getOpacity(), after - 50);
    run("release\nwait 0.3\nrandom 0\npress " + point(kButtonX, 460) + "\nmove 270 469");
    EXPECT_EQ(level->spot(2)->getOpacity(), 250);
    eng::stepFrames(10);
    EXPECT_EQ(level->spot(2)->getOpacity(), 250);
    run("move 271 469\nmove 272 469");
    EXPECT_EQ(level->spot(2)->getOpacity(), 240);
    EXPECT_EQ(level->spot(12)->getOpacity(), 240);
}

}  // namespace

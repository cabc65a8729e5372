// The apron where a play script cannot look: where the tug stands on the screen while it drives
// and after the arrival, and the aircraft's parts for each aircraft chosen in level 5.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../common/LaunchedGame.h"
#include "engine/Director.h"
#include "engine/Game.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "levels/ground_service/Phase_10_Luggage_Collection.h"
#include "shell/Vehicals.h"
#include "shell/globals.h"

namespace {

using Luggage = Phase_10_Luggage_Collection;

// Each test builds its own apron through start(), then reads node positions straight from the
// layer. WhichPlane is a global that outlives a test, so the teardown puts back 1, the default of
// start(), before the base class cleans up.
class LuggageTest : public LaunchedGameTest {
protected:
    // WhichPlane has to be set before createScene(), since the parts checked below differ with it.
    // The result is null when the scene's first layer is of another type, so callers assert on it
    // first.
    Luggage* start(int plane = 1) {
        WhichPlane = plane;
        eng::Scene* scene = Luggage::createScene();
        eng::Director::instance().replaceScene(scene);
        eng::stepFrames(1);
        return dynamic_cast<Luggage*>(scene->firstLayer());
    }
    void TearDown() override {
        WhichPlane = 1;
        LaunchedGameTest::TearDown();
    }
};

// Looks at direct children only and returns the first of type T in child order, or null.
template <class T>
T* childOf(eng::Node* node) {
    for (eng::Node* child : node->getChildren())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

// Depth-first search by image name: a child is tested before its own descendants, and the node
// passed in is not tested itself. Null means no sprite below it shows that image.
eng::Sprite* spriteWith(eng::Node* node, const std::string& image) {
    for (eng::Node* child : node->getChildren()) {
        if (auto* s = dynamic_cast<eng::Sprite*>(child); s && s->imageName() == image) return s;
        if (eng::Sprite* deeper = spriteWith(child, image)) return deeper;
    }
    return nullptr;
}

TEST_F(LuggageTest, TheTugKeepsItsPlaceOnScreenWhileDrivingAndStopsAtTheAircraft) {
    Luggage* apron = start();
    ASSERT_NE(apron, nullptr);
    Vehicals* tug = childOf<Vehicals>(apron);
    ASSERT_NE(tug, nullptr);
    // 360 frames at 60 a second, on top of the one start() already stepped, so the press comes
    // just after the opening.
    eng::stepFrames(6 * 60);  // the listener opens at 6.0 s
    ASSERT_EQ(play("press 974 468\n"), runner::kPassed) << out_.str();
    // The tug is a child of the apron, so its place on the screen is the sum of both positions.
    // While driving, the two changes must cancel out.
    const auto screenX = [&] { return apron->getPositionX() + tug->getPositionX(); };
    int frames = 0;
    // At a screen x of 176, a tug at 14000 puts the apron at 176 - 14000 = -13824, still above the
    // limit. The arrival's shift to -14074 is what ends the loop, and the cap of 400 ends it if no
    // arrival comes.
    while (apron->getPositionX() > -14000 && frames < 400) {
        EXPECT_NEAR(screenX(), 176.0f, 0.01f) << "frame " << frames;
        eng::stepFrames(1);
        ++frames;
    }
    // The press drove the first of the 277 steps in its own frame; the arrival follows the last.
    EXPECT_EQ(frames, 277);
    EXPECT_FLOAT_EQ(tug->getPositionX(), 14000.0f);
    EXPECT_NEAR(apron->getPositionX(), -14074.0f, 0.01f);
    EXPECT_NEAR(screenX(), -74.0f, 0.01f);
    ASSERT_EQ(play("release\n"), runner::kPassed) << out_.str();
}

// A second finger that taps while the first holds the arrow lets nothing go: the tug drives on
// until the first finger lifts.
TEST_F(LuggageTest, ASecondFingerLiftingElsewhereLeavesTheTugDriving) {
    Luggage* apron = start();
    ASSERT_NE(apron, nullptr);
    eng::stepFrames(6 * 60);
    ASSERT_EQ(play("press 974 468\n"), runner::kPassed) << out_.str();
    secondFinger(eng::TouchPhase::Began, {300, 300});
    secondFinger(eng::TouchPhase::Ended, {300, 300});
    // Read after the second finger has lifted, so the movement checked next cannot come from
    // before that lift. Driving lowers the apron's x.
    float x = apron->getPositionX();
    eng::stepFrames(10);
    EXPECT_LT(apron->getPositionX(), x);
    ASSERT_EQ(play("release\n"), runner::kPassed) << out_.str();
    // Read again after the release, so a step made while the release was played does not count
    // against the stop.
    x = apron->getPositionX();
    eng::stepFrames(10);
    EXPECT_FLOAT_EQ(apron->getPositionX(), x);
}

TEST_F(LuggageTest, AircraftTwoToFourTakeTheSecondConnectorAndTyrePlaces) {
    struct Case {
        int plane;
        const char* connector;
        eng::Vec2 connectorAt, lastTyreAt;
        float lastTyreScale;
    };
    const Case cases[] = {
        {1, "PlaneTyreConnector.png", {617, 344}, {743, 322}, 1.0f},
        {2, "PlaneTyreConnector2.png", {597, 358}, {769, 337}, 1.1f},
        {3, "PlaneTyreConnector2.png", {597, 358}, {769, 337}, 1.1f},
        {4, "PlaneTyreConnector2.png", {597, 358}, {769, 337}, 1.1f},
    };
    for (const Case& c : cases) {
        Luggage* apron = start(c.plane);
        ASSERT_NE(apron, nullptr);
        // Plane 3, for example, gives "Phs3_Plane3_Object1.png".
        const std::string body = "Phs3_Plane" + std::to_string(c.plane) + "_Object1.png";
        eng::Sprite* plane = spriteWith(apron, body);
        eng::Sprite* connector = spriteWith(apron, c.connector);
        eng::Sprite* lastTyre = spriteWith(apron, "PlaneNewTyre4.png");
        ASSERT_TRUE(plane && connector && lastTyre) << c.plane;
        EXPECT_TRUE(plane->isFlippedX());
        // Aircraft 1 has its connector at the fixed order 2; for the others it is tied to the
        // body, one below it.
        EXPECT_EQ(connector->getLocalZOrder(), c.plane == 1 ? 2 : plane->getLocalZOrder() - 1) << c.plane;
        EXPECT_EQ(connector->getPosition(), c.connectorAt) << c.plane;
        EXPECT_EQ(lastTyre->getPosition(), c.lastTyreAt) << c.plane;
        EXPECT_FLOAT_EQ(lastTyre->getScaleX(), c.lastTyreScale) << c.plane;
        EXPECT_NE(spriteWith(apron, "Phase_10_open-door-show_" + std::to_string(c.plane) + ".png"), nullptr);
    }
}

}  // namespace

// Off the aircraft (level 13, first scene): the aircraft of each choice, what the finger carried
// goes back when it lets go (lifted or cancelled), the bus door waits for its step, hidden
// characters take taps, and the scene's end leads to the bus ride once, or to Menu's way.
#include <gtest/gtest.h>

#include "../level09/Level09Fixture.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "levels/arrival/P14_Take_Off_Bus.h"
#include "shell/globals.h"

namespace {

using Scene = P14_Take_Off_Bus;

class OffThePlaneTest : public Level09Test {
protected:
    Scene* start(int plane = 1) {
        WhichPlane = plane;
        return startScene<Scene>(Scene::createScene());
    }
    void TearDown() override {
        WhichPlane = 1;
        Level09Test::TearDown();
    }
    // A point of the squeezed, scrolled layer on the screen.
    static eng::Vec2 screenOf(const Scene* s, float x, float y) {
        return {s->getPositionX() + 0.8f * x + 102.4f, y};
    }
    void tapAt(const Scene* s, float x, float y) { tap(screenOf(s, x, y)); }
    void pressAt(const Scene* s, float x, float y) { press(screenOf(s, x, y)); }
    // The stairs to the door, the heroine down and aside: the boy waits (step 4), touch on.
    void toTheBoy(Scene* s) {
        run("drag 815.2 194 480 330 1\n");
        seconds(0.6);
        tapAt(s, 412, 400);
        seconds(4.1);
        tapAt(s, 412, 300);
        seconds(2.6);
        ASSERT_EQ(s->step(), Scene::kWaitBoy);
    }
};

TEST_F(OffThePlaneTest, EachAircraftTakesItsPartsAndDoor) {
    struct Case {
        int plane;
        const char* second;
        eng::Vec2 at, layerAt;
    };
    const Case cases[] = {{1, "Phs3_Plane1_Object2.png", {440, 317}, {-40, -20}},
                          {4, "Phs3_Plane2_Object2.png", {455, 344}, {0, -20}}};
    for (const Case& c : cases) {
        Scene* s = start(c.plane);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->planeObject2()->imageName(), c.second) << c.plane;
        EXPECT_EQ(s->planeObject2()->getPosition(), c.at) << c.plane;
        EXPECT_EQ(s->planeLayer()->getPosition(), c.layerAt) << c.plane;
        EXPECT_EQ(s->planeDoor()->imageName(), "P14_door" + std::to_string(c.plane) + ".png");
        EXPECT_FALSE(s->planeDoor()->isVisible());
        EXPECT_FLOAT_EQ(s->getScaleX(), 0.8f);
    }
}

TEST_F(OffThePlaneTest, StairsLetGoShortOfTheDoorGoBack) {
    for (const char* letGo : {"release\n", "cancel\n"}) {
        Scene* s = start();
        ASSERT_NE(s, nullptr);
        // Taken in the first frame: the listener is on from the start.
        run("press 815.2 194\nmove-by -100 20 0.3\n");
        EXPECT_EQ(s->step(), Scene::kCarryStairs) << letGo;
        EXPECT_EQ(s->stairs()->imageName(), "P14_stairsNew.png") << letGo;
        run(letGo);
        EXPECT_EQ(s->step(), Scene::kWaitStairs) << letGo;
        EXPECT_EQ(s->stairs()->getPosition(), eng::Vec2(891, 194)) << letGo;
        EXPECT_EQ(s->stairs()->imageName(), "P14_stairs.png") << letGo;
        EXPECT_TRUE(s->touchListener()->isEnabled()) << letGo;
    }
}

// A second finger's lift while the first carries the stairs lets nothing go: the first finger
// takes them on to the door.
TEST_F(OffThePlaneTest, ASecondFingerLiftingElsewhereLeavesTheStairsCarried) {
    Scene* s = start();
    ASSERT_NE(s, nullptr);
    run("press 815.2 194\nmove-by -100 20 0.3\n");
    ASSERT_EQ(s->step(), Scene::kCarryStairs);
    secondFinger(eng::TouchPhase::Began, {100, 600});
    secondFinger(eng::TouchPhase::Ended, {100, 600});
    EXPECT_EQ(s->step(), Scene::kCarryStairs);
    EXPECT_EQ(s->stairs()->imageName(), "P14_stairsNew.png");
    run("move-by -235.2 116 0.7\nrelease\n");
    EXPECT_EQ(s->step(), Scene::kHeroineInDoor);
}

TEST_F(OffThePlaneTest, PassengersLetGoShortOfTheirStopsGoHome) {
    for (const char* letGo : {"release\n", "cancel\n"}) {
        Scene* s = start();
        ASSERT_NE(s, nullptr);
        toTheBoy(s);
        pressAt(s, 412, 300);
        EXPECT_EQ(s->step(), Scene::kCarryBoy) << letGo;
        run("move-by -5 40 0.2\n");
        run(letGo);
        EXPECT_EQ(s->step(), Scene::kWaitBoy) << letGo;
        EXPECT_FALSE(s->touchListener()->isEnabled()) << letGo;
        seconds(1.05);
        EXPECT_NEAR(s->boy()->getPositionX(), 412, 0.01) << letGo;
        EXPECT_NEAR(s->boy()->getPositionY(), 250, 0.01) << letGo;
        EXPECT_FLOAT_EQ(s->boy()->getScaleX(), 0.3f) << letGo;
        EXPECT_EQ(s->boy()->getLocalZOrder(), 1000) << letGo;
        EXPECT_TRUE(s->touchListener()->isEnabled()) << letGo;
        // The boy to his stop, then the second girl let go.
        run("drag " + at(screenOf(s, 412, 300)) + " " + at(screenOf(s, 380, 200)) + " 0.5\n");
        ASSERT_EQ(s->step(), Scene::kWaitSecondGirl) << letGo;
        seconds(1.1);
        pressAt(s, 412, 480);
        ASSERT_EQ(s->step(), Scene::kCarrySecondGirl) << letGo;
        run("move-by 10 30 0.2\n");
        run(letGo);
        EXPECT_EQ(s->step(), Scene::kWaitSecondGirl) << letGo;
        seconds(1.05);
        EXPECT_NEAR(s->secondGirl()->getPositionX(), 412, 0.01) << letGo;
        EXPECT_NEAR(s->secondGirl()->getPositionY(), 400, 0.01) << letGo;
        EXPECT_FLOAT_EQ(s->secondGirl()->getScaleX(), 0.2f) << letGo;
    }
}

TEST_F(OffThePlaneTest, TheBusDoorWaitsForTheHeroineToWalkThere) {
    Scene* s = start();
    ASSERT_NE(s, nullptr);
    toTheBoy(s);
    // The bus door's place, the level not yet scrolled: every tap lands on the road.
    mark();
    for (float x : {1790.0f, 1840.0f, 1900.0f}) tapAt(s, x, 300);
    EXPECT_EQ(s->step(), Scene::kWaitBoy);
    EXPECT_EQ(played("door open.mp3"), 0);
}

// The second girl, hidden before the passengers show, takes taps where she stands; every third
// plays her reaction unseen and locks the touch 2.0 s.
TEST_F(OffThePlaneTest, TheHiddenSecondGirlReactsOnEveryThirdTap) {
    Scene* s = start();
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 2; ++i) {
        tapAt(s, 412, 540);
        EXPECT_TRUE(s->touchListener()->isEnabled());
    }
    tapAt(s, 412, 540);
    EXPECT_FALSE(s->touchListener()->isEnabled());
    EXPECT_EQ(current(s->secondGirl()), "idle_stand_user_hit_on_face");
    seconds(2.05);
    EXPECT_TRUE(s->touchListener()->isEnabled());
    EXPECT_FALSE(s->secondGirl()->isVisible());
}

TEST_F(OffThePlaneTest, BackDoesNothing) {
    Scene* s = start();
    ASSERT_NE(s, nullptr);
    for (double t : {0.5, 1.5}) {
        seconds(t);
        run("back\nexpect scene P14_Take_Off_Bus\n");
    }
}

}  // namespace

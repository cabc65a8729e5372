// The bus ride to the terminal (level 13, second scene): the drive on this scene's column, the
// heroine let off only through the open door of the bus that has stopped, a release that did
// not drive starts no bus loop, and the queues stay bounded while she waits at the gate.
#include <gtest/gtest.h>

#include <algorithm>

#include "../level09/Level09Fixture.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "levels/arrival/P15_Back_to_Bus.h"
#include "levels/arrival/phase16_entry_luggage.h"
#include "shell/SettingButton.h"
#include "shell/Vehicals.h"

namespace {

class BusRideTest : public Level09Test {
protected:
    P15_Back_to_Bus* start() { return startScene<P15_Back_to_Bus>(P15_Back_to_Bus::createScene()); }
    // Holds the joystick from the end of the roll-in; the frames it took to arrive.
    int driveToTheGate(P15_Back_to_Bus* ride) {
        seconds(3.1);
        press({974, 468});
        int n = 1;
        while (!ride->isBusArrived() && n < 1000) {
            frames(1);
            ++n;
        }
        return n;
    }
    const eng::Vec2 kHeroineInDoor{14884, 400};
};

TEST_F(BusRideTest, AHeldDriveArrivesAfter572FramesAndSnapsToTheGate) {
    P15_Back_to_Bus* ride = start();
    ASSERT_NE(ride, nullptr);
    // 572 driving frames from -84 at 25 a frame reach 14216; the next frame's test arrives.
    EXPECT_EQ(driveToTheGate(ride), 573);
    EXPECT_FLOAT_EQ(ride->vehicle()->getPositionX(), 14200);
    EXPECT_FLOAT_EQ(ride->getPositionX(), -14234);
    EXPECT_EQ(ride->joystick()->getPosition(), eng::Vec2(100000, 100000));
    EXPECT_FALSE(ride->isBusMoving());
    EXPECT_FALSE(ride->touchListener()->isEnabled());
    run("release\nexpect sound \"oh i can see the air port.mp3\" within 0.1\n"
        "expect sound \"open the door of the bus .mp3\" within 2.6\nwait 0.55\n");
    EXPECT_TRUE(ride->touchListener()->isEnabled());
}

// The heroine's place in the door takes her off only once the bus stands at the gate with its
// door open: before, a tap there (the camera near the end of the road) does nothing.
TEST_F(BusRideTest, GettingOffNeedsTheArrivalAndTheOpenDoor) {
    P15_Back_to_Bus* ride = start();
    ASSERT_NE(ride, nullptr);
    seconds(3.1);
    press({974, 468});
    while (ride->vehicle()->getPositionX() < 14000) frames(1);
    release();
    ASSERT_FALSE(ride->isBusArrived());
    mark();
    tapLevel(ride, kHeroineInDoor);
    EXPECT_EQ(ride->step(), P15_Back_to_Bus::kInBus);
    EXPECT_FALSE(ride->girl()->isVisible());
    EXPECT_FALSE(ride->isBusDoorOpen());
    EXPECT_EQ(played("hey i have reached .mp3"), 0);
    press({974, 468});
    while (!ride->isBusArrived()) frames(1);
    release();
    seconds(3.1);
    // The first tap in the door opens it and does nothing else; the next lets her off.
    tapLevel(ride, kHeroineInDoor);
    EXPECT_TRUE(ride->isBusDoorOpen());
    EXPECT_EQ(ride->step(), P15_Back_to_Bus::kInBus);
    seconds(7.1);
    tapLevel(ride, kHeroineInDoor);
    EXPECT_EQ(ride->step(), P15_Back_to_Bus::kOff);
    EXPECT_TRUE(ride->girl()->isVisible());
    run("expect sound \"hey i have reached .mp3\" within 1.1\n");
}

// Only the release of a touch that drove brings the engine sound back, once, 0.1 s later.
TEST_F(BusRideTest, OnlyAReleaseThatDroveLoopsTheBusSoundAgain) {
    P15_Back_to_Bus* ride = start();
    ASSERT_NE(ride, nullptr);
    seconds(3.5);
    mark();
    for (int i = 0; i < 5; ++i) {
        tap({300, 300});
        seconds(0.2);
    }
    EXPECT_EQ(played("bus sound new.mp3"), 0);
    for (const char* letGo : {"release\n", "cancel\n"}) {
        press({974, 468});
        frames(10);
        ASSERT_TRUE(ride->isBusMoving());
        mark();
        run(letGo);
        EXPECT_FALSE(ride->isBusMoving()) << letGo;
        seconds(0.5);
        EXPECT_EQ(played("bus sound new.mp3"), 1) << letGo;
        EXPECT_EQ(count("sound play", "bus sound new.mp3", "loop"), 1) << letGo;
    }
}

// She waits at the gate for an hour: her playlist and the sad blinks, and the bus's, stay bounded.
TEST_F(BusRideTest, AnHourAtTheGateKeepsTheQueuesBounded) {
    P15_Back_to_Bus* ride = start();
    ASSERT_NE(ride, nullptr);
    driveToTheGate(ride);
    release();
    seconds(3.1);
    tapLevel(ride, kHeroineInDoor);
    seconds(7.1);
    tapLevel(ride, kHeroineInDoor);
    seconds(4);
    ASSERT_EQ(ride->sideGirl()->getOpacity(), 254);
    size_t most = 0;
    for (int minute = 0; minute < 60; ++minute) {
        seconds(60);
        most = std::max({most, ride->sideGirl()->queuedCount(0), ride->busSkeleton()->queuedCount(0)});
    }
    EXPECT_LE(most, 32u);
    EXPECT_EQ(current(ride->sideGirl()).rfind("front_look_idle", 0), 0u);
}

// The gate opened: Menu goes off with the burst, and the carousel comes once.
TEST_F(BusRideTest, TheGateLeadsToTheCarouselOnceWithMenuOff) {
    P15_Back_to_Bus* ride = start();
    ASSERT_NE(ride, nullptr);
    driveToTheGate(ride);
    release();
    seconds(3.1);
    tapLevel(ride, kHeroineInDoor);
    seconds(7.1);
    tapLevel(ride, kHeroineInDoor);
    seconds(2.6);
    tapNode(ride, ride->gateHandle());
    EXPECT_EQ(ride->step(), P15_Back_to_Bus::kGateOpen);
    seconds(1.1);
    EXPECT_FALSE(ride->settingButton()->touchListenerEnabled());
    mark();
    run("tap-node image:Setting_menu.png\nexpect screen \"Pelvaro : phase16_entry_luggage\" within 2\n"
        "expect scene phase16_entry_luggage within 1.1\n"
        "expect no screen \"Pelvaro : phase16_entry_luggage\" for 5\n");
    EXPECT_EQ(count("screen", "Pelvaro : phase16_entry_luggage"), 1);
    EXPECT_EQ(count("screen", "Pelvaro : LevelScreen"), 0);
}

// Sent to the background mid-drive the bus holds where it is; back in front it drives on while
// the finger stays down, and the touch cancelled lets go like a lifted finger.
TEST_F(BusRideTest, BackgroundMidDrivePausesAndACancelLetsGo) {
    P15_Back_to_Bus* ride = start();
    ASSERT_NE(ride, nullptr);
    seconds(3.1);
    press({974, 468});
    seconds(1);
    const float before = ride->vehicle()->getPositionX();
    run("background\nwait 5\n");
    EXPECT_FLOAT_EQ(ride->vehicle()->getPositionX(), before);
    run("foreground\nwait 0.5\n");
    EXPECT_TRUE(ride->isBusMoving());
    EXPECT_GT(ride->vehicle()->getPositionX(), before);
    run("cancel\n");
    EXPECT_FALSE(ride->isBusMoving());
    const float stopped = ride->vehicle()->getPositionX();
    seconds(1);
    EXPECT_FLOAT_EQ(ride->vehicle()->getPositionX(), stopped);
}

TEST_F(BusRideTest, BackDoesNothing) {
    P15_Back_to_Bus* ride = start();
    ASSERT_NE(ride, nullptr);
    for (double t : {0.5, 1.5}) {
        seconds(t);
        run("back\nexpect scene P15_Back_to_Bus\n");
    }
    seconds(2);
    run("expect no screen \"Pelvaro : LevelScreen\" for 1\n");
}

}  // namespace

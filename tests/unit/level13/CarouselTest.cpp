// The baggage carousel (level 13, third scene): the belt stays bounded however long the player
// waits, only the wanted bag can be taken, a bag let go short of the heroine goes back on the
// belt, and two deliveries end the level once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../common/LaunchedGame.h"
#include "engine/Director.h"
#include "engine/Game.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "levels/arrival/phase16_entry_luggage.h"
#include "shell/SettingButton.h"

namespace {

using Carousel = phase16_entry_luggage;

std::string at(const eng::Vec2& p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

int countImage(eng::Node* node, const std::string& image) {
    int n = 0;
    for (eng::Node* child : node->getChildren()) {
        if (auto* s = dynamic_cast<eng::Sprite*>(child); s && s->imageName() == image) ++n;
        n += countImage(child, image);
    }
    return n;
}

class CarouselTest : public LaunchedGameTest {
protected:
    Carousel* start() {
        eng::Scene* scene = Carousel::createScene();
        eng::Director::instance().replaceScene(scene);
        eng::stepFrames(1);
        return dynamic_cast<Carousel*>(scene->firstLayer());
    }
    // The finger down on bag i where its ride has brought it.
    std::string pressOn(Carousel* c, int i) { return "press " + at(c->bag(i)->getPosition()) + "\n"; }
    // A bag carried from where the finger is onto the drop point beside the heroine.
    static std::string toDropPoint(Carousel* c, int i) {
        const eng::Vec2 from = c->bag(i)->getPosition();
        return "move-by " + std::to_string(742 - from.x) + " " + std::to_string(350 - from.y) + " 0.3\n";
    }
};

TEST_F(CarouselTest, TheBeltNeverHoldsMoreThanTwentyOneLines) {
    Carousel* c = start();
    ASSERT_NE(c, nullptr);
    eng::stepFrames(29);
    EXPECT_EQ(countImage(c, "phase_16_single-line.png"), 20);
    int most = 0;
    for (int second = 0; second < 3600; ++second) {
        eng::stepFrames(60);
        most = std::max(most, countImage(c, "phase_16_single-line.png"));
    }
    EXPECT_LE(most, 21);
    EXPECT_GE(countImage(c, "phase_16_single-line.png"), 19);
}

TEST_F(CarouselTest, NoTouchIsTakenBeforeThreeSeconds) {
    Carousel* c = start();
    ASSERT_NE(c, nullptr);
    eng::stepFrames(60);
    ASSERT_EQ(play(pressOn(c, 1) + "release\n"), runner::kPassed) << out_.str();
    EXPECT_EQ(c->selectedBag(), 0);
    ASSERT_EQ(play("expect no sound \"bag tap.mp3\" for 2.0\n"), runner::kPassed) << out_.str();
    ASSERT_EQ(play(pressOn(c, 1) + "expect sound \"bag tap.mp3\"\n"), runner::kPassed) << out_.str();
    EXPECT_EQ(c->selectedBag(), 1);
    ASSERT_EQ(play("release\n"), runner::kPassed);
}

// The first wrong tap says nothing; a wrong tap at least 1.0 s after the one before it does, and
// a burst of quick taps speaks at most once.
TEST_F(CarouselTest, AWrongBagComplainsAtMostOncePerBurst) {
    Carousel* c = start();
    ASSERT_NE(c, nullptr);
    eng::stepFrames(9 * 60);  // bags 1 to 3 are on the belt, apart
    const char* voice = "\"aw that's not my bag .mp3\"";
    ASSERT_EQ(play("tap " + at(c->bag(3)->getPosition()) + "\nexpect no sound " + voice + " for 0.5\n"),
              runner::kPassed)
        << out_.str();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(play("tap " + at(c->bag(3)->getPosition()) + "\nexpect no sound " + voice + " for 0.5\n"),
                  runner::kPassed)
            << "tap " << i << out_.str();
    ASSERT_EQ(play("wait 1\n"), runner::kPassed);
    ASSERT_EQ(play("tap " + at(c->bag(3)->getPosition()) + "\nexpect sound " + voice + "\n"), runner::kPassed)
        << out_.str();
    EXPECT_EQ(c->selectedBag(), 0);
    EXPECT_EQ(c->wantedBag(), 1);
}

TEST_F(CarouselTest, ABagLetGoShortOfTheHeroineGoesBackOnTheBelt) {
    for (const char* letGo : {"release\n", "cancel\n"}) {
        Carousel* c = start();
        ASSERT_NE(c, nullptr);
        eng::stepFrames(4 * 60);
        ASSERT_EQ(play(pressOn(c, 1) + "move-by 0 40 0.2\n"), runner::kPassed) << out_.str();
        EXPECT_FALSE(c->bag(1)->isVisible()) << letGo;
        EXPECT_TRUE(c->dropMarker()->isVisible()) << letGo;
        ASSERT_EQ(play(letGo), runner::kPassed) << out_.str();
        EXPECT_TRUE(c->bag(1)->isVisible()) << letGo;
        EXPECT_FALSE(c->dropMarker()->isVisible()) << letGo;
        EXPECT_EQ(c->dragBag(1)->getPosition(), eng::Vec2(100000, 100000)) << letGo;
        EXPECT_EQ(c->selectedBag(), 0) << letGo;
        EXPECT_EQ(c->deliveredCount(), 0) << letGo;
        EXPECT_TRUE(c->touchListener()->isEnabled()) << letGo;
    }
}

// A second finger's lift while the first carries the bag lets nothing go: the first finger
// delivers it.
TEST_F(CarouselTest, ASecondFingerLiftingElsewhereLeavesTheBagCarried) {
    Carousel* c = start();
    ASSERT_NE(c, nullptr);
    eng::stepFrames(4 * 60);
    const eng::Vec2 from = c->bag(1)->getPosition();
    ASSERT_EQ(play("press " + at(from) + "\nmove-by 0 40 0.2\n"), runner::kPassed) << out_.str();
    secondFinger(eng::TouchPhase::Began, {100, 600});
    secondFinger(eng::TouchPhase::Ended, {100, 600});
    EXPECT_EQ(c->selectedBag(), 1);
    EXPECT_FALSE(c->bag(1)->isVisible());
    ASSERT_EQ(play("move-by " + at({742 - from.x, 310 - from.y}) + " 0.3\nrelease\n"), runner::kPassed)
        << out_.str();
    EXPECT_EQ(c->deliveredCount(), 1);
}

TEST_F(CarouselTest, TwoDeliveriesEndTheLevelOnceWithMenuOff) {
    Carousel* c = start();
    ASSERT_NE(c, nullptr);
    eng::stepFrames(4 * 60);
    ASSERT_EQ(play(pressOn(c, 1) + toDropPoint(c, 1) +
                   "expect sound \"yes that's my bag .mp3\"\nexpect particles ToolCompleted.plist\n"
                   "expect sound \"particle 1.mp3\"\nrelease\n"),
              runner::kPassed)
        << out_.str();
    EXPECT_EQ(c->deliveredCount(), 1);
    EXPECT_EQ(c->wantedBag(), 2);
    EXPECT_FALSE(c->bag(1)->isVisible());
    EXPECT_FALSE(c->touchListener()->isEnabled());
    // Bag 1 keeps riding unseen; a tap on bag 2 counts only once the 3.0 s lock is over.
    eng::stepFrames(3 * 60);
    ASSERT_TRUE(c->touchListener()->isEnabled());
    ASSERT_EQ(play(pressOn(c, 2) + toDropPoint(c, 2) + "expect sound \"hey this 1 .mp3\"\n"), runner::kPassed)
        << out_.str();
    EXPECT_EQ(c->deliveredCount(), 2);
    EXPECT_FALSE(c->touchListener()->isEnabled());
    EXPECT_FALSE(Setting_entry_luddage->touchListenerEnabled());
    // Menu is off until the popup: a tap on it leaves nothing.
    ASSERT_EQ(play("release\ntap-node image:Setting_menu.png\n"
                   "expect no screen \"Pelvaro : WellDonePopup\" for 3.0\n"
                   "expect screen \"Pelvaro : WellDonePopup\" within 0.6\n"
                   "expect no screen \"Pelvaro : WellDonePopup\" for 5\n"
                   "expect scene phase16_entry_luggage\n"),
              runner::kPassed)
        << out_.str();
}

TEST_F(CarouselTest, BackDoesNothing) {
    Carousel* c = start();
    ASSERT_NE(c, nullptr);
    for (int second : {0, 2}) {
        eng::stepFrames(second * 60 + 30);
        ASSERT_EQ(play("back\nexpect scene phase16_entry_luggage\n"), runner::kPassed) << out_.str();
    }
    ASSERT_EQ(play("expect no screen \"Pelvaro : LevelScreen\" for 1\n"), runner::kPassed) << out_.str();
}

TEST_F(CarouselTest, TheHeroineReactsOnEveryFourthTap) {
    Carousel* c = start();
    ASSERT_NE(c, nullptr);
    eng::stepFrames(4 * 60);
    // Above the belt, where no bag rides.
    const std::string tap = "tap 813 560\nwait 0.1\n";
    ASSERT_EQ(play(tap + tap + tap), runner::kPassed) << out_.str();
    EXPECT_EQ(c->girlTapCount(), 3);
    ASSERT_EQ(play(tap), runner::kPassed) << out_.str();
    EXPECT_EQ(c->girlTapCount(), 0);
    const eng::TrackEntry* current = c->girl()->getCurrent(0);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->name(), "user_hit_on_charecter_face_when_on_flore");
}

}  // namespace

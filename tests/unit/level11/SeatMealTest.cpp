// The seat-and-meal level where a play script cannot look: the panel's layout, the playlists'
// top-up rule, the passengers' reactions and their timers, the long-idle looks and their
// bound, and drags taken away by a cancelled touch.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "../common/LaunchedGame.h"
#include "engine/Assets.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "levels/cabin_flight/Phase11_plane_insdie_view.h"
#include "shell/Helpers.h"
#include "shell/globals.h"

namespace {

using Level = Phase11_plane_insdie_view;
using Playlist = void (Level::*)(float);

// Finger points in the scene layer's space.
const eng::Vec2 kSeat{670, 376};
const eng::Vec2 kNowhere{50, 740};
const eng::Vec2 kZoomGirl{150, 400};
const eng::Vec2 kZoomBoy{800, 400};
const eng::Vec2 kZoomHeroine{343, 400};
const eng::Vec2 kDrink1{1067, 583};
const eng::Vec2 kFood0{1067, 583};
const eng::Vec2 kOffTray{700, 500};

class SeatMealTest : public LaunchedGameTest {
protected:
    Level* start() {
        eng::Scene* scene = Level::createScene();
        eng::Director::instance().replaceScene(scene);
        eng::stepFrames(1);
        level_ = dynamic_cast<Level*>(scene->firstLayer());
        return level_;
    }

    std::string screen(const eng::Vec2& p) const {
        const eng::Vec2 s = level_->convertToWorldSpace(p);
        return std::to_string(s.x) + " " + std::to_string(s.y);
    }
    void run(const std::string& lines) { ASSERT_EQ(play(lines), runner::kPassed) << out_.str(); }
    void tap(const eng::Vec2& p) { run("tap " + screen(p) + "\n"); }
    void press(const eng::Vec2& p) { run("press " + screen(p) + "\n"); }
    void moveTo(const eng::Vec2& p) { run("move " + screen(p) + "\n"); }
    void wait(double s) { run("wait " + std::to_string(s) + "\n"); }

    // Touches on: the ticket has shown.
    void toTheAisle() { wait(16.05); }
    // The seat tapped and the close-up open and taking touches.
    void toTheCloseUp() {
        toTheAisle();
        tap(kSeat);
        wait(9.7);
        ASSERT_EQ(level_->step(), Level::Step::CloseUp);
        ASSERT_TRUE(level_->touchListener()->isEnabled());
    }
    void serveADrink() {
        press(kDrink1);
        moveTo({611, 105});
        run("release\n");
        ASSERT_TRUE(level_->drinkServed());
    }

    bool armed(Playlist playlist) const {
        return eng::Scheduler::instance().isArmed(level_, {static_cast<eng::Selector>(playlist), ""});
    }

    Level* level_ = nullptr;
};

TEST_F(SeatMealTest, DishImagesAreTallEnoughForTheirCopyToComeBack) {
    // The dish release tests the finger, 25 below the centre of the copy it drags.
    for (int j = 0; j < Level::kFoods; ++j) {
        const std::string image = "P11_Food" + std::to_string(j) + "1.png";
        EXPECT_GE(eng::Assets::instance().imageSize(image).height, 50.0f) << image;
    }
}

TEST_F(SeatMealTest, PanelItemsLieApartInsideThePanelAndTheTrayHoldsBothSquares) {
    start();
    // A tap takes every item it hits, the last one winning: none may overlap another.
    const auto expectApart = [](const std::vector<eng::Sprite*>& items, const char* what) {
        for (std::size_t a = 0; a < items.size(); ++a)
            for (std::size_t b = a + 1; b < items.size(); ++b)
                EXPECT_FALSE(items[a]->getBoundingBox().intersectsRect(items[b]->getBoundingBox()))
                    << what << " " << a << " and " << b;
    };
    std::vector<eng::Sprite*> drinks, foods;
    for (int n = 1; n <= Level::kDrinks; ++n) drinks.push_back(level_->drink(n));
    for (int j = 0; j < Level::kFoods; ++j) foods.push_back(level_->food(j));
    expectApart(drinks, "drinks");
    expectApart(foods, "dishes");
    const eng::Size panel = level_->servicePanel()->getContentSize();
    const eng::Rect panelRect(0, 0, panel.width, panel.height);
    for (eng::Sprite* item : drinks) EXPECT_TRUE(panelRect.containsPoint(item->getPosition()));
    for (eng::Sprite* item : foods) EXPECT_TRUE(panelRect.containsPoint(item->getPosition()));
    // Where the tray comes to rest.
    eng::Sprite* tray = level_->foodTray();
    tray->setScale(1);
    tray->setPosition(476, 160);
    for (const eng::Rect& square : {Level::drinkSquare(), Level::foodSquare()})
        EXPECT_TRUE(tray->getBoundingBox().intersectsRect(square) &&
                    tray->getBoundingBox().containsPoint(square.origin));
}

TEST_F(SeatMealTest, CloseUpWaitsUnseenAndNoTouchCountsBeforeSixteenSeconds) {
    SadExpreess = true;
    start();
    EXPECT_FALSE(SadExpreess);
    EXPECT_EQ(level_->zoomView()->getScaleX(), 0.0f);
    EXPECT_FALSE(level_->touchListener()->isEnabled());
    wait(15.9);
    EXPECT_FALSE(level_->touchListener()->isEnabled());
    tap(kSeat);
    EXPECT_FALSE(level_->seatTapped());
    wait(0.15);
    EXPECT_TRUE(level_->touchListener()->isEnabled());
    // The panel has scale 0: a touch on a drink's place picks nothing.
    tap(kDrink1);
    EXPECT_EQ(level_->selectedItem(), 0);
    tap(kSeat);
    EXPECT_TRUE(level_->seatTapped());
    // The seat tap locks nothing.
    EXPECT_TRUE(level_->touchListener()->isEnabled());
}

// The four lists that top themselves up: queued only while fewer entries than the list holds
// wait behind the one that plays.
struct TopUp {
    const char* name;
    void (*tick)(Level*);
    eng::SkeletonNode* (*skeleton)(Level*);
    std::size_t entries;
    const char* playing;
};

class TopUpTest : public SeatMealTest, public ::testing::WithParamInterface<TopUp> {};

TEST_P(TopUpTest, AWholeListWaitingAddsNothingAndOneLessAddsAList) {
    const TopUp& c = GetParam();
    start();
    eng::SkeletonNode* skeleton = c.skeleton(level_);
    skeleton->setAnimation(0, c.playing, true);
    c.tick(level_);
    EXPECT_EQ(skeleton->queuedCount(0), c.entries);
    c.tick(level_);
    EXPECT_EQ(skeleton->queuedCount(0), c.entries);
    skeleton->setAnimation(0, c.playing, true);
    for (std::size_t i = 1; i < c.entries; ++i) skeleton->addAnimation(0, c.playing, false);
    c.tick(level_);
    EXPECT_EQ(skeleton->queuedCount(0), 2 * c.entries - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, TopUpTest,
    ::testing::Values(TopUp{"neighbour", [](Level* l) { l->rightdowncharacterAnimation(); },
                            [](Level* l) { return l->rightDownBoy(); }, 44, "Seating_Idle"},
                      TopUp{"zoomGirl", [](Level* l) { l->rightTopgirlanimationzoomlayer(); },
                            [](Level* l) { return l->zoomGirl(); }, 20, "Seating_Idle"},
                      TopUp{"zoomHeroine", [](Level* l) { l->zoom_maincharacter_animation(); },
                            [](Level* l) { return l->zoomHeroine(); }, 66, "Seating_Idle"},
                      TopUp{"aisle", [](Level* l) { l->stopanimation(); },
                            [](Level* l) { return l->heroine(); }, 14, "Idle"}),
    [](const ::testing::TestParamInfo<TopUp>& p) { return std::string(p.param.name); });

TEST_F(SeatMealTest, ClearingListsStartAgainFromTheirBeginning) {
    start();
    const struct {
        void (*tick)(Level*);
        eng::SkeletonNode* skeleton;
        std::size_t waiting;
        const char* first;
    } lists[] = {
        {[](Level* l) { l->rightTopgirlanimation(); }, level_->rightTopGirl(), 42, "Seating_Idle_EB"},
        {[](Level* l) { l->leftgirlanimationzoomlayer(); }, level_->zoomBoy(), 40, "Seating_Looking_Around"},
        {[](Level* l) { l->sitanimation(); }, level_->heroine(), 7, "Seating_Idle_Looking_Left"}};
    for (const auto& l : lists) {
        for (int tick = 0; tick < 3; ++tick) {
            l.tick(level_);
            EXPECT_EQ(l.skeleton->queuedCount(0), l.waiting) << l.first;
            EXPECT_TRUE(CompareRunningAnimation(l.skeleton, l.first));
        }
    }
}

TEST_F(SeatMealTest, ThirdPassengerTapReactsOnceAndItsPlaylistTurnsOneShot) {
    start();
    toTheAisle();
    eng::SkeletonNode* girl = level_->zoomGirl();
    ASSERT_TRUE(armed(&Level::rightTopgirlanimationzoomlayer));
    // Taps on the heroine count apart from the passengers'.
    tap(kZoomHeroine);
    tap(kZoomHeroine);
    tap(kZoomGirl);
    tap(kZoomGirl);
    EXPECT_EQ(level_->heroineTapCount(), 2);
    EXPECT_EQ(level_->passengerTapCount(), 2);
    EXPECT_FALSE(CompareRunningAnimation(girl, "Seating_Sad_EB"));
    // Before the close-up opens, where she will sit.
    tap(kZoomGirl);
    EXPECT_TRUE(CompareRunningAnimation(girl, "Seating_Sad_EB"));
    EXPECT_EQ(level_->passengerTapCount(), 0);
    // A third tap while it runs starts nothing new.
    const double into = girl->getCurrent(0)->time;
    for (int i = 0; i < 3; ++i) tap(kZoomGirl);
    EXPECT_TRUE(CompareRunningAnimation(girl, "Seating_Sad_EB"));
    EXPECT_GT(girl->getCurrent(0)->time, into);
    EXPECT_EQ(level_->passengerTapCount(), 0);
    // Its playlist comes once after the reaction, and then no longer every 5 s.
    wait(GetAnimationDuration(girl, "Seating_Sad_EB"));
    EXPECT_FALSE(CompareRunningAnimation(girl, "Seating_Sad_EB"));
    EXPECT_FALSE(armed(&Level::rightTopgirlanimationzoomlayer));
    EXPECT_GE(girl->queuedCount(0), 19u);
}

TEST_F(SeatMealTest, EveryThirdTapOnTheZoomBoyRestartsHisFaceReaction) {
    start();
    toTheAisle();
    eng::SkeletonNode* boy = level_->zoomBoy();
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3; ++i) tap(kZoomBoy);
        EXPECT_TRUE(CompareRunningAnimation(boy, "Seating_user_hit_on_charecter_face"));
        EXPECT_LT(boy->getCurrent(0)->time, 0.05);
        EXPECT_EQ(boy->queuedCount(0), 2u);
    }
    EXPECT_TRUE(armed(&Level::leftgirlanimationzoomlayer));
}

// The flag is never cleared; its looks are queued only while fewer than four wait.
TEST_F(SeatMealTest, LongIdleLooksAreQueuedOnlyWhileFewerThanFourWait) {
    start();
    toTheAisle();
    // The aisle playlist tops up the same track; here only the looks are counted.
    level_->unschedule(&Level::stopanimation);
    tap(kNowhere);
    wait(14.9);
    EXPECT_FALSE(SadExpreess);
    wait(0.15);
    EXPECT_TRUE(SadExpreess);
    eng::SkeletonNode* heroine = level_->heroine();
    EXPECT_TRUE(CompareRunningAnimation(heroine, "Idle"));
    EXPECT_EQ(heroine->queuedCount(0), 0u);
    tap(kNowhere);
    EXPECT_EQ(heroine->queuedCount(0), 4u);
    for (int i = 0; i < 200; ++i) {
        tap(kNowhere);
        // The looks play on meanwhile: one gone, a touch brings the four again.
        ASSERT_LE(heroine->queuedCount(0), 7u) << "after " << i + 2 << " touches";
        ASSERT_GE(heroine->queuedCount(0), 3u) << "after " << i + 2 << " touches";
    }
    // Once three or fewer are left, a touch adds the four again.
    heroine->setAnimation(0, "Idle", true);
    for (int i = 0; i < 3; ++i) heroine->addAnimation(0, "Idle", false);
    tap(kNowhere);
    EXPECT_EQ(heroine->queuedCount(0), 7u);
}

// With the aisle playlist too, a minute of touches every half second keeps her track short.
TEST_F(SeatMealTest, LongIdleTrackStaysBoundedUnderTouchesAndTheAislePlaylist) {
    start();
    toTheAisle();
    tap(kNowhere);
    wait(15.1);
    ASSERT_TRUE(SadExpreess);
    for (int i = 0; i < 120; ++i) {
        tap(kNowhere);
        wait(0.5);
        // At most a whole aisle list and one short of another, or four looks and three.
        ASSERT_LE(level_->heroine()->queuedCount(0), 27u) << "after " << i + 1 << " touches";
    }
}

TEST_F(SeatMealTest, CancelledDrinkDragGoesBackUnservedWhereverTheFingerWas) {
    start();
    toTheCloseUp();
    press(kDrink1);
    moveTo(kOffTray);
    EXPECT_EQ(level_->drink(1)->getOpacity(), 0);
    run("cancel " + screen(kNowhere) + "\n");
    wait(0.05);
    EXPECT_EQ(level_->drink(1)->getOpacity(), 255);
    EXPECT_GT(level_->movingDrink()->getPositionX(), 1e8f);
    EXPECT_EQ(level_->selectedItem(), Level::kNoItem);
    EXPECT_FALSE(level_->drinkServed());
    EXPECT_TRUE(level_->touchListener()->isEnabled());
    // And it can be taken again.
    serveADrink();
}

TEST_F(SeatMealTest, CancelledDishDragComesBackHalfASecondLater) {
    start();
    toTheCloseUp();
    serveADrink();
    press(kFood0);
    moveTo(kOffTray);
    EXPECT_EQ(level_->food(0)->getOpacity(), 0);
    run("cancel " + screen(kNowhere) + "\n");
    wait(0.4);
    EXPECT_EQ(level_->food(0)->getOpacity(), 0);
    EXPECT_EQ(level_->selectedItem(), Level::kNoItem);
    wait(0.15);
    EXPECT_EQ(level_->food(0)->getOpacity(), 255);
    EXPECT_GT(level_->movingFood()->getPositionX(), 1e8f);
    EXPECT_FALSE(level_->foodServed());
    EXPECT_TRUE(level_->touchListener()->isEnabled());
}

// A tap on a drink without a move makes its copy opaque but leaves it parked, far off-screen:
// neither a release nor a cancel then brings anything back or locks input.
TEST_F(SeatMealTest, TapWithoutAMoveLeavesTheCopyParked) {
    start();
    toTheCloseUp();
    for (const char* end : {"release\n", "cancel\n"}) {
        press(kDrink1);
        run(end);
        wait(0.05);
        EXPECT_EQ(level_->selectedItem(), 1) << end;
        EXPECT_EQ(level_->movingDrink()->getOpacity(), 255) << end;
        EXPECT_GT(level_->movingDrink()->getPositionX(), 1e8f) << end;
        EXPECT_EQ(level_->drink(1)->getOpacity(), 255) << end;
        EXPECT_TRUE(level_->touchListener()->isEnabled()) << end;
    }
}

// While one finger drags a drink, a second neither takes another drink off the panel nor, on its
// lift, sends the first one back: the first finger serves the drink it holds.
TEST_F(SeatMealTest, ASecondFingerNeitherTakesNorReturnsADrink) {
    start();
    toTheCloseUp();
    press(kDrink1);
    moveTo(kOffTray);
    const eng::Vec2 other = level_->servicePanel()->convertToWorldSpace(level_->drink(2)->getPosition());
    const eng::Vec2 away{other.x - 30, other.y - 30};
    secondFinger(eng::TouchPhase::Began, other);
    secondFinger(eng::TouchPhase::Moved, away);
    EXPECT_EQ(level_->selectedItem(), 1);
    EXPECT_EQ(level_->drink(2)->getOpacity(), 255);
    secondFinger(eng::TouchPhase::Ended, away);
    moveTo({611, 105});
    run("release\n");
    EXPECT_TRUE(level_->drinkServed());
    EXPECT_EQ(level_->selectedItem(), 1);
}

}  // namespace

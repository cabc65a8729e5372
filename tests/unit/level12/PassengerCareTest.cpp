// The passenger care where a play script cannot look: the passengers' and seats' data, which
// seat an item serves, how long a seat stays busy, the headphones, a cancelled drag, and the
// service staying shut once it has ended.
#include <gtest/gtest.h>

#include <string>

#include "../common/LaunchedGame.h"
#include "engine/Director.h"
#include "engine/Journal.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "levels/cabin_flight/Phase5.h"
#include "levels/cabin_flight/Phase5Data.h"
#include "shell/Helpers.h"
#include "shell/HintAnimation.h"
#include "shell/globals.h"

namespace {

using cabin::kBurger;
using cabin::kDrink;
using cabin::kMusic;
using cabin::kPillow;
using cabin::kSeats;

const eng::Vec2 kParked{100000, 100000};

class PassengerCareTest : public LaunchedGameTest {
protected:
    // Level 12's cabin past its first second.
    void start() {
        whichLevel = 12;
        journalFrom_ = eng::Journal::instance().size();
        eng::Scene* scene = Phase5::createScene();
        eng::Director::instance().replaceScene(scene);
        eng::stepFrames(61);
        cabin_ = dynamic_cast<Phase5*>(scene->firstLayer());
        ASSERT_NE(cabin_, nullptr);
    }
    // Backs up, passengers in, belts shut; the first four wishes are `wishes` (draws 0 to 3), and
    // the service takes touches.
    void toService(const std::string& wishes) {
        for (int seat = 1; seat <= kSeats; ++seat) tapAt(cabin_->seatBack(seat)->getPosition());
        wait(1.6);
        ASSERT_EQ(cabin_->seatGate(), cabin::kGateBelts);
        for (int seat = 1; seat < kSeats; ++seat) tapAt(cabin_->seatBelt(seat)->getPosition());
        run("random " + wishes + "\n");
        tapAt(cabin_->seatBelt(kSeats)->getPosition());
        ASSERT_TRUE(cabin_->beltsDone());
        wait(3.1);
    }

    std::string screen(const eng::Vec2& p) const {
        const eng::Vec2 s = cabin_->convertToWorldSpace(p);
        return std::to_string(s.x) + " " + std::to_string(s.y);
    }
    void run(const std::string& lines) { ASSERT_EQ(play(lines), runner::kPassed) << out_.str(); }
    void tapAt(const eng::Vec2& p) { run("tap " + screen(p) + "\n"); }
    void press(const eng::Vec2& p) { run("press " + screen(p) + "\n"); }
    void moveTo(const eng::Vec2& p) { run("move " + screen(p) + "\n"); }
    void wait(double s) { run("wait " + std::to_string(s) + "\n"); }

    // The finger point that holds the dragged item's centre at `centre`.
    static eng::Vec2 holding(const eng::Vec2& centre) { return {centre.x, centre.y - cabin::kItemLift}; }
    static eng::Vec2 targetCentre(int seat) {
        const cabin::Zone& z = cabin::kDropTarget[cabin::seatSlot(seat)];
        return {z.x + z.width / 2, z.y + z.height / 2};
    }
    // Takes `item` from its button and moves it over seat `seat`'s drop target.
    void bring(int item, int seat) {
        press(cabin_->serviceButton(item)->getPosition());
        moveTo({300, 250});
        moveTo(holding(targetCentre(seat)));
    }
    void serve(int item, int seat) {
        bring(item, seat);
        run("release\n");
        wait(0.6);
    }

    int events(const std::string& kind, const std::string& subject) const {
        int n = 0;
        const auto& all = eng::Journal::instance().events();
        for (size_t i = journalFrom_; i < all.size(); ++i)
            if (all[i].kind == kind && all[i].subject == subject) ++n;
        return n;
    }
    static float headphoneAlpha(eng::SkeletonNode* p) { return p->findSlot("Tool/Headphone_L")->color.a; }

    Phase5* cabin_ = nullptr;
    size_t journalFrom_ = 0;
};

// --- the data ---

TEST_F(PassengerCareTest, EveryPassengerHasItsAnimationsAndSlots) {
    start();
    const char* const animations[] = {"Seating_Idle",
                                      "Seating_Idle_EB",
                                      "Seating_Idle_Looking_Down",
                                      "Seating_Idle_Looking_Left",
                                      "Seating_Idle_Looking_Right",
                                      "Seating_Eat",
                                      "Seating_Drink",
                                      "Seating_Happy",
                                      "Seating_Happy_EB",
                                      "Seating_Sleep",
                                      "Seating_Calp",
                                      "Seating_Calp_EB",
                                      "Seating_TO_Jump_Idle",
                                      "Walk_1",
                                      "Walk_2",
                                      "Walk_EB_2"};
    for (int seat = 1; seat <= kSeats; ++seat) {
        eng::SkeletonNode* p = cabin_->passenger(seat);
        for (const char* name : animations)
            EXPECT_GT(GetAnimationDuration(p, name), 0.0f) << seat << " " << name;
        for (const char* slot : {"Tool/Headphone_L", "Tool/Headphone_R", "Tool/Drink"})
            EXPECT_NE(p->findSlot(slot), nullptr) << seat << " " << slot;
    }
}

// A touch in two seat backs would toggle both, and the arrival could then leave one reclined.
TEST_F(PassengerCareTest, SeatPiecesAndPassengersStayApart) {
    start();
    for (int seat = 1; seat < kSeats; ++seat) {
        const float gap = cabin::kSeatAt[seat].x - cabin::kSeatAt[seat - 1].x;
        for (eng::Sprite* piece :
             {cabin_->seatBack(seat), cabin_->seatBackOverlay(seat), cabin_->seatBelt(seat)})
            EXPECT_LT(piece->getContentSize().width, gap) << seat;
        EXPECT_FALSE(cabin_->seatBack(seat)->getBoundingBox().intersectsRect(
            cabin_->seatBack(seat + 1)->getBoundingBox()));
    }
    for (eng::Sprite* image : {cabin_->seatBelt(1), cabin_->seatBack(1)})
        for (const char* file :
             {"Phase_5_chair_Object-3.png", "Phase_5_chair_Object-4.png", "Phase_5_chair_Object-6.png"}) {
            image->setImage(file);
            EXPECT_LT(image->getContentSize().width, 183.0f) << file;
        }
}

// --- the service ---

// Seats 3 and 4 both want a pillow and the held pillow meets both targets: seat 3 has it. Held
// there again, seat 3 is busy asleep and seat 4 has the next one.
TEST_F(PassengerCareTest, ItemOverTwoTargetsServesTheLowerSeat) {
    start();
    toService("0 1 3 3");
    const eng::Vec2 between{(targetCentre(3).x + targetCentre(4).x) / 2, targetCentre(3).y};
    const eng::Rect held(between.x - 60, between.y - 60, 120, 120);
    for (int seat : {3, 4}) {
        const cabin::Zone& z = cabin::kDropTarget[cabin::seatSlot(seat)];
        ASSERT_TRUE(held.intersectsRect(eng::Rect(z.x, z.y, z.width, z.height))) << seat;
    }
    for (int expected : {3, 4}) {
        press(cabin_->serviceButton(kPillow)->getPosition());
        moveTo({500, 250});
        moveTo(holding(between));
        EXPECT_EQ(cabin_->satisfied(expected), 1);
        EXPECT_EQ(cabin_->satisfied(7 - expected), expected == 3 ? 0 : 1);
        run("release\n");
        wait(0.6);
    }
}

// How long a served seat refuses a second drop: the reaction's length and 2.5 s, a sleeper 100 s
// past one sleep cycle; a wrong item never comes in.
TEST_F(PassengerCareTest, ServedSeatStaysBusyForItsReaction) {
    struct Case {
        int item;
        const char* draw;
        float busy;
    };
    const Case cases[] = {{kDrink, "0", 1.8f + 2.5f},
                          {kBurger, "1", 1.8f + 2.5f},
                          {kMusic, "2", 1.0f + 0.8f + 2.5f},
                          {kPillow, "3", 103.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        start();
        toService(std::string(c.draw) + " 0 0 0");
        const int wrong = c.item == kDrink ? kBurger : kDrink;
        bring(wrong, 1);
        EXPECT_FALSE(cabin_->seatBusy(1));
        run("release\n");
        wait(0.6);
        bring(c.item, 1);
        EXPECT_TRUE(cabin_->seatBusy(1));
        run("release\n");
        wait(c.busy - 0.1);
        EXPECT_TRUE(cabin_->seatBusy(1));
        wait(0.15);
        EXPECT_FALSE(cabin_->seatBusy(1));
        run("tap-node image:Setting_menu.png\nexpect scene LevelScreen within 2\n");
    }
}

// The headphones show exactly while the seat's flag is set: from the music on, through a later
// drink, until the tap on the listener takes them off; a write elsewhere lasts one frame.
TEST_F(PassengerCareTest, HeadphonesFollowTheMusicFlag) {
    start();
    toService("2 0 0 0");
    eng::SkeletonNode* p = cabin_->passenger(1);
    EXPECT_EQ(headphoneAlpha(p), 0.0f);
    serve(kMusic, 1);
    EXPECT_TRUE(cabin_->headphones(1));
    EXPECT_EQ(headphoneAlpha(p), 1.0f);
    p->findSlot("Tool/Headphone_L")->color.a = 0.0f;
    run("frames 1\n");
    EXPECT_EQ(headphoneAlpha(p), 1.0f);
    wait(4.0);
    ASSERT_EQ(cabin_->wishBubble(1)->getTag(), kDrink);
    serve(kDrink, 1);
    EXPECT_TRUE(cabin_->drinking(1));
    EXPECT_EQ(headphoneAlpha(p), 1.0f);
    // While it drinks the listener cannot be tapped off.
    tapAt({p->getPositionX(), p->getPositionY() + 60});
    EXPECT_TRUE(cabin_->headphones(1));
    wait(4.5);
    tapAt({p->getPositionX(), p->getPositionY() + 60});
    EXPECT_FALSE(cabin_->headphones(1));
    run("frames 1\n");
    EXPECT_EQ(headphoneAlpha(p), 0.0f);
    EXPECT_FALSE(cabin_->musicParticle(1)->isActive());
}

// A cancelled drag serves nobody: the item flies back to its button and parks there.
TEST_F(PassengerCareTest, CancelledDragSendsTheItemBack) {
    start();
    toService("3 3 3 3");
    press(cabin_->serviceButton(kPillow)->getPosition());
    moveTo({300, 250});
    EXPECT_FALSE(cabin_->serviceIcon(kPillow)->isVisible());
    run("cancel\n");
    EXPECT_EQ(cabin_->selectedServiceItem(), 0);
    wait(0.3);
    const eng::Vec2 mid = cabin_->serviceItem(kPillow)->getPosition();
    EXPECT_LT(mid.x, 300.0f);
    wait(0.3);
    EXPECT_EQ(cabin_->serviceItem(kPillow)->getPosition(), kParked);
    EXPECT_TRUE(cabin_->serviceIcon(kPillow)->isVisible());
    for (int seat = 1; seat <= kSeats; ++seat) EXPECT_EQ(cabin_->satisfied(seat), 0);
    EXPECT_EQ(events("sound play", "Character Sleep Sound.mp3"), 0);
}

// Once the service has ended its buttons, items and pillows take no touch, although the buttons
// leave only from 1.75 s and the pillows from 1.6 s: no serve can put a passenger to sleep again
// or turn seat 1's sentinel back, and the end never comes twice.
TEST_F(PassengerCareTest, ServiceStaysShutAfterItsEnd) {
    start();
    toService("3 3 3 3");
    run("random 3 3 3 3 3 3 3 3 3 3 3 3\n");
    for (int seat = 1; seat <= kSeats; ++seat) serve(kPillow, seat);
    ASSERT_EQ(cabin_->highFivePhase(), 1);
    EXPECT_EQ(cabin_->satisfied(1), 2);
    wait(1.02);
    const int sleeps = events("sound play", "Character Sleep Sound.mp3");
    // A tap on a pillow still lying on its passenger gives the high five and wakes nobody.
    const eng::Vec2 onPillow{cabin_->seatPillow(2)->getPositionX(),
                             cabin_->seatPillow(2)->getPositionY() - 40};
    ASSERT_TRUE(cabin_->seatPillow(2)->getBoundingBox().containsPoint(onPillow));
    ASSERT_TRUE(cabin_->passenger(2)->getBoundingBox().containsPoint(onPillow));
    tapAt(onPillow);
    EXPECT_EQ(cabin_->passenger(2)->getOpacity(), 254);
    for (int item : {kMusic, kPillow}) {
        bring(item, 1);
        EXPECT_EQ(cabin_->selectedServiceItem(), 0) << item;
        run("release\n");
    }
    wait(1.2);
    EXPECT_EQ(events("sound play", "Character Sleep Sound.mp3"), sleeps);
    EXPECT_EQ(cabin_->satisfied(1), 2);
    EXPECT_EQ(events("sound play", "THEY REACHED THEIR DESTINATION GIVE THEM A HIGH FIVE .mp3"), 1);
    EXPECT_TRUE(cabin_->seatBusy(2));
    EXPECT_LT(cabin_->serviceButton(kPillow)->getPositionX(), 0.0f);
    EXPECT_GT(cabin_->seatPillow(1)->getPositionY(), 768.0f);
}

// Every seat had its pillow, even one woken since: the end counts pillows, not sleepers.
TEST_F(PassengerCareTest, WokenPassengerStillCountsForTheEnd) {
    start();
    toService("3 3 3 3");
    run("random 3 3 3 3 3 3 3 3 3 3 3 3\n");
    serve(kPillow, 1);
    tapAt(cabin_->seatPillow(1)->getPosition());
    EXPECT_FALSE(cabin_->seatBusy(1));
    EXPECT_EQ(cabin_->satisfied(1), 1);
    wait(0.6);
    for (int seat = 2; seat <= kSeats; ++seat) serve(kPillow, seat);
    EXPECT_EQ(cabin_->highFivePhase(), 1);
}

// Music served and tapped off again and again: each round replaces the seat's bubble and its
// notes, so the scene holds as many nodes after twenty rounds as after one.
TEST_F(PassengerCareTest, RepeatedServeAndWakeGrowsNothing) {
    start();
    toService("2 0 0 0");
    for (int i = 0; i < 120; ++i) eng::platformRandom().script(2);
    eng::SkeletonNode* p = cabin_->passenger(1);
    size_t afterFirst = 0;
    for (int round = 0; round < 20; ++round) {
        ASSERT_EQ(cabin_->wishBubble(1)->getTag(), kMusic) << round;
        bring(kMusic, 1);
        run("release\n");
        ASSERT_TRUE(cabin_->headphones(1)) << round;
        tapAt({p->getPositionX(), p->getPositionY() + 60});
        ASSERT_FALSE(cabin_->headphones(1)) << round;
        wait(1.6);
        if (round == 0) afterFirst = cabin_->getChildrenCount();
    }
    EXPECT_EQ(cabin_->getChildrenCount(), afterFirst);
}

}  // namespace

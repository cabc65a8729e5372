// The cabin cleaning where a play script cannot look: the items' layout, the tools' counting
// when spots are finished late or two at once, binned trash touched again, cancelled touches,
// the panel of the tool in hand, level 12's hooks and the scene's globals.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../common/LaunchedGame.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Journal.h"
#include "engine/Scene.h"
#include "levels/cabin_flight/Phase5.h"
#include "levels/cabin_flight/Phase5Data.h"
#include "runner/Selectors.h"
#include "shell/HintAnimation.h"
#include "shell/ParticleSetup.h"
#include "shell/SettingButton.h"
#include "shell/globals.h"

namespace {

using cabin::kBroom;
using cabin::kBrush;
using cabin::kCloth;
using cabin::kVacuum;

// Finger points, in the scene layer's coordinates, that put an item away.
const eng::Vec2 kInBin{900, 150};
const eng::Vec2 kInBox{406, 96};

class CabinCleaningTest : public LaunchedGameTest {
protected:
    // The cabin as level `level` builds it, past its first second of locked input.
    Phase5* start(int level) {
        whichLevel = level;
        journalFrom_ = eng::Journal::instance().size();
        eng::Scene* scene = Phase5::createScene();
        eng::Director::instance().replaceScene(scene);
        eng::stepFrames(61);
        EXPECT_EQ(eng::Director::instance().getRunningScene(), scene);
        return dynamic_cast<Phase5*>(scene->firstLayer());
    }

    // A layer point as the finger sees it on screen (the layer is squeezed).
    std::string screen(const eng::Vec2& p) const {
        const eng::Vec2 s = cabin_->convertToWorldSpace(p);
        return std::to_string(s.x) + " " + std::to_string(s.y);
    }
    void run(const std::string& lines) { ASSERT_EQ(play(lines), runner::kPassed) << out_.str(); }
    void press(const eng::Vec2& p) { run("press " + screen(p) + "\n"); }
    void moveTo(const eng::Vec2& p) { run("move " + screen(p) + "\n"); }
    void release() { run("release\n"); }
    void wait(double s) { run("wait " + std::to_string(s) + "\n"); }

    // All nine items away, the tool panel in and taking touches.
    void sortAll() {
        for (int piece = 1; piece <= cabin::kTrash; ++piece) putAway(cabin_->trashItem(piece), kInBin);
        for (int toy = 1; toy <= cabin::kToys; ++toy) putAway(cabin_->toy(toy), kInBox);
        ASSERT_EQ(cabin_->sortedCount(), 10);
        wait(3.5);
    }
    void putAway(eng::Node* item, const eng::Vec2& zone) {
        press(item->getPosition());
        moveTo(zone);
        release();
        wait(1.1);
    }

    eng::Vec2 buttonOf(int tool) const { return cabin_->toolButton(tool)->getPosition(); }
    // Takes the tool and rubs with it at `p` for `moves` frames, the touch still down.
    void rubAt(int tool, const eng::Vec2& p, int moves) {
        press(buttonOf(tool));
        for (int i = 0; i < moves; ++i) moveTo(p);
    }
    // The point where the vacuum cleaner's nozzle meets cobweb n.
    eng::Vec2 nozzleOver(int n) const {
        const eng::Vec2 web = cabin_->spot(kVacuum, n)->getPosition();
        return {web.x + 120, web.y - 20};
    }
    // Every spot of the tool faded but one rub short of finished: one touching move finishes.
    void fade(int tool) {
        for (int n = 1; n <= cabin::toolData(tool).spots; ++n) cabin_->spot(tool, n)->setOpacity(0);
    }
    // Every spot of the tool one touching move away from fading.
    void nearlyClean(int tool) {
        for (int n = 1; n <= cabin::toolData(tool).spots; ++n) cabin_->spot(tool, n)->setOpacity(1);
    }
    // Takes the tool and finishes each of its spots (two touching moves per nearly clean spot).
    void cleanTool(int tool) {
        nearlyClean(tool);
        press(buttonOf(tool));
        for (int n = 1; n <= cabin::toolData(tool).spots && cabin_->selectedTool() == tool; ++n) {
            const eng::Vec2 p = tool == kVacuum ? nozzleOver(n) : cabin_->spot(tool, n)->getPosition();
            moveTo(p);
            if (cabin_->selectedTool() == tool) moveTo(p);
        }
        release();
        wait(0.6);
    }

    int eventsSinceStart(const std::string& kind, const std::string& subject) const {
        int n = 0;
        const auto& events = eng::Journal::instance().events();
        for (size_t i = journalFrom_; i < events.size(); ++i)
            if (events[i].kind == kind && events[i].subject == subject) ++n;
        return n;
    }

    Phase5* cabin_ = nullptr;
    size_t journalFrom_ = 0;
};

// --- the layout ---

TEST_F(CabinCleaningTest, ItemsAreSmallAndLieApartOutsideTheirZones) {
    cabin_ = start(8);
    std::vector<eng::Rect> boxes;
    for (int piece = 1; piece <= cabin::kTrash; ++piece) {
        const eng::Rect box = cabin_->trashItem(piece)->getBoundingBox();
        const cabin::Zone& z = cabin::kTrashZone;
        EXPECT_FALSE(box.intersectsRect(eng::Rect(z.x, z.y, z.width, z.height))) << "trash " << piece;
        boxes.push_back(box);
    }
    for (int toy = 1; toy <= cabin::kToys; ++toy) {
        const eng::Rect box = cabin_->toy(toy)->getBoundingBox();
        const cabin::Zone& z = cabin::kToyZone;
        EXPECT_FALSE(box.intersectsRect(eng::Rect(z.x, z.y, z.width, z.height))) << "toy " << toy;
        boxes.push_back(box);
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_LE(boxes[i].size.width, 80.0f) << i;
        EXPECT_LE(boxes[i].size.height, 80.0f) << i;
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].intersectsRect(boxes[j])) << i << "," << j;
    }
}

// The panel's nine count entries: each tool's spots map onto its own, and together they are
// 1 to 9, each once.
TEST_F(CabinCleaningTest, ToolSpotsCoverTheNineCountEntriesOnce) {
    std::multiset<int> entries;
    for (int tool = 1; tool <= cabin::kTools; ++tool)
        for (int n = 1; n <= cabin::toolData(tool).spots; ++n) entries.insert(cabin::spotEntry(tool, n));
    std::multiset<int> expected;
    for (int e = 1; e <= cabin::kSpots; ++e) expected.insert(e);
    EXPECT_EQ(entries, expected);
}

// --- the tools are counted once each ---

TEST_F(CabinCleaningTest, SpotLeftFadedAndFinishedLaterCountsItsToolOnce) {
    cabin_ = start(8);
    sortAll();
    // Puddle 2 fades (one rub from 3) and the cloth moves on; puddle 3 is finished.
    cabin_->spot(kCloth, 1)->setOpacity(3);
    cabin_->spot(kCloth, 2)->setOpacity(3);
    press(buttonOf(kCloth));
    moveTo(cabin_->spot(kCloth, 1)->getPosition());
    ASSERT_EQ(cabin_->spot(kCloth, 1)->getOpacity(), 0);
    moveTo({700, 600});
    moveTo(cabin_->spot(kCloth, 2)->getPosition());
    moveTo(cabin_->spot(kCloth, 2)->getPosition());
    EXPECT_EQ(cabin_->stage(), 1);
    EXPECT_TRUE(cabin_->toolDone(kCloth));
    EXPECT_TRUE(cabin_->spotCounted(1));
    EXPECT_TRUE(cabin_->spotCounted(2));
    wait(0.6);

    // The cloth again, over the puddle left in place: it sparkles and goes, the cloth stays done.
    const eng::Vec2 faded = cabin_->spot(kCloth, 1)->getPosition();
    rubAt(kCloth, faded, 1);
    EXPECT_EQ(cabin_->spot(kCloth, 1)->getPosition(), eng::Vec2(100000, 100000));
    EXPECT_EQ(cabin_->stage(), 1);
    EXPECT_EQ(cabin_->selectedTool(), kCloth);
    release();
    wait(0.6);

    cleanTool(kVacuum);
    cleanTool(kBrush);
    EXPECT_EQ(cabin_->stage(), 3);
    wait(3);
    EXPECT_EQ(eventsSinceStart("particles create", "PhaseCompleteParticle.plist"), 0);
    cleanTool(kBroom);
    EXPECT_EQ(cabin_->stage(), 4);
    EXPECT_EQ(eventsSinceStart("particles create", "PhaseCompleteParticle.plist"), 1);
    run("expect screen \"Pelvaro : WellDonePopup\" within 4.5\n");
}

TEST_F(CabinCleaningTest, OneMoveOverTwoFadedSpotsCountsTheToolOnce) {
    cabin_ = start(8);
    sortAll();
    // The brush between the first two seats' dust touches both; all four are faded.
    fade(kBrush);
    const eng::Vec2 a = cabin_->spot(kBrush, 1)->getPosition();
    const eng::Vec2 b = cabin_->spot(kBrush, 2)->getPosition();
    rubAt(kBrush, {(a.x + b.x) / 2, (a.y + b.y) / 2}, 1);
    EXPECT_EQ(cabin_->stage(), 1);
    EXPECT_TRUE(cabin_->toolDone(kBrush));
    // Both sparkled and went; the other two stay faded in place, counted with the tool.
    EXPECT_EQ(cabin_->spot(kBrush, 1)->getPosition(), eng::Vec2(100000, 100000));
    EXPECT_EQ(cabin_->spot(kBrush, 2)->getPosition(), eng::Vec2(100000, 100000));
    EXPECT_EQ(cabin_->spotsDone(), 4);
    EXPECT_FLOAT_EQ(cabin_->progressBar()->getPercentage(), 100.0f);
}

// --- the sorting ---

TEST_F(CabinCleaningTest, BinnedTrashIsNeverPickedAgain) {
    cabin_ = start(8);
    eng::Sprite* piece = cabin_->trashItem(1);
    press(piece->getPosition());
    moveTo(kInBin);
    ASSERT_EQ(cabin_->sortedCount(), 1);
    // In flight, and touched straight in the handlers (as a touch the moment the lock ends).
    for (int frame = 0; frame < 60; frame += 10) {
        eng::stepFrames(10);
        eng::Touch touch;
        const eng::Vec2 s = cabin_->convertToWorldSpace(piece->getPosition());
        touch.setTouchInfo(7, {s.x, 768 - s.y}, true);
        eng::Event event;
        cabin_->onTouchBegan(&touch, &event);
        EXPECT_EQ(cabin_->selectedTrash(), 0) << frame;
        const eng::Vec2 bin = cabin_->convertToWorldSpace(kInBin);
        touch.setTouchInfo(7, {bin.x, 768 - bin.y}, false);
        cabin_->onTouchMoved(&touch, &event);
        cabin_->onTouchEnded(&touch, &event);
    }
    EXPECT_EQ(cabin_->sortedCount(), 1);
}

TEST_F(CabinCleaningTest, CancelledDragSendsTheItemHomeUncounted) {
    cabin_ = start(8);
    for (eng::Sprite* item : {cabin_->trashItem(2), cabin_->toy(3)}) {
        const eng::Vec2 home = item->getPosition();
        press(home);
        moveTo({home.x + 40, home.y + 80});
        run("cancel\n");
        wait(0.6);
        EXPECT_NEAR(item->getPositionX(), home.x, 0.01f);
        EXPECT_NEAR(item->getPositionY(), home.y, 0.01f);
        EXPECT_EQ(item->getOpacity(), 255);
        EXPECT_EQ(cabin_->selectedTrash() + cabin_->selectedToy(), 0);
    }
    EXPECT_EQ(cabin_->sortedCount(), 0);
}

TEST_F(CabinCleaningTest, ASecondFingerNeitherTakesNorStrandsAnItem) {
    cabin_ = start(8);
    eng::Sprite* held = cabin_->trashItem(1);
    eng::Sprite* other = cabin_->trashItem(2);
    const eng::Vec2 otherHome = other->getPosition();
    auto secondFinger = [this](eng::TouchPhase phase, const eng::Vec2& p) {
        LaunchedGameTest::secondFinger(phase, cabin_->convertToWorldSpace(p));
    };
    press(held->getPosition());
    moveTo({held->getPositionX() + 30, held->getPositionY() + 30});
    secondFinger(eng::TouchPhase::Began, otherHome);
    secondFinger(eng::TouchPhase::Moved, {otherHome.x + 60, otherHome.y + 60});
    EXPECT_EQ(cabin_->selectedTrash(), 1);
    moveTo(kInBin);
    EXPECT_EQ(cabin_->sortedCount(), 1);
    secondFinger(eng::TouchPhase::Ended, {otherHome.x + 60, otherHome.y + 60});
    release();
    wait(1.1);
    EXPECT_EQ(other->getPosition(), otherHome);
    EXPECT_EQ(other->getOpacity(), 255);
    EXPECT_EQ(cabin_->selectedTrash(), 0);
    // The other piece is taken as ever by the next touch.
    putAway(other, kInBin);
    EXPECT_EQ(cabin_->sortedCount(), 2);
}

// The toy hint shows 6 s in until the first drag of a toy, and never again: a toy dragged
// before then cancels its showing.
TEST_F(CabinCleaningTest, ToyHintEndsWithTheFirstToyDrag) {
    cabin_ = start(8);
    const eng::Vec2 home = cabin_->toy(1)->getPosition();
    press(home);
    moveTo({home.x + 30, home.y + 30});
    release();
    wait(6);
    EXPECT_FALSE(cabin_->toyHint()->isVisible());
}

// --- the tools ---

TEST_F(CabinCleaningTest, CancelledToolFliesHomeKeepingItsProgress) {
    cabin_ = start(8);
    sortAll();
    const eng::Vec2 web = nozzleOver(1);
    rubAt(kVacuum, web, 5);
    EXPECT_EQ(cabin_->spot(kVacuum, 1)->getOpacity(), 205);
    run("cancel\n");
    EXPECT_EQ(cabin_->selectedTool(), 0);
    EXPECT_FALSE(cabin_->toolDone(kVacuum));
    run("expect stopped blower.mp3\n");
    wait(0.6);
    EXPECT_EQ(cabin_->toolSprite(kVacuum)->getPosition(), eng::Vec2(100000, 100000));
    EXPECT_EQ(cabin_->spot(kVacuum, 1)->getOpacity(), 205);
    rubAt(kVacuum, web, 1);
    EXPECT_EQ(cabin_->spot(kVacuum, 1)->getOpacity(), 195);
}

// The panel shows the tool in hand, even when one of its spots is faded but not yet counted.
TEST_F(CabinCleaningTest, PanelShowsTheToolInHand) {
    cabin_ = start(8);
    sortAll();
    cabin_->spot(kCloth, 1)->setOpacity(3);
    rubAt(kCloth, cabin_->spot(kCloth, 1)->getPosition(), 1);
    ASSERT_EQ(cabin_->spot(kCloth, 1)->getOpacity(), 0);
    release();
    wait(0.6);
    run("expect sound \"USE THE CLOTH TO CLEAN .mp3\"\n");
    press(buttonOf(kBrush));
    EXPECT_EQ(cabin_->totalLabel()->getString(), "/4");
    release();
    wait(0.6);
    press(buttonOf(kCloth));
    EXPECT_EQ(cabin_->totalLabel()->getString(), "/2");
    EXPECT_EQ(cabin_->doneLabel()->getString(), "0");
    EXPECT_FLOAT_EQ(cabin_->progressBar()->getPercentage(), 0.0f);
    // No voice: one of its spots is already faded.
    run("expect no sound \"USE THE CLOTH TO CLEAN .mp3\" for 1\n");
}

// --- level 12 and the scene's globals ---

TEST_F(CabinCleaningTest, AnyOtherLevelBuildsThePassengerCareAndNeverEndsLevel8) {
    cabin_ = start(12);
    EXPECT_EQ(cabin_->stage(), 5);
    for (int piece = 1; piece <= cabin::kTrash; ++piece)
        EXPECT_EQ(cabin_->trashItem(piece)->getScale(), 0.0f);
    for (int toy = 1; toy <= cabin::kToys; ++toy) EXPECT_EQ(cabin_->toy(toy)->getOpacity(), 0);
    for (int seat = 1; seat <= cabin::kSeats; ++seat)
        EXPECT_FLOAT_EQ(cabin_->passenger(seat)->getPositionY(), 1018.0f);
    EXPECT_EQ(eventsSinceStart("sound play", "Hi_5.mp3"), 1);
    EXPECT_EQ(eventsSinceStart("sound play", "SEPERATE THE ITEMS AND PUT THEM IN THE CORRECT BIN .mp3"), 0);
    wait(10);
    EXPECT_EQ(eventsSinceStart("particles create", "PhaseCompleteParticle.plist"), 0);
    run("tap-node image:Setting_menu.png\nexpect scene LevelScreen within 2\n");
}

TEST_F(CabinCleaningTest, OverlayGlobalsLiveAndGoWithTheScene) {
    cabin_ = start(8);
    EXPECT_NE(phase_5_setting, nullptr);
    EXPECT_NE(phase_5_parti, nullptr);
    EXPECT_EQ(phase_5_setting->getParent(), cabin_);
    run("tap-node image:Setting_menu.png\nexpect scene LevelScreen within 2\n");
    EXPECT_EQ(phase_5_setting, nullptr);
    EXPECT_EQ(phase_5_parti, nullptr);
}

}  // namespace

// Level 7 where a road cannot reach: every sub-level played from the picker with the solver's
// paths, the stored progress, and the drawing rules one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../common/LaunchedGame.h"
#include "Solver.h"
#include "engine/Director.h"
#include "engine/Journal.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "levels/ground_service/Phase5_LevelSelection.h"
#include "levels/ground_service/Phase5_TrolyParking.h"
#include "runner/Runner.h"
#include "runner/Selectors.h"
#include "shell/SettingButton.h"
#include "shell/globals.h"

namespace {

using Picker = Phase5_LevelSelection;
using Puzzle = Phase5_TrolyParking;

std::string point(const eng::Vec2& p) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f %.3f", p.x, p.y);
    return text;
}

// The way a trolley faces when it heads from cell a to cell b.
float facing(Puzzle* puzzle, int a, int b) {
    const eng::Vec2 from = puzzle->cellBox(a)->getPosition(), to = puzzle->cellBox(b)->getPosition();
    if (std::fabs(to.x - from.x) > std::fabs(to.y - from.y)) return to.x > from.x ? 90.0f : 270.0f;
    return to.y > from.y ? 0.0f : 180.0f;
}

float degrees360(float d) {
    const float r = std::fmod(d, 360.0f);
    return r < 0 ? r + 360.0f : r;
}

class TrolleyPuzzleTest : public LaunchedGameTest {
public:
    static eng::Settings& store() { return eng::Settings::instance(); }
    static int storedKey() { return store().getInt("Phase5_Level"); }
    static void storeKey(int value) {
        store().setInt("Phase5_Level", value);
        store().flush();
    }

    void run(const std::string& text) {
        ASSERT_EQ(play(text), runner::kPassed) << text << "\n" << out_.str();
    }
    void wait(double seconds) { run("wait " + std::to_string(seconds)); }

    template <class T>
    static T* running() {
        eng::Scene* s = eng::Director::instance().getRunningScene();
        return s ? dynamic_cast<T*>(s->firstLayer()) : nullptr;
    }
    template <class T>
    T* start(eng::Scene* scene) {
        eng::Director::instance().replaceScene(scene);
        eng::stepFrames(1);
        return running<T>();
    }
    Picker* openPicker() { return start<Picker>(Picker::createScene()); }
    // The puzzle of `level`, ready for touches (3.0 s in).
    Puzzle* openPuzzle(int level) {
        Phase5_Level = level;
        Puzzle* puzzle = start<Puzzle>(Puzzle::scene());
        wait(3.05);
        return puzzle;
    }

    void press(Puzzle* p, int cell) { run("press " + point(p->cellOnScreen(cell))); }
    void moveTo(Puzzle* p, int cell) { run("move " + point(p->cellOnScreen(cell))); }
    void moveToPoint(const eng::Vec2& at) { run("move " + point(at)); }
    // A lift, then past the 0.1 s that follows it.
    void release() {
        run("release");
        wait(0.12);
    }
    // One move per cell, from a press on the first.
    void drawPath(Puzzle* p, const std::vector<int>& cells) {
        press(p, cells.front());
        for (size_t k = 1; k < cells.size(); ++k) moveTo(p, cells[k]);
    }
    void draw(Puzzle* p, const std::vector<int>& cells) {
        drawPath(p, cells);
        release();
    }

    size_t mark() const { return eng::Journal::instance().size(); }
    static int count(size_t from, const std::string& kind, const std::string& subject) {
        int n = 0;
        const auto& events = eng::Journal::instance().events();
        for (size_t i = from; i < events.size(); ++i)
            n += events[i].kind == kind && events[i].subject == subject;
        return n;
    }
};

// Every sub-level in turn, each the highest open one: the picker offers it, the solver's paths
// are drawn a move per cell, the trolleys drive onto their stands, and the picker comes back
// with the next one open. A replay below the progress changes nothing.
TEST_F(TrolleyPuzzleTest, EverySubLevelPlaysFromThePickerBackToThePicker) {
    struct Case {
        int level;
        int keyBefore;
        int keyAfter;
    };
    std::vector<Case> cases;
    for (int level = 1; level <= trolley::kSubLevels; ++level) cases.push_back({level, level, level + 1});
    cases.push_back({5, 21, 21});
    for (const Case& c : cases) {
        SCOPED_TRACE("sub-level " + std::to_string(c.level) + ", key " + std::to_string(c.keyBefore));
        ASSERT_EQ(storedKey(), c.keyBefore);
        Picker* picker = openPicker();
        ASSERT_NE(picker, nullptr);
        wait(1.05);
        for (int n = 1; n <= Picker::kButtons; ++n)
            EXPECT_EQ(picker->button(n)->getOpacity(),
                      n <= c.keyBefore ? Picker::kAvailable : Picker::kLocked)
                << n;
        run("tap-node image:Phase5_level_" + std::to_string(c.level) + ".png");
        EXPECT_EQ(Phase5_Level, c.level);
        run("expect scene Phase5_TrolyParking within 2.1");
        Puzzle* puzzle = running<Puzzle>();
        ASSERT_NE(puzzle, nullptr);
        ASSERT_EQ(puzzle->subLevel(), c.level);
        wait(2.1);

        const auto paths = solver::solve(trolley::layoutOf(c.level));
        ASSERT_FALSE(paths.empty());
        const int trolleys = puzzle->trolleyCount();
        for (int t = 1; t <= trolleys; ++t) {
            drawPath(puzzle, paths[static_cast<size_t>(t)]);
            EXPECT_TRUE(puzzle->isConnected(t)) << "trolley " << t;
            EXPECT_EQ(puzzle->pathOf(t), paths[static_cast<size_t>(t)]);
            if (t < trolleys) release();
        }
        const size_t lift = mark();
        run("release");
        // Raised at the lift, and only for the highest open sub-level.
        EXPECT_EQ(storedKey(), c.keyAfter);
        EXPECT_EQ(count(lift, "setting flush", ""), c.keyAfter != c.keyBefore ? 1 : 0);
        run("expect sound \"trolly music.mp3\" within 0.25");
        const size_t drive = mark();

        double longest = 0;
        for (int t = 1; t <= trolleys; ++t)
            longest = std::max(longest, 0.4 + 0.8 * (paths[static_cast<size_t>(t)].size() - 1));
        wait(longest - 0.05);
        EXPECT_EQ(count(drive, "sound stop", "trolly music.mp3"), 0);
        wait(0.1);
        EXPECT_EQ(count(drive, "sound play", "particle 1.mp3"), trolleys);
        EXPECT_EQ(count(drive, "sound stop", "trolly music.mp3"), 1);
        for (int t = 1; t <= trolleys; ++t) {
            const auto& path = paths[static_cast<size_t>(t)];
            const eng::Vec2 at = puzzle->trolleySprite(t)->getPosition();
            const eng::Vec2 stand = puzzle->cellBox(puzzle->standCellOf(t))->getPosition();
            EXPECT_NEAR(at.x, stand.x, 0.01) << "trolley " << t;
            EXPECT_NEAR(at.y, stand.y, 0.01) << "trolley " << t;
            EXPECT_NEAR(degrees360(puzzle->trolleySprite(t)->getRotation()),
                        facing(puzzle, path[path.size() - 2], path.back()), 0.01)
                << "trolley " << t;
        }
        run("expect scene Phase5_LevelSelection within 5.2");
        EXPECT_EQ(storedKey(), c.keyAfter);
    }
    // The last sub-level solved: every button open.
    Picker* picker = openPicker();
    for (int n = 1; n <= Picker::kButtons; ++n)
        EXPECT_EQ(picker->button(n)->getOpacity(), Picker::kAvailable);
}

// Sub-level 1 on a fresh store, then the ways the progress could be lost.
TEST_F(TrolleyPuzzleTest, ProgressIsStoredAtTheSolvingLiftAndSurvivesMenuAndRelaunch) {
    struct Case {
        const char* name;
        double leaveAfter;  // seconds after the lift; negative: stay to the picker
    };
    const Case cases[] = {{"to the picker", -1}, {"Menu during the drive", 1.0}, {"Menu in the 4.0 s", 5.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeKey(1);
        Picker* picker = openPicker();
        wait(1.05);
        EXPECT_EQ(picker->button(1)->getOpacity(), Picker::kAvailable);
        EXPECT_EQ(picker->button(2)->getOpacity(), Picker::kLocked);
        run("tap-node image:Phase5_level_1.png");
        run("expect scene Phase5_TrolyParking within 2.1");
        wait(3.05);
        Puzzle* puzzle = running<Puzzle>();
        drawPath(puzzle, {24, 6, 7, 8, 25});
        const size_t lift = mark();
        run("release");
        EXPECT_EQ(count(lift, "setting write", "Phase5_Level"), 1);
        EXPECT_EQ(count(lift, "setting flush", ""), 1);
        if (c.leaveAfter >= 0) {
            wait(c.leaveAfter);
            run("tap-node image:Setting_menu.png\nexpect scene LevelScreen within 2");
        } else {
            run("expect scene Phase5_LevelSelection within 9");
        }
        EXPECT_EQ(count(lift, "setting write", "Phase5_Level"), 1);
        run("relaunch\nwait 2");
        EXPECT_EQ(storedKey(), 2);
        EXPECT_EQ(Phase5_Level, 2);
        picker = openPicker();
        EXPECT_EQ(picker->button(2)->getOpacity(), Picker::kAvailable);
        EXPECT_EQ(picker->button(3)->getOpacity(), Picker::kLocked);
    }
}

TEST_F(TrolleyPuzzleTest, PickerIgnoresEarlyLockedRepeatedAndStrayTaps) {
    struct Case {
        const char* name;
        int key;
        double waitFirst;
        std::vector<std::string> taps;  // button images, or "between"
        int chosen;                     // 0: nothing chosen
    };
    const Case cases[] = {
        {"before 1.0 s", 3, 0.5, {"Phase5_level_1.png"}, 0},
        {"a locked button", 3, 1.05, {"Phase5_level_4.png"}, 0},
        {"between buttons", 3, 1.05, {"between"}, 0},
        {"no progress", 0, 1.05, {"Phase5_level_1.png"}, 0},
        {"after a choice", 3, 1.05, {"Phase5_level_2.png", "Phase5_level_3.png", "Phase5_level_1.png"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeKey(c.key);
        Phase5_Level = 9;
        Picker* picker = openPicker();
        wait(c.waitFirst);
        for (const std::string& tap : c.taps) {
            if (tap == "between")
                run("tap " + point(picker->convertToWorldSpace({312.5f, 590})));
            else
                run("tap-node image:" + tap);
        }
        run("back");
        wait(0.5);
        EXPECT_EQ(Phase5_Level, c.chosen ? c.chosen : 9);
        for (int n = 1; n <= Picker::kButtons; ++n) {
            const int expected = n == c.chosen ? Picker::kChosen
                                 : n <= c.key  ? Picker::kAvailable
                                               : Picker::kLocked;
            EXPECT_EQ(picker->button(n)->getOpacity(), expected) << n;
        }
        EXPECT_EQ(running<Picker>(), picker);
    }
}

// Sub-level 2: trolleys on a5 (19), c5 (21) and e5 (23) with stands on a1 (1), c1 (3), e1 (5);
// row 2 is a2 (24), b2-d2 (6-8), e2 (25); rows 3 to 5 are 9-13, 14-18, 19-23.
TEST_F(TrolleyPuzzleTest, DrawingRules) {
    struct Case {
        const char* name;
        std::vector<int> moves;  // pressed on the first, one move per cell after
        std::vector<int> path;   // trolley 1's path then
    };
    const Case cases[] = {
        {"a straight run", {19, 14, 9}, {19, 14, 9}},
        {"into another trolley's start", {19, 20, 21}, {19, 20}},
        {"into another trolley's stand", {19, 14, 9, 10, 11, 7, 3}, {19, 14, 9, 10, 11, 7}},
        {"a diagonal", {19, 15}, {19}},
        {"a skipped cell", {19, 9}, {19}},
        {"back into the previous cell cuts", {19, 14, 9, 24, 9}, {19, 14}},
        {"back onto the start restarts", {19, 14, 19}, {19}},
        {"turning corners", {19, 14, 15, 10, 9, 24}, {19, 14, 15, 10, 9, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Puzzle* puzzle = openPuzzle(2);
        drawPath(puzzle, c.moves);
        EXPECT_EQ(puzzle->pathOf(1), c.path);
        EXPECT_EQ(puzzle->selectedTrolley(), 1);
        release();
        EXPECT_EQ(puzzle->pathOf(1), c.path);
        EXPECT_EQ(puzzle->selectedTrolley(), c.path.size() > 1 ? 1 : 0);
        for (int cell = 1; cell <= puzzle->cellCount(); ++cell) {
            const bool inPath = std::find(c.path.begin(), c.path.end(), cell) != c.path.end();
            EXPECT_EQ(puzzle->cellBox(cell)->getTag() != Puzzle::kFreeCell, inPath) << "cell " << cell;
        }
    }
}

TEST_F(TrolleyPuzzleTest, TouchingTheTrolleyRestartsItsPathAndClearsItsConnection) {
    Puzzle* puzzle = openPuzzle(2);
    draw(puzzle, {19, 14, 9, 24, 1});
    ASSERT_TRUE(puzzle->isConnected(1));
    // It stays selected, but drags do nothing for a connected trolley: a move into b1, next to
    // its stand, draws nothing.
    ASSERT_EQ(puzzle->selectedTrolley(), 1);
    press(puzzle, 2);
    moveTo(puzzle, 2);
    release();
    EXPECT_EQ(puzzle->pathOf(1), (std::vector<int>{19, 14, 9, 24, 1}));
    press(puzzle, 19);
    EXPECT_FALSE(puzzle->isConnected(1));
    EXPECT_EQ(puzzle->pathOf(1), std::vector<int>{19});
    EXPECT_EQ(puzzle->headDirection(), trolley::kNone);
    release();
    EXPECT_EQ(puzzle->selectedTrolley(), 0);
}

TEST_F(TrolleyPuzzleTest, NoReversalAfterACutBackToTheStartUntilTheTrolleyIsTouched) {
    Puzzle* puzzle = openPuzzle(2);
    // Trolley 2 on c5 steps right to d5 (22), then the finger comes down on d5: a cut to the start.
    draw(puzzle, {21, 22});
    press(puzzle, 22);
    EXPECT_EQ(puzzle->pathOf(2), std::vector<int>{21});
    EXPECT_EQ(puzzle->headDirection(), trolley::kRight);
    moveTo(puzzle, 21);
    moveTo(puzzle, 20);
    EXPECT_EQ(puzzle->pathOf(2), std::vector<int>{21}) << "a reversal";
    release();
    draw(puzzle, {21, 20});
    EXPECT_EQ(puzzle->pathOf(2), (std::vector<int>{21, 20}));
}

// A touch on a connected trolley's own stand cell cuts the stand off; the trolley is connected
// no more, so lifting with every other trolley connected starts no drive that would leave it a
// cell short of its stand.
TEST_F(TrolleyPuzzleTest, ATouchOnTheStandCellCutsTheConnection) {
    storeKey(2);
    Puzzle* puzzle = openPuzzle(2);
    draw(puzzle, {21, 16, 11, 7, 3});
    draw(puzzle, {19, 14, 9, 24, 1});
    ASSERT_TRUE(puzzle->isConnected(1));
    press(puzzle, 1);
    EXPECT_FALSE(puzzle->isConnected(1));
    EXPECT_EQ(puzzle->pathOf(1), (std::vector<int>{19, 14, 9, 24}));
    EXPECT_EQ(puzzle->cellBox(1)->getTag(), Puzzle::kFreeCell);
    release();
    draw(puzzle, {23, 18, 13, 25, 5});
    wait(1.0);
    EXPECT_FALSE(puzzle->busy()) << "the drive started with trolley 1 short of its stand";
    EXPECT_EQ(storedKey(), 2);
    // Drawn on to the stand, it counts again.
    press(puzzle, 24);
    moveTo(puzzle, 24);
    moveTo(puzzle, 1);
    EXPECT_TRUE(puzzle->isConnected(1));
    release();
    wait(0.2);
    EXPECT_TRUE(puzzle->busy());
    EXPECT_EQ(storedKey(), 3);
}

TEST_F(TrolleyPuzzleTest, TouchesBeforeThreeSecondsOrRightAfterALiftAreIgnored) {
    Phase5_Level = 2;
    Puzzle* puzzle = start<Puzzle>(Puzzle::scene());
    wait(2.9);
    EXPECT_FALSE(puzzle->touchOn());
    run("tap " + point(puzzle->cellOnScreen(19)));
    EXPECT_EQ(puzzle->selectedTrolley(), 0);
    wait(0.15);
    EXPECT_TRUE(puzzle->touchOn());
    run("tap " + point(puzzle->cellOnScreen(19)));
    EXPECT_EQ(puzzle->selectedTrolley(), 0);  // lifted at once: deselected
    EXPECT_FALSE(puzzle->touchOn());
    // Within 0.1 s of that lift a press on trolley 2 goes nowhere.
    run("press " + point(puzzle->cellOnScreen(21)) + "\nmove " + point(puzzle->cellOnScreen(16)) +
        "\nrelease");
    EXPECT_EQ(puzzle->pathOf(2), std::vector<int>{});
    wait(0.12);
    draw(puzzle, {21, 16});
    EXPECT_EQ(puzzle->pathOf(2), (std::vector<int>{21, 16}));
}

TEST_F(TrolleyPuzzleTest, BackDoesNothing) {
    Puzzle* puzzle = openPuzzle(2);
    draw(puzzle, {19, 14});
    wait(1.0);
    run("back");
    wait(1.0);
    EXPECT_EQ(running<Puzzle>(), puzzle);
    EXPECT_EQ(puzzle->pathOf(1), (std::vector<int>{19, 14}));
}

// The path grows as the finger moves; a cancel ends the drawing as a lift does and completes
// nothing the moves had not.
TEST_F(TrolleyPuzzleTest, ACancelEndsTheDrawingAsALift) {
    storeKey(2);
    Puzzle* puzzle = openPuzzle(2);
    drawPath(puzzle, {19, 14, 9});
    run("cancel");
    wait(0.12);
    EXPECT_EQ(puzzle->pathOf(1), (std::vector<int>{19, 14, 9}));
    EXPECT_FALSE(puzzle->isConnected(1));
    EXPECT_TRUE(puzzle->touchOn());
    draw(puzzle, {21, 16, 11, 7, 3});
    draw(puzzle, {23, 18, 13, 25, 5});
    press(puzzle, 9);  // a cut at a3 keeps a4 as the head
    moveTo(puzzle, 9);
    moveTo(puzzle, 24);
    moveTo(puzzle, 1);
    run("cancel");
    EXPECT_EQ(storedKey(), 3);
    run("expect sound \"trolly music.mp3\" within 0.25");
    EXPECT_TRUE(puzzle->busy());
}

// A second finger on another trolley while a path is drawn neither takes that trolley nor, on
// its lift, cuts the first finger off: the path goes on following the first.
TEST_F(TrolleyPuzzleTest, ASecondFingerLeavesThePathBeingDrawnToTheFirst) {
    Puzzle* puzzle = openPuzzle(2);
    drawPath(puzzle, {19, 14});
    const eng::Vec2 other = puzzle->cellOnScreen(21);
    secondFinger(eng::TouchPhase::Began, other);
    secondFinger(eng::TouchPhase::Ended, other);
    wait(0.12);
    moveTo(puzzle, 9);
    EXPECT_EQ(puzzle->selectedTrolley(), 1);
    EXPECT_EQ(puzzle->pathOf(1), (std::vector<int>{19, 14, 9}));
    EXPECT_EQ(puzzle->pathOf(2), std::vector<int>{});
    release();
    draw(puzzle, {21, 16});
    EXPECT_EQ(puzzle->pathOf(2), (std::vector<int>{21, 16}));
}

TEST_F(TrolleyPuzzleTest, TheHandShowsTheWayOnlyWhileNothingButTheFirstSubLevelIsOpen) {
    for (int key : {1, 2}) {
        SCOPED_TRACE("key " + std::to_string(key));
        storeKey(key);
        Phase5_Level = 1;
        Puzzle* puzzle = start<Puzzle>(Puzzle::scene());
        wait(2.45);
        EXPECT_FALSE(puzzle->handHint()->isVisible());
        wait(0.1);
        EXPECT_EQ(puzzle->handHint()->isVisible(), key == 1);
        wait(0.5);
        press(puzzle, 24);
        EXPECT_FALSE(puzzle->handHint()->isVisible());
        EXPECT_EQ(puzzle->handHint()->getNumberOfRunningActions(), 0);
        release();
    }
}

}  // namespace

// The twenty trolley layouts as data: their sizes against the global tables, their cells and
// trolleys, the move rule over their geometry, the sprite sizes, and a solution for each.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "Solver.h"
#include "engine/Assets.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "levels/ground_service/TrolleyLayouts.h"
#include "shell/globals.h"

namespace {

using trolley::Layout;
using trolley::layoutOf;

const eng::Vec2 kUnit{1, 1};

// The cell box of cell c in layer space, as the puzzle makes it.
eng::Rect cellBox(const Layout& layout, int c) {
    const eng::Size image = eng::Assets::instance().imageSize("Ph5_DummyBox.png");
    const float w = image.width * layout.boxScale, h = image.height * layout.boxScale;
    return {layout.centres[c].x - w / 2, layout.centres[c].y - h / 2, w, h};
}

// The direction from cell a to cell b when they are grid neighbours, else kNone.
trolley::Direction gridStep(const Layout& layout, int a, int b) {
    const int dc = layout.cells[b].column - layout.cells[a].column,
              dr = layout.cells[b].row - layout.cells[a].row;
    if (dc == 1 && dr == 0) return trolley::kRight;
    if (dc == -1 && dr == 0) return trolley::kLeft;
    if (dc == 0 && dr == -1) return trolley::kUp;  // rows count from the top
    if (dc == 0 && dr == 1) return trolley::kDown;
    return trolley::kNone;
}

class LayoutsTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Assets::instance().load(); }
    // The sprites made here are released with the pool, as after a frame.
    void TearDown() override { eng::ReleasePool::instance().drain(); }
};

TEST_F(LayoutsTest, TablesHoldNothingOutsideTheTwentySubLevels) {
    EXPECT_EQ(LevelMaxTroly[0], 0);
    EXPECT_EQ(LevelMaxBox[0], 0);
    EXPECT_EQ(LevelBoxSize[0], 0);
    EXPECT_EQ(LevelMaxBox[21], 0);
    for (int i = 21; i < 25; ++i) EXPECT_EQ(LevelMaxTroly[i] + LevelBoxSize[i], 0) << i;
    EXPECT_EQ(layoutOf(0).cellCount, 0);
    EXPECT_EQ(layoutOf(21).trolleyCount, 0);
}

TEST_F(LayoutsTest, EachLayoutHasItsTablesCellsAndTrolleys) {
    for (int level = 1; level <= trolley::kSubLevels; ++level) {
        SCOPED_TRACE("sub-level " + std::to_string(level));
        const Layout& layout = layoutOf(level);
        EXPECT_EQ(LevelBoxSize[level], 1);
        ASSERT_EQ(layout.cellCount, LevelMaxBox[level]);
        ASSERT_EQ(layout.trolleyCount, LevelMaxTroly[level]);
        std::set<std::pair<int, int>> cells;
        for (int c = 1; c <= layout.cellCount; ++c) {
            const trolley::GridCell& g = layout.cells[c];
            EXPECT_GE(g.column, 1);
            EXPECT_LE(g.column, trolley::gridColumns(layout.grid));
            EXPECT_GE(g.row, 1);
            EXPECT_LE(g.row, trolley::gridRows(layout.grid));
            cells.insert({g.column, g.row});
        }
        EXPECT_EQ(static_cast<int>(cells.size()), layout.cellCount) << "a cell is listed twice";
        std::set<int> ends;
        for (int t = 1; t <= layout.trolleyCount; ++t) {
            for (int c : {layout.trolleys[t].start, layout.trolleys[t].stand}) {
                EXPECT_GE(c, 1);
                EXPECT_LE(c, layout.cellCount);
                ends.insert(c);
            }
        }
        EXPECT_EQ(static_cast<int>(ends.size()), 2 * layout.trolleyCount) << "starts and stands share a cell";
    }
}

TEST_F(LayoutsTest, NamedCellsSitWhereTheGridsPutThem) {
    struct Case {
        int level, cell;
        float x, y;
    };
    const Case cases[] = {
        {1, 24, 195, 570},  // a2, the first trolley's start
        {1, 25, 688, 570},  // e2, its stand
        {3, 13, 135, 380},  // a3, off its row's line
        {3, 12, 135, 220},  // a4
        {10, 38, 748, 190}, {20, 40, 134, 599}, {19, 4, 236, 393},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.cell));
        EXPECT_EQ(layoutOf(c.level).centres[c.cell].x, c.x);
        EXPECT_EQ(layoutOf(c.level).centres[c.cell].y, c.y);
    }
}

// The rule the puzzle applies to each move, tried at points all over every cell box from every
// head cell: it steps exactly into the grid neighbours, in their direction, and the boxes never
// overlap, so a legal step is never diagonal, never skips a cell and never lands in two cells.
TEST_F(LayoutsTest, TheMoveRuleAllowsExactlyTheGridNeighbours) {
    constexpr int kSamples = 9;
    for (int level = 1; level <= trolley::kSubLevels; ++level) {
        SCOPED_TRACE("sub-level " + std::to_string(level));
        const Layout& layout = layoutOf(level);
        const eng::Size box = cellBox(layout, 1).size;
        for (int i = 1; i <= layout.cellCount; ++i) {
            const eng::Rect target = cellBox(layout, i);
            for (int a = 0; a < kSamples; ++a)
                for (int b = 0; b < kSamples; ++b) {
                    const eng::Vec2 p{target.minX() + target.size.width * a / (kSamples - 1),
                                      target.minY() + target.size.height * b / (kSamples - 1)};
                    for (int other = 1; other <= layout.cellCount; ++other)
                        ASSERT_FALSE(other != i && cellBox(layout, other).containsPoint(p))
                            << "cells " << i << " and " << other << " overlap";
                    for (int head = 1; head <= layout.cellCount; ++head) {
                        if (head == i) continue;
                        const eng::Vec2 from = layout.centres[head];
                        const trolley::Direction d = trolley::withinReach(from, p, box)
                                                         ? trolley::stepDirection(from, p, box, kUnit)
                                                         : trolley::kNone;
                        if (d != trolley::kNone) {
                            ASSERT_EQ(d, gridStep(layout, head, i)) << "from " << head << " into " << i;
                        }
                    }
                }
            for (int head = 1; head <= layout.cellCount; ++head) {
                const trolley::Direction expected = gridStep(layout, head, i);
                if (expected == trolley::kNone) continue;
                const eng::Vec2 from = layout.centres[head], to = layout.centres[i];
                EXPECT_TRUE(trolley::withinReach(from, to, box));
                EXPECT_EQ(trolley::stepDirection(from, to, box, kUnit), expected) << head << " > " << i;
            }
        }
    }
}

// A trolley or stand fits inside its cell whichever way it faces, so a touch on a trolley is a
// touch on its start cell and never on a neighbour.
TEST_F(LayoutsTest, TrolleysAndStandsFitInsideTheirCells) {
    for (int level = 1; level <= trolley::kSubLevels; ++level) {
        SCOPED_TRACE("sub-level " + std::to_string(level));
        const Layout& layout = layoutOf(level);
        for (int t = 1; t <= layout.trolleyCount; ++t) {
            const std::string colour = std::to_string(t);
            const std::pair<const char*, int> sprites[] = {{"troly", layout.trolleys[t].start},
                                                           {"stand", layout.trolleys[t].stand}};
            for (const auto& [kind, cell] : sprites) {
                eng::Sprite* s = eng::Sprite::create("Ph5_size1_color" + colour + "_" + kind + ".png");
                s->setScale(layout.spriteScale);
                if (std::string(kind) == "troly") s->setAnchorPoint({0.55f, 0.5f});
                s->setPosition(layout.centres[cell]);
                const eng::Rect home = cellBox(layout, cell);
                for (float rotation : {0.0f, 90.0f, -90.0f, 180.0f}) {
                    s->setRotation(rotation);
                    const eng::Rect b = s->getBoundingBox();
                    EXPECT_FALSE(b.empty());
                    EXPECT_TRUE(home.containsPoint(b.origin) && home.containsPoint({b.maxX(), b.maxY()}))
                        << kind << " " << t << " at rotation " << rotation;
                }
            }
        }
    }
}

TEST_F(LayoutsTest, EverySubLevelHasASolution) {
    for (int level = 1; level <= trolley::kSubLevels; ++level) {
        SCOPED_TRACE("sub-level " + std::to_string(level));
        const Layout& layout = layoutOf(level);
        const auto paths = solver::solve(layout);
        ASSERT_EQ(static_cast<int>(paths.size()), layout.trolleyCount + 1) << "no solution";
        std::set<int> used;
        const auto next = solver::neighbours(layout);
        for (int t = 1; t <= layout.trolleyCount; ++t) {
            const auto& path = paths[static_cast<size_t>(t)];
            ASSERT_GE(path.size(), 2u);
            EXPECT_EQ(path.front(), layout.trolleys[t].start);
            EXPECT_EQ(path.back(), layout.trolleys[t].stand);
            for (size_t k = 0; k < path.size(); ++k) {
                EXPECT_TRUE(used.insert(path[k]).second) << "cell " << path[k] << " used twice";
                if (k > 0) {
                    EXPECT_NE(gridStep(layout, path[k - 1], path[k]), trolley::kNone);
                }
            }
        }
    }
}

TEST_F(LayoutsTest, TheFirstTwoSubLevelsAreTheStraightRuns) {
    EXPECT_EQ(solver::solve(layoutOf(1))[1], (std::vector<int>{24, 6, 7, 8, 25}));
    const auto second = solver::solve(layoutOf(2));
    EXPECT_EQ(second[1], (std::vector<int>{19, 14, 9, 24, 1}));
    EXPECT_EQ(second[2], (std::vector<int>{21, 16, 11, 7, 3}));
    EXPECT_EQ(second[3], (std::vector<int>{23, 18, 13, 25, 5}));
}

}  // namespace

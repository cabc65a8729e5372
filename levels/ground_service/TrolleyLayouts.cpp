/*
 * Turns compact text lists of grid cells into ready-to-use puzzle layouts, and holds the
 * arithmetic that judges a finger's step from one cell to the next. The first call to layoutOf
 * builds the layouts for all sub-levels in one go: each source row is expanded into numbered cells
 * with centres, then its nudge, trolleys and scales are added. Later calls only look up the
 * finished table. The step tests and the grid size queries keep no state and can be called in any
 * order.
 */
#include "levels/ground_service/TrolleyLayouts.h"

#include <cmath>

#include "engine/Log.h"

namespace trolley {

namespace {

constexpr int kGrids = 10;
constexpr int kMaxColumns = 7;
constexpr int kMaxRows = 6;

// Column x and row y of each grid, in design points; 0 ends a short list.
struct Grid {
    float columns[kMaxColumns];
    // Rows run from the top down with falling y, so y grows upwards, as stepDirection also
    // assumes.
    float rows[kMaxRows];
};

// Index 0 is G1.
const Grid kGridTable[kGrids] = {
    {{195, 319, 442, 566, 688}, {690, 570, 445, 323, 200}},
    {{135, 287, 440, 595, 750}, {680, 525, 375, 220}},
    {{135, 288, 442, 597, 750}, {680, 526, 373, 219}},
    {{184, 285, 388, 490, 593, 695}, {705, 604, 501, 399, 296, 194}},
    {{186, 288, 391, 493, 596, 698}, {700, 599, 496, 394, 291, 189}},
    {{135, 236, 339, 441, 543, 645, 748}, {700, 599, 496, 394, 291, 190}},
    {{197, 319, 442, 566, 688}, {690, 569, 445, 323, 200}},
    {{128, 250, 373, 496, 618, 741}, {691, 569, 446, 324, 201}},
    {{186, 288, 391, 493, 595, 698}, {700, 599, 496, 394, 291, 189}},
    {{134, 236, 339, 441, 543, 646, 748}, {700, 599, 496, 393, 291, 189}},
};

// A cell that leaves its grid line.
struct Nudge {
    // Cell 0 means no nudge, since numbering starts at 1.
    int cell = 0;
    float y = 0;
};

// A sub-level as written: the cells in number order, where "a1-e1" runs along a row.
struct Source {
    int grid;
    // The order here fixes the cell numbers that trolleys and nudge refer to, so reordering a list
    // moves them to other cells. In sub-level 1, a1-e1 takes 1 to 5, b2-d2 6 to 8, the next three
    // rows 9 to 23, then a2 is 24 and e2 is 25; its trolley {24, 25} therefore goes from a2 to e2.
    const char* cells;
    Trolley trolleys[6];  // from index 1, ended by a zero start
    float boxScale;
    float spriteScale;
    float pieceScale;
    Nudge nudge;
};

// clang-format off
const Source kSources[kSubLevels] = {
    {1, "a1-e1 b2-d2 a3-e3 a4-e4 a5-e5 a2 e2",
     {{}, {24, 25, 90, 90}}, 0.94f, 1.0f, 1.0f, {}},
    {1, "a1-e1 b2-d2 a3-e3 a4-e4 a5-e5 a2 e2",
     {{}, {19, 1, 0, 0}, {21, 3, 0, 0}, {23, 5, 0, 0}}, 0.94f, 1.0f, 1.0f, {}},
    {2, "a1-e1 d3-e3 e4 d4 c4 b4 a4 a3 a2 d2-e2",
     {{}, {13, 15, 0, 90}, {14, 16, 0, 90}}, 1.15f, 1.0f, 1.15f, {13, 380}},
    {3, "a1-e1 a2 c2-e2 a3-c3 e3 a4-e4",
     {{}, {1, 11, 0, 90}, {18, 8, 0, 90}}, 1.15f, 1.0f, 1.15f, {}},
    {3, "a1-e1 a2 c2-e2 a3-b3 d3-e3 a4-e4 b2",
     {{}, {19, 8, 0, 0}, {18, 14, 0, 90}, {12, 11, 0, 90}}, 1.15f, 1.0f, 1.15f, {}},
    {1, "a1-e1 b2-d2 a3-e3 a4-c4 e2 e4 a5-e5 a2",
     {{}, {15, 23, 90, 0}, {4, 24, 180, 0}, {14, 22, 90, 0}, {5, 6, 180, 0}}, 0.94f, 1.0f, 1.0f, {}},
    {1, "a1 a2 c1-e1 e2 c2-d2 a3-b3 e5 d3-e3 a4-e4 a5-d5",
     {{}, {10, 3, 0, 0}, {4, 1, -90, 0}}, 0.94f, 1.0f, 1.0f, {}},
    {4, "a2-f2 a3-f3 a4-f4 a5-f5 a6-f6 d1-f1",
     {{}, {26, 10, 180, 0}, {23, 5, -90, 0}, {27, 25, -90, 90}}, 0.8f, 0.8f, 1.0f, {}},
    {5, "c1 b2-f2 a3-b3 d1-e1 e3-f3 a4-b4 f1 f6 e4-f4 a5-f5 a6-e6",
     {{}, {8, 25, 90, 0}, {5, 23, -90, 90}, {7, 20, 90, 0}}, 0.8f, 0.8f, 1.0f, {}},
    {6, "a1-g1 a2-g2 a3-c3 f3-g3 a4-c4 e4-g4 a5-c5 e5-g5 a6-g6",
     {{}, {29, 33, 180, 90}, {35, 32, 180, 90}, {34, 17, 180, 90}}, 0.78f, 0.8f, 1.0f, {}},
    {7, "a1-e1 a2-e2 a3-e3 a4-e4 a5-e5",
     {{}, {11, 8, 90, 0}, {18, 1, -90, 0}, {22, 5, 180, 90}, {21, 13, 180, 0}}, 0.94f, 1.0f, 1.0f, {}},
    {8, "a1-f1 a2-f2 a3-f3 a4-f4 a5-f5",
     {{}, {1, 5, 180, 0}, {26, 14, 180, 0}, {13, 6, 180, 0}, {25, 23, 180, 0}}, 0.94f, 1.0f, 1.0f, {}},
    {7, "a1-e1 a2-e2 a3-e3 a4-e4 a5-e5",
     {{}, {5, 14, 90, 90}, {25, 2, 90, 90}, {3, 10, 90, 90}, {1, 21, 90, 90}}, 0.94f, 1.0f, 1.0f, {}},
    {9, "a1-f1 a2-f2 a3-b3 f3 a4 d4-f4 a5 c5-f5 a6-f6",
     {{}, {20, 23, 90, 90}, {18, 21, 0, 0}, {16, 30, 90, 90}, {11, 14, 0, 90}}, 0.79f, 0.8f, 1.0f, {}},
    {9, "a1-f1 a2-f2 a3-b3 f3 a4 c3 c4 f4 a5 c5-f5 a6-f6",
     {{}, {6, 27, -90, 90}, {17, 8, -90, 90}, {30, 21, -90, 90}, {9, 23, -90, 90}}, 0.79f, 0.8f, 1.0f, {}},
    {9, "a1-f1 a2-b2 c4 e3 e2-f2 a3-b3 f3 a4 d4-f4 a5 c5-f5 a6-f6 b5 b4",
     {{}, {8, 31, 0, 0}, {10, 6, 0, 90}, {25, 17, 0, 0}, {5, 7, 0, 90}, {32, 23, 0, 0}}, 0.79f, 0.8f, 1.0f, {}},
    {9, "a1-f1 a2-f2 a3-b3 f3 a4 c3 c4 f4 a5 c5-f5 a6-f6 b5 b4",
     {{}, {20, 30, 0, 90}, {5, 14, 0, 90}, {1, 15, 0, 90}, {6, 17, 0, 90}}, 0.79f, 0.8f, 1.0f, {}},
    {10, "a1-g1 b2-g2 a3-g3 a4 c4-g4 a5 c5-g5 a6-g6",
     {{}, {1, 30, 0, 0}, {18, 22, 0, 90}, {26, 21, -90, 90}, {14, 12, 0, 0}, {28, 24, 0, 0}}, 0.79f, 0.8f, 1.0f, {}},
    {10, "a2 b1-c1 b4 e1-g1 b2-c2 b5 e2-g2 a3-g3 a4 c4-g4 a5 c5-g5 a6-g6",
     {{}, {3, 15, 0, 0}, {28, 5, 180, 0}, {7, 23, 0, 0}, {17, 24, 180, 0}, {33, 2, 180, 0}}, 0.79f, 0.8f, 1.0f, {}},
    {10, "a1-g1 b4 c2-g2 a3 b5 c3-g3 a4 c4-g4 a5 c5-g5 a6-g6 a2",
     {{}, {23, 2, 180, 90}, {7, 31, 0, 90}, {1, 6, 180, 90}, {26, 27, 180, 90}, {5, 17, 180, 90}}, 0.79f, 0.8f, 1.0f, {}},
};
// clang-format on

int countOf(const float* values, int capacity) {
    // Zero is the end mark, so no real coordinate may be 0. A full list has no end mark and stops
    // at the capacity instead.
    int n = 0;
    while (n < capacity && values[n] != 0.0f) ++n;
    return n;
}

// "c4" as column 3, row 4; false for anything else.
bool readCell(const char*& p, GridCell& cell) {
    // The tests run left to right, so p[1] is read only after a letter and never lies past the
    // string's terminator. On failure p stays where it was.
    if (*p < 'a' || *p > 'z' || p[1] < '1' || p[1] > '9') return false;
    cell.column = *p - 'a' + 1;
    cell.row = p[1] - '0';
    p += 2;
    return true;
}

// Appends the cells of one sub-level's list; a cell off its grid or past the capacity ends it
// with a log line, so a bad list shows in the data test rather than as a crash.
void expandCells(const Source& src, int subLevel, Layout& out) {
    const Grid& grid = kGridTable[src.grid - 1];
    const int columns = countOf(grid.columns, kMaxColumns), rows = countOf(grid.rows, kMaxRows);
    auto append = [&](const GridCell& c) {
        // Tested before the count goes up, so the writes below stay inside the arrays, whose last
        // index is kMaxCells. Cells appended before a refusal are kept.
        if (c.column > columns || c.row > rows || out.cellCount >= kMaxCells) {
            eng::logf("trolley layout %d: cell %c%d is off its grid", subLevel, 'a' + c.column - 1, c.row);
            return false;
        }
        ++out.cellCount;
        out.cells[out.cellCount] = c;
        out.centres[out.cellCount] = {grid.columns[c.column - 1], grid.rows[c.row - 1]};
        return true;
    };
    for (const char* p = src.cells; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        GridCell first, last;
        if (!readCell(p, first)) break;
        last = first;
        // The comma steps over the dash before the second cell is read. If that cell is malformed
        // the whole list ends here, and the run's first cell is not added either.
        if (*p == '-' && (++p, !readCell(p, last))) break;
        // A run goes along one row.
        if (last.row != first.row || last.column < first.column) last = first;
        // A single cell is a run of length one. A run across rows or backwards was cut to its
        // first cell above, so "a1-c2" would give just a1.
        for (int col = first.column; col <= last.column; ++col)
            if (!append({col, first.row})) return;
    }
}

Layout build(int subLevel) {
    Layout out;
    const Source& src = kSources[subLevel - 1];
    out.grid = src.grid;
    expandCells(src, subLevel, out);
    // Only the centre's height changes; the cell keeps its column and row. In sub-level 3, cell 13
    // is a3, whose y goes from the grid's 375 to 380.
    if (src.nudge.cell > 0 && src.nudge.cell <= out.cellCount) out.centres[src.nudge.cell].y = src.nudge.y;
    // The bound of 6 is the size of the source array: a sub-level with five trolleys fills it and
    // has no zero start to end the loop.
    for (int t = 1; t <= kMaxTrolleys && t < 6 && src.trolleys[t].start; ++t) {
        out.trolleys[t] = src.trolleys[t];
        out.trolleyCount = t;
    }
    out.boxScale = src.boxScale;
    out.spriteScale = src.spriteScale;
    out.pieceScale = src.pieceScale;
    return out;
}

struct Table {
    Layout layouts[kSubLevels + 1];
    Table() {
        // Entry 0 is left as a default Layout with no cells or trolleys, which is what layoutOf
        // hands out for a number out of range.
        for (int level = 1; level <= kSubLevels; ++level) layouts[level] = build(level);
    }
};

}  // namespace

const Layout& layoutOf(int subLevel) {
    // Built once, on first use, and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const Table table;
    return subLevel >= 1 && subLevel <= kSubLevels ? table.layouts[subLevel] : table.layouts[0];
}

int gridColumns(int grid) {
    // Uses the same count that expandCells checks cells against; an unknown grid has size 0.
    return grid >= 1 && grid <= kGrids ? countOf(kGridTable[grid - 1].columns, kMaxColumns) : 0;
}

bool withinReach(const eng::Vec2& head, const eng::Vec2& p, const eng::Size& box) {
    // Straight-line distance, so diagonal offsets count in full. With a box 100 high, 149 away is
    // within reach and 150 is not.
    return head.distance(p) < 1.5f * box.height;
}

Direction stepDirection(const eng::Vec2& head, const eng::Vec2& p, const eng::Size& box,
                        const eng::Vec2& scale) {
    const float dx = p.x - head.x, dy = p.y - head.y;
    // Head, finger and box must share one coordinate space; scale stretches only the 80-point
    // threshold. With a 100 by 100 box and scale 1, an offset of (90, 30) gives kRight, while (90,
    // 60) is off both lines and gives kNone.
    const bool onRow = std::fabs(dy) < 0.5f * box.height, onColumn = std::fabs(dx) < 0.5f * box.width;
    // The row is tried before the column, which matters only if the box exceeds 160 scaled points
    // both ways; otherwise no offset can pass both tests.
    if (dx > 80 * scale.x && onRow) return kRight;
    if (-dx > 80 * scale.x && onRow) return kLeft;
    if (dy > 80 * scale.y && onColumn) return kUp;
    if (-dy > 80 * scale.y && onColumn) return kDown;
    return kNone;
}

int gridRows(int grid) {
    return grid >= 1 && grid <= kGrids ? countOf(kGridTable[grid - 1].rows, kMaxRows) : 0;
}

}  // namespace trolley

#pragma once
// The twenty sub-levels of the trolley-parking puzzle: each places its cells on one of ten grids
// and its trolleys on start and stand cells. Cells are numbered from 1 and trolleys from 1;
// index 0 of every array stays empty.
#include "engine/Types.h"

namespace trolley {

constexpr int kSubLevels = 20;
constexpr int kMaxCells = 49;
constexpr int kMaxTrolleys = 9;

struct Trolley {
    int start = 0;  // cell
    int stand = 0;  // cell
    float trolleyRotation = 0.0f;
    float standRotation = 0.0f;
};

// A grid cell: column 1 is a, row 1 the top row.
struct GridCell {
    int column = 0;
    int row = 0;
};

// One sub-level, its cell list expanded. Centres are design points.
struct Layout {
    int grid = 0;  // 1 to 10
    int cellCount = 0;
    GridCell cells[kMaxCells + 1];
    eng::Vec2 centres[kMaxCells + 1];
    int trolleyCount = 0;
    Trolley trolleys[kMaxTrolleys + 1];
    float boxScale = 1.0f;     // the cell boxes
    float spriteScale = 1.0f;  // trolleys and stands, on top of the uniform scale
    float pieceScale = 1.0f;   // path pieces and stubs, on top of the uniform scale
};

// The layout of sub-level 1 to 20; any other number gives an empty layout.
const Layout& layoutOf(int subLevel);

// The grid's size, for checks: its column and row counts.
int gridColumns(int grid);
int gridRows(int grid);

// Direction codes of a path's steps.
enum Direction { kNone = 0, kRight = 1, kUp = 2, kLeft = 3, kDown = 4 };

// The move rule. A finger at `p` may step from the head cell centred at `head` only while it is
// less than 1.5 cell heights away; the step's direction is the first axis on which it has gone
// more than 80 design points while staying within half a cell of the head's line. `box` is a
// cell box's size, `scale` the design-to-window factors.
bool withinReach(const eng::Vec2& head, const eng::Vec2& p, const eng::Size& box);
Direction stepDirection(const eng::Vec2& head, const eng::Vec2& p, const eng::Size& box,
                        const eng::Vec2& scale);

}  // namespace trolley

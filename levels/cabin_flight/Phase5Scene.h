#pragma once
// Words the cabin scene's files share, on top of the level kit's.
#include "levels/cabin_flight/Phase5Data.h"
#include "shell/Vocabulary.h"

namespace cabin {

using shell::kOpacityArmed;
using shell::kOpacityUsed;
using shell::kParked;
using shell::numbered;
using shell::playEffect;

// A design point on the scene layer.
inline eng::Vec2 at(Point p) { return shell::design(p.x, p.y); }
// A point in a parent node's own space, which is not scaled again.
inline eng::Vec2 local(Point p) { return {p.x, p.y}; }

}  // namespace cabin

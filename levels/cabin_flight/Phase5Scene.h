#pragma once
// Words the cabin scene's files share, on top of the level kit's.
#include "engine/Sprite.h"
#include "levels/cabin_flight/Phase5Data.h"
#include "shell/Vocabulary.h"

class HintAnimation;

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

// A panel's four buttons slide, a quarter second apart, to x and their own heights.
void slidePanel(eng::Sprite* const (&buttons)[4], const float (&y)[4], float x);
// The panel's four stamps as its buttons come in, run on `layer`.
void playPanelStamps(eng::Node* layer);

// A tool or service item back to its panel: its copy moves to `to` in 0.5 s and parks, and the icon
// shows again on the panel as it arrives.
void returnToPanel(eng::Sprite* copy, eng::Sprite* icon, const eng::Vec2& to);

// A hint the scene may have been built without.
void hideHint(HintAnimation* hint);

}  // namespace cabin

#pragma once
// Words the cabin scene's files share.
#include <cstdio>
#include <string>

#include "engine/Audio.h"
#include "engine/Director.h"
#include "levels/cabin_flight/Phase5Data.h"
#include "shell/globals.h"

namespace cabin {

constexpr float kParked = 100000.0f;
inline const eng::Vec2 kParkedPoint{kParked, kParked};
constexpr int kOpacityArmed = 255;
constexpr int kOpacityUsed = 254;

// A design point on the scene layer.
inline eng::Vec2 at(Point p) { return {p.x * POSX, p.y * POSY}; }
// A point in a parent node's own space, which is not scaled again.
inline eng::Vec2 local(Point p) { return {p.x, p.y}; }

inline eng::Vec2 windowCentre() {
    const eng::Size s = eng::Director::instance().getWinSize();
    return {s.width / 2, s.height / 2};
}

inline unsigned playEffect(const std::string& file, bool loop = false) {
    return eng::Audio::instance().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

inline std::string numbered(const char* pattern, int n) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

}  // namespace cabin

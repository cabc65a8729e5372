#pragma once
// Level 11, the seat and meal service: not built yet.
#include "shell/PlaceholderLevel.h"

class Phase11_plane_insdie_view : public shell::PlaceholderLevel {
public:
    static eng::Scene* createScene() { return eng::sceneWith<Phase11_plane_insdie_view>(); }
    bool init() override { return initPlaceholder("Phase11_plane_insdie_view"); }
};

#pragma once
// Level 5, the aircraft's cleaning and repair: not built yet.
#include "shell/PlaceholderLevel.h"

class Phase3 : public shell::PlaceholderLevel {
public:
    static eng::Scene* createScene() { return eng::sceneWith<Phase3>(); }
    bool init() override { return initPlaceholder("Phase3"); }
};

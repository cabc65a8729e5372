#pragma once
// Level 1, the visa check point: not built yet.
#include "shell/PlaceholderLevel.h"

class Phase1 : public shell::PlaceholderLevel {
public:
    static eng::Scene* createScene() { return eng::sceneWith<Phase1>(); }
    bool init() override { return initPlaceholder("Phase1"); }
};

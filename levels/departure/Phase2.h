#pragma once
// Level 3, the security scan: not built yet.
#include "shell/PlaceholderLevel.h"

class Phase2 : public shell::PlaceholderLevel {
public:
    static eng::Scene* createScene() { return eng::sceneWith<Phase2>(); }
    bool init() override { return initPlaceholder("Phase2"); }
};

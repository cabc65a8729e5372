#pragma once
// Level 10, the cockpit: not built yet.
#include "shell/PlaceholderLevel.h"

class Phase4 : public shell::PlaceholderLevel {
public:
    static eng::Scene* createScene() { return eng::sceneWith<Phase4>(); }
    bool init() override { return initPlaceholder("Phase4"); }
};

#pragma once
// Levels 8 and 12, the cabin cleaning and the care of the passengers: not built yet.
#include "shell/PlaceholderLevel.h"

class Phase5 : public shell::PlaceholderLevel {
public:
    static eng::Scene* createScene() { return eng::sceneWith<Phase5>(); }
    bool init() override { return initPlaceholder("Phase5"); }
};

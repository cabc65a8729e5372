#pragma once
// Level 7, the trolley puzzle's sub-level picker: not built yet.
#include "shell/PlaceholderLevel.h"

class Phase5_LevelSelection : public shell::PlaceholderLevel {
public:
    static eng::Scene* createScene() { return eng::sceneWith<Phase5_LevelSelection>(); }
    bool init() override { return initPlaceholder("Phase5_LevelSelection"); }
};

#pragma once
// Level 14, the lost-and-found desk: not built yet.
#include "shell/PlaceholderLevel.h"

class Phase6 : public shell::PlaceholderLevel {
public:
    static eng::Scene* createScene() { return eng::sceneWith<Phase6>(); }
    bool init() override { return initPlaceholder("Phase6"); }
};

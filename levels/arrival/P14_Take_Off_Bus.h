#pragma once
// Level 13, off the aircraft: not built yet.
#include "shell/PlaceholderLevel.h"

class P14_Take_Off_Bus : public shell::PlaceholderLevel {
public:
    static eng::Scene* createScene() { return eng::sceneWith<P14_Take_Off_Bus>(); }
    bool init() override { return initPlaceholder("P14_Take_Off_Bus"); }
};

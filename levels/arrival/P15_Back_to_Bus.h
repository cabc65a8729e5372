#pragma once
// Level 13, the bus ride to the terminal: not built yet.
#include "shell/PlaceholderLevel.h"

class P15_Back_to_Bus : public shell::PlaceholderLevel {
public:
    static eng::Scene* createScene() { return eng::sceneWith<P15_Back_to_Bus>(); }
    bool init() override { return initPlaceholder("P15_Back_to_Bus"); }
};

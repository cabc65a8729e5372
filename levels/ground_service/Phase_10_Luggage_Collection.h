#pragma once
// Level 6, the luggage loading: not built yet.
#include "shell/PlaceholderLevel.h"

class Phase_10_Luggage_Collection : public shell::PlaceholderLevel {
public:
    static eng::Scene* createScene() { return eng::sceneWith<Phase_10_Luggage_Collection>(); }
    bool init() override { return initPlaceholder("Phase_10_Luggage_Collection"); }
};

#pragma once
// Level 9, the bus to the aircraft and boarding: not built yet.
#include "shell/PlaceholderLevel.h"

class P789_Go_To_Plane : public shell::PlaceholderLevel {
public:
    static eng::Scene* createScene() { return eng::sceneWith<P789_Go_To_Plane>(); }
    bool init() override { return initPlaceholder("P789_Go_To_Plane"); }
};

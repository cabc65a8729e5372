#pragma once
// Level 4, the waiting room: not built yet.
#include "shell/PlaceholderLevel.h"

class Phase6_Waiting_Room_View : public shell::PlaceholderLevel {
public:
    static eng::Scene* createScene() { return eng::sceneWith<Phase6_Waiting_Room_View>(); }
    bool init() override { return initPlaceholder("Phase6_Waiting_Room_View"); }
};

#pragma once
// Level 2, the cab ride: not built yet.
#include "shell/PlaceholderLevel.h"

class Phase_1_TexiView : public shell::PlaceholderLevel {
public:
    static eng::Scene* scene() { return eng::sceneWith<Phase_1_TexiView>(); }
    bool init() override { return initPlaceholder("Phase_1_TexiView"); }
};

#pragma once
// The opening scene: the splash picture for one second, then the title menu. It takes no input.
#include "engine/Scene.h"
#include "engine/Sprite.h"

class SplashScreen : public eng::Layer {
public:
    SplashScreen() { setClassName("SplashScreen"); }
    static eng::Scene* createScene();
    bool init() override;

    // Leaves the splash for the title menu; the time argument is ignored.
    void RunMyScene(float dt = 0);
    // Waits for the expansion files to be ready. Nothing schedules it in this game.
    void CheckOBB(float dt = 0);

    static constexpr float kShowSeconds = 1.0f;
    static constexpr float kAfterObbSeconds = 0.5f;

private:
    void AddSplash();
    void AddLoadingLabel();

    eng::Sprite* splash_ = nullptr;
};

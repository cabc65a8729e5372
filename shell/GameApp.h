#pragma once
// The game's application: the rendering context, the launch sequence, and the reaction to the
// host sending the app to the background and back. One per process.
#include "engine/Application.h"

class GameApp : public eng::Application {
public:
    ~GameApp() override;
    void initContextAttributes() override;
    bool onLaunch() override;
    void onBackground() override;
    void onForeground() override;

    // Red, green, blue, alpha, depth and stencil bits, then the multisample count.
    static constexpr int kContextAttributes[7] = {8, 8, 8, 8, 24, 8, 0};
    // The analytics tracking identifier handed over at launch.
    static constexpr const char* kTrackingId = "PELVARO-GA-001";
};

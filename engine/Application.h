#pragma once
// The application: the four moments at which the engine calls the game.
#include <vector>

namespace eng {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* current() { return current_; }

    virtual void initContextAttributes() {}
    virtual bool onLaunch() = 0;
    virtual void onBackground() {}
    virtual void onForeground() {}

    // Lifecycle as the host delivers it: posted, run at the start of the next frame.
    static void postLaunch();
    // The launch handler at once, between frames (a play script's `launch`).
    static void launchNow();
    static void postBackground();
    static void postForeground();

private:
    static Application* current_;
};

}  // namespace eng

#pragma once
// The frame loop, the scene machinery and the engine's services.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Types.h"

namespace eng {

class View {
public:
    void setFrameSize(float w, float h) { frame_ = {w, h}; }
    const Size& getFrameSize() const { return frame_; }
    // Only exact fit exists: both axes stretched.
    void setDesignResolutionSize(float w, float h) {
        design_ = {w, h};
        hasDesign_ = true;
    }
    bool hasDesignSize() const { return hasDesign_; }
    const Size& getDesignSize() const { return design_; }
    void setContextAttributes(const std::vector<int>& a) { attrs_ = a; }
    const std::vector<int>& contextAttributes() const { return attrs_; }

private:
    Size frame_{1024, 768};
    Size design_{1024, 768};
    bool hasDesign_ = false;
    std::vector<int> attrs_;
};

class Director {
public:
    static Director& instance();

    static constexpr double kFrame = 1.0 / 60.0;

    // --- frame loop ---
    void stepFrame();
    unsigned long long frameIndex() const { return frame_; }  // the frame running, or the last one
    double journalTime() const;
    double schedulerTime() const { return schedulerTime_; }

    // Work from any thread, run at the start of the next frame.
    void post(std::function<void()> work);
    // Input for the next frame, in view pixels.
    void queueTouch(TouchPhase phase, int id, const Vec2& view);
    void queueKey(KeyCode key, bool released);

    // --- scenes ---
    void runWithScene(Scene* s);
    void replaceScene(Scene* s);
    Scene* getRunningScene() const { return running_; }
    Scene* getNextScene() const { return next_; }
    // The game's additions to every replacement (not to the first scene).
    void setReplaceHook(std::function<void(Scene* incoming)> hook) { replaceHook_ = std::move(hook); }

    // --- control ---
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    void setAnimationInterval(double s) { interval_ = s; }
    double animationInterval() const { return interval_; }

    // --- view ---
    View* getView() const { return view_.get(); }
    View* createView();
    void setNextFrameSize(float w, float h) { nextFrame_ = {w, h}; }
    // The frame size until a design size is set, then the design size.
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {}; }
    Vec2 convertToGL(const Vec2& view) const;
    Vec2 convertToUI(const Vec2& gl) const;

    // --- misc services ---
    void openURL(const std::string& url);
    std::string getWritablePath() const { return writable_; }
    void setWritablePath(const std::string& p) { writable_ = p; }

    // The skeletal runtime's advance, run after the actions of every frame.
    void setSkeletonAdvance(std::function<void(double, unsigned long long)> fn) {
        skeletonAdvance_ = std::move(fn);
    }

    // New-process reset: every scene, node, timer, action and listener goes.
    void reset();
    // Game time back to 0, for a fresh run after a reset (journal times of one run stay monotonic).
    void restartClock();

private:
    void swapScenes();
    void setRunning(Scene* s);

    unsigned long long frame_ = 0;
    unsigned long long framesDone_ = 0;
    double schedulerTime_ = 0.0;
    bool paused_ = false;
    bool displayStats_ = true;
    double interval_ = 1.0 / 60.0;
    Scene* running_ = nullptr;  // retained
    Scene* next_ = nullptr;     // retained
    std::function<void(Scene*)> replaceHook_;
    std::function<void(double, unsigned long long)> skeletonAdvance_;
    std::unique_ptr<View> view_;
    Size nextFrame_{1024, 768};
    std::string writable_ = "/tmp";

    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    struct Input {
        bool key;
        TouchPhase phase;
        int id;
        Vec2 view;
        KeyCode code;
        bool released;
    };
    std::vector<Input> input_;
};

// Game-time stepping helpers for tests.
void stepFrames(int n);
void stepSeconds(double s);

}  // namespace eng

#pragma once
// Scene transitions: the incoming scene drawn over the outgoing one, input off throughout.
#include "engine/Scene.h"

namespace eng {

class TransitionScene : public Scene {
public:
    NodeKind kind() const override { return NodeKind::Transition; }
    bool initWithDuration(double seconds, Scene* incoming);
    ~TransitionScene() override;

    Scene* inScene() const { return in_; }
    Scene* outScene() const { return out_; }
    double duration() const { return duration_; }
    virtual const char* transitionKind() const { return "transition"; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void collectDrawOrder(std::vector<Node*>& out) override;

    // Show the incoming scene, hide the outgoing one.
    void hideOutShowIn();
    // Hand over to the incoming scene through the scene replacement.
    void finish();

private:
    Scene* in_ = nullptr;   // retained
    Scene* out_ = nullptr;  // retained
    double duration_ = 0.0;
};

// The engine's plain fade: swap at half time, finish at full time.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(double seconds, Scene* incoming);
    const char* transitionKind() const override { return "fade"; }
    void onEnter() override;
};

}  // namespace eng

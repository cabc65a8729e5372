#pragma once
// The iris wipe: a mask shrinks from huge to its own size over half the time, the scenes swap
// while the view is closed, and it grows back over the new scene. Plus the game's two additions
// to every scene replacement.
#include "engine/Transition.h"
#include "engine/Types.h"

class TransitionRoundFade : public eng::TransitionScene {
public:
    static TransitionRoundFade* create(float duration, eng::Scene* scene);
    // No caller draws the colour; it is kept only.
    static TransitionRoundFade* create(float duration, eng::Scene* scene, const eng::Color3B& color);

    ~TransitionRoundFade() override;
    void onEnter() override;
    void onExit() override;
    virtual bool initWithDuration(float duration, eng::Scene* scene, const eng::Color3B& color);
    virtual bool initWithDuration(float duration, eng::Scene* scene);

    const char* transitionKind() const override { return "iris"; }

    static constexpr const char* kMaskImage = "RoundFade_Mask.png";
    static constexpr int kMaskTag = static_cast<int>(0xFADEFADEu);
    static constexpr int kMaskZOrder = 2;
    static constexpr float kOpenScale = 17.0f;

private:
    eng::Color3B fadeColor_;
};

namespace shell {

// Steps 5 and 6 of every replacement after the first scene: the outgoing scene stops its own
// actions and stands upright again; the incoming one takes the stored vertical scale.
void onSceneReplaced(eng::Scene* incoming);
// Hands onSceneReplaced to the engine's replacement.
void installSceneReplacement();
// The stored "Scale_Ratio", or 1.0 when it is missing, zero, negative or not finite.
float storedScaleRatio();

}  // namespace shell

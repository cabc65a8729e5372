#include "shell/TransitionRoundFade.h"

#include <cmath>
#include <utility>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"

namespace {
template <class... Args>
TransitionRoundFade* makeTransition(Args&&... args) {
    auto* t = new TransitionRoundFade();
    if (!t->initWithDuration(std::forward<Args>(args)...)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}
}  // namespace

TransitionRoundFade* TransitionRoundFade::create(float duration, eng::Scene* scene) {
    return makeTransition(duration, scene);
}

TransitionRoundFade* TransitionRoundFade::create(float duration, eng::Scene* scene,
                                                 const eng::Color3B& color) {
    return makeTransition(duration, scene, color);
}

// The base releases both scenes.
TransitionRoundFade::~TransitionRoundFade() = default;

bool TransitionRoundFade::initWithDuration(float duration, eng::Scene* scene, const eng::Color3B& color) {
    if (!initWithDuration(duration, scene)) return false;
    fadeColor_ = color;
    return true;
}

bool TransitionRoundFade::initWithDuration(float duration, eng::Scene* scene) {
    // The base takes the running scene as the outgoing one, or an entered empty scene.
    if (!TransitionScene::initWithDuration(static_cast<double>(duration), scene)) return false;
    className_ = "TransitionRoundFade";
    return true;
}

void TransitionRoundFade::onEnter() {
    // Input off, the outgoing scene told, the incoming scene entered.
    TransitionScene::onEnter();

    const eng::Size win = eng::Director::instance().getWinSize();
    eng::Sprite* mask = eng::Sprite::create(kMaskImage);
    mask->setPosition(win.width / 2, win.height / 2);
    mask->setScale(kOpenScale);

    if (inScene()) inScene()->setVisible(false);

    addChild(mask, kMaskZOrder, kMaskTag);
    eng::Node* iris = getChildByTag(kMaskTag);

    const double half = duration() / 2;
    iris->runAction(eng::Sequence::create(
        eng::ScaleTo::create(half, 1.0f), eng::CallFunc::create([this] { hideOutShowIn(); }),
        eng::ScaleTo::create(half, kOpenScale), eng::CallFunc::create([this] { finish(); })));
}

void TransitionRoundFade::onExit() {
    // Input back on.
    TransitionScene::onExit();
    removeChildByTag(kMaskTag, false);
}

namespace shell {

float storedScaleRatio() {
    const float ratio = eng::Settings::instance().getFloat("Scale_Ratio");
    // A missing or damaged value would squash the scene flat or flip it; stand it upright.
    if (!std::isfinite(ratio) || ratio <= 0.0f) return 1.0f;
    return ratio;
}

void onSceneReplaced(eng::Scene* incoming) {
    // 5. The outgoing scene's own actions only; its children keep theirs until it is released.
    if (eng::Scene* running = eng::Director::instance().getRunningScene()) {
        running->stopAllActions();
        running->setScaleY(1.0f);
    }
    // 6. Read at every replacement, so a value the host writes counts from the next one.
    const float ratio = storedScaleRatio();
    if (incoming && incoming->getScaleY() != ratio) {
        incoming->setScaleY(1.0f);
        incoming->setScaleY(ratio);
    }
}

void installSceneReplacement() { eng::Director::instance().setReplaceHook(onSceneReplaced); }

}  // namespace shell

/*
 * Keeps two scenes alive while one takes over from the other, draws both and then has the director
 * put the incoming one in its own place. initWithDuration retains both scenes and the destructor
 * releases them. Events are off from onEnter to onExit, so the two have to stay paired.
 * TransitionFade adds the timing as a sequence run on itself.
 */
#include "engine/Transition.h"

#include "engine/Actions.h"
#include "engine/Director.h"

namespace eng {

bool TransitionScene::initWithDuration(double seconds, Scene* incoming) {
    if (!Scene::init()) return false;
    className_ = "TransitionScene";
    duration_ = seconds;
    in_ = incoming;
    if (in_) in_->retain();
    out_ = Director::instance().getRunningScene();
    // With no running scene an empty one stands in. It is entered by hand here, so that onEnter
    // can tell it to leave like a real outgoing scene.
    if (!out_) {
        out_ = Scene::create();
        out_->onEnter();
    }
    out_->retain();
    return true;
}

TransitionScene::~TransitionScene() {
    if (in_) in_->release();
    if (out_) out_->release();
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    EventDispatcher::instance().setEnabled(false);
    if (out_) out_->onExitTransitionDidStart();
    // A scene that is already running must not be entered a second time.
    if (in_ && !in_->isRunning()) in_->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    EventDispatcher::instance().setEnabled(true);
}

void TransitionScene::cleanup() { Scene::cleanup(); }

void TransitionScene::collectDrawOrder(std::vector<Node*>& out) {
    // The incoming scene is drawn over the outgoing one, then the transition's own children.
    if (out_) out_->collectDrawOrder(out);
    if (in_) in_->collectDrawOrder(out);
    out.push_back(this);
    for (Node* c : getChildren()) c->collectDrawOrder(out);
}

void TransitionScene::hideOutShowIn() {
    if (in_) in_->setVisible(true);
    if (out_) out_->setVisible(false);
}

void TransitionScene::finish() {
    if (in_) Director::instance().replaceScene(in_);
}

TransitionFade* TransitionFade::create(double seconds, Scene* incoming) {
    auto* t = new TransitionFade();
    if (!t->initWithDuration(seconds, incoming)) {
        delete t;
        return nullptr;
    }
    t->className_ = "TransitionFade";
    t->autorelease();
    return t;
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    if (inScene()) inScene()->setVisible(false);
    // For a duration of 1.0 s the scenes swap at 0.5 s and the replacement comes at 1.0 s; until
    // the swap the incoming scene is entered but hidden.
    const double half = duration() / 2;
    runAction(Sequence::create(DelayTime::create(half), CallFunc::create([this] { hideOutShowIn(); }),
                               DelayTime::create(half), CallFunc::create([this] { finish(); })));
}

}  // namespace eng

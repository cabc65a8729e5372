/*
 * An action of zero duration that switches a skeleton's animation when its turn comes; a null
 * skeleton makes it do nothing.
 */
#include "shell/SetAnimationAction.h"

#include <new>

SetAnimationAction* SetAnimationAction::create(eng::SkeletonNode* skeleton, const std::string& name,
                                               bool loop) {
    auto* a = new (std::nothrow) SetAnimationAction();
    if (!a) return nullptr;
    // A failed init is deleted by hand, since the object is not yet in the autorelease pool.
    if (!a->initWithAniamtion(skeleton, name, loop)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

bool SetAnimationAction::initWithAniamtion(eng::SkeletonNode* skeleton, const std::string& name, bool loop) {
    if (!initWithDuration(0.0)) return false;
    skeleton_ = skeleton;
    name_ = name;
    loop_ = loop;
    return true;
}

void SetAnimationAction::update(float /*t*/) {
    if (skeleton_) skeleton_->setAnimation(0, name_, loop_);
}

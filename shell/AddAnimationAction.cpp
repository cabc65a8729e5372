/*
 * A zero-length action that queues a named animation on track 0 of a skeleton, so a sequence can
 * do it as one of its steps.
 */
#include "shell/AddAnimationAction.h"

#include <new>

AddAnimationAction* AddAnimationAction::create(eng::SkeletonNode* skeleton, const std::string& name,
                                               bool loop) {
    auto* a = new (std::nothrow) AddAnimationAction();
    if (!a) return nullptr;
    // A failed init deletes the object here, since autorelease has not taken it over yet.
    if (!a->initWithAniamtion(skeleton, name, loop)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

bool AddAnimationAction::initWithAniamtion(eng::SkeletonNode* skeleton, const std::string& name, bool loop) {
    if (!initWithDuration(0.0)) return false;
    skeleton_ = skeleton;
    name_ = name;
    loop_ = loop;
    return true;
}

void AddAnimationAction::update(float /*t*/) {
    if (skeleton_) skeleton_->addAnimation(0, name_, loop_, 0.0f);
}

#pragma once
// Sets an animation on track 0 of a given skeleton where it stands in a chain. The skeleton is
// not the action's target and is not owned: the caller's scene keeps it alive.
#include <string>

#include "engine/Action.h"
#include "engine/Skeleton.h"

class SetAnimationAction : public eng::ActionInterval {
public:
    static SetAnimationAction* create(eng::SkeletonNode* skeleton, const std::string& name, bool loop);

    void update(float t) override;

    bool initWithAniamtion(eng::SkeletonNode* skeleton, const std::string& name, bool loop);

private:
    eng::SkeletonNode* skeleton_ = nullptr;
    std::string name_;
    bool loop_ = false;
};

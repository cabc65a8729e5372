#include "shell/ImageChangeAction.h"

#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace {
constexpr double kFrameDelay = 0.1;
}

ImageChangeAction* ImageChangeAction::create(const std::string& file, float duration) {
    return eng::makeAutoreleased<ImageChangeAction>(file, duration);
}

ImageChangeAction* ImageChangeAction::create(const std::string& file) { return create(file, 0.0f); }

bool ImageChangeAction::init(const std::string& file, float duration) {
    if (!initWithDuration(duration)) return false;
    fileName_ = file;
    return true;
}

bool ImageChangeAction::init(const std::string& file) { return init(file, 0.0f); }

void ImageChangeAction::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    // Only a sprite has an image to swap; anything else is a caller's slip, not worth a crash.
    if (!dynamic_cast<eng::Sprite*>(target)) {
        eng::logf("ImageChangeAction: %s is not a sprite, image %s not set",
                  target ? target->className().c_str() : "null", fileName_.c_str());
        return;
    }
    // A one-frame animation leaves its frame in place, so the new image stays afterwards.
    auto* animation = eng::Animation::create({fileName_}, kFrameDelay);
    target->runAction(
        eng::Sequence::create(eng::Animate::create(animation), eng::DelayTime::create(getDuration())));
}

ImageChangeAction* ImageChangeAction::clone() const {
    return create(fileName_, static_cast<float>(getDuration()));
}

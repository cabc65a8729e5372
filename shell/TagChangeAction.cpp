#include "shell/TagChangeAction.h"

#include "engine/Node.h"

TagChangeAction* TagChangeAction::create(uint32_t value) {
    return eng::makeAutoreleased<TagChangeAction>(value);
}

bool TagChangeAction::init(uint32_t value) {
    if (!initWithDuration(0.0)) return false;
    value_ = value;
    return true;
}

void TagChangeAction::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    // Tags are 32-bit patterns: a value above INT32_MAX lands as its negative twin.
    if (target) target->setTag(static_cast<int>(value_));
}

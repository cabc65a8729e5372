/*
 * The action has zero duration and does its work in startWithTarget, after the base class has
 * started; the z-order write is skipped for a null target.
 */
#include "shell/ZorderLocalAction.h"

#include "engine/Node.h"

ZorderLocalAction* ZorderLocalAction::create(uint32_t value) {
    return eng::makeAutoreleased<ZorderLocalAction>(value);
}

bool ZorderLocalAction::init(uint32_t value) {
    if (!initWithDuration(0.0)) return false;
    value_ = value;
    return true;
}

void ZorderLocalAction::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) target->setLocalZOrder(static_cast<int>(value_));
}

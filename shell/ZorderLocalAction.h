#pragma once
// Sets the target's local z-order where it stands in a chain.
#include <cstdint>

#include "engine/Action.h"

class ZorderLocalAction : public eng::ActionInterval {
public:
    static ZorderLocalAction* create(uint32_t value);

    void startWithTarget(eng::Node* target) override;

    // The value; the name is shared with the other timed actions.
    virtual uint32_t getFileName() const { return value_; }
    virtual bool init(uint32_t value);

private:
    uint32_t value_ = 0;
};

#pragma once
// Sets the target's tag where it stands in a chain.
#include <cstdint>

#include "engine/Action.h"

class TagChangeAction : public eng::ActionInterval {
public:
    static TagChangeAction* create(uint32_t value);

    void startWithTarget(eng::Node* target) override;

    // The value; the name is shared with the other timed actions.
    virtual uint32_t getFileName() const { return value_; }
    virtual bool init(uint32_t value);

private:
    uint32_t value_ = 0;
};

#pragma once
// The scene of a level that is not built yet: a plain layer that says so, with the level
// overlay's way out. Nothing pretends to play it.
#include <string>

#include "engine/Scene.h"

namespace shell {

class PlaceholderLevel : public eng::Layer {
protected:
    bool initPlaceholder(const std::string& className);
};

}  // namespace shell

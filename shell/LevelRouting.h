#pragma once
// From a level number to its first scene: the only place in the shell that knows the levels.
#include "engine/Scene.h"

namespace shell {

constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 15;

// A new scene for the level (1 to 15), or null for any other number.
eng::Scene* createLevelScene(int level);

}  // namespace shell

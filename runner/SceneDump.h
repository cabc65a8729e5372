#pragma once
// What the running scene looks like, for people: a node tree and an SVG of the on-screen boxes.
#include <ostream>
#include <string>

#include "engine/Scene.h"

namespace runner {

// One line per node, children indented under their parent in draw order.
void printTree(std::ostream& out, eng::Scene* scene);

// The 1024 x 768 canvas with every visible node that shows something as its box and name,
// back to front. False (with `error`) when the file cannot be written.
std::string snapshotSvg(eng::Scene* scene);
bool writeSnapshot(const std::string& path, eng::Scene* scene, std::string& error);

}  // namespace runner

#pragma once
// Finding nodes the way a player sees them: only what is visible, front-most first.
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "runner/Script.h"

namespace runner {

// The running scene's nodes in reverse draw order. With `visibleOnly`, only those visible
// together with all their ancestors (a transition's hidden scene hides its whole tree).
std::vector<eng::Node*> frontToBack(eng::Scene* scene, bool visibleOnly = true);

bool isShown(const eng::Node* node);  // visible with all its ancestors

// The image, skeleton name or label text a selector would match the node by; empty for other
// kinds.
std::string nodeName(const eng::Node* node);
bool matches(const Selector& sel, const eng::Node* node);

// Every visible node of the running scene matching the selector's kind and value, front-most
// first (the index is not applied).
std::vector<eng::Node*> findAll(const Selector& sel);
// The selector's N-th visible match, or null.
eng::Node* find(const Selector& sel);

// Names bound by `capture`: a selector value's "$NAME" stands for the text bound to NAME.
void clearCaptures();
// Binds NAME to what the one '*' of the selector's value stands for in the front-most visible
// node of its kind whose name fits; false when no node fits.
bool capture(const std::string& name, const Selector& pattern);
std::string expandCaptures(const std::string& value);

// Centre of the node's on-screen box, in scene points.
eng::Vec2 centreOf(const eng::Node* node);

}  // namespace runner

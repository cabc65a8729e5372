#include "runner/Selectors.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"

namespace runner {

bool isShown(const eng::Node* node) {
    for (const eng::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

std::vector<eng::Node*> frontToBack(eng::Scene* scene, bool visibleOnly) {
    std::vector<eng::Node*> draw;
    if (!scene) return draw;
    scene->collectDrawOrder(draw);
    std::reverse(draw.begin(), draw.end());
    if (!visibleOnly) return draw;
    // Memoised, so that deep trees are not walked once per node.
    std::unordered_map<const eng::Node*, bool> shown;
    shown.reserve(draw.size());
    auto visible = [&shown](const eng::Node* n, auto& self) -> bool {
        if (!n) return true;
        if (auto it = shown.find(n); it != shown.end()) return it->second;
        const bool v = n->isVisible() && self(n->getParent(), self);
        shown.emplace(n, v);
        return v;
    };
    std::vector<eng::Node*> out;
    out.reserve(draw.size());
    for (eng::Node* n : draw) {
        if (visible(n, visible)) out.push_back(n);
    }
    return out;
}

std::string nodeName(const eng::Node* node) {
    switch (node->kind()) {
        case eng::NodeKind::Sprite:
            return static_cast<const eng::Sprite*>(node)->imageName();
        case eng::NodeKind::Skeleton:
            return static_cast<const eng::SkeletonNode*>(node)->skeletonName();
        case eng::NodeKind::Label:
            return static_cast<const eng::Label*>(node)->getString();
        default:
            return {};
    }
}

bool matches(const Selector& sel, const eng::Node* node) {
    const eng::NodeKind want = sel.kind == Selector::Image      ? eng::NodeKind::Sprite
                               : sel.kind == Selector::Skeleton ? eng::NodeKind::Skeleton
                                                                : eng::NodeKind::Label;
    return node->kind() == want && nodeName(node) == sel.value;
}

std::vector<eng::Node*> findAll(const Selector& sel) {
    std::vector<eng::Node*> out;
    for (eng::Node* n : frontToBack(eng::Director::instance().getRunningScene())) {
        if (matches(sel, n)) out.push_back(n);
    }
    return out;
}

eng::Node* find(const Selector& sel) {
    int seen = 0;
    for (eng::Node* n : frontToBack(eng::Director::instance().getRunningScene())) {
        if (matches(sel, n) && ++seen == sel.index) return n;
    }
    return nullptr;
}

eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Rect box = node->worldBoundingBox();
    return {box.midX(), box.midY()};
}

}  // namespace runner

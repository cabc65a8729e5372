/*
 * Turns selectors into nodes of the running scene. A lookup expands the captures in the selector's
 * value once, walks the visible nodes from the front and compares kind and name, stopping at the
 * wanted match or gathering them all. The captures sit in one table shared by the whole process:
 * capture() fills it from a node's name and expandCaptures() reads it, so a name has to be bound
 * before a selector uses it, or its "$NAME" stays in the value as plain text.
 */
#include "runner/Selectors.h"

#include <algorithm>
#include <map>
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
    // The lambda receives itself as `self` because it cannot name itself. A null parent counts as
    // visible and ends the climb; a hidden node is stored as false without asking its parent.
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
    // kind() decides the cast, so it has to agree with the node's real class.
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

namespace {

eng::NodeKind kindOf(const Selector& sel) {
    return sel.kind == Selector::Image      ? eng::NodeKind::Sprite
           : sel.kind == Selector::Skeleton ? eng::NodeKind::Skeleton
                                            : eng::NodeKind::Label;
}

// Built on first use and kept until the process ends, so bindings carry over from one run to the
// next unless clearCaptures() is called.
std::map<std::string, std::string>& captures() {
    static std::map<std::string, std::string> bound;
    return bound;
}

}  // namespace

void clearCaptures() { captures().clear(); }

std::string expandCaptures(const std::string& value) {
    if (value.find('$') == std::string::npos) return value;
    std::string out = value;
    for (const auto& [name, text] : captures()) {
        const std::string key = "$" + name;
        // The search resumes behind the inserted text; a text that contains its own "$NAME" would
        // otherwise be replaced forever.
        for (std::size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + text.size()))
            out.replace(at, key.size(), text);
    }
    return out;
}

namespace {

// With the captures already put in: a lookup expands them once, not once a node.
bool matchesValue(const Selector& sel, const std::string& value, const eng::Node* node) {
    return node->kind() == kindOf(sel) && nodeName(node) == value;
}

// The n-th node of the running scene, front-most first, that fits.
template <class Fits>
eng::Node* nth(int n, Fits fits) {
    // Counts fitting nodes only, so index 2 skips the first fit and returns the next; an index of
    // 0 or less gives null.
    int seen = 0;
    for (eng::Node* node : frontToBack(eng::Director::instance().getRunningScene()))
        if (fits(node) && ++seen == n) return node;
    return nullptr;
}

}  // namespace

bool capture(const std::string& name, const Selector& pattern) {
    const std::string value = expandCaptures(pattern.value);
    const std::size_t star = value.find('*');
    // Without a star, substr(0, npos) is the whole value and `fits` asks for equality. Only the
    // first star is a wildcard; a later one is plain text in the tail.
    const std::string head = value.substr(0, star);
    const std::string tail = star == std::string::npos ? std::string() : value.substr(star + 1);
    auto fits = [&](const std::string& got) {
        if (star == std::string::npos) return got == value;
        // The length test keeps head and tail from sharing characters: "ab*ba" needs four, so
        // "aba" does not fit.
        return got.size() >= head.size() + tail.size() && got.compare(0, head.size(), head) == 0 &&
               got.compare(got.size() - tail.size(), tail.size(), tail) == 0;
    };
    const eng::Node* n = nth(pattern.index, [&](const eng::Node* node) {
        return node->kind() == kindOf(pattern) && fits(nodeName(node));
    });
    // A failed capture leaves an earlier binding of the name as it was.
    if (!n) return false;
    const std::string got = nodeName(n);
    // "Level * of 9" on "Level 3 of 9" has a head of 6 and a tail of 5, so 12 - 6 - 5 = 1
    // character is bound: "3".
    captures()[name] =
        star == std::string::npos ? got : got.substr(head.size(), got.size() - head.size() - tail.size());
    return true;
}

// Looks at kind and value alone; the selector's index and the node's visibility play no part.
bool matches(const Selector& sel, const eng::Node* node) {
    return matchesValue(sel, expandCaptures(sel.value), node);
}

std::vector<eng::Node*> findAll(const Selector& sel) {
    const std::string value = expandCaptures(sel.value);
    std::vector<eng::Node*> out;
    for (eng::Node* n : frontToBack(eng::Director::instance().getRunningScene())) {
        if (matchesValue(sel, value, n)) out.push_back(n);
    }
    return out;
}

eng::Node* find(const Selector& sel) {
    const std::string value = expandCaptures(sel.value);
    return nth(sel.index, [&](const eng::Node* n) { return matchesValue(sel, value, n); });
}

eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Rect box = node->worldBoundingBox();
    return {box.midX(), box.midY()};
}

}  // namespace runner

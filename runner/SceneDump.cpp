/*
 * Renders the running scene for a reader, either as an indented text tree or as an SVG picture of
 * the 1024 x 768 canvas. The tree walks the children recursively from the scene and lists hidden
 * nodes too, with details that depend on the node's kind. The picture takes its nodes from
 * frontToBack instead, and draws a coloured box or dot and a label for those it can name. Both
 * read the scene without stepping a frame, so a dump shows the state the last command left.
 */
#include "runner/SceneDump.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/Label.h"
#include "engine/Particles.h"
#include "engine/ProgressBar.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "engine/Transition.h"
#include "runner/Script.h"
#include "runner/Selectors.h"

namespace runner {

namespace {

const char* kindName(eng::NodeKind k) {
    switch (k) {
        case eng::NodeKind::Node:
            return "node";
        case eng::NodeKind::Layer:
            return "layer";
        case eng::NodeKind::Scene:
            return "scene";
        case eng::NodeKind::Sprite:
            return "sprite";
        case eng::NodeKind::Label:
            return "label";
        case eng::NodeKind::Particle:
            return "particles";
        case eng::NodeKind::ProgressBar:
            return "progress";
        case eng::NodeKind::RenderTexture:
            return "render-texture";
        case eng::NodeKind::Skeleton:
            return "skeleton";
        case eng::NodeKind::Transition:
            return "transition";
    }
    // Reached only for a value that is no listed enumerator. The switch has no default, which lets
    // compilers warn when a new kind lacks a case.
    return "node";
}

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string details(eng::Node* n) {
    std::string s;
    // The casts below are unchecked, so kind() must agree with the node's real class.
    switch (n->kind()) {
        case eng::NodeKind::Sprite:
            s += " image=" + quoteWord(static_cast<eng::Sprite*>(n)->imageName());
            break;
        case eng::NodeKind::Label:
            s += " text=" + quoteWord(static_cast<eng::Label*>(n)->getString());
            break;
        case eng::NodeKind::Skeleton: {
            auto* sk = static_cast<eng::SkeletonNode*>(n);
            s += " skeleton=" + quoteWord(sk->skeletonName());
            // Tracks 0 and 1 are shown, and an empty one is skipped. A looping entry with one more
            // waiting behind it ends in "(loop)+1 queued".
            for (int track = 0; track < 2; ++track) {
                const eng::TrackEntry* e = sk->getCurrent(track);
                if (!e) continue;
                s +=
                    " track" + std::to_string(track) + "=" + quoteWord(e->name()) + (e->loop ? "(loop)" : "");
                const std::size_t queued = sk->queuedCount(track);
                if (queued) s += "+" + std::to_string(queued) + " queued";
            }
            break;
        }
        case eng::NodeKind::Particle: {
            auto* p = static_cast<eng::ParticleSystem*>(n);
            s += " plist=" + quoteWord(p->plist()) + (p->isActive() ? " active" : " stopped");
            if (p->restartCount()) s += " restarts=" + std::to_string(p->restartCount());
            break;
        }
        case eng::NodeKind::ProgressBar: {
            auto* b = static_cast<eng::ProgressBar*>(n);
            if (b->getSprite()) s += " image=" + quoteWord(b->getSprite()->imageName());
            s += " percent=" + num(b->getPercentage());
            break;
        }
        default:
            break;
    }
    const eng::Vec2& p = n->getPosition();
    s += " pos=(" + num(p.x) + "," + num(p.y) + ")";
    s += " scale=(" + num(n->getScaleX()) + "," + num(n->getScaleY()) + ")";
    // Left out when there is no rotation. Equal skews print as one number, rot=30, and different
    // ones as a pair, rot=30/10.
    if (n->getRotationSkewX() != 0.0f || n->getRotationSkewY() != 0.0f) {
        s += " rot=" + num(n->getRotationSkewX());
        if (n->getRotationSkewY() != n->getRotationSkewX()) s += "/" + num(n->getRotationSkewY());
    }
    s += " z=" + std::to_string(n->getLocalZOrder());
    s += " tag=" + std::to_string(n->getTag());
    s += " opacity=" + std::to_string(n->getOpacity());
    s += n->isVisible() ? " visible" : " hidden";
    return s;
}

void printNode(std::ostream& out, eng::Node* n, int depth, const char* role) {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ');
    if (role) out << role << ' ';
    out << n->className() << " [" << kindName(n->kind()) << "]" << details(n) << '\n';
    // The two scenes of a transition are printed before its ordinary children and marked with
    // their role, so a dump taken midway shows which one is leaving.
    if (auto* t = dynamic_cast<eng::TransitionScene*>(n)) {
        if (t->outScene()) printNode(out, t->outScene(), depth + 1, "(outgoing)");
        if (t->inScene()) printNode(out, t->inScene(), depth + 1, "(incoming)");
    }
    for (eng::Node* c : n->getChildren()) printNode(out, c, depth + 1, nullptr);
}

// Works through the input once, character by character, so the ampersand of an inserted entity is
// not escaped again.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

const char* colourOf(eng::NodeKind k) {
    switch (k) {
        case eng::NodeKind::Sprite:
            return "#3a7bd5";
        case eng::NodeKind::Skeleton:
            return "#d5543a";
        case eng::NodeKind::Label:
            return "#2e9e4f";
        case eng::NodeKind::Particle:
            return "#b03ad5";
        default:
            return "#777777";
    }
}

}  // namespace

void printTree(std::ostream& out, eng::Scene* scene) {
    if (!scene) {
        out << "(no running scene)\n";
        return;
    }
    printNode(out, scene, 0, nullptr);
}

std::string snapshotSvg(eng::Scene* scene) {
    constexpr double kH = 768;
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1024\" height=\"768\" viewBox=\"0 0 1024 "
           "768\">\n"
        << "<rect x=\"0\" y=\"0\" width=\"1024\" height=\"768\" fill=\"#ffffff\" stroke=\"#000000\"/>\n";
    std::vector<eng::Node*> nodes = frontToBack(scene);
    // SVG paints later elements over earlier ones, so the front-to-back list is walked in reverse
    // to leave the front nodes on top.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        eng::Node* n = *it;
        const std::string name = n->kind() == eng::NodeKind::Particle
                                     ? static_cast<eng::ParticleSystem*>(n)->plist()
                                     : nodeName(n);
        // Nodes without a name, such as plain containers, would clutter the picture. Progress bars
        // are kept even so and are labelled with their class name further down.
        if (name.empty() && n->kind() != eng::NodeKind::ProgressBar) continue;
        const eng::Rect box = n->worldBoundingBox();
        // The scene's y runs up, so the top edge of the box gives the SVG y: a maxY of 700 becomes
        // 68.
        const double x = box.minX(), y = kH - box.maxY();  // SVG's y runs down
        const std::string colour = colourOf(n->kind());
        // Maps 0..255 to 0..1. A fully opaque node gets a solid outline and a fill of 0.12, faint
        // enough for the boxes behind it to show through.
        const double opacity = n->getOpacity() / 255.0;
        if (box.empty()) {
            // Nothing to hit, but its place is worth seeing.
            svg << "<circle cx=\"" << num(box.midX()) << "\" cy=\"" << num(kH - box.midY())
                << "\" r=\"4\" fill=\"" << colour << "\"/>\n";
        } else {
            svg << "<rect x=\"" << num(x) << "\" y=\"" << num(y) << "\" width=\"" << num(box.size.width)
                << "\" height=\"" << num(box.size.height) << "\" fill=\"" << colour << "\" fill-opacity=\""
                << num(0.12 * opacity) << "\" stroke=\"" << colour << "\" stroke-opacity=\"" << num(opacity)
                << "\"/>\n";
        }
        const std::string text = name.empty() ? n->className() : name;
        // A box has its label just inside its top left corner; a dot has it 6 units to the right,
        // clear of its radius of 4.
        svg << "<text x=\"" << num(box.empty() ? box.midX() + 6 : x + 3) << "\" y=\""
            << num(box.empty() ? kH - box.midY() + 4 : y + 14)
            << "\" font-family=\"sans-serif\" font-size=\"12\" fill=\"" << colour << "\">" << xmlEscape(text)
            << "</text>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

bool writeSnapshot(const std::string& path, eng::Scene* scene, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + excerpt(path);
        return false;
    }
    out << snapshotSvg(scene);
    // Closing flushes the buffered text, so a write that fails late, on a full disk for example,
    // shows in the stream's state. Testing without the close could report success for an
    // incomplete file.
    out.close();
    if (!out) {
        error = "cannot write " + excerpt(path);
        return false;
    }
    return true;
}

}  // namespace runner

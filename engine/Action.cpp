#include "engine/Action.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Node.h"

namespace eng {

namespace {
constexpr double kEps = 1e-6;
}

void Action::startWithTarget(Node* target) {
    target_ = target;
    elapsed_ = 0.0;
    firstTick_ = true;
    started_ = true;
}

void Action::stop() {}

void Action::step(double dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0.0;
    }
    elapsed_ += dt;
    if (isDone() || duration_ <= 0.0) {
        update(1.0f);
    } else {
        update(static_cast<float>(std::min(1.0, elapsed_ / duration_)));
    }
}

bool Action::isDone() const { return !firstTick_ && elapsed_ >= duration_ - kEps; }

double Action::leftover() const { return std::max(0.0, elapsed_ - duration_); }

bool Action::cancelled() const {
    for (const Action* a = this; a; a = a->parent_)
        if (a->removed_) return true;
    return false;
}

// --- manager ---

ActionManager& ActionManager::instance() {
    static ActionManager m;
    return m;
}

void ActionManager::add(Action* action, Node* target) {
    action->retain();
    entries_.push_back({action, target, 0, false});
    // Registered now, first stepped in the next frame.
    entries_.back().frame = Director::instance().frameIndex();
    target->adjustRunningActions(1);
}

void ActionManager::kill(size_t i) {
    Entry& e = entries_[i];
    if (e.dead) return;
    e.dead = true;
    e.action->markRemoved();
    e.target->adjustRunningActions(-1);
    ++deadCount_;
}

void ActionManager::compact() {
    if (depth_ > 0 || deadCount_ == 0) return;
    deadCount_ = 0;
    auto dead =
        std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; });
    std::vector<Action*> gone;
    for (auto it = dead; it != entries_.end(); ++it) gone.push_back(it->action);
    entries_.erase(dead, entries_.end());
    // Releasing may free nodes, whose destructors come back here.
    ++depth_;
    for (Action* a : gone) a->release();
    --depth_;
    compact();
}

void ActionManager::remove(Action* action, const Node* target) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].dead && entries_[i].action == action && entries_[i].target == target) kill(i);
    compact();
}

void ActionManager::removeAllFromTarget(Node* target) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].dead && entries_[i].target == target) kill(i);
    compact();
}

void ActionManager::removeByTag(int tag, Node* target) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!e.dead && e.target == target && e.action->getTag() == tag) {
            kill(i);
            compact();
            return;
        }
    }
}

Action* ActionManager::getByTag(int tag, const Node* target) const {
    for (const Entry& e : entries_)
        if (!e.dead && e.target == target && e.action->getTag() == tag) return e.action;
    return nullptr;
}

std::vector<Action*> ActionManager::actionsOf(const Node* target) const {
    std::vector<Action*> out;
    for (const Entry& e : entries_)
        if (!e.dead && e.target == target) out.push_back(e.action);
    return out;
}

size_t ActionManager::size() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void ActionManager::tick(double dt, unsigned long long frame) {
    ++depth_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].dead || entries_[i].frame >= frame || !entries_[i].target->isRunning()) continue;
        Action* action = entries_[i].action;
        RefPtr<Node> keepTarget(entries_[i].target);
        RefPtr<Action> keepAction(action);
        if (!action->started()) {
            action->startWithTarget(entries_[i].target);
            if (entries_[i].dead) continue;
        }
        action->step(dt);
        if (!entries_[i].dead && action->isDone()) {
            action->stop();
            kill(i);
        }
    }
    --depth_;
    compact();
}

void ActionManager::reset() {
    for (size_t i = 0; i < entries_.size(); ++i) kill(i);
    compact();
}

}  // namespace eng

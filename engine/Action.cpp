/*
 * Keeps the clock of a single action and runs the list of actions of all nodes. An added action
 * gets an entry in the global start order and in its node's own list; each later tick starts it
 * once, steps it, and stops and kills it when it is done. Steps may add or remove actions and free
 * nodes, so killing only marks an entry, and the release and the erasing wait until depth_ is back
 * at zero.
 */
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

// The first step already counts its dt: with a duration of 0.5 and a dt of 0.1 the first progress
// is 0.2. The end is passed as exactly 1.0f, which the updates compare against.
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

// The tolerance absorbs rounding: ten steps of 0.1 sum to slightly less than 1.0, yet finish a
// one-second action.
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
    // Registered now, first stepped in the next frame.
    ActionEntry* e = pool_.make(action, target, Director::instance().frameIndex(), false);
    order_.push_back(e);
    target->actions_.push_back(e);
    target->adjustRunningActions(1);
    ++live_;
}

// The reference taken in add moves to toRelease_, as releasing here could free the node in the
// middle of a step. A second kill of the same entry does nothing.
void ActionManager::kill(ActionEntry* e) {
    if (e->dead) return;
    e->dead = true;
    e->action->markRemoved();
    Node* t = e->target;
    t->adjustRunningActions(-1);
    auto& own = t->actions_;
    auto it = std::find(own.begin(), own.end(), e);
    if (it != own.end()) own.erase(it);
    toRelease_.push_back(e->action);
    e->action = nullptr;
    --live_;
    ++dead_;
}

void ActionManager::settle() {
    if (depth_ > 0) return;
    // Releasing may free nodes, whose destructors come back here.
    while (!toRelease_.empty()) {
        // The two lists trade places, so a node's teardown allocates nothing here.
        releasing_.swap(toRelease_);
        // With depth_ raised, a settle reached from a destructor returns at once; what it killed
        // lands in toRelease_ for the next round of the loop.
        ++depth_;
        for (Action* a : releasing_) a->release();
        --depth_;
        releasing_.clear();
    }
    if (worthCompacting(dead_, live_)) eraseDead();
}

void ActionManager::eraseDead() {
    if (depth_ > 0 || dead_ == 0) return;
    pool_.sweepDead(order_);
    dead_ = 0;
}

void ActionManager::remove(Action* action, Node* target) {
    if (!action || !target) return;
    // A copy, since kill erases from the node's own list.
    const SmallVector<ActionEntry*> own = target->actions_;
    for (ActionEntry* e : own)
        if (e->action == action) kill(e);
    settle();
}

void ActionManager::removeAllFromTarget(Node* target) {
    if (target->actions_.empty()) return;
    SmallVector<ActionEntry*> own;
    // Emptying the node's list first spares each kill its search.
    own.swap(target->actions_);
    for (ActionEntry* e : own) kill(e);
    settle();
}

void ActionManager::removeByTag(int tag, Node* target) {
    for (ActionEntry* e : target->actions_) {
        if (e->action->getTag() == tag) {
            kill(e);
            settle();
            return;
        }
    }
}

Action* ActionManager::getByTag(int tag, const Node* target) const {
    for (const ActionEntry* e : target->actions_)
        if (e->action->getTag() == tag) return e->action;
    return nullptr;
}

std::vector<Action*> ActionManager::actionsOf(const Node* target) const {
    std::vector<Action*> out;
    out.reserve(target->actions_.size());
    for (const ActionEntry* e : target->actions_) out.push_back(e->action);
    return out;
}

void ActionManager::tick(double dt, unsigned long long frame) {
    ++depth_;
    // Fixed before the loop, so actions added by a step wait for a later tick.
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        // Entries live on the heap: what a step adds to the list leaves this one in place.
        ActionEntry* e = order_[i];
        if (e->dead || e->frame >= frame || !e->target->isRunning()) continue;
        Action* action = e->action;
        // The step may remove the node or the action; both must outlive this pass.
        RefPtr<Node> keepTarget(e->target);
        RefPtr<Action> keepAction(action);
        if (!action->started()) {
            action->startWithTarget(e->target);
            if (e->dead) continue;
        }
        action->step(dt);
        if (!e->dead && action->isDone()) {
            action->stop();
            kill(e);
        }
    }
    --depth_;
    settle();
    eraseDead();
}

void ActionManager::reset() {
    ++depth_;
    for (size_t i = 0; i < order_.size(); ++i) kill(order_[i]);
    --depth_;
    settle();
    eraseDead();
}

}  // namespace eng

/*
 * Runs timers and per-frame updates from two lists, which a tick walks by index in the order of
 * arming. Cancelling marks an entry dead and takes it off its node but leaves it in the list, so
 * the indices of a running walk hold. depth_ counts the walks in progress, and while it is above
 * zero settle() and eraseDead() do nothing. Entries carry the frame they were made in, and a tick
 * passes over those not older than its own frame.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Director.h"

namespace eng {

namespace {
constexpr double kEps = 1e-6;
}  // namespace

Scheduler& Scheduler::instance() {
    static Scheduler s;
    return s;
}

void Scheduler::arm(Node* target, const Key& key, std::function<void(float)> fn, double interval,
                    unsigned repeat, double delay) {
    // Re-arming replaces the timer: a new arming, at the back of the due order.
    cancel(target, key);
    TimerEntry* t = timerPool_.make();
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    t->interval = std::max(0.0, interval);
    t->delay = std::max(0.0, delay);
    t->elapsed = 0.0;
    t->nextDue = t->delay;
    t->repeat = repeat;
    t->calls = 0;
    t->frame = Director::instance().frameIndex();
    t->dead = false;
    timers_.push_back(t);
    target->timers_.push_back(t);
    ++liveTimers_;
}

void Scheduler::kill(TimerEntry* t) {
    if (t->dead) return;
    t->dead = true;
    auto& own = t->target->timers_;
    // Not found when cancelAll() has swapped the list out first, which spares it a search and a
    // shift for each timer.
    auto it = std::find(own.begin(), own.end(), t);
    if (it != own.end()) own.erase(it);
    --liveTimers_;
    ++deadTimers_;
    // What the callback holds goes once nothing of ours is being walked (a firing callback
    // runs from its own copy).
    if (t->fn) doomed_.push_back(std::move(t->fn));
    t->fn = nullptr;
}

void Scheduler::settle() {
    if (depth_ > 0) return;
    // Callbacks may hold what frees nodes, whose destructors come back here.
    ++depth_;
    // What a destructor dooms meanwhile lands in the emptied list and is taken by the next round.
    while (!doomed_.empty()) {
        std::vector<std::function<void(float)>> batch;
        batch.swap(doomed_);
    }
    --depth_;
    if (worthCompacting(deadTimers_, liveTimers_) || worthCompacting(deadUpdates_, liveUpdates_)) eraseDead();
}

void Scheduler::cancel(Node* target, const Key& key) {
    // kill() erases from this very list, so the walk must stop at the match.
    for (TimerEntry* t : target->timers_) {
        if (t->key == key) {
            kill(t);  // at most one per key
            break;
        }
    }
    settle();
}

void Scheduler::cancelAll(Node* target) {
    if (target->timers_.empty()) return;
    SmallVector<TimerEntry*> own;
    own.swap(target->timers_);
    for (TimerEntry* t : own) kill(t);
    settle();
}

bool Scheduler::isArmed(const Node* target, const Key& key) const {
    // Dead timers have left this list, so a timer making its last call already counts as not
    // armed.
    return std::any_of(target->timers_.begin(), target->timers_.end(),
                       [&](const TimerEntry* t) { return t->key == key; });
}

void Scheduler::addUpdate(Node* target) {
    if (target->update_) return;
    UpdateEntry* u = updatePool_.make(target, Director::instance().frameIndex(), false);
    updates_.push_back(u);
    target->update_ = u;
    ++liveUpdates_;
}

void Scheduler::removeUpdate(Node* target) {
    UpdateEntry* u = target->update_;
    if (!u) return;
    u->dead = true;
    target->update_ = nullptr;
    --liveUpdates_;
    ++deadUpdates_;
    settle();
}

void Scheduler::eraseDead() {
    if (depth_ > 0) return;
    if (deadUpdates_ > 0) {
        updatePool_.sweepDead(updates_);
        deadUpdates_ = 0;
    }
    if (deadTimers_ > 0) {
        timerPool_.sweepDead(timers_);  // their callbacks went already
        deadTimers_ = 0;
    }
}

void Scheduler::tickUpdates(double dt, unsigned long long frame) {
    ++depth_;
    const size_t n = updates_.size();
    for (size_t i = 0; i < n; ++i) {
        UpdateEntry* u = updates_[i];
        // The dead flag is tested first: a dead entry's node may be gone.
        if (u->dead || u->frame >= frame || !u->target->isRunning()) continue;
        RefPtr<Node> keep(u->target);
        u->target->update(static_cast<float>(dt));
    }
    --depth_;
    settle();
    eraseDead();
}

void Scheduler::tickTimers(double dt, unsigned long long frame) {
    ++depth_;
    const size_t n = timers_.size();
    for (size_t i = 0; i < n; ++i) {
        // Entries live on the heap: a callback that arms timers leaves this one in place.
        TimerEntry* t = timers_[i];
        if (t->dead || t->frame >= frame || !t->target->isRunning()) continue;
        t->elapsed += dt;
        if (t->elapsed < t->nextDue - kEps) continue;
        ++t->calls;
        // With repeat 2, calls 1 and 2 are not the last and call 3 is: three in all.
        const bool last = t->repeat != Node::kRepeatForever && t->calls > t->repeat;
        // A finished timer is gone before its callback runs, so the callback may arm it again.
        std::function<void(float)> fn = last ? std::move(t->fn) : t->fn;
        // Due times step by the interval, not from the actual call: with delay 0, interval 0.5 and
        // ticks of 0.3, calls come at 0.3, 0.6 and 1.2. One tick makes at most one call per timer,
        // so a long tick leaves the backlog to later ones.
        if (last)
            kill(t);
        else
            t->nextDue += t->interval;
        RefPtr<Node> keep(t->target);
        fn(static_cast<float>(dt));
    }
    --depth_;
    settle();
    eraseDead();
}

std::vector<Scheduler::TimerInfo> Scheduler::timersOf(const Node* target) const {
    std::vector<TimerInfo> out;
    for (const TimerEntry* t : target->timers_)
        out.push_back(
            {t->key.sel ? std::string("member") : t->key.name, t->interval, t->repeat, t->delay, t->elapsed});
    return out;
}

void Scheduler::reset() {
    // When called from inside a tick, this only marks entries dead; the sweep waits for the end of
    // that tick's walk.
    ++depth_;
    for (size_t i = 0; i < timers_.size(); ++i) kill(timers_[i]);
    for (UpdateEntry* u : updates_) {
        if (u->dead) continue;
        u->dead = true;
        u->target->update_ = nullptr;
        --liveUpdates_;
        ++deadUpdates_;
    }
    --depth_;
    settle();
    eraseDead();
}

}  // namespace eng

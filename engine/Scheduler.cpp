#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Director.h"

namespace eng {

namespace {
constexpr double kEps = 1e-6;
}

Scheduler& Scheduler::instance() {
    static Scheduler s;
    return s;
}

void Scheduler::arm(Node* target, const Key& key, std::function<void(float)> fn, double interval,
                    unsigned repeat, double delay) {
    // Re-arming replaces the timer: a new arming, at the back of the due order.
    cancel(target, key);
    Timer t;
    t.target = target;
    t.key = key;
    t.fn = std::move(fn);
    t.interval = std::max(0.0, interval);
    t.delay = std::max(0.0, delay);
    t.elapsed = 0.0;
    t.nextDue = t.delay;
    t.repeat = repeat;
    t.calls = 0;
    t.frame = Director::instance().frameIndex();
    t.dead = false;
    timers_.push_back(std::move(t));
}

void Scheduler::cancel(Node* target, const Key& key) {
    for (Timer& t : timers_)
        if (!t.dead && t.target == target && t.key == key) {
            t.dead = true;
            if (depth_ == 0) t.fn = nullptr;
        }
    if (depth_ == 0) compact();
}

void Scheduler::cancelAll(Node* target) {
    for (Timer& t : timers_)
        if (!t.dead && t.target == target) t.dead = true;
    if (depth_ == 0) compact();
}

bool Scheduler::isArmed(const Node* target, const Key& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return !t.dead && t.target == target && t.key == key; });
}

void Scheduler::addUpdate(Node* target) {
    for (const Update& u : updates_)
        if (!u.dead && u.target == target) return;
    updates_.push_back({target, Director::instance().frameIndex(), false});
}

void Scheduler::removeUpdate(Node* target) {
    for (Update& u : updates_)
        if (u.target == target) u.dead = true;
    if (depth_ == 0) compact();
}

void Scheduler::compact() {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }),
                  timers_.end());
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const Update& u) { return u.dead; }),
                   updates_.end());
}

void Scheduler::tickUpdates(double dt, unsigned long long frame) {
    ++depth_;
    const size_t n = updates_.size();
    for (size_t i = 0; i < n; ++i) {
        if (updates_[i].dead || updates_[i].frame >= frame || !updates_[i].target->isRunning()) continue;
        RefPtr<Node> keep(updates_[i].target);
        updates_[i].target->update(static_cast<float>(dt));
    }
    if (--depth_ == 0) compact();
}

void Scheduler::tickTimers(double dt, unsigned long long frame) {
    ++depth_;
    const size_t n = timers_.size();
    for (size_t i = 0; i < n; ++i) {
        Timer& t = timers_[i];
        if (t.dead || t.frame >= frame || !t.target->isRunning()) continue;
        t.elapsed += dt;
        if (t.elapsed < t.nextDue - kEps) continue;
        ++t.calls;
        const bool last = t.repeat != Node::kRepeatForever && t.calls > t.repeat;
        // A finished timer is gone before its callback runs, so the callback may arm it again.
        std::function<void(float)> fn = last ? std::move(t.fn) : t.fn;
        if (last)
            t.dead = true;
        else
            t.nextDue += t.interval;
        RefPtr<Node> keep(t.target);
        fn(static_cast<float>(dt));
        // timers_ may have grown: `t` is not used past this point.
    }
    if (--depth_ == 0) compact();
}

std::vector<Scheduler::TimerInfo> Scheduler::timersOf(const Node* target) const {
    std::vector<TimerInfo> out;
    for (const Timer& t : timers_)
        if (!t.dead && t.target == target)
            out.push_back(
                {t.key.sel ? std::string("member") : t.key.name, t.interval, t.repeat, t.delay, t.elapsed});
    return out;
}

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.dead; }));
}

void Scheduler::reset() {
    timers_.clear();
    updates_.clear();
}

}  // namespace eng

#pragma once
// Timers keyed by (node, callback) and per-frame updates.
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Pool.h"

namespace eng {

// What a timer is known by on its node: a member function, or a closure's name.
struct TimerKey {
    Selector sel = nullptr;
    std::string name;
    bool operator==(const TimerKey& o) const { return sel == o.sel && name == o.name; }
};

// A timer or a per-frame update, as the scheduler keeps it. The due order runs through all of
// them; each node also keeps its own, so that what is done to one node's timers costs what that
// node has.
struct TimerEntry {
    Node* target;
    TimerKey key;
    std::function<void(float)> fn;
    double interval, delay, elapsed, nextDue;
    unsigned repeat, calls;
    unsigned long long frame;
    bool dead;
};

struct UpdateEntry {
    Node* target;
    unsigned long long frame;
    bool dead;
};

class Scheduler {
public:
    static Scheduler& instance();

    using Key = TimerKey;

    // r + 1 calls in all (r = Node::kRepeatForever: no end); the first at the delay.
    void arm(Node* target, const Key& key, std::function<void(float)> fn, double interval, unsigned repeat,
             double delay);
    void cancel(Node* target, const Key& key);
    void cancelAll(Node* target);
    bool isArmed(const Node* target, const Key& key) const;
    void addUpdate(Node* target);
    void removeUpdate(Node* target);

    void tickUpdates(double dt, unsigned long long frame);
    void tickTimers(double dt, unsigned long long frame);
    void reset();

    struct TimerInfo {
        std::string name;  // closure key, or "member"
        double interval;
        unsigned repeat;
        double delay;
        double elapsed;
    };
    std::vector<TimerInfo> timersOf(const Node* target) const;
    size_t timerCount() const { return liveTimers_; }

private:
    void kill(TimerEntry* t);
    // Lets go of what killed timers held, once no tick runs; drops dead entries when they are
    // many.
    void settle();
    void eraseDead();

    std::vector<TimerEntry*> timers_;    // arming order; dead ones until erased
    std::vector<UpdateEntry*> updates_;  // switch-on order; dead ones until erased
    std::vector<std::function<void(float)>> doomed_;
    Pool<TimerEntry> timerPool_;
    Pool<UpdateEntry> updatePool_;
    int depth_ = 0;
    size_t liveTimers_ = 0;
    size_t deadTimers_ = 0;
    size_t liveUpdates_ = 0;
    size_t deadUpdates_ = 0;
};

}  // namespace eng

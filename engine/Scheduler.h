#pragma once
// Timers keyed by (node, callback) and per-frame updates.
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {

class Scheduler {
public:
    static Scheduler& instance();

    struct Key {
        Selector sel = nullptr;
        std::string name;
        bool operator==(const Key& o) const { return sel == o.sel && name == o.name; }
    };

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
    size_t timerCount() const;

private:
    struct Timer {
        Node* target;
        Key key;
        std::function<void(float)> fn;
        double interval, delay, elapsed, nextDue;
        unsigned repeat, calls;
        unsigned long long frame;
        bool dead;
    };
    struct Update {
        Node* target;
        unsigned long long frame;
        bool dead;
    };
    void compact();
    std::vector<Timer> timers_;
    std::vector<Update> updates_;
    int depth_ = 0;
};

}  // namespace eng

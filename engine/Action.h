#pragma once
// Actions: the base with its hooks, and the manager that steps them every frame.
#include <new>
#include <vector>

#include "engine/Pool.h"
#include "engine/Ref.h"
#include "engine/SmallObjects.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    ~Action() override = default;
    static void* operator new(std::size_t size) { return SmallObjects::take(size); }
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
        return SmallObjects::take(size, std::nothrow);
    }
    static void operator delete(void* p, std::size_t size) { SmallObjects::give(p, size); }

    // Hooks. The start hook runs at the action's first step (the frame after it was run).
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(double dt);
    // Progress 0 to 1; eases may hand values outside that range.
    virtual void update(float /*t*/) {}
    virtual bool isDone() const;
    // Nothing copies actions.
    virtual Action* clone() const { return nullptr; }

    double getDuration() const { return duration_; }
    void setDuration(double d) { duration_ = d < 0 ? 0 : d; }
    double getElapsed() const { return elapsed_; }
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

    // Time past the end of the last step, handed on by sequences and repeats.
    virtual double leftover() const;
    // True once this action, or a composite holding it, was removed from its node.
    bool cancelled() const;
    void setParent(Action* p) { parent_ = p; }
    void markRemoved() { removed_ = true; }
    bool started() const { return started_; }

    static constexpr int kInvalidTag = -1;

protected:
    Node* target_ = nullptr;
    double duration_ = 0.0;
    double elapsed_ = 0.0;
    bool firstTick_ = true;
    bool started_ = false;
    bool removed_ = false;
    int tag_ = kInvalidTag;
    Action* parent_ = nullptr;
};

// The game's own timed actions derive from this.
class ActionInterval : public Action {
public:
    bool initWithDuration(double d) {
        setDuration(d);
        return true;
    }
};

class ActionInstant : public Action {};

// One action as run on one node.
struct ActionEntry {
    Action* action;  // retained until the entry is killed
    Node* target;
    unsigned long long frame;  // the frame it was run in
    bool dead;
};

// Steps every running action in start order. Each node keeps its own entries too, so that
// what is done to one node's actions costs what that node runs.
class ActionManager {
public:
    static ActionManager& instance();

    void add(Action* action, Node* target);
    void remove(Action* action, Node* target);  // only as run on that node
    void removeAllFromTarget(Node* target);
    void removeByTag(int tag, Node* target);  // the first in start order
    Action* getByTag(int tag, const Node* target) const;
    void tick(double dt, unsigned long long frame);
    size_t size() const { return live_; }
    void reset();

    // Actions of a node in start order (tests and the runner).
    std::vector<Action*> actionsOf(const Node* target) const;

private:
    void kill(ActionEntry* e);
    // Releases what was killed, once no step is running; drops dead entries when they are many.
    void settle();
    void eraseDead();

    std::vector<ActionEntry*> order_;  // start order; dead entries until erased
    Pool<ActionEntry> pool_;
    std::vector<Action*> toRelease_;
    std::vector<Action*> releasing_;  // the batch being released
    int depth_ = 0;
    size_t live_ = 0;
    size_t dead_ = 0;
};

}  // namespace eng

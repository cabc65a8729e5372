#pragma once
// The scene graph's node: transform, children, running state, actions, timers.
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/SmallObjects.h"
#include "engine/Types.h"

namespace eng {

class Action;
class EventListener;
struct ActionEntry;
struct TimerEntry;
struct UpdateEntry;

// A scheduler callback: a member function of the node it is armed on.
using Selector = void (Ref::*)(float);

enum class NodeKind {
    Node,
    Layer,
    Scene,
    Sprite,
    Label,
    Particle,
    ProgressBar,
    RenderTexture,
    Skeleton,
    Transition
};

class Node : public Ref {
public:
    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    virtual NodeKind kind() const { return NodeKind::Node; }
    bool isLayer() const { return kind() == NodeKind::Layer; }
    const std::string& className() const { return className_; }
    void setClassName(std::string n) { className_ = std::move(n); }

    // --- transform ---
    void setPosition(const Vec2& p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx, scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise positive. The plain rotation sets both skew angles.
    void setRotation(float deg) { rotX_ = rotY_ = deg; }
    void setRotationSkewX(float deg) { rotX_ = deg; }
    void setRotationSkewY(float deg) { rotY_ = deg; }
    float getRotation() const { return rotX_; }
    float getRotationSkewX() const { return rotX_; }
    float getRotationSkewY() const { return rotY_; }

    void setAnchorPoint(const Vec2& a) { anchor_ = a; }
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(const Size& s) { contentSize_ = s; }
    const Size& getContentSize() const { return contentSize_; }

    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // Read back exactly: some values are state markers.
    void setOpacity(int o) { opacity_ = o < 0 ? 0 : (o > 255 ? 255 : o); }
    int getOpacity() const { return opacity_; }
    void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }

    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    unsigned long long arrivalOrder() const { return arrival_; }

    // --- children ---
    void addChild(Node* child);
    void addChild(Node* child, int z);
    void addChild(Node* child, int z, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;  // first added with that tag
    // Children in draw order: by local z, ties by arrival.
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    // Draw order of this subtree (children with z < 0, this node, the rest).
    virtual void collectDrawOrder(std::vector<Node*>& out);

    // --- transforms ---
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const;
    bool worldTransformInvertible() const;
    // World to node space. A chain with a zero scale gives (-1e9, -1e9), which lies in no box.
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    // The content rectangle's box in the parent's space.
    virtual Rect getBoundingBox() const;
    // The same box in scene points.
    virtual Rect worldBoundingBox() const;
    // The content rectangle this node's boxes are made of (skeletons use their data's box).
    virtual Rect localBox() const { return {0, 0, contentSize_.width, contentSize_.height}; }

    // --- running state ---
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    // Drops this subtree's actions (no stop hooks), timers and listeners.
    virtual void cleanup();

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int getNumberOfRunningActions() const { return runningActions_; }

    // --- timers ---
    // Arming a callback that is armed already replaces its interval, repeat and delay.
    template <class T>
    void schedule(void (T::*f)(float), float interval) {
        scheduleSelector(static_cast<Selector>(f), interval, kRepeatForever, interval);
    }
    template <class T>
    void schedule(void (T::*f)(float), float interval, unsigned repeat, float delay) {
        scheduleSelector(static_cast<Selector>(f), interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*f)(float), float delay) {
        scheduleSelector(static_cast<Selector>(f), 0.0f, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*f)(float)) {
        unscheduleSelector(static_cast<Selector>(f));
    }
    template <class T>
    bool isScheduled(void (T::*f)(float)) const {
        return isSelectorScheduled(static_cast<Selector>(f));
    }
    // Closure timers, keyed by name.
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    void schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}

    static constexpr unsigned kRepeatForever = 0xFFFFFFFFu;

    void scheduleSelector(Selector sel, float interval, unsigned repeat, float delay);
    void unscheduleSelector(Selector sel);
    bool isSelectorScheduled(Selector sel) const;

    // Bookkeeping for the action manager.
    void adjustRunningActions(int delta) { runningActions_ += delta; }

protected:
    std::string className_ = "Node";
    Vec2 position_;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float rotX_ = 0.0f, rotY_ = 0.0f;
    Vec2 anchor_;
    Size contentSize_;
    bool visible_ = true;
    int opacity_ = 255;
    Color3B color_;
    int tag_ = -1;
    int localZ_ = 0;
    unsigned long long arrival_ = 0;
    bool running_ = false;
    // Layers and scenes pivot about their centre and ignore the anchor for position.
    bool ignoreAnchorForPosition_ = false;

    // Bumped by every change of the scene graph's order or running state (listeners' delivery
    // order is cached against it).
    static unsigned long long graphVersion() { return graphVersion_; }

private:
    friend class ActionManager;
    friend class Scheduler;
    friend class EventDispatcher;

    void insertChild(Node* child);
    std::vector<Node*>::iterator findChild(Node* child);
    void detachChild(Node* child, bool cleanup);
    static void graphChanged() { ++graphVersion_; }

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    int runningActions_ = 0;
    // What the managers hold for this node, so that its clean-up costs what it owns.
    SmallVector<ActionEntry*> actions_;  // in start order
    SmallVector<TimerEntry*> timers_;    // in arming order
    UpdateEntry* update_ = nullptr;
    SmallVector<EventListener*> listeners_;  // in registration order

    static unsigned long long graphVersion_;
};

}  // namespace eng

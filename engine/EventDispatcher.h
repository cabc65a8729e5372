#pragma once
// Touch and keyboard listeners with scene-graph priority. Nothing swallows unless asked.
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

class Node;

class Touch {
public:
    int getId() const { return id_; }
    // Device pixels, origin top left.
    const Vec2& getLocationInView() const { return view_; }
    const Vec2& getPreviousLocationInView() const { return prevView_; }
    const Vec2& getStartLocationInView() const { return startView_; }
    // Scene points (converted from the view).
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }

    void setTouchInfo(int id, const Vec2& view, bool start);

private:
    int id_ = 0;
    Vec2 view_, prevView_, startView_;
};

class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

enum class KeyCode { Back, Other };
enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard };
    virtual Type type() const = 0;
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    Node* node() const { return node_; }
    bool isRegistered() const { return node_ != nullptr; }
    unsigned generation() const { return generation_; }

private:
    friend class EventDispatcher;
    bool enabled_ = true;
    Node* node_ = nullptr;
    unsigned generation_ = 0;  // bumped when switched off: claims taken before are void
    unsigned long long order_ = 0;
};

class TouchListener : public EventListener {
public:
    static TouchListener* create();
    Type type() const override { return Type::TouchOneByOne; }
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }

private:
    bool swallow_ = false;
};

class TouchAllAtOnceListener : public EventListener {
public:
    static TouchAllAtOnceListener* create();
    Type type() const override { return Type::TouchAllAtOnce; }
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;
};

class KeyboardListener : public EventListener {
public:
    static KeyboardListener* create();
    Type type() const override { return Type::Keyboard; }
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

class EventDispatcher {
public:
    static EventDispatcher& instance();

    void addListener(EventListener* listener, Node* node);  // scene-graph priority
    void removeListener(EventListener* listener);
    void removeListenersForNode(Node* node);
    std::vector<EventListener*> listenersOf(const Node* node) const;

    // The whole-dispatcher switch. Switching off voids every touch that is down.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }

    // After the host switches multi-touch off only the first finger is delivered.
    void setMultiTouch(bool on) { multiTouch_ = on; }
    bool multiTouch() const { return multiTouch_; }

    void dispatchTouch(TouchPhase phase, int id, const Vec2& viewPoint);
    void dispatchKey(KeyCode key, bool released);
    void reset();

    // Whether `listener` still gets the later phases of touch `id`: it claimed the began and has
    // not been switched off since, nor has the dispatcher.
    bool holds(const EventListener* listener, int id) const;

    // Claims still open (tests).
    size_t openTouches() const { return claims_.size(); }

private:
    // Listeners of one type on running nodes of the running scene, front-most first; cached
    // until the scene graph or the listeners change.
    const std::vector<EventListener*>& ordered(EventListener::Type t);
    void voidClaims();
    void compact();

    struct Claim {
        EventListener* listener;  // retained
        unsigned generation;
    };
    std::vector<EventListener*> listeners_;  // retained, registration order; null where removed
    std::unordered_map<const EventListener*, size_t> slots_;  // where each is in listeners_
    size_t holes_ = 0;
    unsigned long long version_ = 0;  // bumped by every addition and removal
    struct Order {
        bool valid = false;
        unsigned long long graph = 0, listeners = 0;
        const Node* scene = nullptr;
        std::vector<EventListener*> list;
    };
    Order orders_[3];
    std::map<int, std::vector<Claim>> claims_;
    std::map<int, Touch> touches_;
    std::map<int, std::vector<EventListener*>> allAtOnce_;  // retained
    bool enabled_ = true;
    bool multiTouch_ = true;
    unsigned long long nextOrder_ = 1;
};

}  // namespace eng

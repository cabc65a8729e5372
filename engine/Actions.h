/*
 * Declares actions that change a node over time or at one moment, composites that run other
 * actions, and eases that reshape progress. Interval actions take their progress through
 * update(t); Sequence, Spawn and Repeat also override step(dt), so they can be driven by seconds
 * as well. Factories take only what the caller asks for, while values that depend on the node are
 * first available in startWithTarget, which therefore has to run before update. Composites and
 * eases hold other actions through raw pointers and declare destructors and their own stop.
 */
#pragma once
// The action kinds: composites, intervals, instants and eases.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Types.h"

namespace eng {

// --- composites ---

class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<Action*>& steps);
    // Each pointer type is deduced separately, so a MoveTo* and a CallFunc* can be mixed and both
    // convert to Action*. The vector built here selects the non-template overload, so the call
    // does not recurse. A bare nullptr has no deducible pointer type, so a list ended with one
    // does not compile.
    template <class... A>
    static Sequence* create(A*... steps) {
        return create(std::vector<Action*>{steps...});
    }
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    void update(float t) override;  // eased: piecewise over the steps
    void stop() override;
    bool isDone() const override;
    double leftover() const override;

private:
    void startStep(size_t i);
    struct Step {
        Action* action;  // retained
        // Steps lasting 2 s, 0 s and 1 s begin at 0, 2 and 2. An instant shares its begin with the
        // step after it, so the time alone cannot tell whether it has run; that is what the flags
        // are for.
        double begin;    // seconds into the sequence
        bool fired;      // an instant step under an ease
        bool started;
    };
    bool eased_ = false;
    SmallVector<Step> steps_;
    size_t current_ = 0;
    bool finished_ = false;
};

class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<Action*>& members);
    template <class... A>
    static Spawn* create(A*... members) {
        return create(std::vector<Action*>{members...});
    }
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    void update(float t) override;
    void stop() override;
    bool isDone() const override;

private:
    std::vector<Action*> members_;
    // One flag per member, matched by index with members_, so the two vectors must stay the same
    // length and order. With char elements each flag is an ordinary object, unlike the packed bits
    // of vector<bool>.
    std::vector<char> finished_;
};

// Repeats its body `times` times (an unsigned count); the body is restarted each time.
class Repeat : public ActionInterval {
public:
    static Repeat* create(Action* body, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    void update(float t) override;
    void stop() override;
    bool isDone() const override;
    double leftover() const override;
    unsigned long long completed() const { return done_; }

protected:
    Action* body_ = nullptr;
    // Both counters are wider than the unsigned argument of create. A 32-bit count would return to
    // 0 after 4,294,967,296 rounds, which matters for a run with no end.
    unsigned long long times_ = 1;
    unsigned long long done_ = 0;
    bool forever_ = false;
};

// Adds only a factory, so stepping, restarting and the done test are Repeat's own. Whatever makes
// the run endless has to be carried by the inherited fields.
class RepeatForever : public Repeat {
public:
    static RepeatForever* create(Action* body);
};

// --- eases ---

enum class EaseKind {
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    In,
    Out,
    InOut,
    SineIn,
    SineOut,
    SineInOut
};
// The meaning of param follows the kind: the factories below offer a period for the elastic curves
// and a rate for In, Out and InOut. The other factories take no parameter.
double easeValue(EaseKind kind, double t, double param);

// Overrides update but not step, so the elapsed time is handled by ActionInterval and the curve
// applies to progress. Composites therefore need a working update of their own to be usable under
// an ease.
class Ease : public ActionInterval {
public:
    static Ease* create(EaseKind kind, Action* inner, double param = 0.0);
    ~Ease() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    EaseKind kind_ = EaseKind::In;
    double param_ = 0.0;
    Action* inner_ = nullptr;
};

// These are free functions returning an Ease, not types, so callers write EaseBackIn(a) without
// ::create and cannot derive from them.
Ease* EaseBackIn(Action* a);
Ease* EaseBackOut(Action* a);
Ease* EaseBackInOut(Action* a);
Ease* EaseBounceIn(Action* a);
Ease* EaseBounceOut(Action* a);
Ease* EaseBounceInOut(Action* a);
Ease* EaseExponentialIn(Action* a);
Ease* EaseExponentialOut(Action* a);
Ease* EaseExponentialInOut(Action* a);
Ease* EaseElasticIn(Action* a, double period = 0.3);
Ease* EaseElasticOut(Action* a, double period = 0.3);
Ease* EaseElasticInOut(Action* a, double period = 0.3);
// The rate has no default, unlike the elastic period, so callers must choose one.
Ease* EaseIn(Action* a, double rate);
Ease* EaseOut(Action* a, double rate);
Ease* EaseInOut(Action* a, double rate);
Ease* EaseSineIn(Action* a);
Ease* EaseSineOut(Action* a);
Ease* EaseSineInOut(Action* a);

// --- intervals ---

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(double seconds);
};

// Moves stack: each step adds the change since the previous one, so two moves add up and a
// position set meanwhile by other code is kept.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(double seconds, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // Returns the whole offset from the start, not the increment since the last step. With a delta
    // of (100, 40), t = 0.25 gives (25, 10). Subclasses change the path by overriding this alone
    // and keep the inherited update.
    virtual Vec2 offsetAt(double t) const { return delta_ * static_cast<float>(t); }
    Vec2 delta_;
    // The offset already added to the node. It belongs to one run, so a restarted action must not
    // carry over the old value.
    Vec2 applied_;
};

// Only the start differs from MoveBy. The end point is absolute, and the distance to it is unknown
// until there is a node, so it has to be turned into a delta in startWithTarget.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(double seconds, const Vec2& end);
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

class JumpBy : public MoveBy {
public:
    static JumpBy* create(double seconds, const Vec2& delta, float height, int jumps);

protected:
    Vec2 offsetAt(double t) const override;
    float height_ = 0.0f;
    int jumps_ = 1;
};

// Takes its path from JumpBy::offsetAt and replaces only the start, where the absolute end can be
// related to the node's position.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(double seconds, const Vec2& end, float height, int jumps);
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

struct BezierConfig {
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
    Vec2 endPosition;
};

class BezierBy : public MoveBy {
public:
    static BezierBy* create(double seconds, const BezierConfig& c);

protected:
    Vec2 offsetAt(double t) const override;
    BezierConfig config_;  // relative to the start
};

class BezierTo : public BezierBy {
public:
    static BezierTo* create(double seconds, const BezierConfig& c);
    void startWithTarget(Node* target) override;

private:
    // The caller's absolute points, kept apart from the relative config_. A restart from another
    // position can then derive config_ again from unchanged input.
    BezierConfig absolute_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(double seconds, float s);
    static ScaleTo* create(double seconds, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(double seconds, float s);
    static ScaleBy* create(double seconds, float sx, float sy);
    void startWithTarget(Node* target) override;

private:
    // Kept apart from the inherited endX_ and endY_, since the end scale depends on the node's
    // scale at the start and can differ from run to run.
    float byX_ = 1, byY_ = 1;
};

// Absolute and linear, no wrapping.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(double seconds, float deg);
    static RotateTo* create(double seconds, float degX, float degY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float startX_ = 0, startY_ = 0, endX_ = 0, endY_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(double seconds, float deg);
    static RotateBy* create(double seconds, float degX, float degY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    // Like MoveBy, this tracks what has been applied instead of a start and an end as RotateTo
    // does.
    float byX_ = 0, byY_ = 0, appliedX_ = 0, appliedY_ = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(double seconds, int opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    int from_ = 255, to_ = 255;
};

// Adds only a factory and inherits startWithTarget, so its starting opacity is found the same way
// as for any FadeTo. The same holds for FadeOut.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(double seconds);
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(double seconds);
};

// Frame animation: a list of images shown in turn on a sprite.
class Animation : public Ref {
public:
    static Animation* create(std::vector<std::string> frames, double delayPerFrame);
    static Animation* create() { return create({}, 0.1); }
    // Duplicates are kept: a file added twice is two frames and lengthens duration() by two
    // delays. Adding may reallocate the list, so don't hold iterators from frames() across this
    // call.
    void addSpriteFrameWithFile(const std::string& file) { frames_.push_back(file); }
    void setDelayPerUnit(double d) { delay_ = d; }
    double getDelayPerUnit() const { return delay_; }
    const std::vector<std::string>& frames() const { return frames_; }
    // Four frames at 0.1 s give 0.4 s; an animation without frames gives 0.
    double duration() const { return delay_ * static_cast<double>(frames_.size()); }

private:
    std::vector<std::string> frames_;
    double delay_ = 0.1;
};

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Animation* animation_ = nullptr;
    // Starts at -1, which is no valid frame index, so frame 0 still counts as a change.
    int shown_ = -1;
};

// --- instants ---

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float t) override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& p);
    void update(float t) override;

private:
    Vec2 pos_;
};

class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    void update(float t) override;

private:
    bool flipped_ = false;
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;

private:
    bool cleanup_ = true;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void update(float t) override;

private:
    // Lives as long as the action, and so do its captures. Anything captured by raw pointer or
    // reference must still exist when the action fires.
    std::function<void()> fn_;
};

class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    void update(float t) override;

private:
    std::function<void(Node*)> fn_;
};

// Passes a reference-counted object along with the node.
class CallFuncND : public ActionInstant {
public:
    static CallFuncND* create(std::function<void(Node*, Ref*)> fn, Ref* data);
    ~CallFuncND() override;
    void update(float t) override;

private:
    std::function<void(Node*, Ref*)> fn_;
    Ref* data_ = nullptr;
};

// A reference-counted boxed integer.
class Integer : public Ref {
public:
    // There is no setter, so a value shared between several holders cannot change under them.
    // Being a Ref, it can serve as the data of CallFuncND.
    static Integer* create(int v);
    int getValue() const { return value_; }

private:
    int value_ = 0;
};

}  // namespace eng

/*
 * Builds the concrete actions: composites that drive other actions, eases that bend progress,
 * timed changes to a node, and instants. A composite can be driven in two ways: step hands real
 * time to its children and passes on what is left over, while update receives progress from an
 * enclosing Ease and spreads it over them. Timed actions read the node's state in startWithTarget,
 * so a start must come before any update. A callback may remove the running action from its node,
 * which is why the composites ask cancelled() after calling a child.
 */
#include "engine/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace eng {

namespace {
constexpr double kEps = 1e-6;
constexpr double kPi = 3.14159265358979323846;
// Repetitions of a very short body within one frame.
constexpr int kMaxRepeatsPerStep = 100;

// Actions are handed out autoreleased, so whoever keeps one must retain it, as the composites
// below and ActionManager::add do.
template <class T>
T* adopt(T* a) {
    a->autorelease();
    return a;
}
}  // namespace

// --- Sequence ---

Sequence* Sequence::create(const std::vector<Action*>& steps) {
    // Records where each step begins on a common time line. Steps of 0.5, 0 and 0.3 seconds begin
    // at 0, 0.5 and 0.5, and the total is 0.8. Null steps are dropped.
    auto* s = new Sequence();
    // One allocation: scenes run sequences by the thousand.
    s->steps_.reserve(steps.size());
    double total = 0.0;
    for (Action* a : steps) {
        if (!a) continue;
        a->retain();
        // The parent link lets a child's cancelled() see that the whole sequence was removed.
        a->setParent(s);
        s->steps_.push_back({a, total, false, false});
        total += a->getDuration();
    }
    s->setDuration(total);
    return adopt(s);
}

Sequence::~Sequence() {
    for (const Step& st : steps_) st.action->release();
}

void Sequence::startStep(size_t i) {
    steps_[i].started = true;
    steps_[i].action->startWithTarget(target_);
}

// Starts the first step only. Later ones start when they are reached, so that a MoveTo measures
// from where the step before it left the node. Clearing the flags lets a Repeat run the same
// sequence again.
void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    current_ = 0;
    finished_ = false;
    eased_ = false;
    for (Step& st : steps_) st.fired = st.started = false;
    if (!steps_.empty()) startStep(0);
}

void Sequence::step(double dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0.0;
    }
    elapsed_ += dt;
    double give = dt;
    while (current_ < steps_.size()) {
        Action* s = steps_[current_].action;
        s->step(give);
        // The step may have run a callback that removed this sequence; starting further steps
        // would then act on a node it no longer belongs to.
        if (cancelled()) return;
        if (!s->isDone()) return;
        s->stop();
        if (cancelled()) return;
        give = s->leftover();
        if (++current_ < steps_.size()) {
            startStep(current_);
            if (cancelled()) return;
        }
    }
    finished_ = true;
}

void Sequence::update(float p) {
    // Driven by an ease: hand the progress to the steps piecewise.
    eased_ = true;
    const double t = static_cast<double>(p) * duration_;
    const size_t n = steps_.size();
    for (size_t i = 0; i < n; ++i) {
        Action* s = steps_[i].action;
        const double b = steps_[i].begin, d = s->getDuration();
        if (d <= 0.0) {
            // An instant fires once per run, even if the ease swings back and passes its place
            // again.
            if (t >= b - kEps && !steps_[i].fired) {
                steps_[i].fired = true;
                if (!steps_[i].started) startStep(i);
                s->update(1.0f);
                s->stop();
                if (cancelled()) return;
            }
            continue;
        }
        if (t >= b || i == 0) {
            double local = (t - b) / d;
            if (i > 0) local = std::max(0.0, local);
            if (i + 1 < n) local = std::min(1.0, local);
            if (!steps_[i].started) startStep(i);
            s->update(static_cast<float>(local));
        } else if (steps_[i].started) {
            // Progress swung back before this step's beginning, so what it had done is taken back
            // to its start.
            s->update(0.0f);
        }
        if (cancelled()) return;
    }
    if (p >= 1.0f) finished_ = true;
}

// Under an ease, update has stopped the instants but none of the timed steps, so those that were
// started are stopped here. Driven by time, only a step that was cut short still needs it.
void Sequence::stop() {
    if (eased_) {
        for (size_t i = 0; i < steps_.size(); ++i)
            if (steps_[i].started && !steps_[i].fired && steps_[i].action->getDuration() > 0.0)
                steps_[i].action->stop();
    } else if (!finished_ && current_ < steps_.size() && steps_[current_].started) {
        steps_[current_].action->stop();
    }
}

// Driven by time, the end comes from the steps themselves and not from the summed clock. An empty
// sequence is done after its first step.
bool Sequence::isDone() const {
    if (eased_) return Action::isDone();
    return finished_ || (steps_.empty() && !firstTick_);
}

// The time was handed down from step to step, so what the last one did not use is what the whole
// sequence has left.
double Sequence::leftover() const {
    if (eased_ || steps_.empty()) return Action::leftover();
    return steps_.back().action->leftover();
}

// --- Spawn ---

Spawn* Spawn::create(const std::vector<Action*>& members) {
    auto* s = new Spawn();
    s->members_.reserve(members.size());
    double longest = 0.0;
    for (Action* a : members) {
        if (!a) continue;
        a->retain();
        a->setParent(s);
        s->members_.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    s->setDuration(longest);
    // One flag for each kept member, sized after the nulls were dropped, so both lists share their
    // indices.
    s->finished_.assign(s->members_.size(), 0);
    return adopt(s);
}

Spawn::~Spawn() {
    for (Action* a : members_) a->release();
}

// Unlike a sequence, all members start together and read the node's state at the same moment.
void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), 0);
    for (Action* a : members_) {
        a->startWithTarget(target);
        if (cancelled()) return;
    }
}

// Every unfinished member gets the full dt. A member that ends early is stopped once and skipped
// from then on, while the longer ones go on.
void Spawn::step(double dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0.0;
    }
    elapsed_ += dt;
    for (size_t i = 0; i < members_.size(); ++i) {
        if (finished_[i]) continue;
        members_[i]->step(dt);
        if (cancelled()) return;
        if (members_[i]->isDone()) {
            finished_[i] = 1;
            members_[i]->stop();
            if (cancelled()) return;
        }
    }
}

// Members shorter than the whole are held at their end. In a spawn of 1.0 s, p = 0.5 gives a 0.4 s
// member 0.5 / 0.4, cut to 1, and a 1.0 s member 0.5. The longest keeps any overshoot. Timed
// members are not marked finished here, as progress may still swing back.
void Spawn::update(float p) {
    const double t = static_cast<double>(p) * duration_;
    for (size_t i = 0; i < members_.size(); ++i) {
        if (finished_[i]) continue;
        Action* a = members_[i];
        const double d = a->getDuration();
        if (d <= 0.0) {
            a->update(1.0f);
            a->stop();
            finished_[i] = 1;
            continue;
        }
        double local = t / d;
        if (d < duration_) local = std::min(1.0, local);
        a->update(static_cast<float>(local));
        if (cancelled()) return;
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < members_.size(); ++i)
        if (!finished_[i]) {
            finished_[i] = 1;
            members_[i]->stop();
        }
}

bool Spawn::isDone() const {
    // all_of is true for an empty list; this check makes an empty spawn wait for its first step.
    if (firstTick_) return false;
    return std::all_of(finished_.begin(), finished_.end(), [](char f) { return f != 0; });
}

// --- Repeat ---

Repeat* Repeat::create(Action* body, unsigned times) {
    auto* r = new Repeat();
    r->body_ = body;
    if (body) {
        body->retain();
        body->setParent(r);
    }
    r->times_ = times;
    r->setDuration(body ? body->getDuration() * static_cast<double>(times) : 0.0);
    return adopt(r);
}

RepeatForever* RepeatForever::create(Action* body) {
    auto* r = new RepeatForever();
    r->body_ = body;
    if (body) {
        body->retain();
        body->setParent(r);
    }
    r->forever_ = true;
    // Very large but finite, so that an enclosing composite can still add it up and divide by it.
    // The end itself is ruled out by forever_.
    r->setDuration(1e300);
    return adopt(r);
}

Repeat::~Repeat() {
    if (body_) body_->release();
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = 0;
    if (body_) body_->startWithTarget(target);
}

// Runs as many passes as fit into dt. A body of 0.03 s with a dt of 0.1 completes three passes and
// enters the fourth with 0.01. After kMaxRepeatsPerStep passes the rest of the time is dropped,
// which bounds the work of one frame.
void Repeat::step(double dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0.0;
    }
    elapsed_ += dt;
    if (!body_) {
        done_ = times_;
        return;
    }
    double give = dt;
    for (int spins = 0; spins < kMaxRepeatsPerStep; ++spins) {
        body_->step(give);
        if (cancelled() || !body_->isDone()) return;
        body_->stop();
        if (cancelled()) return;
        ++done_;
        if (!forever_ && done_ >= times_) return;
        // Must be read before the restart below, which sets the body's clock back to zero.
        give = body_->leftover();
        body_->startWithTarget(target_);
        // An empty body runs once a frame, never spinning inside one.
        if (cancelled() || body_->getDuration() <= 0.0) return;
    }
}

// Spreads progress over the passes. With three repeats, p = 0.5 makes t = 1.5: the first pass is
// completed, the second started and set to 0.5. Completed passes are not reopened when progress
// swings back. An endless repeat has no end to scale against and ignores it.
void Repeat::update(float p) {
    if (!body_ || forever_) return;
    const double t = static_cast<double>(p) * static_cast<double>(times_);
    const auto whole = static_cast<unsigned long long>(std::max(0.0, std::floor(t)));
    while (done_ < whole && done_ < times_) {
        body_->update(1.0f);
        body_->stop();
        if (++done_ < times_) body_->startWithTarget(target_);
    }
    if (done_ < times_) body_->update(static_cast<float>(t - static_cast<double>(done_)));
}

void Repeat::stop() {
    // A finished repeat has already stopped its body in step or update.
    if (body_ && !isDone()) body_->stop();
}

bool Repeat::isDone() const {
    if (firstTick_ && times_ > 0) return false;
    return !forever_ && done_ >= times_;
}

double Repeat::leftover() const { return body_ ? body_->leftover() : 0.0; }

// --- Ease ---

namespace {
// Four arcs of one parabola. As 7.5625 is 2.75 squared, the first reaches exactly 1 at t = 1 /
// 2.75; the next ones dip to 0.75, 0.9375 and 0.984375 and come back to 1.
double bounceOut(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}
}  // namespace

// Turns linear progress into eased progress. `param` is the period for the elastic kinds and the
// exponent for In, Out and InOut; the others ignore it.
double easeValue(EaseKind kind, double t, double param) {
    // Sets how far the Back kinds overshoot: BackIn falls to about -0.1 near t = 0.42 before it
    // rises.
    constexpr double s = 1.70158;
    switch (kind) {
        case EaseKind::BackIn:
            return t * t * ((s + 1) * t - s);
        case EaseKind::BackOut: {
            const double u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case EaseKind::BackInOut: {
            const double s2 = s * 1.525;
            if (t < 0.5) {
                const double v = 2 * t;
                return 0.5 * v * v * ((s2 + 1) * v - s2);
            }
            const double w = 2 * t - 2;
            return 0.5 * (w * w * ((s2 + 1) * w + s2) + 2);
        }
        case EaseKind::BounceOut:
            return bounceOut(t);
        case EaseKind::BounceIn:
            return 1 - bounceOut(1 - t);
        case EaseKind::BounceInOut:
            return t < 0.5 ? 0.5 * (1 - bounceOut(1 - 2 * t)) : 0.5 * bounceOut(2 * t - 1) + 0.5;
        // The bare formula gives 2^-10, about 0.001, at t = 0, so the start is returned as exactly
        // 0. ExponentialOut does the same for its end.
        case EaseKind::ExponentialIn:
            return t <= 0 ? 0 : std::pow(2.0, 10 * (t - 1));
        case EaseKind::ExponentialOut:
            return t >= 1 ? 1 : 1 - std::pow(2.0, -10 * t);
        case EaseKind::ExponentialInOut:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return t < 0.5 ? 0.5 * std::pow(2.0, 10 * (2 * t - 1))
                           : 0.5 * (2 - std::pow(2.0, -10 * (2 * t - 1)));
        // The ends are returned exactly, and a period that is not positive becomes 0.3. The shift
        // by a quarter period puts the sine at its extreme where the curve meets 1.
        case EaseKind::ElasticIn: {
            if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
            const double p = param > 0 ? param : 0.3;
            const double u = t - 1;
            return -std::pow(2.0, 10 * u) * std::sin((u - p / 4) * 2 * kPi / p);
        }
        case EaseKind::ElasticOut: {
            if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
            const double p = param > 0 ? param : 0.3;
            return std::pow(2.0, -10 * t) * std::sin((t - p / 4) * 2 * kPi / p) + 1;
        }
        case EaseKind::ElasticInOut: {
            if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
            const double p = param > 0 ? param : 0.3;
            const double u = 2 * t - 1;
            if (u < 0) return -0.5 * std::pow(2.0, 10 * u) * std::sin((u - p / 4) * 2 * kPi / p);
            return 0.5 * std::pow(2.0, -10 * u) * std::sin((u - p / 4) * 2 * kPi / p) + 1;
        }
        // An outer ease can hand in a negative t, and pow of a negative base with a fractional
        // exponent is not a number; hence the floor at 0. With a rate of 2, t = 0.5 gives 0.25
        // here and about 0.71 for Out.
        case EaseKind::In:
            return std::pow(std::max(0.0, t), param);
        case EaseKind::Out:
            return std::pow(std::max(0.0, t), 1 / param);
        case EaseKind::InOut: {
            const double u = 2 * t;
            return u < 1 ? 0.5 * std::pow(std::max(0.0, u), param)
                         : 1 - 0.5 * std::pow(std::max(0.0, 2 - u), param);
        }
        case EaseKind::SineIn:
            return 1 - std::cos(t * kPi / 2);
        case EaseKind::SineOut:
            return std::sin(t * kPi / 2);
        case EaseKind::SineInOut:
            return -0.5 * (std::cos(kPi * t) - 1);
    }
    return t;
}

// Takes over the inner action's duration, because the ease keeps the clock and the inner action's
// own step is never called from here. A null inner leaves a duration of 0.
Ease* Ease::create(EaseKind kind, Action* inner, double param) {
    auto* e = new Ease();
    e->kind_ = kind;
    e->param_ = param;
    e->inner_ = inner;
    if (inner) {
        inner->retain();
        inner->setParent(e);
        e->setDuration(inner->getDuration());
    }
    return adopt(e);
}

Ease::~Ease() {
    if (inner_) inner_->release();
}

void Ease::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void Ease::update(float t) {
    if (!inner_) return;
    // The raw end gives every step its exact final value.
    const double v = t >= 1.0f ? 1.0 : easeValue(kind_, t, param_);
    inner_->update(static_cast<float>(v));
}

void Ease::stop() {
    if (inner_) inner_->stop();
}

Ease* EaseBackIn(Action* a) { return Ease::create(EaseKind::BackIn, a); }
Ease* EaseBackOut(Action* a) { return Ease::create(EaseKind::BackOut, a); }
Ease* EaseBackInOut(Action* a) { return Ease::create(EaseKind::BackInOut, a); }
Ease* EaseBounceIn(Action* a) { return Ease::create(EaseKind::BounceIn, a); }
Ease* EaseBounceOut(Action* a) { return Ease::create(EaseKind::BounceOut, a); }
Ease* EaseBounceInOut(Action* a) { return Ease::create(EaseKind::BounceInOut, a); }
Ease* EaseExponentialIn(Action* a) { return Ease::create(EaseKind::ExponentialIn, a); }
Ease* EaseExponentialOut(Action* a) { return Ease::create(EaseKind::ExponentialOut, a); }
Ease* EaseExponentialInOut(Action* a) { return Ease::create(EaseKind::ExponentialInOut, a); }
Ease* EaseElasticIn(Action* a, double period) { return Ease::create(EaseKind::ElasticIn, a, period); }
Ease* EaseElasticOut(Action* a, double period) { return Ease::create(EaseKind::ElasticOut, a, period); }
Ease* EaseElasticInOut(Action* a, double period) { return Ease::create(EaseKind::ElasticInOut, a, period); }
Ease* EaseIn(Action* a, double rate) { return Ease::create(EaseKind::In, a, rate); }
Ease* EaseOut(Action* a, double rate) { return Ease::create(EaseKind::Out, a, rate); }
Ease* EaseInOut(Action* a, double rate) { return Ease::create(EaseKind::InOut, a, rate); }
Ease* EaseSineIn(Action* a) { return Ease::create(EaseKind::SineIn, a); }
Ease* EaseSineOut(Action* a) { return Ease::create(EaseKind::SineOut, a); }
Ease* EaseSineInOut(Action* a) { return Ease::create(EaseKind::SineInOut, a); }

// --- intervals ---

DelayTime* DelayTime::create(double seconds) {
    auto* d = new DelayTime();
    d->setDuration(seconds);
    return adopt(d);
}

MoveBy* MoveBy::create(double seconds, const Vec2& delta) {
    auto* m = new MoveBy();
    m->setDuration(seconds);
    m->delta_ = delta;
    return adopt(m);
}

void MoveBy::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    applied_ = {};
}

// Adds only the change since the last update, so several moves on one node add up and a position
// set by other code is kept. With a delta of 10, progress 0.2 and then 0.5 moves the node by 2 and
// then 3.
void MoveBy::update(float t) {
    if (!target_) return;
    const Vec2 off = offsetAt(t);
    target_->setPosition(target_->getPosition() + (off - applied_));
    applied_ = off;
}

MoveTo* MoveTo::create(double seconds, const Vec2& end) {
    auto* m = new MoveTo();
    m->setDuration(seconds);
    m->end_ = end;
    return adopt(m);
}

// Turns the goal into a distance from the present position and leaves the rest to the relative
// move. Anything else that shifts the node meanwhile shifts the arrival by as much.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

JumpBy* JumpBy::create(double seconds, const Vec2& delta, float height, int jumps) {
    auto* j = new JumpBy();
    j->setDuration(seconds);
    j->delta_ = delta;
    j->height_ = height;
    j->jumps_ = jumps;
    return adopt(j);
}

// Each jump is a parabola that peaks at `height_` halfway. With two jumps and a height of 50, t =
// 0.25 is the top of the first (50) and t = 0.5 is back on the line towards delta_.
Vec2 JumpBy::offsetAt(double t) const {
    const double frac = std::fmod(t * jumps_, 1.0);
    const double y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    return {static_cast<float>(delta_.x * t), static_cast<float>(y)};
}

JumpTo* JumpTo::create(double seconds, const Vec2& end, float height, int jumps) {
    auto* j = new JumpTo();
    j->setDuration(seconds);
    j->end_ = end;
    j->height_ = height;
    j->jumps_ = jumps;
    return adopt(j);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

BezierBy* BezierBy::create(double seconds, const BezierConfig& c) {
    auto* b = new BezierBy();
    b->setDuration(seconds);
    b->config_ = c;
    return adopt(b);
}

// A cubic Bezier curve whose start is the origin, so the weight of the first point drops out. At t
// = 0.5 the weights of the other three are 0.375, 0.375 and 0.125.
Vec2 BezierBy::offsetAt(double t) const {
    const double u = 1 - t;
    const double k1 = 3 * u * u * t, k2 = 3 * u * t * t, k3 = t * t * t;
    return {static_cast<float>(k1 * config_.controlPoint_1.x + k2 * config_.controlPoint_2.x +
                               k3 * config_.endPosition.x),
            static_cast<float>(k1 * config_.controlPoint_1.y + k2 * config_.controlPoint_2.y +
                               k3 * config_.endPosition.y)};
}

BezierTo* BezierTo::create(double seconds, const BezierConfig& c) {
    auto* b = new BezierTo();
    b->setDuration(seconds);
    b->absolute_ = c;
    return adopt(b);
}

// The given points stay untouched in absolute_, so that a repeated run can work out its offsets
// again from wherever the node then stands.
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    const Vec2 p0 = target->getPosition();
    config_ = {absolute_.controlPoint_1 - p0, absolute_.controlPoint_2 - p0, absolute_.endPosition - p0};
}

ScaleTo* ScaleTo::create(double seconds, float s) { return create(seconds, s, s); }

ScaleTo* ScaleTo::create(double seconds, float sx, float sy) {
    auto* a = new ScaleTo();
    a->setDuration(seconds);
    a->endX_ = sx;
    a->endY_ = sy;
    return adopt(a);
}

void ScaleTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

// Writes the scale outright instead of adding to it, so of two such actions on one node the later
// in a frame wins. At exactly 1 the stored end is used, free of rounding.
void ScaleTo::update(float t) {
    if (!target_) return;
    if (t == 1.0f) {
        target_->setScale(endX_, endY_);
        return;
    }
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(double seconds, float s) { return create(seconds, s, s); }

ScaleBy* ScaleBy::create(double seconds, float sx, float sy) {
    auto* a = new ScaleBy();
    a->setDuration(seconds);
    a->byX_ = sx;
    a->byY_ = sy;
    return adopt(a);
}

// The goal is worked out at every start, so repeated runs multiply: by 1.5 twice takes a scale of
// 1 to 1.5 and then 2.25.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

RotateTo* RotateTo::create(double seconds, float deg) { return create(seconds, deg, deg); }

RotateTo* RotateTo::create(double seconds, float degX, float degY) {
    auto* a = new RotateTo();
    a->setDuration(seconds);
    a->endX_ = degX;
    a->endY_ = degY;
    return adopt(a);
}

void RotateTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    startX_ = target->getRotationSkewX();
    startY_ = target->getRotationSkewY();
}

// A plain blend between the two angles, with no search for the shorter way: from 350 to 10 it
// turns back through 340 degrees.
void RotateTo::update(float t) {
    if (!target_) return;
    if (t == 1.0f) {
        target_->setRotationSkewX(endX_);
        target_->setRotationSkewY(endY_);
        return;
    }
    target_->setRotationSkewX(startX_ + (endX_ - startX_) * t);
    target_->setRotationSkewY(startY_ + (endY_ - startY_) * t);
}

RotateBy* RotateBy::create(double seconds, float deg) { return create(seconds, deg, deg); }

RotateBy* RotateBy::create(double seconds, float degX, float degY) {
    auto* a = new RotateBy();
    a->setDuration(seconds);
    a->byX_ = degX;
    a->byY_ = degY;
    return adopt(a);
}

void RotateBy::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    appliedX_ = appliedY_ = 0;
}

// Adds differences as MoveBy does, so turns from several actions add up.
void RotateBy::update(float t) {
    if (!target_) return;
    const float x = byX_ * t, y = byY_ * t;
    target_->setRotationSkewX(target_->getRotationSkewX() + (x - appliedX_));
    target_->setRotationSkewY(target_->getRotationSkewY() + (y - appliedY_));
    appliedX_ = x;
    appliedY_ = y;
}

FadeTo* FadeTo::create(double seconds, int opacity) {
    auto* a = new FadeTo();
    a->setDuration(seconds);
    a->to_ = opacity;
    return adopt(a);
}

FadeIn* FadeIn::create(double seconds) {
    auto* a = new FadeIn();
    a->setDuration(seconds);
    a->to_ = 255;
    return adopt(a);
}

FadeOut* FadeOut::create(double seconds) {
    auto* a = new FadeOut();
    a->setDuration(seconds);
    a->to_ = 0;
    return adopt(a);
}

// The fade begins at the node's present opacity, whatever it is.
void FadeTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    if (t == 1.0f) {
        target_->setOpacity(to_);
        return;
    }
    const double v = from_ + (to_ - from_) * static_cast<double>(t);
    // An ease can carry the value past either end: from 0 to 255 at t = 1.1 gives 280.5, held to
    // 256. The bounds also keep the cast within the range of int.
    target_->setOpacity(static_cast<int>(std::max(-1.0, std::min(256.0, v))));
}

Animation* Animation::create(std::vector<std::string> frames, double delayPerFrame) {
    auto* a = new Animation();
    a->frames_ = std::move(frames);
    a->delay_ = delayPerFrame;
    a->autorelease();
    return a;
}

Animate* Animate::create(Animation* animation) {
    auto* a = new Animate();
    a->animation_ = animation;
    if (animation) {
        animation->retain();
        a->setDuration(animation->duration());
    }
    return adopt(a);
}

Animate::~Animate() {
    if (animation_) animation_->release();
}

void Animate::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // No frame has this index, so the first update of every run sets an image.
    shown_ = -1;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || !animation_ || animation_->frames().empty()) return;
    const int n = static_cast<int>(animation_->frames().size());
    // Splits progress evenly over the frames. With four frames, t = 0.3 gives 1; t = 1 gives 4,
    // which is held to the last index, 3. The image is set only when the index changes.
    int idx = static_cast<int>(std::floor(static_cast<double>(t) * n));
    idx = std::max(0, std::min(idx, n - 1));
    if (idx != shown_) {
        shown_ = idx;
        sprite->setImage(animation_->frames()[static_cast<size_t>(idx)]);
    }
}

// --- instants ---

Show* Show::create() { return adopt(new Show()); }
// Instants do their work in update and ignore the progress. Having no duration, they are done
// after one step and so act once.
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return adopt(new Hide()); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return adopt(new ToggleVisibility()); }
// Unlike Show and Hide, a second call would undo the first, so this relies on the composites
// firing an instant once per run.
void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Vec2& p) {
    auto* a = new Place();
    a->pos_ = p;
    return adopt(a);
}
void Place::update(float) {
    if (target_) target_->setPosition(pos_);
}

FlipX* FlipX::create(bool flipped) {
    auto* a = new FlipX();
    a->flipped_ = flipped;
    return adopt(a);
}
// Does nothing on a node that is not a Sprite.
void FlipX::update(float) {
    if (auto* s = dynamic_cast<Sprite*>(target_)) s->setFlippedX(flipped_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->cleanup_ = cleanup;
    return adopt(a);
}
// This can remove the very action that is running. ActionManager::tick holds the node and the
// outermost action until the step returns, and the composites then see cancelled().
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc();
    a->fn_ = std::move(fn);
    return adopt(a);
}
void CallFunc::update(float) {
    if (fn_) fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* a = new CallFuncN();
    a->fn_ = std::move(fn);
    return adopt(a);
}
void CallFuncN::update(float) {
    if (fn_) fn_(target_);
}

// Keeps a reference to `data` for as long as the action lives, since the call may come many frames
// later or repeatedly.
CallFuncND* CallFuncND::create(std::function<void(Node*, Ref*)> fn, Ref* data) {
    auto* a = new CallFuncND();
    a->fn_ = std::move(fn);
    a->data_ = data;
    if (data) data->retain();
    return adopt(a);
}
CallFuncND::~CallFuncND() {
    if (data_) data_->release();
}
void CallFuncND::update(float) {
    if (fn_) fn_(target_, data_);
}

// Autoreleased like the actions, so a holder must retain it.
Integer* Integer::create(int v) {
    auto* i = new Integer();
    i->value_ = v;
    i->autorelease();
    return i;
}

}  // namespace eng

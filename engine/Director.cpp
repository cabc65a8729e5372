/*
 * Drives the engine one frame at a time and owns the change from one scene to the next. A frame
 * runs posted work, input, updates and the scene swap in a fixed order, then lets go of objects
 * nobody kept. Scene requests only fill one pending place, and the swap later in a frame acts on
 * it, so a scene is not replaced in the middle of its own update. The pending and the running
 * scene each hold a reference, which passes from the first to the second at the swap.
 */
#include "engine/Director.h"

#include <cmath>
#include <cstdio>

#include "engine/Action.h"
#include "engine/Journal.h"
#include "engine/Scheduler.h"
#include "engine/Settings.h"
#include "engine/Transition.h"

namespace eng {

Director& Director::instance() {
    static Director d;
    return d;
}

// Counts finished frames, not started ones: the first frame runs at 0 and the 61st at 1.0.
// Multiplying instead of adding up keeps rounding from growing.
double Director::journalTime() const { return static_cast<double>(framesDone_) * kFrame; }

// The lock covers the posted list alone; the input queues and scene calls take none.
void Director::post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(postMutex_);
    posted_.push_back(std::move(work));
}

void Director::queueTouch(TouchPhase phase, int id, const Vec2& view) {
    input_.push_back({false, phase, id, view, KeyCode::Back, false});
}

void Director::queueKey(KeyCode key, bool released) {
    input_.push_back({true, TouchPhase::Began, 0, {}, key, released});
}

void Director::stepFrame() {
    ++frame_;
    Journal::instance().setTime(journalTime());

    // 1. Work posted by the host and the lifecycle.
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        // The list is taken out under the lock and run without it. Work that posts more would
        // otherwise lock the mutex twice; what it posts runs in the next frame.
        work.swap(posted_);
    }
    for (auto& w : work) w();

    // 2. Input of this frame: dropped, never queued, while it cannot be delivered.
    std::vector<Input> input;
    // Input queued by a handler likewise waits for the next frame. The checks below are made per
    // item, so a handler that pauses the game drops the rest of this frame's input.
    input.swap(input_);
    auto& dispatcher = EventDispatcher::instance();
    for (const Input& in : input) {
        const char* what = in.key ? "key" : "touch";
        if (paused_) {
            Journal::instance().record("input dropped", {}, std::string(what) + " (paused)");
        } else if (!dispatcher.isEnabled()) {
            Journal::instance().record("input dropped", {}, std::string(what) + " (dispatcher off)");
        } else if (in.key) {
            dispatcher.dispatchKey(in.code, in.released);
        } else {
            dispatcher.dispatchTouch(in.phase, in.id, in.view);
        }
    }

    // A pause stops scheduler time and scene swaps, while posted work, the frame count and journal
    // time go on, so posted work can resume the game.
    if (!paused_) {
        // 3. Updates, timers, actions, skeletons.
        schedulerTime_ += kFrame;
        Scheduler::instance().tickUpdates(kFrame, frame_);
        Scheduler::instance().tickTimers(kFrame, frame_);
        ActionManager::instance().tick(kFrame, frame_);
        if (skeletonAdvance_) skeletonAdvance_(kFrame, frame_);
        // 4. The scene swap.
        swapScenes();
    }

    // 5. Objects created this frame and not kept.
    ReleasePool::instance().drain();
    // The one settings flush that bookkeeping of this frame asked for.
    Settings::instance().flushIfAsked();
    // Counted last, so that everything in a frame is journaled at that frame's start time.
    ++framesDone_;
}

// The new scene is retained before the pending one is released. The replace hook is not called
// from here.
void Director::runWithScene(Scene* s) {
    if (!s || s == next_) return;
    s->retain();
    if (next_) next_->release();
    next_ = s;
}

// The last request before the swap wins. The scene it pushes out is ended here, because swapScenes
// will not see it.
void Director::replaceScene(Scene* s) {
    if (!s) return;
    if (!running_) {
        runWithScene(s);
        return;
    }
    if (s == next_) return;
    if (next_) {
        // The pending place is emptied first, so code run by the scene's exit or cleanup does not
        // find it there.
        Scene* dropped = next_;
        next_ = nullptr;
        if (dropped->isRunning()) dropped->onExit();
        dropped->cleanup();
        dropped->release();
    }
    s->retain();
    next_ = s;
    if (replaceHook_) replaceHook_(s);
}

namespace {
// Ends a scene without releasing it. The running check keeps one that has already left from
// getting a second onExit; null is allowed.
void retire(Scene* s) {
    if (!s) return;
    if (s->isRunning()) s->onExit();
    s->cleanup();
}
}  // namespace

// Takes over the reference the caller holds and does not retain. A transition is journaled under
// its incoming scene's title, with kind and duration.
void Director::setRunning(Scene* s) {
    running_ = s;
    if (auto* t = dynamic_cast<TransitionScene*>(s)) {
        const std::string incoming = t->inScene() ? t->inScene()->title() : std::string();
        char extra[64];
        std::snprintf(extra, sizeof extra, "%s %.3f", t->transitionKind(), t->duration());
        Journal::instance().record("transition start", incoming, extra);
    } else {
        Journal::instance().record("scene running", s->title());
    }
}

void Director::swapScenes() {
    if (!next_) return;
    Scene* incoming = next_;
    // Emptied before any scene code runs, so a replacement asked for by onExit or onEnter stays
    // pending for a later swap.
    next_ = nullptr;
    Scene* old = running_;
    auto* oldT = dynamic_cast<TransitionScene*>(old);
    const bool toTransition = dynamic_cast<TransitionScene*>(incoming) != nullptr;

    if (oldT && oldT->inScene() == incoming) {
        // Hand-over: the incoming scene is running already and is not entered again.
        RefPtr<Scene> out(oldT->outScene());
        oldT->onExit();
        // The local reference keeps the outgoing scene alive up to here, whatever the transition
        // lets go of in its exit.
        retire(out.get());
        oldT->cleanup();
        running_ = nullptr;
        setRunning(incoming);
        // The incoming scene has its own reference from the request, so it outlives the
        // transition.
        oldT->release();
        incoming->onEnterTransitionDidFinish();
        return;
    }
    if (oldT) {
        // A replacement during a transition replaces the transition and both its scenes.
        oldT->onExit();
        retire(oldT->inScene());
        retire(oldT->outScene());
        oldT->cleanup();
        oldT->release();
    } else if (old && !toTransition) {
        old->onExit();
        old->cleanup();
        old->release();
    } else if (old) {
        // The transition holds the outgoing scene; it runs on until the hand-over.
        old->release();
    }
    running_ = nullptr;
    setRunning(incoming);
    incoming->onEnter();
    // Behind a transition this call waits for the hand-over above.
    if (!toTransition) incoming->onEnterTransitionDidFinish();
}

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

// Later calls return the same view, so a new next frame size has no effect until reset has dropped
// it.
View* Director::createView() {
    if (!view_) {
        view_ = std::make_unique<View>();
        view_->setFrameSize(nextFrame_.width, nextFrame_.height);
    }
    return view_.get();
}

Size Director::getWinSize() const {
    if (!view_) return nextFrame_;
    return view_->hasDesignSize() ? view_->getDesignSize() : view_->getFrameSize();
}

// Scales view pixels to design size and turns the y axis round. With a 2048 x 1536 frame and a
// 1024 x 768 design, (512, 384) becomes (256, 576). An empty frame returns the point unchanged
// rather than divide by zero.
Vec2 Director::convertToGL(const Vec2& v) const {
    const Size frame = view_ ? view_->getFrameSize() : Size{1024, 768};
    const Size design = getWinSize();
    if (frame.width <= 0 || frame.height <= 0) return v;
    return {v.x * design.width / frame.width, design.height - v.y * design.height / frame.height};
}

// The inverse of convertToGL: in the same setup (256, 576) goes back to (512, 384).
Vec2 Director::convertToUI(const Vec2& g) const {
    const Size frame = view_ ? view_->getFrameSize() : Size{1024, 768};
    const Size design = getWinSize();
    if (design.width <= 0 || design.height <= 0) return g;
    return {g.x * frame.width / design.width, (design.height - g.y) * frame.height / design.height};
}

void Director::openURL(const std::string& url) { Journal::instance().record("url open", url); }

// The hooks, the writable path, the next frame size and the clocks survive; restartClock handles
// the clocks.
void Director::reset() {
    Scene* next = next_;
    Scene* running = running_;
    // Both pointers are cleared first, so exit code that asks the director finds no scene.
    next_ = running_ = nullptr;
    if (next) {
        retire(next);
        next->release();
    }
    if (running) {
        if (auto* t = dynamic_cast<TransitionScene*>(running)) {
            t->onExit();
            retire(t->inScene());
            retire(t->outScene());
            t->cleanup();
        } else {
            retire(running);
        }
        running->release();
    }
    ReleasePool::instance().drain();
    ActionManager::instance().reset();
    Scheduler::instance().reset();
    EventDispatcher::instance().reset();
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        posted_.clear();
    }
    input_.clear();
    // A second drain, for objects put in the pool while the services and queues above were
    // emptied.
    ReleasePool::instance().drain();
    paused_ = false;
    displayStats_ = true;
    interval_ = 1.0 / 60.0;
    view_.reset();
}

void Director::restartClock() {
    frame_ = framesDone_ = 0;
    schedulerTime_ = 0.0;
    Journal::instance().setTime(0.0);
}

void stepFrames(int n) {
    for (int i = 0; i < n; ++i) Director::instance().stepFrame();
}

void stepSeconds(double s) {
    // Part frames round up: 0.11 s is 6.6 frames and steps 7. The small subtraction keeps a
    // product a hair above 6 from becoming 7.
    const auto frames = static_cast<int>(std::ceil(s * 60.0 - 1e-9));
    stepFrames(frames);
}

}  // namespace eng

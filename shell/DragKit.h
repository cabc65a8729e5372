#pragma once
// Dragging an item to a target: take it under the finger with its grip offset, let it follow,
// drop it on its target or fly it home; the pulse that marks the item the player may take now;
// the delayed sparkle where the last request wins.
#include "engine/Node.h"
#include "engine/Particles.h"
#include "engine/Types.h"
#include "shell/Vocabulary.h"

namespace shell {

// The endless pulse on the active item: up to 1.1 of the average scale in 0.2 s and back,
// action tag kActiveItemTag. A pulse already running stays; a second one is added beside it.
void pulseActiveItem(eng::Node* node);
// Whether the node pulses as the active item (what a level tests before letting it be taken).
bool isActiveItem(const eng::Node* node);

// The item one finger drags. Ids are the scene's own numbering of its draggable items.
class Drag {
public:
    static constexpr int kNone = -1;

    // From now on `item` follows the finger at `grip` from it (the item shows above or below
    // the finger rather than under it).
    void take(eng::Node* item, int id, const eng::Vec2& grip);
    // The item to the finger plus the grip.
    void follow(const eng::Vec2& finger) const;
    // The drag is over (dropped on its target, let go, or cancelled): the scene plays what
    // follows; the item is returned so that it can fly home.
    eng::Node* end();

    bool active() const { return item_ != nullptr; }
    int id() const { return item_ ? id_ : kNone; }
    eng::Node* item() const { return item_; }
    const eng::Vec2& grip() const { return grip_; }

private:
    eng::Node* item_ = nullptr;
    int id_ = kNone;
    eng::Vec2 grip_;
};

// A dragged item that missed its target: it moves home in `seconds`; with `pulse` it then
// waits, pulsing, to be taken again.
enum class AfterHome { Rest, Pulse };
void flyHome(eng::Node* item, const eng::Vec2& home, float seconds, AfterHome after);

// The tool sparkle: a stopped particle system that a step restarts at a point, at once or
// after a delay. One delayed sparkle can be pending: a new request before it fires replaces
// it (one sparkle, at the new point, after the new delay). The timer is the level's own
// member, so that it shows by name among the level's timers:
//
//     void X::requestToolParticle(p, d) { sparkle_.request(this, &X::ResetToolCompleteParticle, p, d); }
//     void X::ResetToolCompleteParticle(float) { sparkle_.fire(); }
class ToolSparkle {
public:
    // Where "particle 1.mp3" plays when the sparkle fires: before moving the system (level 2's
    // counter) or after restarting it.
    enum class Sound { First, Last };
    // What a request with delay 0 does: restart at once, with or without the sound.
    enum class Immediate { WithSound, Silent };

    ToolSparkle() = default;
    ToolSparkle(Sound sound, Immediate immediate) : sound_(sound), immediate_(immediate) {}

    // The system is created stopped at (0, 0), at the average scale, as the layer's child at z.
    eng::ParticleSystem* build(eng::Node* layer, const char* plist, int z);
    void attach(eng::ParticleSystem* system) { system_ = system; }
    eng::ParticleSystem* system() const { return system_; }
    const eng::Vec2& pendingPoint() const { return pending_; }

    // Delayed: store the point and re-arm the member timer.
    template <class T>
    void request(T* layer, void (T::*member)(float), const eng::Vec2& point, float delay) {
        pending_ = point;
        layer->unschedule(member);
        layer->scheduleOnce(member, delay);
    }
    // The bus scenes' and level 2's ShowToolParticle: delay 0 shows at once, else a request.
    template <class T>
    void show(T* layer, void (T::*member)(float), const eng::Vec2& point, float delay) {
        if (delay != 0.0f) {
            request(layer, member, point, delay);
            return;
        }
        now(point);
    }
    // The member timer's body: the sparkle at the pending point, with its sound.
    void fire();
    // At once, at `point`, sounding as the Immediate form says.
    void now(const eng::Vec2& point);
    // At once with the sound, whatever the Immediate form.
    void withSound(const eng::Vec2& point);

private:
    void restartAt(const eng::Vec2& point);

    eng::ParticleSystem* system_ = nullptr;
    eng::Vec2 pending_;
    Sound sound_ = Sound::Last;
    Immediate immediate_ = Immediate::Silent;
};

}  // namespace shell

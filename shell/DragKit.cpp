/*
 * Carries the item under the finger, marks the item that may be taken, and plays the tool sparkle.
 * Drag holds a bare pointer between take and end, so the item has to outlive the drag. A delayed
 * sparkle leaves its point in pending_, where fire finds it once the timer runs.
 */
#include "shell/DragKit.h"

#include "engine/Actions.h"

namespace shell {

namespace {
const char* const kSparkleSound = "particle 1.mp3";
}  // namespace

void pulseActiveItem(eng::Node* node) {
    const float avg = AVGSCALE;
    eng::Action* pulse = eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(0.2, 1.1f * avg), eng::ScaleTo::create(0.2, avg)));
    // isActiveItem knows the pulse by this tag alone, so stopping the node's actions also makes it
    // inactive.
    pulse->setTag(kActiveItemTag);
    node->runAction(pulse);
}

bool isActiveItem(const eng::Node* node) { return node->getActionByTag(kActiveItemTag) != nullptr; }

void Drag::take(eng::Node* item, int id, const eng::Vec2& grip) {
    item_ = item;
    id_ = id;
    grip_ = grip;
}

void Drag::follow(const eng::Vec2& finger) const {
    // A finger at (100, 200) with a grip of (0, 50) puts the item at (100, 250).
    if (item_) item_->setPosition(finger.x + grip_.x, finger.y + grip_.y);
}

eng::Node* Drag::end() {
    eng::Node* item = item_;
    item_ = nullptr;
    id_ = kNone;
    return item;
}

void flyHome(eng::Node* item, const eng::Vec2& home, float seconds, AfterHome after) {
    item->runAction(eng::MoveTo::create(seconds, home));
    // The pulse runs beside the move, so the item already pulses on its way home.
    if (after == AfterHome::Pulse) pulseActiveItem(item);
}

eng::ParticleSystem* ToolSparkle::build(eng::Node* layer, const char* plist, int z) {
    system_ = eng::ParticleSystem::create(plist);
    system_->setPosition(0, 0);
    system_->stopSystem();
    system_->setScale(AVGSCALE);
    layer->addChild(system_, z);
    return system_;
}

void ToolSparkle::restartAt(const eng::Vec2& point) {
    system_->setPosition(point);
    system_->resetSystem();
}

void ToolSparkle::fire() {
    if (sound_ == Sound::First) playEffect(kSparkleSound);
    restartAt(pending_);
    if (sound_ == Sound::Last) playEffect(kSparkleSound);
}

void ToolSparkle::withSound(const eng::Vec2& point) {
    playEffect(kSparkleSound);
    restartAt(point);
}

void ToolSparkle::now(const eng::Vec2& point) {
    if (immediate_ == Immediate::WithSound) {
        withSound(point);
        return;
    }
    restartAt(point);
}

}  // namespace shell

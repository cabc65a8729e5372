/*
 * Runs a baggage-belt level in which bags loop past on a curve and the player drags the one shown
 * in the heroine's thought bubble to a drop point beside her. init builds the scene back to front
 * and leaves touches off until a timer turns them on. A touch first records the wanted bag in
 * selectedBag_, moves then swap the riding sprite for a drag copy, and overlap with the drop point
 * delivers it. The first delivery asks for the other bag and the second completes the level.
 * Timers drive her expressions, so a delivery cancels them before setting its own.
 */
#include "levels/arrival/phase16_entry_luggage.h"

#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Particles.h"
#include "engine/Random.h"
#include "shell/Helpers.h"
#include "shell/SettingButton.h"
#include "shell/SoundAction.h"
#include "shell/Vocabulary.h"
#include "shell/globals.h"
#include "shell/host/ScreenNames.h"

// Set when a scene opens its overlay. The touch code uses it without a null check, so
// addSettingsOverlay has to run before touches are enabled.
SettingButton* Setting_entry_luddage = nullptr;

namespace {

using shell::design;
using shell::numbered;
using shell::playEffect;

// The ride: up onto the belt at the left, along it and off the right edge, then a wait below
// the screen. One cycle is 22 s.
const eng::Vec2 kRideStart{150, -100};
// Two control points and the end, all absolute. The steep first part lifts the bag onto the belt:
// halfway through, at 5 s, it is already at about (374, 179).
const eng::BezierConfig kRidePath{{80, 220}, {500, 220}, {1100, 215}};
// Bags start 3 s apart, so a 10 s ride puts up to four on the belt at once. The seventh leaves at
// 18 s and the first sets off again at 22 s.
constexpr double kRideSeconds = 10.0;
constexpr double kRideWait = 12.0;

// The belt lines cross from x 0 to 1030 at y 75.
constexpr float kLineY = 75;
constexpr float kLineEndX = 1030;
// With 50 units between them these fill x 0 to 950, so the belt looks full from the first frame.
constexpr int kInitialLines = 20;

// The drop point next to the heroine, its lower-left corner at the marker's centre.
const eng::Rect kDropPoint{730, 406, 25, 25};
// Holds the dragged bag above the finger. The drop test uses the bag's box, so the finger itself
// ends up below the drop point.
constexpr float kDragLift = 60;

const char* const kGirlFile = "Girl_1";

// The ride and drop constants are kept unscaled. Convert a point here exactly once before handing
// it to a node.
eng::Vec2 scaled(const eng::Vec2& p) { return design(p.x, p.y); }

}  // namespace

eng::Scene* phase16_entry_luggage::createScene() { return eng::sceneWith<phase16_entry_luggage>(); }

phase16_entry_luggage::phase16_entry_luggage() { setClassName("phase16_entry_luggage"); }

phase16_entry_luggage::~phase16_entry_luggage() {
    // The parent test matters when a new scene opens before this one is destroyed: the global then
    // points at the new scene's overlay and must be left alone.
    if (Setting_entry_luddage && Setting_entry_luddage->getParent() == this) Setting_entry_luddage = nullptr;
}

bool phase16_entry_luggage::init() {
    if (!Layer::init()) return false;
    addSettingsOverlay();
    // Hall and heroine share z 0, where the later child is drawn on top, so the hall has to be
    // added first.
    buildHall();
    set_charcter();
    set_popup();
    buildBelt();
    buildBags();
    startVoices();
    scheduleOnce(&phase16_entry_luggage::set_touch, 3.0f);
    playEffect("roller machine.mp3", true);
    buildDropMarker();
    playEffect("Airport ambience new.mp3");
    input_ = shell::listenAsLevel(this, &phase16_entry_luggage::EnabledKeyBack);
    // No touches until set_touch.
    input_.touch->setEnabled(false);
    return true;
}

// --- construction ---

void phase16_entry_luggage::addSettingsOverlay() {
    shell::LevelOverlays overlays;
    overlays.settingsZ = shell::kOverlayZ;
    Setting_entry_luddage = shell::openLevel(this, {ScreenName::phase16_entry_luggage, overlays}).settings;
    // The hall is never squeezed, whatever the layout; only its overlay is.
    Setting_entry_luddage->setScaleX(0.8f);
}

void phase16_entry_luggage::buildHall() {
    background_ = createSprite(this, "P6_i-pad.png", design(512, 384), 0);
}

void phase16_entry_luggage::buildBelt() {
    // Draw order depends on creation order here: the lines share z 1 with the base and must follow
    // it, the roller at z 2 covers them, and the bags, also at z 2, are added later and ride on
    // top.
    dummySprite_ = createSprite(this, "phase_16_dummy.png", design(138, 306), 5);
    beltBase_ = createSprite(this, "phase_16_iblack-part.png", design(512, 146), 1);
    beltBase_->setScaleX(1.01f * POSX);
    set_roller();
    beltRoller_ = createSprite(this, "phase_16_iroller.png", design(515, 139), 2);
    beltRoller_->setScaleX(1.01f * POSX);
}

void phase16_entry_luggage::buildBags() {
    for (int i = 1; i <= kBags; ++i) {
        const std::string image = numbered("Phase_1_luggage_%d.png", i);
        // Two sprites per bag: one rides the belt, the other stays far off screen until a drag
        // needs it. Equal images and scales keep the swap from showing.
        bags_[i - 1] = createSprite(this, image, scaled(kRideStart), 2);
        dragBags_[i - 1] = createSprite(this, image, eng::Vec2(10000, 10000), 5);
        for (eng::Sprite* s : {bags_[i - 1], dragBags_[i - 1]}) s->setScale(0.9f * POSX, 0.9f * POSY);
    }
    // The ride places this anchor on the curve, so the picture sits 12% of its width further left
    // and 13% of its height higher than with a centred anchor.
    bag(6)->setAnchorPoint({0.62f, 0.37f});
    startRide(1);
    // Timer callbacks receive only the elapsed time, not a bag number, hence one method per bag.
    scheduleOnce(&phase16_entry_luggage::luddage_check_one, 3.0f);
    scheduleOnce(&phase16_entry_luggage::luddage_check_two, 6.0f);
    scheduleOnce(&phase16_entry_luggage::luddage_check_3, 9.0f);
    scheduleOnce(&phase16_entry_luggage::luddage_check_4, 12.0f);
    scheduleOnce(&phase16_entry_luggage::luddage_check_5, 15.0f);
    scheduleOnce(&phase16_entry_luggage::luddage_check_6, 18.0f);
}

void phase16_entry_luggage::startVoices() {
    // A sequence keeps the two lines from overlapping: the second waits for the first sound action
    // to finish, then 0.3 s more.
    runAction(eng::Sequence::create(
        eng::DelayTime::create(1.0), SoundAction::create("aw i have to collect my luggage.mp3", 3.0f, 0),
        eng::DelayTime::create(0.3), SoundAction::create("time to collect my luggage .mp3", 3.0f, 0)));
}

void phase16_entry_luggage::buildDropMarker() {
    dropMarker_ = createSprite(this, "Indication.png", scaled(kDropPoint.origin), 101);
    dropMarker_->setScale(0.8f * POSX, 0.8f * POSY);
    dropMarker_->setVisible(false);
    // The two moves cancel out, so the marker bobs without drifting. It keeps bobbing while
    // hidden, and a drag only has to toggle its visibility.
    dropMarker_->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::MoveBy::create(0.5, design(0, -10)), eng::MoveBy::create(0.5, design(0, 10)))));
}

void phase16_entry_luggage::onKeyReleased(eng::KeyCode, eng::Event*) {}

// These four have the timer callback signature and dereference input_, so they may run only once
// init has stored the listeners.
void phase16_entry_luggage::set_touch(float) { input_.touch->setEnabled(true); }
void phase16_entry_luggage::EnableTouch(float) { input_.touch->setEnabled(true); }
void phase16_entry_luggage::DisableTouch(float) { input_.touch->setEnabled(false); }
void phase16_entry_luggage::EnabledKeyBack(float) { input_.keys->setEnabled(true); }
void phase16_entry_luggage::DisableKeyBack(float) { input_.keys->setEnabled(false); }

// --- the heroine ---

void phase16_entry_luggage::set_charcter() {
    // Two skeletons play one heroine: the side view walks from x 1200 to 813 in 2 s, while the
    // front view waits hidden on that same spot, so swapping them causes no jump.
    sideGirl_ = eng::SkeletonNode::create("airport_side_final.json", "airport_side_final.atlas", 1.0f);
    sideGirl_->setPosition(design(1200, 138));
    addChild(sideGirl_, 0);
    sideGirl_->setAnimation(0, "side_walk_looking_front_iblink", true);
    sideGirl_->runAction(eng::MoveTo::create(2.0, design(813, 138)));
    // Twice: at 2.0 s and 1.5 s later.
    schedule(&phase16_entry_luggage::set_charcter_ani_side, 1.5f, 1, 2.0f);

    girl_ =
        eng::SkeletonNode::create(std::string(kGirlFile) + ".json", std::string(kGirlFile) + ".atlas", 1.0f);
    girl_->setPosition(design(813, 138));
    addChild(girl_, 0);
    girl_->setVisible(false);
    girl_->setAnimation(0, "Idle", true);
    shell::hideHeadphones(girl_);
    // First fires after 30 s without a delivery, then every 5 s.
    schedule(&phase16_entry_luggage::sad_expression, 5.0f, eng::Node::kRepeatForever, 30.0f);

    girl_->setScale(0.52f * POSX, 0.62f * POSY);
    // Mirrored: she faces left, the way she walks in.
    sideGirl_->setScale(-0.52f * POSX, 0.62f * POSY);
}

void phase16_entry_luggage::set_charcter_ani_side(float) {
    if (!isSideBlinkQueued_) {
        // First call, at 2.0 s: the idle is queued, not set, so the current walk loop plays out
        // before it starts.
        sideGirl_->addAnimation(0, "front_look_idle_iblink", true);
        isSideBlinkQueued_ = true;
        return;
    }
    // Second call, at 3.5 s: the front view takes over. The look-around follows at 6.5 s and the
    // random looks at 12.5 s, then every 4 s until the sad expression stops them.
    sideGirl_->setVisible(false);
    sideGirl_->setPosition(shell::kParked);
    girl_->setVisible(true);
    expressionState_ = kLookAroundPending;
    scheduleOnce(&phase16_entry_luggage::set_charcter_ani, 3.0f);
    schedule(&phase16_entry_luggage::rendom_expresstion, 4.0f, eng::Node::kRepeatForever, 9.0f);
}

void phase16_entry_luggage::set_charcter_ani(float) {
    // Lets the look-around start once per arming; whoever schedules this must first set the state
    // back to pending.
    if (expressionState_ != kLookAroundPending) return;
    girl_->setAnimation(0, "Idle_Looking_Looking_Around", true);
    expressionState_ = kLookAroundSet;
}

void phase16_entry_luggage::rendom_expresstion(float) {
    // A look-around still waiting would cut off the look chosen below.
    unschedule(&phase16_entry_luggage::set_charcter_ani);
    // Looking down is listed twice, which gives it two chances in five.
    static const char* const kLooks[5] = {"Idle_Looking_Down", "Idle_Looking_Down", "front_look_idle",
                                          "Idle_EB", "Idle_Looking_Looking_Around"};
    girl_->setAnimation(0, kLooks[arc4random() % 5], false);
}

void phase16_entry_luggage::sad_expression(float) {
    // Otherwise the next random look would replace the sad one within 4 s. The random looks come
    // back after a delivery or a tap reaction.
    unschedule(&phase16_entry_luggage::rendom_expresstion);
    girl_->setAnimation(0, "Sad_EB", false);
}

// --- the belt and the bags ---

void phase16_entry_luggage::set_roller() {
    for (int k = 1; k <= kInitialLines; ++k) {
        eng::Sprite* line =
            createSprite(this, "phase_16_single-line.png", design(50.0f * (k - 1), kLineY), 1);
        line->runAction(eng::Sequence::create(eng::MoveTo::create(21 - k, design(kLineEndX, kLineY)),
                                              eng::RemoveSelf::create()));
    }
    schedule(&phase16_entry_luggage::add_new_line, 1.0f);
}

void phase16_entry_luggage::add_new_line(float) {
    eng::Sprite* line = createSprite(this, "phase_16_single-line.png", design(0, kLineY), 1);
    // 1030 units in 20 s is 51.5 a second. Removing the line at the end keeps the number of
    // sprites at about twenty.
    line->runAction(eng::Sequence::create(eng::MoveTo::create(20.0, design(kLineEndX, kLineY)),
                                          eng::RemoveSelf::create()));
}

void phase16_entry_luggage::startRide(int i) {
    eng::Sprite* b = bag(i);
    // Clears any earlier ride, since two running at once would fight over the position.
    b->stopAllActions();
    const eng::BezierConfig path{scaled(kRidePath.controlPoint_1), scaled(kRidePath.controlPoint_2),
                                 scaled(kRidePath.endPosition)};
    // BezierTo starts from wherever the sprite is, so Place must return it to the start before the
    // next lap. The first lap relies on buildBags having put it there.
    b->runAction(eng::RepeatForever::create(eng::Sequence::create(eng::BezierTo::create(kRideSeconds, path),
                                                                  eng::Place::create(scaled(kRideStart)),
                                                                  eng::DelayTime::create(kRideWait))));
}

// The names run one behind: this one starts bag 2, because buildBags starts bag 1 directly.
void phase16_entry_luggage::luddage_check_one(float) { startRide(2); }
void phase16_entry_luggage::luddage_check_two(float) { startRide(3); }
void phase16_entry_luggage::luddage_check_3(float) { startRide(4); }
void phase16_entry_luggage::luddage_check_4(float) { startRide(5); }
void phase16_entry_luggage::luddage_check_5(float) { startRide(6); }
void phase16_entry_luggage::luddage_check_6(float) { startRide(7); }

// --- the requests ---

void phase16_entry_luggage::set_popup() {
    // Switches between bags 1 and 2, so two requests in a row never ask for the same one.
    wantedBag_ = wantedBag_ == 1 ? 2 : 1;
    thoughtBubble_ = createSprite(this, "phase_16_ithinking--bubble.png", design(650, 675), 5);
    thoughtBubble_->setOpacity(0);
    // A child of the bubble, so its position is relative to the bubble and it moves and scales
    // along with it.
    bubbleBag_ =
        createSprite(thoughtBubble_, numbered("Phase_16_luggage_%d.png", wantedBag_), design(70, 80));
    bubbleBag_->setOpacity(0);
    // Starts after 2 s and is complete at 4 s; touches come on at 3 s, when the request is half
    // visible.
    for (eng::Sprite* s : {thoughtBubble_, bubbleBag_})
        s->runAction(eng::Sequence::create(eng::DelayTime::create(2.0), eng::FadeIn::create(2.0)));
}

void phase16_entry_luggage::vocal_main(float) { isWrongBagVoiceArmed_ = true; }

// --- touches ---

void phase16_entry_luggage::storeTouch(eng::Touch* touch) {
    // Layer coordinates, the same space as the bounding boxes of the layer's direct children, so
    // the two can be compared as they are.
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

bool phase16_entry_luggage::onTouchBegan(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    tapOnGirl();
    tapOnBags();
    // Claiming the touch is what makes the later move and end events arrive, even if nothing was
    // hit.
    return true;
}

void phase16_entry_luggage::tapOnGirl() {
    if (!girl_->getBoundingBox().containsPoint(touchPoint_)) return;
    // Three taps are only counted; the fourth plays the reaction and starts the count again.
    if (girlTapCount_ != 3) {
        ++girlTapCount_;
        return;
    }
    girl_->setAnimation(0, "user_hit_on_charecter_face_when_on_flore", false);
    unschedule(&phase16_entry_luggage::rendom_expresstion);
    // Restarted with a 1 s delay, so a random look follows the reaction soon instead of at the old
    // timer's next tick.
    schedule(&phase16_entry_luggage::rendom_expresstion, 4.0f, eng::Node::kRepeatForever, 1.0f);
    girlTapCount_ = 0;
}

// Every bag under the finger, seen or not: the wanted one is taken, the others shake.
void phase16_entry_luggage::tapOnBags() {
    for (int i = 1; i <= kBags; ++i) {
        if (!bag(i)->getBoundingBox().containsPoint(touchPoint_)) continue;
        if (i == wantedBag_) {
            // Only marks the bag. It stays visible on the belt until the finger moves, so a plain
            // tap changes nothing on screen.
            selectedBag_ = i;
            playEffect("bag tap.mp3");
            continue;
        }
        wrongBag(i);
    }
}

void phase16_entry_luggage::wrongBag(int i) {
    const auto scaleTo = [](float x, float y) { return eng::ScaleTo::create(0.1, x * POSX, y * POSY); };
    // Five steps of 0.1 s that end on 0.9, the bag's resting scale. The ride runs alongside, so
    // the bag shakes without stopping.
    bag(i)->runAction(eng::Sequence::create(scaleTo(1.0f, 1.0f), scaleTo(0.9f, 0.9f), scaleTo(1.1f, 0.9f),
                                            scaleTo(0.9f, 1.1f), scaleTo(0.9f, 0.9f)));
    thoughtBubble_->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1, 1.2f * AVGSCALE),
                                                    scaleTo(1.0f, 1.2f), scaleTo(1.2f, 1.0f),
                                                    scaleTo(1.0f, 1.2f), scaleTo(1.0f, 1.0f)));
    // She complains at most once a burst: only when the last wrong tap is a second old.
    unschedule(&phase16_entry_luggage::vocal_main);
    // Each wrong tap restarts the second: after taps at 0, 0.6 and 1.2 s the voice is armed again
    // at 2.2 s.
    scheduleOnce(&phase16_entry_luggage::vocal_main, 1.0f);
    if (!isWrongBagVoiceArmed_) return;
    playEffect("aw that's not my bag .mp3");
    isWrongBagVoiceArmed_ = false;
}

void phase16_entry_luggage::onTouchMoved(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    // Zero means nothing is held, which is also the state for the rest of a touch after its bag
    // was delivered.
    if (selectedBag_ < 1 || selectedBag_ > kDraggableBags) return;
    const int i = selectedBag_;
    Setting_entry_luddage->HideUI();
    dropMarker_->setVisible(true);
    // Only hidden: its ride goes on underneath, so it needs no restart if the bag is put back.
    bag(i)->setVisible(false);
    dragBag(i)->setPosition(touchPoint_ + design(0, kDragLift));
    // Any overlap with the small rectangle counts, so the bag is delivered during the move, before
    // the finger lifts. Before scaling, a finger near (742, 358) puts the bag's centre in the
    // middle of it.
    if (dragBag(i)->getBoundingBox().intersectsRect(
            eng::Rect(kDropPoint.origin.x * POSX, kDropPoint.origin.y * POSY, kDropPoint.size.width * POSX,
                      kDropPoint.size.height * POSY)))
        deliver(i);
}

// The riding sprite is left hidden, so a delivered bag does not show up on the belt again.
void phase16_entry_luggage::deliver(int i) {
    Setting_entry_luddage->ShowUI();
    dropMarker_->setVisible(false);
    thoughtBubble_->setPosition(10000, 100000);
    dragBag(i)->setPosition(shell::kParked);
    girl_->setAnimation(0, "Happy_EB", true);
    // Makes the remaining moves and the lift of this same touch do nothing, so one bag cannot be
    // counted twice.
    selectedBag_ = 0;
    ++deliveredCount_;
    // Any of these three would break into the happy loop; askForNextBag schedules them afresh with
    // full delays.
    unschedule(&phase16_entry_luggage::set_charcter_ani);
    unschedule(&phase16_entry_luggage::sad_expression);
    unschedule(&phase16_entry_luggage::rendom_expresstion);
    if (deliveredCount_ == 2) {
        completeLevel();
        return;
    }
    askForNextBag();
}

void phase16_entry_luggage::completeLevel() {
    playEffect("hey this 1 .mp3");
    input_.touch->setEnabled(false);
    playEffect("particle 1.mp3");
    eng::ParticleSystem* burst = eng::ParticleSystem::create("PhaseCompleteParticle.plist");
    burst->setPosition(design(512, 384));
    burst->setScale(POSX, POSY);
    addChild(burst, 10000);
    Setting_entry_luddage->DisableTouch();
    // Leaves 1.5 s for the burst to be seen. The timer belongs to the overlay, which also carries
    // out the completion.
    Setting_entry_luddage->scheduleOnce(&SettingButton::CompletePhase, 1.5f);
}

void phase16_entry_luggage::askForNextBag() {
    playEffect("yes that's my bag .mp3");
    eng::ParticleSystem* sparkle = eng::ParticleSystem::create("ToolCompleted.plist");
    sparkle->setPosition(scaled(kDropPoint.origin));
    sparkle->setScale(POSX, POSY);
    addChild(sparkle, 10000);
    playEffect("particle 1.mp3");
    set_popup();
    // Without this set_charcter_ani would return at once and the happy loop would run on until the
    // first random look at 9 s.
    expressionState_ = kLookAroundPending;
    scheduleOnce(&phase16_entry_luggage::set_charcter_ani, 4.0f);
    schedule(&phase16_entry_luggage::rendom_expresstion, 4.0f, eng::Node::kRepeatForever, 9.0f);
    schedule(&phase16_entry_luggage::sad_expression, 5.0f, eng::Node::kRepeatForever, 30.0f);
    // Blocks grabs for 3 s while the old request is gone and the new bubble is still fading in.
    input_.touch->setEnabled(false);
    scheduleOnce(&phase16_entry_luggage::set_touch, 3.0f);
}

// A lift of the finger, or a touch cancelled when the app goes away: a bag not yet delivered
// goes back onto the belt, wherever its ride has brought it.
void phase16_entry_luggage::onTouchEnded(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    eng::logf("============================================");
    eng::logf("ccp(POSX*%2.0f,POSY*%2.0f)", touchPoint_.x, touchPoint_.y);
    eng::logf("============================================");
    putBagBack();
}

void phase16_entry_luggage::putBagBack() {
    // Also the way out for touches that took no bag or have already delivered it.
    if (selectedBag_ < 1 || selectedBag_ > kDraggableBags) return;
    dropMarker_->setVisible(false);
    bag(selectedBag_)->setVisible(true);
    dragBag(selectedBag_)->setPosition(shell::kParked);
    Setting_entry_luddage->ShowUI();
    // Cleared last, because the lines above still use it to find the two sprites.
    selectedBag_ = 0;
}

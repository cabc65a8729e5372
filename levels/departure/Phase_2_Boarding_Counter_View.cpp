/*
 * Runs the airport counter scene as a fixed chain: the girl walks in, the player drags her i-card
 * to the slot, presses the machine button, drags the stamp onto the pass and taps the pass, and
 * she walks out. There is no state variable for the stage. An item can be taken while it pulses,
 * and the button works by sprite opacities, so each step opens the next by starting a pulse or a
 * fade. Touches go from the began handler to a take method, then to drag tests that finish the
 * step. Delays in separate action sequences are matched by hand, so changing one usually means
 * changing its partners.
 */
#include "levels/departure/Phase_2_Boarding_Counter_View.h"

#include "engine/Actions.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "shell/Helpers.h"
#include "shell/HintAnimation.h"
#include "shell/IdlePlaylist.h"
#include "shell/LevelScaffold.h"
#include "shell/SettingButton.h"
#include "shell/SoundAction.h"
#include "shell/Vocabulary.h"
#include "shell/ZorderLocalAction.h"
#include "shell/globals.h"
#include "shell/host/ScreenNames.h"

namespace {

using shell::dp;
using shell::dx;
using shell::dy;
using shell::footsteps;
using shell::playEffect;

// Where the hall door is: she comes in and leaves by it.
eng::Vec2 hallDoor() { return dp(634.799194, 561.708008); }
// The same point places the stamp in buildCounter and receives it in letGo after a missed drop.
// Being a function, it evaluates dp at each call and not during static initialisation.
eng::Vec2 stampHome() { return dp(806.586426, 177.286896); }
eng::Vec2 iCardHome() { return dp(472.116516, 467.739075); }

// The girl's idle list at the counter; it ends in a looped "Sad".
const shell::IdleEntry kIdlePlaylist[] = {
    {"Idle", 13},
    {"Idle_Looking_Looking_Around", 1},
    {"Idle", 6},
    {"Idle_EB", 1},
    {"Idle", 6},
    {"Idle_Looking_Looking_Around", 1},
    {"Idle_EB", 1},
    {"Idle", 5},
    {"Idle_Looking_Left", 1},
    {"Idle", 3},
    {"Idle_Looking_Down", 1},
    {"Idle", 1},
    {"Idle_EB", 1},
    {"Idle", 6},
    {"Idle_EB", 1},
    {"Idle_Looking_Right", 1},
    {"Idle", 3},
    {"Idle_Looking_Left", 1},
    {"Idle", 3},
    {"Idle_Looking_Down", 1},
    {"Idle", 1},
    {"Idle_EB", 1},
    {"Idle", 6},
    {"Idle_EB", 1},
    {"Idle_Looking_Right", 1},
    {"Idle", 3},
    {"Idle_EB", 1},
    {"Sad", 1, true},
};

}  // namespace

// --- creation ---

eng::Scene* Phase_2_Boarding_Counter_View::scene() {
    // If create gives null, the caller still gets a scene, only an empty one.
    eng::Scene* s = eng::Scene::create();
    if (Phase_2_Boarding_Counter_View* layer = create()) s->addChild(layer);
    return s;
}

Phase_2_Boarding_Counter_View* Phase_2_Boarding_Counter_View::create() {
    return eng::createInline<Phase_2_Boarding_Counter_View>();
}

// Input is built last because the touch handlers use the card, the hint and the settings overlay
// without null checks.
bool Phase_2_Boarding_Counter_View::init() {
    setClassName("Phase_2_Boarding_Counter_View");
    if (!eng::Layer::init()) return false;
    shell::openLevel(this, {ScreenName::Phase_2_Boarding_Counter_View, {}, true});
    // The hall's ambience runs until something stops all effects.
    shell::playEffect("Airport ambience new.mp3", true);
    // The cache is emptied before the background and the counter sprites are created; moved below
    // them, it would throw out images this scene has just loaded.
    eng::TextureCache::instance().removeAllTextures();

    // Both targets are in layer coordinates, like the bounding boxes of the card and the stamp
    // that are tested against them. They also place the round hints.
    cardTarget_ = dp(97.601013, 254.135529);
    stampTarget_ = dp(559.989868, 321.499695);
    background_ = createBackground(this, "Phase_2_Boardingview_FROUNT-BACKGROUND.png", nullptr);
    buildGirl();
    buildCounter();
    hint_ = shell::addOverlay<HintAnimation>(this, 600);
    buildSparkles();
    runAction(SoundAction::create("i need to get my boarding pass .mp3", 3.5f, 0));
    buildSettingsOverlay();
    buildInput();
    return true;
}

// Her entrance takes 6.0 s: she grows from 0.17 to 0.4 of the screen scale while walking, which
// reads as coming nearer. Then she is placed at the counter at 0.52 in one go and starts to speak.
// Her z-order of 1 keeps her behind the table, which has 2.
void Phase_2_Boarding_Counter_View::buildGirl() {
    const float avg = AVGSCALE;
    girl_ = eng::SkeletonNode::create("Girl_1.json", "Girl_1.atlas", 1.0f);
    girl_->setAnimation(0, "walk_with_bag", true);
    girl_->setScale(0.17f * avg);
    girl_->setTimeScale(1.0f);
    girl_->setPosition(dp(49.611145, 567.609863));
    addChild(girl_, 1);
    shell::emptyHeadphones(girl_);

    runAction(footsteps(4));
    // She comes in by the hall door, walks up to the counter and steps behind its table.
    girl_->runAction(
        eng::Sequence::create(eng::Place::create(hallDoor()),
                              eng::Spawn::create(eng::MoveTo::create(6.0, dp(580, 445.898468 - 150)),
                                                 eng::ScaleTo::create(6.0, 0.4f * avg)),
                              eng::Place::create(dp(520, 198.201401)), eng::ScaleTo::create(0.0, 0.52f * avg),
                              eng::CallFunc::create([this] { CharacterSpeakAnimation(); })));
}

void Phase_2_Boarding_Counter_View::buildCounter() {
    const float avg = AVGSCALE;
    counterTable_ = createSprite(this, "Phase_2_Boardingview_table.png", dp(512, 230.221664), 2);
    machine_ = createSprite(this, "Phase_2_Boardingview_1.png", dp(963.364136, 186.284988), 3);
    const eng::Size machineSize = machine_->getContentSize();
    machinePanel_ = createSprite(machine_, "Phase_2_Boardingview_2.png", machineSize.width / 2,
                                 machineSize.height / 2, 3);
    machineButton_ = createSprite(machine_, "Phase_2_Boardingview_buttomn.png", 48.0f, 55.0f, 3);
    // Full opacity means "not pressed yet": pressMachineButton accepts a tap only at exactly 255
    // and then sets 254, so fading or tinting this sprite's alpha elsewhere would disable the
    // button.
    machineButton_->setOpacity(255);
    boardingPlate_ =
        createSprite(this, "Phase_2_Boardingview_bording---plate.png", dp(540.048157, 139.348953), 3);
    // The pass display arms the button once it has faded in.
    passDisplay_ =
        createSprite(this, "Phase_2_Boardingview_display-boarding-pass.png", dp(510.054474, 298.072205), 3);
    // Opacity 0 also keeps the machine button dead until cardInSlot fades the pass in.
    passDisplay_->setOpacity(0);
    const eng::Size passSize = passDisplay_->getContentSize();
    // The mark is a child of the pass, so it moves, pulses and shrinks with it.
    stampMark_ = createSprite(passDisplay_, "Phase_2_Boardingview_Stamp-sign.png", passSize.width / 1.75f,
                              passSize.height / 3.7f, 14);
    stampMark_->setVisible(false);
    // The ticket unfolds upwards out of the machine.
    printedTicket_ =
        createSprite(this, "Phase_2_Boardingview_MACHIN--OUT-TICKET.png", dp(976.334412, 240.19252), 3);
    // The anchor at the bottom edge keeps the foot of the ticket in place while its vertical scale
    // grows from 0; a centred anchor would make it spread both ways.
    printedTicket_->setAnchorPoint({0.5f, 0.0f});
    printedTicket_->setScaleY(0.0f);
    iCard_ = createSprite(this, "Phase_2_Boardingview_i-card.png", iCardHome(), 20);
    iCard_->setScale(0.0f);
    rubberPad_ = createSprite(this, "Phase_2_Boardingview_RUBBER-PAD.png", dp(807.559204, 137.322357), 3);
    stamp_ = createSprite(this, "Phase_2_Boardingview_stamp.png", stampHome(), 15);
    tableFront_ =
        createSprite(this, "Phase_2_Boardingview_table-uper--part.png", dp(103.761871, 139.348953), 4);
    powerLight_ = createSprite(tableFront_, "Phase_2_Boardingview_power-off.png", dp(125, 90), 3);

    // The card appears 12.0 s after the start, well after the 6.0 s entrance, and is full size at
    // 12.5 s. The pulse comes last, so the card cannot be taken while it is still growing.
    iCard_->runAction(eng::Sequence::create(
        eng::DelayTime::create(12.0), eng::EaseExponentialInOut(eng::ScaleTo::create(0.5, avg)),
        eng::CallFunc::create([] { playEffect("INSERT THE I CARD.mp3"); }),
        eng::CallFunc::create([this] { ScaleInOutEffect(iCard_); })));
}

void Phase_2_Boarding_Counter_View::buildSparkles() {
    sparkle_.build(this, "ToolCompleteParticle.plist", 50);
    levelSparkle_ = eng::ParticleSystem::create("PhaseCompleteParticle.plist");
    levelSparkle_->setPosition(shell::windowCentre());
    // Kept stopped until ShowViewCompleteParticle resets it at the end of the level.
    levelSparkle_->stopSystem();
    levelSparkle_->setScale(AVGSCALE);
    addChild(levelSparkle_, 50);
}

void Phase_2_Boarding_Counter_View::buildSettingsOverlay() {
    settings_ = shell::addOverlay<SettingButton>(this, shell::kOverlayZ);
    // Wide-screen layout: only the overlay is squeezed in this scene.
    if (isIphone5) settings_->setScaleX(0.8f);
}

void Phase_2_Boarding_Counter_View::buildInput() {
    input_ = shell::listenAsLevel(this, &Phase_2_Boarding_Counter_View::EnabledKeyBack);
}

// --- listeners, timers and the girl ---

void Phase_2_Boarding_Counter_View::update(float) {}

void Phase_2_Boarding_Counter_View::onKeyReleased(eng::KeyCode, eng::Event*) {}

// Turns on the whole dispatcher as well as this layer's listener, because stampLands switches the
// dispatcher off and relies on this timer to bring it back. DisableTouch touches the listener
// only, so the settings overlay stays usable.
void Phase_2_Boarding_Counter_View::EnableTouch(float) {
    eng::EventDispatcher::instance().setEnabled(true);
    input_.touch->setEnabled(true);
}
void Phase_2_Boarding_Counter_View::DisableTouch(float) { input_.touch->setEnabled(false); }
void Phase_2_Boarding_Counter_View::EnabledKeyBack(float) { input_.keys->setEnabled(true); }
void Phase_2_Boarding_Counter_View::DisableKeyBack(float) { input_.keys->setEnabled(false); }

// The pulse is more than decoration: the take methods ask isActiveItem before they accept a touch,
// so starting it is what hands an item to the player.
void Phase_2_Boarding_Counter_View::ScaleInOutEffect(eng::Node* node) { shell::pulseActiveItem(node); }

// Plays the looking-around animation twice and starts the words after the first pass. The idle
// list begins at look length plus "Lipsing" length: with 2 s and 3 s, for example, it would start
// at 5 s, whether or not the sounds have ended.
void Phase_2_Boarding_Counter_View::CharacterSpeakAnimation() {
    const char* const look = "Idle_Looking_Looking_Around";
    girl_->clearTracks();
    girl_->setAnimation(0, look, false);
    girl_->addAnimation(0, look, false, 0.0f);
    const float lookLength = GetAnimationDuration(girl_, look);
    runAction(eng::Sequence::create(eng::DelayTime::create(lookLength),
                                    SoundAction::create("i need to get my boarding pass.mp3", 2.5f, 0),
                                    SoundAction::create("i need to get my boarding pass.mp3", 2.5f, 0)));
    // Only the length of the lip-sync is used, for when her words end.
    scheduleOnce(&Phase_2_Boarding_Counter_View::CharacterExpression,
                 GetAnimationDuration(girl_, "Lipsing") + lookLength);
}

void Phase_2_Boarding_Counter_View::CharacterExpression(float) {
    girl_->clearTracks();
    shell::queueIdle(girl_, kIdlePlaylist);
}

// Plays one reaction and schedules the idle list for the moment it ends. The list then starts
// again from its first entry, not from where it was interrupted.
void Phase_2_Boarding_Counter_View::reactThenIdle(const char* reaction) {
    girl_->clearTracks();
    girl_->setAnimation(0, reaction, false);
    scheduleOnce(&Phase_2_Boarding_Counter_View::CharacterExpression, GetAnimationDuration(girl_, reaction));
}

// --- touches ---

bool Phase_2_Boarding_Counter_View::onTouchBegan(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 location = touch->getLocation();
    // Card, stamp and pass are children of the layer, so their boxes are compared with this
    // converted point. The button is a child of the machine and needs the raw location converted
    // into the machine's space.
    touchPoint_ = convertToNodeSpace(location);
    drag_.end();
    // The touch is claimed even when nothing was hit, so that its end reaches letGo, which shows
    // the settings overlay again.
    if (takeICard() || pressMachineButton(location) || takeStamp()) return true;
    takePass();
    return true;
}

bool Phase_2_Boarding_Counter_View::takeICard() {
    if (!iCard_->getBoundingBox().containsPoint(touchPoint_) || !shell::isActiveItem(iCard_)) return false;
    eng::logf("ICARd");
    TapButtonSound();
    drag_.take(iCard_, kICard, {0, dy(50)});
    hint_->RoundHint(cardTarget_, 0.01f);
    // Stopping the pulse also takes away the active mark, so the card cannot be taken again until
    // letGo has sent it home and the pulse restarts.
    iCard_->stopAllActions();
    settings_->HideUI();
    return true;
}

bool Phase_2_Boarding_Counter_View::pressMachineButton(const eng::Vec2& location) {
    // The pass must be almost fully visible. Its fade-in starts 1.5 s after the card lands and
    // lasts 2.5 s, so opacity 251 of 255 is reached after about 1.5 + 2.46 = 3.96 s. Asking for
    // 251 and not 255 lets the tap work just before the fade ends.
    if (!machineButton_->getBoundingBox().containsPoint(machine_->convertToNodeSpace(location)) ||
        machineButton_->getOpacity() != 255 || passDisplay_->getOpacity() < 251)
        return false;
    eng::logf(" Boarding Machine Switch");
    TapButtonSound();
    // One step below full looks the same on screen but fails the 255 test above, so a second tap
    // cannot print again.
    machineButton_->setOpacity(254);
    const eng::Size w = shell::winSize();
    // The ticket unfolds for 1.85 s, rests 1.0 s, flies and turns for 0.5 s and fades in 0.2 s,
    // 3.55 s in all.
    printedTicket_->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(1.85, POSX, POSY),
                           SoundAction::create("boarding machine.mp3", 1.85f, 0)),
        eng::DelayTime::create(1.0),
        eng::Spawn::create(eng::MoveTo::create(0.5, {w.width / 2 - dx(100), w.height / 2}),
                           eng::RotateTo::create(0.5, 90.0f)),
        eng::FadeOut::create(0.2)));
    // The pass is moved up while it is invisible, so the jump is not seen. It is back after 0.5 +
    // 2.3 + 0.2 = 3.0 s, while the ticket is flying towards the middle of the screen.
    passDisplay_->runAction(eng::Sequence::create(
        eng::FadeOut::create(0.5),
        eng::Place::create({passDisplay_->getPositionX(), passDisplay_->getPositionY() + dy(80)}),
        eng::DelayTime::create(2.3), eng::FadeIn::create(0.2)));
    // The stamp ignores touches until this pulse starts at 2.5 s.
    stamp_->runAction(eng::Sequence::create(
        eng::DelayTime::create(2.5), eng::CallFunc::create([this] { ScaleInOutEffect(stamp_); }),
        SoundAction::create("need a stamp on the boarding pass .mp3", 2.35f, 0)));
    hint_->HideHint();
    requestToolParticle(printedTicket_->getPosition(), 1.0f);
    reactThenIdle("Idle_Looking_Right");
    settings_->HideUI();
    return true;
}

bool Phase_2_Boarding_Counter_View::takeStamp() {
    if (!shell::isActiveItem(stamp_) || !stamp_->getBoundingBox().containsPoint(touchPoint_)) return false;
    eng::logf("Stamp");
    TapButtonSound();
    drag_.take(stamp_, kStamp, {0, dy(50)});
    hint_->RoundHint(stampTarget_, 0.01f);
    stamp_->stopAllActions();
    settings_->HideUI();
    return true;
}

// Last step of the chain, possible once stampLands has set the pass pulsing. It starts her exit
// and the timer for the end of the level.
bool Phase_2_Boarding_Counter_View::takePass() {
    if (!shell::isActiveItem(passDisplay_) || !passDisplay_->getBoundingBox().containsPoint(touchPoint_))
        return false;
    eng::logf("Boarding_Pass");
    // Everything is locked while she leaves; the overlay's Menu comes back after 3.0 s.
    eng::EventDispatcher::instance().setEnabled(false);
    // Actions keep running while the dispatcher is off, which is why an action on the layer can
    // turn it on again.
    runAction(eng::Sequence::create(eng::DelayTime::create(3.0), eng::CallFunc::create([] {
                                        eng::EventDispatcher::instance().setEnabled(true);
                                    })));
    // Unlike the dispatcher, this listener is not turned back on afterwards, so no item can be
    // touched during the walk out.
    input_.touch->setEnabled(false);
    const eng::Vec2 passPosition = passDisplay_->getPosition();
    passDisplay_->stopAllActions();
    passDisplay_->runAction(eng::Spawn::create(
        eng::ScaleTo::create(1.0, 0.0f), eng::JumpTo::create(1.0, dp(530.968994, 456.795441), 150.0f, 1)));
    sparkle_.withSound(passPosition);

    // She waits 2.0 s and walks for 9.0 s, so she is hidden at 11.0 s. The closing sparkle is
    // scheduled at 10.0 s and completes the phase 1.0 s later, at the same moment; change these
    // times together.
    girl_->runAction(eng::Sequence::create(
        eng::DelayTime::create(2.0),
        eng::Spawn::create(eng::MoveTo::create(9.0, hallDoor()), eng::ScaleTo::create(9.0, 0.2f * AVGSCALE)),
        eng::Hide::create()));
    girl_->clearTracks();
    girl_->setAnimation(0, "Jump", false);
    girl_->addAnimation(0, "back_walk_with_bag", true, 0.0f);
    drag_.end();
    scheduleOnce(&Phase_2_Boarding_Counter_View::ShowViewCompleteParticle, 10.0f);
    settings_->HideUI();
    runAction(
        eng::Sequence::create(eng::DelayTime::create(GetAnimationDuration(girl_, "Jump")), footsteps(5)));
    playEffect("hey i got my boarding pass weldone .mp3");
    return true;
}

void Phase_2_Boarding_Counter_View::onTouchMoved(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    if (!drag_.active()) return;
    drag_.follow(touchPoint_);
    if (drag_.id() == kStamp) dragStamp();
    if (drag_.id() == kICard) dragICard();
}

// The test runs on each move, so the stamp lands as soon as its box covers the target point,
// without waiting for the finger to lift. The size of the sprite is therefore the tolerance.
void Phase_2_Boarding_Counter_View::dragStamp() {
    if (stamp_->getBoundingBox().containsPoint(stampTarget_)) stampLands();
}

// The stamp rises for 0.3 s and drops for 0.1 s, so the mark is shown at 0.4 s, just as it hits.
// The pass starts to pulse at 0.6 s, inside the 1.5 s lock, and is ready to be tapped when touches
// return.
void Phase_2_Boarding_Counter_View::stampLands() {
    const float avg = AVGSCALE;
    drag_.end();
    hint_->HideHint();
    // This is a world position but is used to place a child of the layer, so it relies on the
    // layer staying unmoved and unscaled.
    const eng::Vec2 mark = passDisplay_->convertToWorldSpace(stampMark_->getPosition());
    stamp_->runAction(eng::Sequence::create(
        eng::Place::create(mark), eng::MoveBy::create(0.3, dp(0, 50)), eng::MoveBy::create(0.1, dp(0, -50)),
        SoundAction::create("stamp.mp3", 0.42f, 0), eng::FadeOut::create(0.1)));
    stampMark_->runAction(eng::Sequence::create(eng::DelayTime::create(0.4), eng::Show::create(),
                                                eng::ScaleTo::create(0.1, 1.1f * avg),
                                                eng::ScaleTo::create(0.1, avg)));
    passDisplay_->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.6), eng::CallFunc::create([this] { ScaleInOutEffect(passDisplay_); })));
    requestToolParticle(stamp_->getPosition(), 0.5f);
    reactThenIdle("Idle");
    // Shown here because the lock below can keep the release of this touch from reaching letGo.
    settings_->ShowUI();
    // A short lock while the stamp comes down: the overlay's Menu included.
    eng::EventDispatcher::instance().setEnabled(false);
    shell::lockInput(this, input_.touch, &Phase_2_Boarding_Counter_View::EnableTouch, 1.5f);
}

void Phase_2_Boarding_Counter_View::dragICard() {
    if (iCard_->getBoundingBox().containsPoint(cardTarget_)) cardInSlot();
}

// The drag ends first, so lifting the finger later does not send the card home. The card reaches
// the slot at 0.5 s and sinks until 1.5 s; the lamp lights at 1.4 s, and the pass fades in from
// 1.5 s to 4.0 s.
void Phase_2_Boarding_Counter_View::cardInSlot() {
    drag_.end();
    hint_->HideHint();
    // It slides in behind the table front.
    iCard_->runAction(eng::Sequence::create(
        eng::MoveTo::create(0.5, cardTarget_), ZorderLocalAction::create(tableFront_->getLocalZOrder() - 1),
        eng::Spawn::create(eng::MoveBy::create(1.0, {0.0f, -iCard_->getContentSize().height}),
                           SoundAction::create("insert card.mp3", 1.0f, 0))));
    // An animation with a single frame serves to swap the lamp's picture from within a timed
    // sequence.
    eng::Animation* lightOn = eng::Animation::create({"Phase_2_Boardingview_power-on.png"}, 0.1);
    powerLight_->runAction(eng::Sequence::create(eng::DelayTime::create(1.4), eng::Animate::create(lightOn),
                                                 SoundAction::create("light on.mp3", 1.0f, 0)));
    // This fade is also what unlocks the machine button.
    passDisplay_->runAction(eng::Sequence::create(eng::DelayTime::create(1.5), eng::FadeIn::create(2.5)));
    hint_->BlinkHint({machine_->getPositionX(), machine_->getPositionY() - dy(50)}, 4.0f);
    requestToolParticle(cardTarget_, 2.0f);
    reactThenIdle("Idle_Looking_Left");
    settings_->ShowUI();
}

void Phase_2_Boarding_Counter_View::onTouchEnded(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    letGo();
    eng::logf("\n%1f*POSX,%1f*POSY", touchPoint_.x, touchPoint_.y);
}

// A cancelled drag goes home as a missed one does.
void Phase_2_Boarding_Counter_View::onTouchCancelled(eng::Touch*, eng::Event*) { letGo(); }

// Serves both release and cancel. After a successful drop the drag is already over, so only the
// settings overlay is brought back.
void Phase_2_Boarding_Counter_View::letGo() {
    settings_->ShowUI();
    if (!drag_.active()) return;
    // Not placed: the item flies home and waits, pulsing, to be taken again.
    const bool stamp = drag_.id() == kStamp;
    // The item's id is read before end() closes the drag, since it decides which home point is
    // used.
    shell::flyHome(drag_.end(), stamp ? stampHome() : iCardHome(), 1.0f, shell::AfterHome::Pulse);
    hint_->HideHint();
}

// --- sparkles and the level end ---

void Phase_2_Boarding_Counter_View::requestToolParticle(const eng::Vec2& point, float delay) {
    sparkle_.request(this, &Phase_2_Boarding_Counter_View::ResetToolCompleteParticle, point, delay);
}

void Phase_2_Boarding_Counter_View::ResetToolCompleteParticle(float) { sparkle_.fire(); }

void Phase_2_Boarding_Counter_View::ShowToolParticle(const eng::Vec2& point, float delay) {
    sparkle_.show(this, &Phase_2_Boarding_Counter_View::ResetToolCompleteParticle, point, delay);
}

// Runs 10.0 s after the pass is taken. The sparkle gets 1.0 s on screen before the settings
// overlay is told to complete the phase.
void Phase_2_Boarding_Counter_View::ShowViewCompleteParticle(float) {
    input_.touch->setEnabled(false);
    playEffect("particle.mp3");
    levelSparkle_->resetSystem();
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0),
                                    eng::CallFunc::create([this] { settings_->CompletePhase(); })));
}

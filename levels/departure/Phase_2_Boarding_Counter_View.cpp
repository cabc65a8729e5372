#include "levels/departure/Phase_2_Boarding_Counter_View.h"

#include "engine/Actions.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "shell/Helpers.h"
#include "shell/HintAnimation.h"
#include "shell/Listeners.h"
#include "shell/Playlist.h"
#include "shell/SettingButton.h"
#include "shell/SoundAction.h"
#include "shell/ZorderLocalAction.h"
#include "shell/globals.h"
#include "shell/host/GoogleAnalytics.h"
#include "shell/host/ScreenNames.h"
#include "shell/host/demoClass.h"

namespace {

// Design values multiplied out to the window, in double precision and then stored as floats.
float dx(double x) { return static_cast<float>(x * POSX); }
float dy(double y) { return static_cast<float>(y * POSY); }
eng::Vec2 dp(double x, double y) { return {dx(x), dy(y)}; }

eng::Size win() { return eng::Director::instance().getWinSize(); }

void playOnce(const std::string& file) { eng::Audio::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

eng::Action* footsteps(unsigned times) {
    return eng::Repeat::create(eng::Sequence::create(SoundAction::create("foot L-1.mp3", 0.68f, 0),
                                                     SoundAction::create("foot R-1.mp3", 0.7f, 0)),
                               times);
}

// Where the hall door is: she comes in and leaves by it.
eng::Vec2 hallDoor() { return dp(634.799194, 561.708008); }
eng::Vec2 stampHome() { return dp(806.586426, 177.286896); }
eng::Vec2 iCardHome() { return dp(472.116516, 467.739075); }

using shell::PlaylistEntry;

// The girl's idle list at the counter; it ends in a looped "Sad".
const PlaylistEntry kIdlePlaylist[] = {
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
};

}  // namespace

// --- creation ---

eng::Scene* Phase_2_Boarding_Counter_View::scene() {
    eng::Scene* s = eng::Scene::create();
    if (Phase_2_Boarding_Counter_View* layer = create()) s->addChild(layer);
    return s;
}

Phase_2_Boarding_Counter_View* Phase_2_Boarding_Counter_View::create() {
    return eng::createInline<Phase_2_Boarding_Counter_View>();
}

bool Phase_2_Boarding_Counter_View::init() {
    setClassName("Phase_2_Boarding_Counter_View");
    if (!eng::Layer::init()) return false;
    GoogleAnalytics::sendScreen(ScreenName::Phase_2_Boarding_Counter_View);
    demoClass::ZyvPromotion_ShowHomeScreenPopup(false);
    demoClass::ZyvPromotion_HideMoreButton();
    demoClass::setMultiTouchOn(false);
    // The hall's ambience runs until something stops all effects.
    eng::Audio::instance().playEffect("Airport ambience new.mp3", true, 1.0f, 0.0f, 1.0f);
    eng::TextureCache::instance().removeAllTextures();

    cardTarget_ = dp(97.601013, 254.135529);
    stampTarget_ = dp(559.989868, 321.499695);
    background_ = createBackground(this, "Phase_2_Boardingview_FROUNT-BACKGROUND.png", nullptr);
    buildGirl();
    buildCounter();
    hint_ = eng::createInline<HintAnimation>();
    addChild(hint_, 600);
    buildSparkles();
    runAction(SoundAction::create("i need to get my boarding pass .mp3", 3.5f, 0));
    buildSettingsOverlay();
    buildInput();
    return true;
}

void Phase_2_Boarding_Counter_View::buildGirl() {
    const float avg = AVGSCALE;
    girl_ = eng::SkeletonNode::create("Girl_1.json", "Girl_1.atlas", 1.0f);
    girl_->setAnimation(0, "walk_with_bag", true);
    girl_->setScale(0.17f * avg);
    girl_->setTimeScale(1.0f);
    girl_->setPosition(dp(49.611145, 567.609863));
    addChild(girl_, 1);
    girl_->setAttachment("Tool/Headphone_L", "");
    girl_->setAttachment("Tool/Headphone_R", "");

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
    machineButton_->setOpacity(255);
    boardingPlate_ =
        createSprite(this, "Phase_2_Boardingview_bording---plate.png", dp(540.048157, 139.348953), 3);
    // The pass display arms the button once it has faded in.
    passDisplay_ =
        createSprite(this, "Phase_2_Boardingview_display-boarding-pass.png", dp(510.054474, 298.072205), 3);
    passDisplay_->setOpacity(0);
    const eng::Size passSize = passDisplay_->getContentSize();
    stampMark_ = createSprite(passDisplay_, "Phase_2_Boardingview_Stamp-sign.png", passSize.width / 1.75f,
                              passSize.height / 3.7f, 14);
    stampMark_->setVisible(false);
    // The ticket unfolds upwards out of the machine.
    printedTicket_ =
        createSprite(this, "Phase_2_Boardingview_MACHIN--OUT-TICKET.png", dp(976.334412, 240.19252), 3);
    printedTicket_->setAnchorPoint({0.5f, 0.0f});
    printedTicket_->setScaleY(0.0f);
    iCard_ = createSprite(this, "Phase_2_Boardingview_i-card.png", iCardHome(), 20);
    iCard_->setScale(0.0f);
    rubberPad_ = createSprite(this, "Phase_2_Boardingview_RUBBER-PAD.png", dp(807.559204, 137.322357), 3);
    stamp_ = createSprite(this, "Phase_2_Boardingview_stamp.png", stampHome(), 15);
    tableFront_ =
        createSprite(this, "Phase_2_Boardingview_table-uper--part.png", dp(103.761871, 139.348953), 4);
    powerLight_ = createSprite(tableFront_, "Phase_2_Boardingview_power-off.png", dp(125, 90), 3);

    iCard_->runAction(eng::Sequence::create(eng::DelayTime::create(12.0),
                                            eng::EaseExponentialInOut(eng::ScaleTo::create(0.5, avg)),
                                            eng::CallFunc::create([] { playOnce("INSERT THE I CARD.mp3"); }),
                                            eng::CallFunc::create([this] { ScaleInOutEffect(iCard_); })));
}

void Phase_2_Boarding_Counter_View::buildSparkles() {
    const eng::Size w = win();
    toolSparkle_ = eng::ParticleSystem::create("ToolCompleteParticle.plist");
    toolSparkle_->setPosition(0, 0);
    levelSparkle_ = eng::ParticleSystem::create("PhaseCompleteParticle.plist");
    levelSparkle_->setPosition(w.width / 2, w.height / 2);
    for (eng::ParticleSystem* p : {toolSparkle_, levelSparkle_}) {
        p->stopSystem();
        p->setScale(AVGSCALE);
        addChild(p, 50);
    }
}

void Phase_2_Boarding_Counter_View::buildSettingsOverlay() {
    settings_ = eng::createInline<SettingButton>();
    addChild(settings_, 54564542);
    // Wide-screen layout: only the overlay is squeezed in this scene.
    if (isIphone5) settings_->setScaleX(0.8f);
}

void Phase_2_Boarding_Counter_View::buildInput() {
    eng::EventDispatcher& dispatcher = eng::EventDispatcher::instance();
    // A cancelled touch ends like a lifted one, so a dragged card or stamp goes home.
    touchListener_ = shell::listenToTouches(this);
    dispatcher.setEnabled(true);

    keyListener_ = shell::listenToKeys(this, &Phase_2_Boarding_Counter_View::EnabledKeyBack);

    dispatcher.setEnabled(true);
    touchListener_->setEnabled(true);
}

// --- listeners, timers and the girl ---

void Phase_2_Boarding_Counter_View::update(float) {}

void Phase_2_Boarding_Counter_View::onKeyReleased(eng::KeyCode, eng::Event*) {}

void Phase_2_Boarding_Counter_View::EnableTouch(float) {
    eng::EventDispatcher::instance().setEnabled(true);
    touchListener_->setEnabled(true);
}
void Phase_2_Boarding_Counter_View::DisableTouch(float) { touchListener_->setEnabled(false); }
void Phase_2_Boarding_Counter_View::EnabledKeyBack(float) { keyListener_->setEnabled(true); }
void Phase_2_Boarding_Counter_View::DisableKeyBack(float) { keyListener_->setEnabled(false); }

void Phase_2_Boarding_Counter_View::ScaleInOutEffect(eng::Node* node) {
    const float avg = AVGSCALE;
    eng::Action* pulse = eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(0.2, 1.1f * avg), eng::ScaleTo::create(0.2, avg)));
    pulse->setTag(kActiveItemTag);
    node->runAction(pulse);
}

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
    shell::queuePlaylist(girl_, kIdlePlaylist, "Sad");
}

void Phase_2_Boarding_Counter_View::reactThenIdle(const char* reaction) {
    girl_->clearTracks();
    girl_->setAnimation(0, reaction, false);
    scheduleOnce(&Phase_2_Boarding_Counter_View::CharacterExpression, GetAnimationDuration(girl_, reaction));
}

// --- touches ---

bool Phase_2_Boarding_Counter_View::onTouchBegan(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 location = touch->getLocation();
    touchPoint_ = convertToNodeSpace(location);
    dragMode_ = -1;
    if (takeICard() || pressMachineButton(location) || takeStamp()) return true;
    takePass();
    return true;
}

bool Phase_2_Boarding_Counter_View::takeICard() {
    if (!iCard_->getBoundingBox().containsPoint(touchPoint_) || !iCard_->getActionByTag(kActiveItemTag))
        return false;
    eng::logf("ICARd");
    TapButtonSound();
    dragMode_ = 0;
    dragging_ = true;
    hint_->RoundHint(cardTarget_, 0.01f);
    iCard_->stopAllActions();
    settings_->HideUI();
    return true;
}

bool Phase_2_Boarding_Counter_View::pressMachineButton(const eng::Vec2& location) {
    if (!machineButton_->getBoundingBox().containsPoint(machine_->convertToNodeSpace(location)) ||
        machineButton_->getOpacity() != 255 || passDisplay_->getOpacity() < 251)
        return false;
    eng::logf(" Boarding Machine Switch");
    TapButtonSound();
    machineButton_->setOpacity(254);
    const eng::Size w = win();
    printedTicket_->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(1.85, POSX, POSY),
                           SoundAction::create("boarding machine.mp3", 1.85f, 0)),
        eng::DelayTime::create(1.0),
        eng::Spawn::create(eng::MoveTo::create(0.5, {w.width / 2 - dx(100), w.height / 2}),
                           eng::RotateTo::create(0.5, 90.0f)),
        eng::FadeOut::create(0.2)));
    passDisplay_->runAction(eng::Sequence::create(
        eng::FadeOut::create(0.5),
        eng::Place::create({passDisplay_->getPositionX(), passDisplay_->getPositionY() + dy(80)}),
        eng::DelayTime::create(2.3), eng::FadeIn::create(0.2)));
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
    if (!stamp_->getActionByTag(kActiveItemTag) || !stamp_->getBoundingBox().containsPoint(touchPoint_))
        return false;
    eng::logf("Stamp");
    TapButtonSound();
    dragging_ = true;
    dragMode_ = 1;
    hint_->RoundHint(stampTarget_, 0.01f);
    stamp_->stopAllActions();
    settings_->HideUI();
    return true;
}

bool Phase_2_Boarding_Counter_View::takePass() {
    if (!passDisplay_->getActionByTag(kActiveItemTag) ||
        !passDisplay_->getBoundingBox().containsPoint(touchPoint_))
        return false;
    eng::logf("Boarding_Pass");
    // Everything is locked while she leaves; the overlay's Menu comes back after 3.0 s.
    eng::EventDispatcher::instance().setEnabled(false);
    runAction(eng::Sequence::create(eng::DelayTime::create(3.0), eng::CallFunc::create([] {
                                        eng::EventDispatcher::instance().setEnabled(true);
                                    })));
    touchListener_->setEnabled(false);
    const eng::Vec2 passPosition = passDisplay_->getPosition();
    passDisplay_->stopAllActions();
    passDisplay_->runAction(eng::Spawn::create(
        eng::ScaleTo::create(1.0, 0.0f), eng::JumpTo::create(1.0, dp(530.968994, 456.795441), 150.0f, 1)));
    playOnce("particle 1.mp3");
    toolSparkle_->setPosition(passPosition);
    toolSparkle_->resetSystem();

    girl_->runAction(eng::Sequence::create(
        eng::DelayTime::create(2.0),
        eng::Spawn::create(eng::MoveTo::create(9.0, hallDoor()), eng::ScaleTo::create(9.0, 0.2f * AVGSCALE)),
        eng::Hide::create()));
    girl_->clearTracks();
    girl_->setAnimation(0, "Jump", false);
    girl_->addAnimation(0, "back_walk_with_bag", true, 0.0f);
    dragging_ = false;
    scheduleOnce(&Phase_2_Boarding_Counter_View::ShowViewCompleteParticle, 10.0f);
    settings_->HideUI();
    runAction(
        eng::Sequence::create(eng::DelayTime::create(GetAnimationDuration(girl_, "Jump")), footsteps(5)));
    playOnce("hey i got my boarding pass weldone .mp3");
    return true;
}

void Phase_2_Boarding_Counter_View::onTouchMoved(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    if (!dragging_) return;
    if (dragMode_ == 1) dragStamp();
    if (dragMode_ == 0) dragICard();
}

void Phase_2_Boarding_Counter_View::dragStamp() {
    stamp_->setPosition(touchPoint_.x, touchPoint_.y + dy(50));
    if (stamp_->getBoundingBox().containsPoint(stampTarget_)) stampLands();
}

void Phase_2_Boarding_Counter_View::stampLands() {
    const float avg = AVGSCALE;
    dragging_ = false;
    hint_->HideHint();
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
    settings_->ShowUI();
    // A short lock while the stamp comes down: the overlay's Menu included.
    eng::EventDispatcher::instance().setEnabled(false);
    touchListener_->setEnabled(false);
    scheduleOnce(&Phase_2_Boarding_Counter_View::EnableTouch, 1.5f);
}

void Phase_2_Boarding_Counter_View::dragICard() {
    iCard_->setPosition(touchPoint_.x, touchPoint_.y + dy(50));
    if (iCard_->getBoundingBox().containsPoint(cardTarget_)) cardInSlot();
}

void Phase_2_Boarding_Counter_View::cardInSlot() {
    dragging_ = false;
    hint_->HideHint();
    // It slides in behind the table front.
    iCard_->runAction(eng::Sequence::create(
        eng::MoveTo::create(0.5, cardTarget_), ZorderLocalAction::create(tableFront_->getLocalZOrder() - 1),
        eng::Spawn::create(eng::MoveBy::create(1.0, {0.0f, -iCard_->getContentSize().height}),
                           SoundAction::create("insert card.mp3", 1.0f, 0))));
    eng::Animation* lightOn = eng::Animation::create({"Phase_2_Boardingview_power-on.png"}, 0.1);
    powerLight_->runAction(eng::Sequence::create(eng::DelayTime::create(1.4), eng::Animate::create(lightOn),
                                                 SoundAction::create("light on.mp3", 1.0f, 0)));
    passDisplay_->runAction(eng::Sequence::create(eng::DelayTime::create(1.5), eng::FadeIn::create(2.5)));
    hint_->BlinkHint({machine_->getPositionX(), machine_->getPositionY() - dy(50)}, 4.0f);
    requestToolParticle(cardTarget_, 2.0f);
    reactThenIdle("Idle_Looking_Left");
    settings_->ShowUI();
}

void Phase_2_Boarding_Counter_View::onTouchEnded(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    settings_->ShowUI();
    if (dragging_) {
        // Not placed: the item flies home and waits, pulsing, to be taken again.
        dragging_ = false;
        eng::Sprite* item = dragMode_ == 1 ? stamp_ : iCard_;
        item->runAction(eng::MoveTo::create(1.0, dragMode_ == 1 ? stampHome() : iCardHome()));
        ScaleInOutEffect(item);
        hint_->HideHint();
    }
    eng::logf("\n%1f*POSX,%1f*POSY", touchPoint_.x, touchPoint_.y);
}

// --- sparkles and the level end ---

void Phase_2_Boarding_Counter_View::requestToolParticle(const eng::Vec2& point, float delay) {
    pendingParticlePoint_ = point;
    // Only the last request within the delay fires.
    unschedule(&Phase_2_Boarding_Counter_View::ResetToolCompleteParticle);
    scheduleOnce(&Phase_2_Boarding_Counter_View::ResetToolCompleteParticle, delay);
}

void Phase_2_Boarding_Counter_View::ResetToolCompleteParticle(float) {
    playOnce("particle 1.mp3");
    toolSparkle_->setPosition(pendingParticlePoint_);
    toolSparkle_->resetSystem();
}

void Phase_2_Boarding_Counter_View::ShowToolParticle(const eng::Vec2& point, float delay) {
    if (delay != 0.0f) {
        requestToolParticle(point, delay);
        return;
    }
    playOnce("particle 1.mp3");
    toolSparkle_->setPosition(point);
    toolSparkle_->resetSystem();
}

void Phase_2_Boarding_Counter_View::ShowViewCompleteParticle(float) {
    touchListener_->setEnabled(false);
    playOnce("particle.mp3");
    levelSparkle_->resetSystem();
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0),
                                    eng::CallFunc::create([this] { settings_->CompletePhase(); })));
}

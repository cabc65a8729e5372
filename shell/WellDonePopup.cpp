/*
 * Builds the level-complete popup and carries out its exits. init places the sprites, starts the
 * timers for the voices and the Menu pulse, and attaches the listeners; onTouchBegan then sends a
 * tap to the first button it hits, unless background_ still runs an action. Each exit silences the
 * effects, clears IsWellDonePopup and switches the touch listener off, so that a second tap cannot
 * start another exit. Replay changes the scene at once, while the other two let the button pulse
 * and change it from a timer. The global whichLevel picks the praise line and its voice.
 */
#include "shell/WellDonePopup.h"

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Transition.h"
#include "shell/Helpers.h"
#include "shell/LevelScreen.h"
#include "shell/Listeners.h"
#include "shell/StoryPopup.h"
#include "shell/TransitionRoundFade.h"
#include "shell/Vocabulary.h"
#include "shell/globals.h"
#include "shell/host/GoogleAnalytics.h"
#include "shell/host/ScreenNames.h"
#include "shell/host/demoClass.h"

namespace {

// Index 0 is level 1. Levels 7 and 15 never open the popup in play.
const WellDonePopup::Praise kPraises[14] = {
    {"Great!! Visa is approved now. Now Angelica can go on her holiday.",
     "Great Visa is approved now Now.mp3"},
    {"Nice!! Boarding pass procedure is complete now. Well Done.",
     "Nice Boarding pass procedure is complete.mp3"},
    {"Well Done. Angelica has passed the airport security.", "Angelica has passed the airport security.mp3"},
    {"Great!! That's the announcement of Angelica's flight.",
     "Great Thats the announcement of Angelicas flight.mp3"},
    {"Nice Job!! You have checked all the system of the plane & the plane is shining.",
     "You have checked all the system of the plane.mp3"},
    {"Great!! Luggage is transported to the flight.", "Luggage is transported to the flight.mp3"},
    {"Fantastic!! You have performed really well in aeroplane destination game.",
     "You have controlled the runway flights very well1.mp3"},
    {"Excellent work!! The flight is looking clean and clear.", "The flight is looking clean and clear.mp3"},
    {"Nice!! Angelica is reached for her flight.", "Angelica is reached for her flight.mp3"},
    {"Superb!! You have completed a great simulation of the aeroplane.",
     "You have completed a great simulation of the aeroplane.mp3"},
    {"Wow!! Angelica is totally enjoying the flight services.",
     "Wow Angelica is totally enjoying the flight services.mp3"},
    {"Wow!! The air travel services are great.", "The air travel services are great.mp3"},
    {"Great job!! You have helped Angelica to find her luggage.",
     "You have helped Angelica to find her luggage.mp3"},
    {"Excellent!! Angelica reached to her holiday destination city without any discomfort. You "
     "have helped her so much. Great job.",
     "Excellent Angelica reached to her holiday destination.mp3"},
};

using shell::design;

}  // namespace

// Levels count from 1 and the table from 0: level 1 reads entry 0, level 14 reads entry 13, and 0
// or 15 gives null. Callers must test the result before they use it.
const WellDonePopup::Praise* WellDonePopup::praiseFor(int level) {
    return level >= 1 && level <= 14 ? &kPraises[level - 1] : nullptr;
}

eng::Scene* WellDonePopup::createScene() { return eng::sceneWith<WellDonePopup>(); }

bool WellDonePopup::init() {
    setClassName("WellDonePopup");
    if (!Layer::init()) return false;
    GoogleAnalytics::sendScreen(ScreenName::WellDonePopup);
    demoClass::ZyvPromotion_ShowHomeScreenPopup(false);
    demoClass::ZyvPromotion_HideMoreButton();

    const eng::Size win = eng::Director::instance().getWinSize();
    background_ = createSprite(this, "EP_Transparent_Bg.png", {win.width / 2, win.height / 2}, 0);
    // Touches do nothing for the first second.
    background_->runAction(eng::DelayTime::create(1.0));
    panel_ = createSprite(this, "SP_Bg.png", {win.width / 2, win.height / 2 + 50 * POSY}, 0);
    heading_ = createSprite(this, "WD_Text.png", design(516.99f, 651.56f), 0);
    // The buttons must exist before the wide-screen loop scales them and before next_ is parked
    // further down.
    buildButtons();
    if (isIphone5) {
        background_->setScaleX(1.5f);
        for (eng::Sprite* button : {menu_, replay_, next_}) button->setScale(POSX, 0.95f * POSY);
    }
    // The whole layer narrows, children included. Hit tests still match, because touches are
    // converted into the layer's own space before they are compared.
    if (whichLevel == 6) setScaleX(0.8f);
    buildText();

    // Both voices wait the same second as the delay on background_, so they start about when the
    // buttons begin to answer.
    scheduleOnce(&WellDonePopup::Start_VocalWellDone, 1.0f);
    scheduleOnce(&WellDonePopup::completePhase, 0.5f);
    listenToKeys();
    listenToTouches();
    scheduleOnce(&WellDonePopup::Start_Story, 1.0f);
    // Next is taken out in four ways: moved away, scaled to nothing, hidden and made transparent.
    // Opacity 0 alone already fails the 255 test in onTouchBegan, so bringing the button back
    // means undoing all four.
    next_->setPosition(100000, 100000);
    next_->setScale(0.0f);
    next_->setVisible(false);
    next_->setOpacity(0);

    // Everything but the background shows 40 lower than placed.
    setPositionY(getPositionY() - 40);
    // Cancels the layer's own shift: with a centre at y 384 the background sits at 424 inside a
    // layer moved to -40, and so shows at 384 again.
    background_->setPositionY(background_->getPositionY() + 40);
    return true;
}

void WellDonePopup::buildButtons() {
    menu_ = createSprite(this, "Setting_menu.png", design(427, 219.27f + 50), 1);
    replay_ = createSprite(this, "Setting_Replay.png", design(558, 217.27f + 50), 1);
    next_ = createSprite(this, "Setting_Next.png", design(637.79f, 220.27f + 50), 1);
}

// For a level without praise the string stays empty and the label is still created, so text_ is
// set either way.
void WellDonePopup::buildText() {
    if (const Praise* praise = praiseFor(whichLevel)) praiseText_ = praise->text;
    text_ =
        eng::Label::createWithTTF(praiseText_, "arial.ttf", 30, eng::Size(600, 600), eng::TextHAlign::Center);
    text_->setPosition(design(510, 214.28f));
    addChild(text_, 1);
    text_->setColor(eng::Color3B{0, 0, 0});
}

// Keeps the listener that the helper returns, because EnableKeyBack, DisableKeyBack and
// LevelScreenReplace all switch it later. EnableKeyBack therefore must not run before this
// assignment.
void WellDonePopup::listenToKeys() {
    keyListener_ = shell::listenToKeys(this, &WellDonePopup::EnableKeyBack);
}

void WellDonePopup::listenToTouches() { touchListener_ = shell::listenToTouches(this); }

void WellDonePopup::update(float /*dt*/) {}

// Back does nothing here.
void WellDonePopup::onKeyReleased(eng::KeyCode /*key*/, eng::Event* /*event*/) {}

// --- timers of the opening ---

void WellDonePopup::completePhase(float /*dt*/) {
    // One beat lasts 1.2 s and ends on the scale that the wide layout gives the button at rest. It
    // repeats until leaveForLevelScreen stops it.
    menu_->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(0.6, 1.07f * POSX, 1.02f * POSY),
                              eng::ScaleTo::create(0.6, POSX, 0.95f * POSY))));
}

void WellDonePopup::Start_VocalWellDone(float /*dt*/) { shell::playEffect("welldone.mp3"); }

void WellDonePopup::Start_VocalLevelFailed(float /*dt*/) { shell::playEffect("level failed.mp3"); }

void WellDonePopup::Start_Story(float /*dt*/) { SoundPlay(1); }

// Without praise for whichLevel there is no clip either, and the call is silent.
void WellDonePopup::SoundPlay(int /*step*/) {
    if (const Praise* praise = praiseFor(whichLevel)) shell::playEffect(praise->voice);
}

void WellDonePopup::EnableKeyBack(float /*dt*/) { keyListener_->setEnabled(true); }

void WellDonePopup::DisableKeyBack() { keyListener_->setEnabled(false); }

void WellDonePopup::EnableTouch() { touchListener_->setEnabled(true); }

void WellDonePopup::DisableTouch() { touchListener_->setEnabled(false); }

// --- touches ---

bool WellDonePopup::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
    // Bounding boxes of the buttons are in this layer's space, so the touch has to be as well; the
    // layer may be shifted and narrowed.
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    // The input lock: any action on background_ blocks the buttons. It holds for the opening
    // second and again after LevelScreenReplace adds its 100 s delay.
    if (background_->getNumberOfRunningActions() > 0) return true;
    // A button counts only at full opacity, and Menu is tested first, so it would win where two
    // boxes overlap.
    if (menu_->getBoundingBox().containsPoint(touchPoint_) && menu_->getOpacity() == 255) {
        leaveForLevelScreen();
    } else if (replay_->getBoundingBox().containsPoint(touchPoint_) && replay_->getOpacity() == 255) {
        replay();
    } else if (next_->getBoundingBox().containsPoint(touchPoint_) && next_->getOpacity() == 255) {
        leaveForNextLevel();
    }
    return true;
}

void WellDonePopup::onTouchMoved(eng::Touch* touch, eng::Event* /*event*/) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

void WellDonePopup::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    eng::logf("WellDonePopup touch %f %f", touchPoint_.x, touchPoint_.y);
}

// Takes 0.3 + 0.3 = 0.6 s, the same as the timers of the Menu and Next exits; change them
// together, or the scene changes before or after the pulse ends.
void WellDonePopup::pulse(eng::Sprite* button) {
    button->runAction(
        eng::Sequence::create(eng::ScaleTo::create(0.3, 1.1f), eng::ScaleTo::create(0.3, 1.0f)));
}

// Drops every timer of this node, including an exit timer set earlier. Call it before scheduling
// anything that must still run. Actions are not touched.
void WellDonePopup::stopPendingVoices() {
    unscheduleAllCallbacks();
    unscheduleUpdate();
}

void WellDonePopup::leaveForLevelScreen() {
    // Both voices.
    eng::Audio::instance().stopAllEffects();
    // The endless pulse must end first, or it would set the scale of the same button against the
    // tap pulse.
    menu_->stopAllActions();
    IsWellDonePopup = false;
    touchListener_->setEnabled(false);
    TapButtonSound();
    pulse(menu_);
    // The pending timers are left alone here; LevelScreenReplace clears them when it runs.
    scheduleOnce(&WellDonePopup::LevelScreenReplace, 0.6f);
}

void WellDonePopup::replay() {
    eng::Audio::instance().stopAllEffects();
    IsWellDonePopup = false;
    touchListener_->setEnabled(false);
    // The old scene runs on under the iris: no voice of this popup may start over the new intro.
    stopPendingVoices();
    TapButtonSound();
    pulse(replay_);
    // whichLevel is unchanged: the same level's intro plays again.
    eng::Director::instance().replaceScene(TransitionRoundFade::create(0.5f, StoryPopup::createScene()));
}

// whichLevel goes up now, but the story popup is created 0.6 s later in Redirect, so it is built
// with the new value: from level 3 it finds 4.
void WellDonePopup::leaveForNextLevel() {
    eng::Audio::instance().stopAllEffects();
    next_->stopAllActions();
    IsWellDonePopup = false;
    touchListener_->setEnabled(false);
    ++whichLevel;
    TapButtonSound();
    pulse(next_);
    scheduleOnce(&WellDonePopup::Redirect, 0.6f);
}

// Shuts down whatever is left before the scene changes: the long delay locks the buttons again,
// both listeners go off and the timers are dropped. The effects are stopped a second time because
// 0.6 s have passed since the tap, in which the tap sound or a late voice may have started.
void WellDonePopup::LevelScreenReplace(float /*dt*/) {
    background_->stopAllActions();
    background_->runAction(eng::DelayTime::create(100.0));
    stopAllActions();
    touchListener_->setEnabled(false);
    keyListener_->setEnabled(false);
    stopPendingVoices();
    eng::Audio::instance().stopAllEffects();
    demoClass::ShowFullScreenAd();
    eng::Director::instance().replaceScene(eng::TransitionFade::create(0.1, LevelScreen::createScene()));
}

// Needs no clean-up of touches, since leaveForNextLevel has already switched the listener off and
// raised whichLevel.
void WellDonePopup::Redirect(float /*dt*/) {
    eng::Director::instance().replaceScene(TransitionRoundFade::create(1.0f, StoryPopup::createScene()));
}

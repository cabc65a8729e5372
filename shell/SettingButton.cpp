/*
 * Lays the buttons over a level, sorts touches among them, and runs the ways out of the level and
 * the reminder timer. The overlay has to be a child of the level, because leaving stops the
 * actions and timers of getParent(); without a parent that part is skipped. Each exit is delayed
 * so that the tap's effect can show, and the guards against a second tap bridge that delay. A
 * touch that hits no button only restarts the reminder.
 */
#include "shell/SettingButton.h"

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/RenderTexture.h"
#include "engine/Transition.h"
#include "shell/Helpers.h"
#include "shell/LevelScreen.h"
#include "shell/Listeners.h"
#include "shell/StoryPopup.h"
#include "shell/TransitionRoundFade.h"
#include "shell/Vocabulary.h"
#include "shell/WellDonePopup.h"
#include "shell/globals.h"
#include "shell/host/GoogleAnalytics.h"
#include "shell/host/ScreenNames.h"
#include "shell/host/demoClass.h"

namespace {

const char* const kIdleVocals[3] = {
    "Hey she is waiting, where are you_.mp3",
    "Hey, she is getting late,hurry up. where are you_.mp3",
    "Hey, we are not done yet ,where are you_.mp3",
};

eng::Size window() { return eng::Director::instance().getWinSize(); }

}  // namespace

eng::Scene* SettingButton::createScene() { return eng::sceneWith<SettingButton>(); }

bool SettingButton::init() {
    setClassName("SettingButton");
    if (!Layer::init()) return false;
    GoogleAnalytics::sendScreen(ScreenName::SettingButton);
    demoClass::ZyvPromotion_ShowHomeScreenPopup(false);
    demoClass::ZyvPromotion_HideMoreButton();

    const eng::Size win = window();
    next_ = makeButton("Setting_Next.png", {0, 0});
    park(next_);
    previous_ = makeButton("Setting_Pre.png", {0, 0});
    park(previous_);
    menu_ = makeButton("Setting_menu.png", {50 * POSX - 2.5f * I5_Width, win.height - 65 * POSY});
    // No image, no size: it can never be hit.
    share_ = eng::Sprite::create();
    share_->setPosition(win.width - 149 * POSX, win.height - 60 * POSY + 2.5f * I5_Width);
    share_->setScale(AVGSCALE);
    addChild(share_, 30);
    // Has to follow the creation and parking of the buttons, since it overwrites the positions
    // they were given there.
    layoutForLevel();
    if (isIphone5) {
        for (eng::Sprite* button : {next_, previous_, menu_}) button->setScale(0.95f * POSX, POSY);
    }

    // The timer repeats, so a level left alone speaks again every 25 s until a touch or the
    // level's end intervenes.
    schedule(&SettingButton::IdleVocal, kIdleSeconds);
    listenToKeys();
    listenToTouches();
    // A level that switched input off in an earlier scene gets it back with this overlay.
    eng::EventDispatcher::instance().setEnabled(true);
    return true;
}

eng::Sprite* SettingButton::makeButton(const char* image, eng::Vec2 position) {
    eng::Sprite* button = eng::Sprite::create(image);
    button->setPosition(position);
    button->setScale(AVGSCALE);
    addChild(button, 30);
    return button;
}

// Opacity is the part of parking that lasts. ShowUI makes the button visible again, layoutForLevel
// moves it and the wide layout rescales it, but onTouchBegan accepts Next and Previous only at
// opacity 255.
void SettingButton::park(eng::Sprite* sprite) {
    sprite->setPosition(100000, 100000);
    sprite->setScale(0.0f);
    sprite->setVisible(false);
    sprite->setOpacity(0);
}

void SettingButton::layoutForLevel() {
    // These levels' own layouts leave the Menu without the wide-screen offset.
    if (whichLevel != 6 && whichLevel != 8 && whichLevel != 13) return;
    const eng::Size win = window();
    menu_->setPosition(50 * POSX, win.height - 65 * POSY);
    next_->setPosition(win.width - 49 * POSX, win.height - 60 * POSY);
    previous_->setPosition(150 * POSX, win.height - 60 * POSY);
}

void SettingButton::listenToKeys() {
    keyListener_ = shell::listenToKeys(this, &SettingButton::EnabledKeyBack);
}

void SettingButton::listenToTouches() { touchListener_ = shell::listenToTouches(this); }

// Back does nothing in a level.
void SettingButton::onKeyReleased(eng::KeyCode /*key*/, eng::Event* /*event*/) {}

// --- the idle reminder ---

void SettingButton::IdleVocal(float /*dt*/) {
    // The level's looped ambience goes too; the music plays on.
    eng::Audio::instance().stopAllEffects();
    stopIdleVocal();
    // The draw counts from 1 and the array from 0: a draw of 2 plays kIdleVocals[1].
    const int draw = eng::engineRandom().range(1, 3);
    idleVocalId_ = shell::playEffect(kIdleVocals[draw - 1]);
}

void SettingButton::stopIdleVocal() { eng::Audio::instance().stopEffect(idleVocalId_); }

// Unscheduling first throws away the time already counted: after a touch at 20 s the voice comes
// at 45 s, not at 25 s.
void SettingButton::restartIdleCount() {
    stopIdleVocal();
    unschedule(&SettingButton::IdleVocal);
    schedule(&SettingButton::IdleVocal, kIdleSeconds);
}

// --- touches ---

bool SettingButton::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    // With the popup open the touch is refused, so no move or end follows and the reminder is not
    // started again behind it.
    if (getChildByTag(kWellDoneTag)) return false;
    if (next_->getBoundingBox().containsPoint(touchPoint_) && next_->getOpacity() == 255 &&
        next_->isVisible()) {
        leaveByNextOrPrevious(next_, +1);
        return false;
    }
    if (previous_->getBoundingBox().containsPoint(touchPoint_) && previous_->getOpacity() == 255 &&
        previous_->isVisible()) {
        leaveByNextOrPrevious(previous_, -1);
        return true;
    }
    // Hidden or not, the Menu leaves.
    if (menu_->getBoundingBox().containsPoint(touchPoint_)) {
        leaveByMenu();
        return true;
    }
    if (share_->getBoundingBox().containsPoint(touchPoint_)) {
        share();
        return true;
    }
    // Claiming the touch is what brings onTouchMoved and onTouchEnded, which suspend the reminder
    // and resume it.
    restartIdleCount();
    return true;
}

void SettingButton::onTouchMoved(eng::Touch* touch, eng::Event* /*event*/) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    // No reminder while a finger moves.
    stopIdleVocal();
    // The count stays off until the touch ends or is cancelled; both handlers schedule it again.
    unschedule(&SettingButton::IdleVocal);
}

void SettingButton::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    restartIdleCount();
    // Whatever the level hid comes back at every touch end.
    ShowUI();
}

// A cancel taps nothing, but the reminder a moving finger held off counts again and the
// buttons come back.
void SettingButton::onTouchCancelled(eng::Touch* /*touch*/, eng::Event* /*event*/) {
    restartIdleCount();
    ShowUI();
}

// The delayed scene change runs on this overlay, not on the level, so stopping the level's actions
// and timers leaves it in place.
void SettingButton::leaveByMenu() {
    eng::Node* level = getParent();
    if (level) level->stopAllActions();
    ScaleInOutEffectOnce(menu_);
    if (level) {
        level->unscheduleUpdate();
        level->unscheduleAllCallbacks();
    }
    // Off before the 0.4 s wait, or a second tap would queue a second scene change.
    touchListener_->setEnabled(false);
    eng::Audio::instance().stopAllEffects();
    // Must come after stopAllEffects, which would cut the tap sound off.
    shell::playEffect("Other button.mp3");
    runAction(eng::Sequence::create(eng::DelayTime::create(0.4), eng::CallFunc::create([] {
                                        demoClass::ShowFullScreenAd();
                                        eng::Director::instance().replaceScene(
                                            eng::TransitionFade::create(0.1, LevelScreen::createScene()));
                                    })));
}

void SettingButton::leaveByNextOrPrevious(eng::Sprite* button, int levelStep) {
    // 254 looks the same as 255 but fails the opacity test in onTouchBegan. A second tap on this
    // button within the 0.6 s is therefore not taken, and Next on level 5 leads to 6, not 7.
    button->setOpacity(254);
    if (eng::Node* level = getParent()) level->stopAllActions();
    whichLevel += levelStep;
    Tap_Sound();
    ScaleInOutEffectOnce(button);
    scheduleOnce(&SettingButton::Redirect, 0.6f);
}

void SettingButton::Redirect(float /*dt*/) {
    if (eng::Node* level = getParent()) {
        level->unscheduleUpdate();
        level->unscheduleAllCallbacks();
    }
    touchListener_->setEnabled(false);
    eng::Audio::instance().stopAllEffects();
    eng::Director::instance().replaceScene(TransitionRoundFade::create(1.0f, StoryPopup::createScene()));
}

// Draws the running scene into an off-screen texture of the window's size, with fractions of a
// pixel cut off. The drawing has to lie between begin and end, and the save is requested before
// the host's sheet opens.
void SettingButton::share() {
    const eng::Size win = window();
    eng::RenderTexture* shot =
        eng::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    shot->begin();
    if (eng::Scene* running = eng::Director::instance().getRunningScene()) shot->visit(running);
    shot->end();
    shot->saveToFile("Image_Save.png");
    demoClass::Open_Share_Sheet();
}

// --- what levels call ---

void SettingButton::CompletePhase(float /*dt*/) {
    // The flag is set at once, not when the popup appears, so a call during the 2.0 s wait is
    // ignored too.
    if (completed_) return;
    completed_ = true;
    touchListener_->setEnabled(false);
    stopIdleVocal();
    unschedule(&SettingButton::IdleVocal);
    runAction(eng::Sequence::create(eng::DelayTime::create(2.0),
                                    eng::CallFunc::create([this] { addWellDonePopup(); })));
}

// The tag matters: onTouchBegan finds the open popup by it.
void SettingButton::addWellDonePopup() {
    if (WellDonePopup* popup = eng::createInline<WellDonePopup>())
        addChild(popup, kWellDoneZOrder, kWellDoneTag);
}

// Only the listener is switched; the reminder timer goes on counting.
void SettingButton::DisableTouch() { touchListener_->setEnabled(false); }

void SettingButton::EnableTouch() { touchListener_->setEnabled(true); }

// Hiding lasts until the next touch end or cancel this overlay receives, as both call ShowUI.
void SettingButton::HideUI() {
    for (eng::Sprite* button : {menu_, next_, previous_}) button->setVisible(false);
}

void SettingButton::ShowUI() {
    for (eng::Sprite* button : {menu_, next_, previous_}) button->setVisible(true);
}

void SettingButton::EnabledKeyBack(float /*dt*/) { keyListener_->setEnabled(true); }

void SettingButton::DisableKeyBack() { keyListener_->setEnabled(false); }

void SettingButton::Tap_Sound() { shell::playEffect("Other button.mp3"); }

// Pulses Next between 0.9 and 0.8 of the average scale, 0.6 s a cycle, with no end of its own. It
// changes scale only, so a parked Next stays transparent.
void SettingButton::CompletePhaseEffect() {
    if (whichLevel == 15) return;
    const float avg = AVGSCALE;
    next_->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(0.3, 0.9f * avg), eng::ScaleTo::create(0.3, 0.8f * avg))));
}

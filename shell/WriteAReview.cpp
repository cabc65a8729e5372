/*
 * Builds the screen that asks for a review and opens the store page on a tap. init runs the build
 * steps in a fixed order, and afterwards the only touch acted on is one on reviewButton_. That
 * button's opacity is also its state: it starts at kReady and the first tap sets kUsed, so further
 * taps do nothing.
 */
#include "shell/WriteAReview.h"

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "shell/AppLinks.h"
#include "shell/Helpers.h"
#include "shell/Listeners.h"
#include "shell/ParticleSetup.h"
#include "shell/SettingButton.h"
#include "shell/Vocabulary.h"
#include "shell/globals.h"
#include "shell/host/GoogleAnalytics.h"
#include "shell/host/ScreenNames.h"
#include "shell/host/demoClass.h"

namespace {

using shell::windowCentre;

}  // namespace

eng::Scene* WriteAReview::createScene() { return eng::sceneWith<WriteAReview>(); }

// ApplyWideLayout has to follow BuildPanel, because it scales the popupBackground_ created there.
// If the base init fails, nothing is built.
bool WriteAReview::init() {
    if (!Layer::init()) return false;
    ReportScreen();
    AddOverlays();
    ScheduleVoice();
    BuildPanel();
    AddText();
    RegisterKeyboard();
    RegisterTouch();
    ApplyWideLayout();
    return true;
}

void WriteAReview::ReportScreen() {
    GoogleAnalytics::sendScreen(ScreenName::WriteAReview);
    demoClass::ZyvPromotion_ShowHomeScreenPopup(false);
    demoClass::ZyvPromotion_HideMoreButton();
}

// Either overlay may come back null; the screen then goes on without it.
void WriteAReview::AddOverlays() {
    particles_ = eng::createInline<ParticleSetup>();
    // Both overlays sit above the panel, button and text, which are all at z 0; the particles are
    // the topmost.
    if (particles_) addChild(particles_, 1000);
    // With whichLevel 15 it shows only its Menu button.
    settingButton_ = eng::createInline<SettingButton>();
    if (settingButton_) addChild(settingButton_, 101);
}

void WriteAReview::ScheduleVoice() {
    // The lambda captures nothing, as kVoice is a static constant, so it holds no pointer to this
    // layer.
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0),
                                    eng::CallFunc::create([] { shell::playEffect(kVoice); })));
}

void WriteAReview::BuildPanel() {
    const eng::Vec2 centre = windowCentre();
    popupBackground_ = createSprite(this, "email_popup_bg.png", centre, 0);
    panel_ = createSprite(this, "email_popup.png", centre, 0);
    reviewButton_ = createSprite(this, "Write-A-Review.png", {500 * POSX, 202 * POSY}, 0);
}

void WriteAReview::AddText() {
    text_ = eng::Label::createWithTTF(kText, "ahronbd_0.ttf", 30, {500, 500}, eng::TextHAlign::Center);
    text_->setPosition(500 * POSX, 309 * POSY);
    text_->setTextColor({0, 0, 0, 1});
    addChild(text_, 0);
}

void WriteAReview::RegisterKeyboard() {
    keyboardListener_ = shell::listenToKeys(this, &WriteAReview::EnabledKeyBack);
}

void WriteAReview::RegisterTouch() {
    touchListener_ = shell::listenToTouches(this);
    // The dispatcher is shared by the whole game, so this call makes touches arrive even if it was
    // switched off before.
    eng::EventDispatcher::instance().setEnabled(true);
}

// The layer shrinks to 0.8 of its width, and the background is widened to make up for it: 0.8 x
// 1.26 = 1.008, just over its normal width. Panel, text and button stay narrowed.
void WriteAReview::ApplyWideLayout() {
    if (!isIphone5) return;
    setScaleX(0.8f);
    popupBackground_->setScaleX(1.26f);
}

void WriteAReview::EnabledKeyBack(float) { keyboardListener_->setEnabled(true); }

void WriteAReview::onKeyReleased(eng::KeyCode, eng::Event*) {}

// The overlay handles its own Menu button; only the review button is ours.
bool WriteAReview::onTouchBegan(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    if (reviewButton_->getBoundingBox().containsPoint(touchPoint_) && reviewButton_->getOpacity() == kReady)
        ReviewTapped();
    // True for a miss too, so the move and end of each touch are still delivered.
    return true;
}

void WriteAReview::onTouchMoved(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

void WriteAReview::onTouchEnded(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    eng::logf("%f,%f", static_cast<double>(touchPoint_.x), static_cast<double>(touchPoint_.y));
}

// Only effects already playing stop: a voice-over still to come starts as planned.
void WriteAReview::ReviewTapped() {
    // Stop before the tap sound, or the tap sound would be cut off as well.
    eng::Audio::instance().stopAllEffects();
    TapSound();
    // 254 looks the same as 255 on screen but fails the kReady test.
    reviewButton_->setOpacity(kUsed);
    eng::Director::instance().openURL(AppLinks::kStorePage);
}

// The particle overlay may be null, and then this does nothing.
void WriteAReview::CompletePhase() {
    if (particles_) particles_->ResetParticle(true, windowCentre(), 1.0f);
}

// These switches need the listeners that init registers, so call them only after it has succeeded.
void WriteAReview::EnableTouch() { touchListener_->setEnabled(true); }
void WriteAReview::DisableTouch() { touchListener_->setEnabled(false); }
void WriteAReview::DisableKeyBack() { keyboardListener_->setEnabled(false); }
void WriteAReview::Tap_Sound() { shell::playEffect("Other button.mp3"); }

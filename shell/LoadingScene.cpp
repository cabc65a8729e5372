/*
 * Shows a timed loading picture that moves on by itself. init stacks the pictures, letters, frame,
 * bar and caption, then sets one timer for the redirect; the bar runs on a fixed clock and
 * measures no work. The touch listener is registered but off and the key handler is empty, so
 * input does not affect the move to the story popup.
 */
#include "shell/LoadingScene.h"

#include <cstdio>

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "shell/Listeners.h"
#include "shell/StoryPopup.h"
#include "shell/TransitionRoundFade.h"
#include "shell/Vocabulary.h"
#include "shell/globals.h"
#include "shell/host/GoogleAnalytics.h"
#include "shell/host/demoClass.h"

namespace {

constexpr char kScreenName[] = "Pelvaro : LoadingScene";
// The gaps between letters vary from 43 to 75, so each x is listed instead of computed from a
// fixed step.
constexpr float kLetterX[LoadingScene::kLetters] = {263, 322, 397, 468, 511, 569, 644, 710, 762};
constexpr float kLetterY = 433;

using shell::design;

// Everything added here has z-order 0, so later pictures cover earlier ones and the background has
// to come first.
eng::Sprite* addPicture(eng::Node* parent, const char* image, const eng::Vec2& at) {
    eng::Sprite* sprite = eng::Sprite::create(image);
    sprite->setPosition(at);
    sprite->setScale(AVGSCALE);
    parent->addChild(sprite, 0);
    return sprite;
}

}  // namespace

eng::Scene* LoadingScene::createScene() { return eng::sceneWith<LoadingScene>(); }

bool LoadingScene::init() {
    if (!Layer::init()) return false;
    ReportScreen();
    AddPictures();
    AddLetters();
    progressFrame_ = addPicture(this, "Loading_ProgressBG.png", design(523, 170));
    AddProgressBar();
    caption_ = addPicture(this, "Loading_Text.png", design(518, 232));
    // The bar is full at 0.2 + 3.0 = 3.2 s, so leaving at 3.3 s shows it full for 0.1 s. A longer
    // fill needs a longer kRedirectDelay.
    scheduleOnce(&LoadingScene::Redirect, kRedirectDelay);
    RegisterListeners();
    return true;
}

void LoadingScene::ReportScreen() {
    GoogleAnalytics::sendScreen(kScreenName);
    demoClass::ZyvPromotion_ShowHomeScreenPopup(false);
    demoClass::ZyvPromotion_HideMoreButton();
}

void LoadingScene::AddPictures() {
    const eng::Size win = eng::Director::instance().getWinSize();
    background_ = addPicture(this, "Loading_BG.png", {win.width / 2, win.height / 2});
    remote_ = addPicture(this, "Loading_Remote.png", design(516, 594));
    shadow_ = addPicture(this, "Loading_Shadow.png", design(513, 366));
}

void LoadingScene::AddLetters() {
    for (int i = 0; i < kLetters; ++i) {
        char name[32];
        // File numbers start at 1 and the index at 0: letters_[0] shows Loading_Text_1.png.
        std::snprintf(name, sizeof name, "Loading_Text_%d.png", i + 1);
        letterPositions_[i] = design(kLetterX[i], kLetterY);
        letters_[i] = addPicture(this, name, letterPositions_[i]);
    }
}

// Fills from the left, starting a little after the screen shows.
void LoadingScene::AddProgressBar() {
    progressBar_ = eng::ProgressBar::create(eng::Sprite::create("Loading_Progress.png"));
    progressBar_->setTypeBar();
    // A midpoint x of 0 pins the left edge, and the change rate {1, 0} lets only the width grow.
    progressBar_->setMidpoint({0, 1});
    progressBar_->setBarChangeRate({1, 0});
    progressBar_->setPosition(design(523, 148));
    // With this anchor, y 148 is the bar's lower edge, not its middle.
    progressBar_->setAnchorPoint({0.5f, 0});
    addChild(progressBar_, 3);
    progressBar_->runAction(eng::Sequence::create(eng::DelayTime::create(kFillDelay),
                                                  eng::ProgressFromTo::create(kFillSeconds, 0, 100)));
}

void LoadingScene::RegisterListeners() {
    auto& dispatcher = eng::EventDispatcher::instance();
    keyboardListener_ = shell::listenToKeys(this, &LoadingScene::EnabledKeyBack);
    touchListener_ = shell::listenToTouches(this);
    touchListener_->setEnabled(false);
    // The dispatcher is shared between scenes, so this lifts a switch-off left by an earlier one.
    dispatcher.setEnabled(true);
}

void LoadingScene::Redirect(float) {
    eng::Director::instance().replaceScene(TransitionRoundFade::create(1.0f, StoryPopup::createScene()));
}

// Called by the one-second timer that listenToKeys sets, when keyboardListener_ has long been
// assigned.
void LoadingScene::EnabledKeyBack(float) { keyboardListener_->setEnabled(true); }

void LoadingScene::onKeyReleased(eng::KeyCode, eng::Event*) {}

bool LoadingScene::onTouchBegan(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    return true;
}

void LoadingScene::onTouchMoved(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

void LoadingScene::onTouchEnded(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    eng::logf("%f,%f", static_cast<double>(touchPoint_.x), static_cast<double>(touchPoint_.y));
}

void LoadingScene::EnableTouch() { touchListener_->setEnabled(true); }
void LoadingScene::DisableTouch() { touchListener_->setEnabled(false); }
void LoadingScene::DisableKeyBack() { keyboardListener_->setEnabled(false); }
void LoadingScene::Tap_Sound() {
    eng::Audio::instance().playEffect("Other button.mp3", false, 1.0f, 0.0f, 1.0f);
}

/*
 * Builds a popup with a panel, a message and two buttons, and runs a button's step once its tap
 * pulse is over. init picks a layout by the window's shape; Build stores the resting places from
 * it, and PlaceInView holds the parts at a fixed shift from those places in each frame until a
 * button is tapped. The global IsWellDonePopup picks the panel's form at build time and is read
 * again by the steps, which clear it. The touch listener goes in after the build, since its
 * handler uses both buttons without a null check.
 */
#include "shell/ExitPopup.h"

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "shell/Listeners.h"
#include "shell/MainScreen.h"
#include "shell/Vocabulary.h"
#include "shell/globals.h"
#include "shell/host/GoogleAnalytics.h"
#include "shell/host/demoClass.h"

namespace {

constexpr char kScreenName[] = "Pelvaro: ExitPopup";

// The box is in the space of the node's parent. content_ is not moved or scaled here, so a point
// in the popup's own space can be tested against it.
bool hit(const eng::Node* node, const eng::Vec2& p) { return node->getBoundingBox().containsPoint(p); }

}  // namespace

const ExitPopup::Layout ExitPopup::kLandscape = {
    "Are you sure you want to quit?", {412, 190}, {612, 190}, 610, 580, 160, 100};
// Never built in this landscape game; the positions are for a 768 x 1024 window.
const ExitPopup::Layout ExitPopup::kPortrait = {
    "Are you sure to start over? All changes will be Lost", {284, 260}, {484, 260}, 700, 670, 200, 125};

eng::Scene* ExitPopup::createScene() { return eng::sceneWith<ExitPopup>(); }

bool ExitPopup::init() {
    if (!Layer::init()) return false;
    GoogleAnalytics::sendScreen(kScreenName);
    scheduleOnce(&ExitPopup::Start_Vocal, 1.0f);
    const eng::Size win = eng::Director::instance().getWinSize();
    landscape_ = win.width >= win.height;
    if (landscape_)
        createExitPopup_LandScape();
    else
        createExitPopup();
    RegisterKeyboard();
    RegisterTouch();
    scheduleUpdate();
    return true;
}

void ExitPopup::createExitPopup_LandScape() { Build(kLandscape); }

void ExitPopup::createExitPopup() { Build(kPortrait); }

// The places and shifts are stored before the parts are made, because AddButtons and PlaceInView
// read them.
void ExitPopup::Build(const Layout& layout) {
    content_ = eng::Layer::create();
    addChild(content_, 1000);
    secondButtonPosition_ = {layout.secondButton.x * POSX, layout.secondButton.y * POSY};
    firstButtonPosition_ = {layout.firstButton.x * POSX, layout.firstButton.y * POSY};
    // Unlike the places, the two shifts are not multiplied by POSX or POSY, so they stay the same
    // at any screen scale.
    panelDrop_ = layout.panelDrop;
    buttonsRise_ = layout.buttonsRise;

    const eng::Size win = eng::Director::instance().getWinSize();
    background_ = eng::Sprite::create("EP_Transparent_Bg.png");
    background_->setPosition(win.width / 2, win.height / 2);
    background_->setScale(POSX, POSY);
    content_->addChild(background_);

    AddPanel(layout);
    AddButtons();
    PlaceInView();
}

void ExitPopup::AddPanel(const Layout& layout) {
    const eng::Size win = eng::Director::instance().getWinSize();
    panel_ = eng::Sprite::create();
    // glow_ and icon_ exist in this form only and stay null in the other.
    if (IsWellDonePopup) {
        panel_->setPosition(win.width / 2, layout.wellDonePanelY * POSY);
        const eng::Vec2 centre(panel_->getContentSize().width / 2, panel_->getContentSize().height / 2);
        glow_ = eng::Sprite::create();
        glow_->setPosition(centre);
        panel_->addChild(glow_);
        glow_->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::FadeTo::create(1.0, 100), eng::FadeTo::create(1.0, 255))));
        icon_ = eng::Sprite::create();
        icon_->setPosition(380, 399);
        panel_->addChild(icon_, 10);
        panel_->setScale(0.7f * POSX, 0.7f * POSY);
    } else {
        panel_->setPosition(win.width / 2, layout.panelY * POSY);
        panel_->setScale(POSX, 0.7f * POSY);
    }
    // Kept before PlaceInView moves the panel, since the drop is counted from here.
    panelPosition_ = panel_->getPosition();
    content_->addChild(panel_);

    message_ = eng::Label::createWithTTF(layout.message, "bubble_sharp.ttf", 40, {600, 200});
    message_->setShrinkToFit(true);
    message_->setPosition(panel_->getContentSize().width / 2, panel_->getContentSize().height / 2 - 50);
    panel_->addChild(message_);
    // Hidden rather than left out, so message_ is set in both forms.
    if (IsWellDonePopup) message_->setVisible(false);
}

// Empty sprites: size 0, so no touch can ever land on them.
void ExitPopup::AddButtons() {
    const float scale = IsWellDonePopup ? 0.9f * AVGSCALE : AVGSCALE;
    secondButton_ = eng::Sprite::create();
    secondButton_->setScale(scale);
    secondButton_->setPosition(secondButtonPosition_);
    content_->addChild(secondButton_);
    firstButton_ = eng::Sprite::create();
    firstButton_->setScale(scale);
    firstButton_->setPosition(firstButtonPosition_);
    content_->addChild(firstButton_);
}

// Each place is worked out afresh from the stored one, so calling this in every frame adds up no
// drift. In landscape with POSY at 1 the plain panel shows at 610 - 160 = 450 and the buttons at
// 190 + 100 = 290.
void ExitPopup::PlaceInView() {
    panel_->setPosition(panelPosition_ - eng::Vec2(0, panelDrop_));
    firstButton_->setPosition(firstButtonPosition_ + eng::Vec2(0, buttonsRise_));
    secondButton_->setPosition(secondButtonPosition_ + eng::Vec2(0, buttonsRise_));
}

void ExitPopup::update(float) { PlaceInView(); }

void ExitPopup::RegisterKeyboard() {
    keyboardListener_ = shell::listenToKeysOff(this);
    scheduleOnce(&ExitPopup::EnableKeyBack, 2.0f);
}

// Unlike every other listener of the game it swallows: nothing under the popup sees a touch.
void ExitPopup::RegisterTouch() {
    touchListener_ = eng::TouchListener::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    // A cancelled touch taps nothing; the popup holds nothing a touch could leave behind.
    touchListener_->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchCancelled(t, e); };
    eng::EventDispatcher::instance().addListener(touchListener_, this);
}

void ExitPopup::onKeyReleased(eng::KeyCode, eng::Event*) {}

bool ExitPopup::onTouchBegan(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    // A button that still runs its pulse is busy.
    if (hit(firstButton_, touchPoint_) && firstButton_->getNumberOfRunningActions() == 0)
        ButtonTapped(firstButton_, &ExitPopup::FirstButtonStep);
    else if (hit(secondButton_, touchPoint_) && secondButton_->getNumberOfRunningActions() == 0)
        ButtonTapped(secondButton_, &ExitPopup::SecondButtonStep);
    // Claims the touch wherever it lands, because swallowing works only on a claimed touch.
    return true;
}

void ExitPopup::onTouchMoved(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

void ExitPopup::onTouchEnded(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

void ExitPopup::ButtonTapped(eng::Sprite* button, void (ExitPopup::*step)()) {
    shell::playEffect(kTapSound);
    unscheduleUpdate();
    // The pulse returns to the scale read here. Read in mid-pulse it would leave the button
    // larger, which the idle test in onTouchBegan prevents.
    const float sx = button->getScaleX(), sy = button->getScaleY();
    button->runAction(eng::Sequence::create(
        eng::ScaleTo::create(0.2, sx + 0.1f, sy + 0.1f), eng::ScaleTo::create(0.2, sx, sy),
        eng::CallFunc::create([this, step] { (this->*step)(); }), eng::DelayTime::create(0.5)));
}

// Quitting is the host's, as on the title menu's Back; a fresh popup here would only ask again,
// for ever.
void ExitPopup::FirstButtonStep() {
    if (IsWellDonePopup) IsWellDonePopup = false;
    demoClass::getInstance();
}

void ExitPopup::SecondButtonStep() {
    if (IsWellDonePopup) {
        // Cleared before createScene, because the new popup reads the flag while it is built and
        // so comes up in the plain form.
        IsWellDonePopup = false;
        eng::Director::instance().replaceScene(createScene());
        return;
    }
    Close();
}

// Alone in its scene the popup cannot just go: that would leave an empty scene with no input,
// so the title menu takes its place.
void ExitPopup::Close() {
    eng::Node* parent = getParent();
    // One child means the popup is all the scene holds. Under a layer, or beside other nodes, it
    // is just removed.
    if (parent && parent->kind() == eng::NodeKind::Scene && parent->getChildrenCount() == 1) {
        eng::Director::instance().replaceScene(MainScreen::createScene());
        return;
    }
    removeFromParent();
}

// An effect with no file: nothing is heard.
void ExitPopup::Start_Vocal(float) { shell::playEffect(""); }

void ExitPopup::EnableKeyBack(float) { keyboardListener_->setEnabled(true); }

// Despite the name no level starts again: the running scene gives way to a fresh popup.
void ExitPopup::replayLevel() { eng::Director::instance().replaceScene(createScene()); }
// The dispatcher is shared, so this and Touch_Disable switch input for the whole game, not for the
// popup alone.
void ExitPopup::Touch_Enable() { eng::EventDispatcher::instance().setEnabled(true); }
void ExitPopup::Touch_Disable() { eng::EventDispatcher::instance().setEnabled(false); }
void ExitPopup::DisableKeyBack() { keyboardListener_->setEnabled(false); }
void ExitPopup::Tap_Sound() { shell::playEffect(kTapSound); }
void ExitPopup::Entry_Sound() { shell::playEffect(""); }

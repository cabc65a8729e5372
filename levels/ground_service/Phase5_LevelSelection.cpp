/*
 * Lets the player pick a numbered sub-level and hands the number to the trolley puzzle. A button's
 * opacity is its state: createButtons sets it from the stored progress, and onTouchBegan accepts a
 * tap only where it equals kAvailable. choose then shuts off input, writes the number to the
 * global Phase5_Level and schedules GotoPlayeArea, which replaces the scene. The stored setting
 * "Phase5_Level" is a separate value: it holds how far the player has come, while the global holds
 * the current choice.
 */
#include "levels/ground_service/Phase5_LevelSelection.h"

#include <cstdio>
#include <string>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "levels/ground_service/Phase5_TrolyParking.h"
#include "shell/Helpers.h"
#include "shell/LevelScaffold.h"
#include "shell/LevelScreen.h"
#include "shell/Listeners.h"
#include "shell/ParticleSetup.h"
#include "shell/SettingButton.h"
#include "shell/TransitionRoundFade.h"
#include "shell/Vocabulary.h"
#include "shell/globals.h"
#include "shell/host/ScreenNames.h"

using shell::design;

namespace {

// Five columns, four rows from the top.
eng::Vec2 buttonPlace(int n) {
    // n must be 1 to 20, or the row index leaves the table. Button 7 gives column 1 and row 1, so
    // x is 245 + 135 = 380 and y is 455.
    static const float kRows[4] = {590, 455, 320, 185};
    return design(245.0f + 135.0f * static_cast<float>((n - 1) % 5), kRows[(n - 1) / 5]);
}

}  // namespace

eng::Scene* Phase5_LevelSelection::createScene() { return eng::sceneWith<Phase5_LevelSelection>(); }

Phase5_LevelSelection::Phase5_LevelSelection() { setClassName("Phase5_LevelSelection"); }

Phase5_LevelSelection::~Phase5_LevelSelection() = default;

bool Phase5_LevelSelection::init() {
    if (!Layer::init()) return false;
    shell::openLevel(this, {ScreenName::Phase5_LevelSelection, {}});

    scheduleOnce(&Phase5_LevelSelection::SetKeypadON, 1.5f);
    // Touches reach the listeners in draw order, whenever they were registered: registered here,
    // the listener is there for the lock.
    registerListeners();
    SetTouchOffWithDuration(1.0f);
    settingButton_ = shell::addOverlay<SettingButton>(this, 1000);
    createPictures();
    createButtons();
    particle_ = shell::addOverlay<ParticleSetup>(this, 100);
    applyWideScreenLayout();
    return true;
}

void Phase5_LevelSelection::createPictures() {
    const eng::Vec2 centre = design(512, 384);
    background_ = createSprite(this, "Ph5_bg-ipad.png", centre, 0);
    mapPicture_ = createSprite(this, "Ph5_LevelMap_1.png", centre, 0);
    panelBackdrop_ = createSprite(this, "Phase5_popup-back-ipad.png", centre, 0);
    panelBackdrop_->setScale(3 * POSX, 3 * POSY);
    panel_ = createSprite(this, "Phase5_popup-big.png", centre, 0);
}

void Phase5_LevelSelection::createButtons() {
    for (int n = 1; n <= kButtons; ++n) {
        eng::Sprite* b = createSprite(this, shell::numbered("Phase5_level_%d.png", n), buttonPlace(n), 10);
        b->setScale(AVGSCALE);
        // The tag carries the number to choose, which sees only the sprite. Slot 0 of buttons_
        // stays empty so that index, tag and picture number agree.
        b->setTag(n);
        b->setOpacity(kLocked);
        // With 3 stored, buttons 1 to 3 become available and 4 to 20 stay locked.
        if (eng::Settings::instance().getInt("Phase5_Level") >= n) b->setOpacity(kAvailable);
        buttons_[n] = b;
    }
}

void Phase5_LevelSelection::registerListeners() {
    touchListener_ = shell::listenToTouches(this);
    keyListener_ = shell::listenToKeysOff(this);
    keyListener_->setEnabled(true);
}

void Phase5_LevelSelection::applyWideScreenLayout() {
    if (!isIphone5) return;
    setScaleX(0.8f);
    // The layer's squeeze applies to the background too: 0.8 x 1.26 is about 1.01, so it keeps its
    // full width.
    background_->setScaleX(1.26f);
}

void Phase5_LevelSelection::onKeyReleased(eng::KeyCode, eng::Event*) {}

// --- the tap ---

void Phase5_LevelSelection::storeTouch(eng::Touch* touch) {
    // Converting to the layer's own space takes out its scale, so the point can be compared with
    // the buttons' boxes.
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

bool Phase5_LevelSelection::onTouchBegan(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    for (int n = 1; n <= kButtons; ++n) {
        eng::Sprite* b = buttons_[n];
        if (b->getBoundingBox().containsPoint(touchPoint_) && b->getOpacity() == kAvailable) {
            choose(b);
            break;
        }
    }
    return true;
}

void Phase5_LevelSelection::choose(eng::Sprite* chosen) {
    // Also takes the button out of kAvailable, so it cannot be chosen a second time.
    chosen->setOpacity(kChosen);
    // Off until the scene goes: no pending switch-on may undo it.
    unschedule(&Phase5_LevelSelection::setTouchON);
    touchListener_->setEnabled(false);
    const float scale = AVGSCALE;
    // The bump ends at the scale createButtons gave and takes 0.5 s, well within the 1 s before
    // the scene changes.
    chosen->runAction(
        eng::Sequence::create(eng::ScaleTo::create(0.25, 1.1f * scale), eng::ScaleTo::create(0.25, scale)));
    Phase5_Level = chosen->getTag();
    if (particle_) particle_->ShowParticle(false, chosen->getPosition(), 0.1f);
    scheduleOnce(&Phase5_LevelSelection::GotoPlayeArea, 1.0f);
}

void Phase5_LevelSelection::onTouchMoved(eng::Touch* touch, eng::Event*) { storeTouch(touch); }

void Phase5_LevelSelection::onTouchEnded(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    eng::logf("touch ended at %.1f, %.1f", touchPoint_.x, touchPoint_.y);
}

// --- timers and scene changes ---

void Phase5_LevelSelection::GotoPlayeArea(float) {
    // The puzzle reads Phase5_Level while it is being set up, so choose must have stored the
    // number before this runs.
    eng::Director::instance().replaceScene(TransitionRoundFade::create(1.0f, Phase5_TrolyParking::scene()));
}

void Phase5_LevelSelection::SetTouchOffWithDuration(float seconds) {
    shell::lockInput(this, touchListener_, &Phase5_LevelSelection::setTouchON, seconds);
}

void Phase5_LevelSelection::setTouchON(float) { touchListener_->setEnabled(true); }

// The layer's built-in keypad is never on; switching it off changes nothing.
void Phase5_LevelSelection::SetKeypadON(float) { setBuiltInKeypad(false); }

void Phase5_LevelSelection::GotoMainLevelScreen() {
    eng::Director::instance().replaceScene(TransitionRoundFade::create(1.0f, LevelScreen::createScene()));
}

void Phase5_LevelSelection::ScaleMyView_Init() {
    const bool down = ScalePixels < 0;
    setAnchorPoint(down ? eng::Vec2(0.5f, 0.0f) : eng::Vec2(0.5f, 1.0f));
    // The sign picks the fixed edge and the size gives the scale: -80 anchors at the bottom with
    // 0.8, and 80 anchors at the top with 0.8.
    setScaleY(ScalePixels / (down ? -100.0f : 100.0f));
    IsScaleWithAnimation = false;
}

void Phase5_LevelSelection::ScaleMyView() {
    const bool down = ScalePixels < 0;
    setAnchorPoint(down ? eng::Vec2(0.5f, 0.0f) : eng::Vec2(0.5f, 1.0f));
    // Without the flag only the anchor changes and the scale stays as it was.
    if (IsScaleWithAnimation)
        runAction(eng::ScaleTo::create(0.5, getScaleX(), ScalePixels / (down ? -100.0f : 100.0f)));
    IsScaleWithAnimation = false;
}

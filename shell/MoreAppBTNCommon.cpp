/*
 * Polls two globals every frame until the promotion image can go on a sprite made in advance, then
 * stops polling and leaves only touch handling. init creates the sprite and the touch listener
 * before it schedules update, because update and the touch methods use them without a null check.
 * Touch points are converted to this layer's space, the one the sprite's box is measured in.
 */
#include "shell/MoreAppBTNCommon.h"

#include "engine/Assets.h"
#include "engine/Log.h"
#include "shell/Listeners.h"
#include "shell/globals.h"
#include "shell/host/demoClass.h"

eng::Scene* MoreAppBTNCommon::createScene() { return eng::sceneWith<MoreAppBTNCommon>(); }

bool MoreAppBTNCommon::init() {
    if (!Layer::init()) return false;
    demoClass::ZyvPromotion_ShowHomeScreenPopup(false);
    demoClass::ZyvPromotion_HideMoreButton();

    // Empty until the host's image arrives, and so never hit before.
    imgMoreAppBTN_ = eng::Sprite::create();
    imgMoreAppBTN_->setVisible(false);
    imgMoreAppBTN_->setPosition(10000, 10000);
    addChild(imgMoreAppBTN_, 20);

    touchListener_ = shell::listenToTouches(this);

    eng::logf("MoreAppBTNCommon waiting for the promotion image");
    scheduleUpdate();
    return true;
}

// Shown once per layer: later changes of the flag or the path leave it as it is.
void MoreAppBTNCommon::update(float) {
    if (!isMoreAppShowFromService) return;
    if (!eng::fileExists(MoreAppPath)) return;
    // Image and visibility change here but not the position, so the creator has to move the sprite
    // from its far-off start.
    imgMoreAppBTN_->setImage(MoreAppPath);
    imgMoreAppBTN_->setVisible(true);
    unscheduleUpdate();
}

bool MoreAppBTNCommon::onTouchBegan(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    if (imgMoreAppBTN_->getBoundingBox().containsPoint(touchPoint_)) {
        eng::logf("imgMoreAppBTN Touch");
        demoClass::MoreAppBTNOnClickListener(false);
    }
    // A miss is claimed as well, so the moves and the end of that touch still arrive here.
    return true;
}

void MoreAppBTNCommon::onTouchMoved(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

void MoreAppBTNCommon::onTouchEnded(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    eng::logf("%f,%f", static_cast<double>(touchPoint_.x), static_cast<double>(touchPoint_.y));
}

void MoreAppBTNCommon::Touch_Method(float seconds) {
    touchListener_->setEnabled(false);
    // Dropping the pending timer restarts the count: calls of 2 s made at 0 s and 1 s give input
    // back at 3 s, not at 2 s.
    unschedule(&MoreAppBTNCommon::EnableTouch);
    scheduleOnce(&MoreAppBTNCommon::EnableTouch, seconds);
}

void MoreAppBTNCommon::EnableTouch(float) { touchListener_->setEnabled(true); }

void MoreAppBTNCommon::DisableTouch() { touchListener_->setEnabled(false); }

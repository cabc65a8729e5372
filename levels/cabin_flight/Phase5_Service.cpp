// Level 12, the service: a panel of four items (drink, burger, music, pillow) at the left edge
// and a wish bubble over each passenger. The wished item dragged onto a free passenger serves
// it; a pillow puts it to sleep and ends its wishes. A tap on a sleeper's pillow, or on a
// passenger wearing headphones, wakes it and it wishes again. Once the service has ended (the
// high fives), none of this takes a touch any more.
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Random.h"
#include "levels/cabin_flight/Phase5.h"
#include "levels/cabin_flight/Phase5Scene.h"
#include "shell/Helpers.h"
#include "shell/SettingButton.h"

using namespace cabin;

eng::Vec2 Phase5::panelPlace(int item) const {
    return {(100.0f - I5_Width) * POSX, kServiceButtonY[serviceSlot(item)] * POSY};
}

// --- the panel ---

void Phase5::efftets_buttons_two_in_main(float /*dt*/) {
    slidePanel(serviceButtons_, kServiceButtonY, (100.0f - I5_Width) * POSX);
    playPanelStamps(this);
}

void Phase5::efftets_buttons_two_out_main(float /*dt*/) {
    slidePanel(serviceButtons_, kServiceButtonY, kOffLeft * POSX);
    dustbin_->stopAllActions();
    dustbin_->runAction(
        eng::Sequence::create(eng::DelayTime::create(1.0), eng::MoveTo::create(0.5, at(kDustbinOut))));
}

// --- wish bubbles ---

void Phase5::create_popup(float /*dt*/) { newWishBubble(1); }
void Phase5::create_popup_two(float /*dt*/) { newWishBubble(2); }
void Phase5::create_popup_three(float /*dt*/) { newWishBubble(3); }
void Phase5::create_popup_four(float /*dt*/) { newWishBubble(4); }

// One bubble per seat: the new one replaces the old, icon and all. Its tag is the wish.
void Phase5::newWishBubble(int seat) {
    const int s = seatSlot(seat);
    const int wish = static_cast<int>(arc4random() & 3u) + 1;
    if (wishBubbles_[s]) wishBubbles_[s]->removeFromParent();
    eng::Sprite* bubble = createSprite(this, "Phase_6_Popup.png", eng::Vec2(), 35);
    bubble->setScale(0.0f, 0.0f);
    bubble->setAnchorPoint({0.1f, 0.1f});
    bubble->stopAllActions();
    bubble->setTag(wish);
    wishIcons_[s] =
        createSprite(bubble, numbered("Phase_5_panel_two_move_%d.png", wish), local(kBubbleIconAt), 0);
    bubble->setPosition(at(kBubbleAt[s]));
    bubble->stopAllActions();
    eng::Action* grow = eng::ScaleTo::create(0.5, kBubbleOpenScale * POSX, kBubbleOpenScale * POSY);
    bubble->runAction(seat == 1 ? grow : eng::Sequence::create(eng::DelayTime::create(0.5), grow));
    wishBubbles_[s] = bubble;
}

// Open: grown to its full size (a served bubble shrinks back to 0).
bool Phase5::bubbleOpen(int seat) const {
    const eng::Sprite* bubble = wishBubbles_[seatSlot(seat)];
    return bubble &&
           (bubble->getScaleX() == kBubbleOpenScale * POSX || bubble->getScaleY() == kBubbleOpenScale * POSY);
}

// --- taking an item ---

void Phase5::serviceButtonTest(const eng::Vec2& point) {
    if (highFivePhase_ != 0) return;
    for (int item = 1; item <= kServiceItems; ++item) {
        if (!serviceButtons_[serviceSlot(item)]->getBoundingBox().containsPoint(point)) continue;
        TapSound();
        selectedServiceItem_ = item;
        requestVoice(kItemVoice[serviceSlot(item)], 1.0f);
    }
}

// --- dragging and serving ---

void Phase5::dragServiceItem() {
    if (highFivePhase_ != 0) return;
    const int item = selectedServiceItem_;
    if (phase_5_setting) phase_5_setting->HideUI();
    serviceItems_[serviceSlot(item)]->setPosition(touchPoint_.x, touchPoint_.y + kItemLift * POSY);
    serviceIcons_[serviceSlot(item)]->setVisible(false);
    // The lower-numbered seat wins where two would take it.
    for (int seat = 1; seat <= kSeats; ++seat) {
        if (!canServe(seat, item)) continue;
        serve(seat, item);
        return;
    }
}

bool Phase5::canServe(int seat, int item) const {
    const Zone& z = kDropTarget[seatSlot(seat)];
    const eng::Rect target(z.x * POSX, z.y * POSY, z.width * POSX, z.height * POSY);
    const eng::Sprite* bubble = wishBubbles_[seatSlot(seat)];
    return serviceItems_[serviceSlot(item)]->getBoundingBox().intersectsRect(target) && bubble &&
           bubble->getTag() == serviceItems_[serviceSlot(item)]->getTag() && !seatBusy(seat);
}

void Phase5::serve(int seat, int item) {
    servedSeat_ = seat;
    if (seat == 1) scheduleOnce(&Phase5::char_given_sound, 0.5f);
    if (phase_5_setting) phase_5_setting->setVisible(true);
    eng::Sprite* bubble = wishBubbles_[seatSlot(seat)];
    bubble->stopAllActions();
    bubble->runAction(eng::ScaleTo::create(0.5, 0.0f, 0.0f));
    switch (item) {
        case kDrink:
            serveDrink(seat);
            break;
        case kBurger:
            serveBurger(seat);
            break;
        case kMusic:
            serveMusic(seat);
            break;
        default:
            servePillow(seat);
            break;
    }
    selectedServiceItem_ = 0;
}

void Phase5::handOver(int item, const eng::Vec2& p, float seconds) {
    eng::Sprite* copy = serviceItems_[serviceSlot(item)];
    eng::Sprite* icon = serviceIcons_[serviceSlot(item)];
    if (seconds <= 0.0f) {
        copy->setPosition(kParked);
        icon->setVisible(true);
        return;
    }
    copy->stopAllActions();
    copy->runAction(eng::Sequence::create(eng::MoveTo::create(seconds, p), eng::Place::create(kParked)));
    icon->stopAllActions();
    icon->runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::Show::create()));
}

void Phase5::praise() { requestVoice(kVoiceFirstPraise + static_cast<int>(arc4random() & 3u), 0.5f); }

// The cup waits hidden at the seat until the drink is over; the drink then throws it.
void Phase5::serveDrink(int seat) {
    const int s = seatSlot(seat);
    drinkingFlags_[s] = true;
    scheduleOnce(timersOf(seat).wish, kNextWish);
    scheduleOnce(timersOf(seat).drinkDone, kNextWish);
    scheduleOnce(&Phase5::char_given_sound, 0.25f);
    handOver(kDrink, at(kCupAt[s]), 0.25f);
    eng::Sprite* cup = eng::Sprite::create("Phase_5_panel_two_main_1.png");
    cup->setScale(-POSX, POSY);
    cup->setPosition(at(kCupAt[s]));
    cup->setTag(cupTag(seat));
    cup->setVisible(false);
    addChild(cup, 50);
    cup->stopAllActions();
    drink_animation();
    praise();
}

void Phase5::serveBurger(int seat) {
    const int s = seatSlot(seat);
    eatingFlags_[s] = true;
    scheduleOnce(timersOf(seat).wish, kNextWish);
    scheduleOnce(timersOf(seat).foodDone, kNextWish);
    scheduleOnce(&Phase5::char_given_sound, 0.5f);
    eat_animation();
    handOver(kBurger, at(kMouthAt[s]), 0.5f);
    praise();
}

void Phase5::serveMusic(int seat) {
    const int s = seatSlot(seat);
    scheduleOnce(timersOf(seat).wish, kNextWish);
    char_given_sound();
    head_phone_aniamtion();
    musicParticles_[s]->resetSystem();
    headphoneFlags_[s] = true;
    handOver(kMusic, {}, 0.0f);
    praise();
}

// No next wish: the sleeper wishes again only once woken.
void Phase5::servePillow(int seat) {
    const int s = seatSlot(seat);
    satisfiedFlags_[s] = 1;
    sleep_animation();
    char_given_sound();
    sleepParticles_[s]->resetSystem();
    praise();
    handOver(kPillow, {}, 0.0f);
    eng::Sprite* pillow = seatPillows_[s];
    pillow->stopAllActions();
    pillow->runAction(
        eng::Spawn::create(eng::RotateBy::create(0.5, -360), eng::MoveTo::create(0.5, at(kPillowRestAt[s]))));
}

// Also the end of a cancelled touch: the item flies back to its button, nobody is served.
void Phase5::releaseServiceItem() {
    const int item = selectedServiceItem_;
    if (item == 0) return;
    returnToPanel(serviceItems_[serviceSlot(item)], serviceIcons_[serviceSlot(item)], panelPlace(item));
    lockInput(0.5f);
    selectedServiceItem_ = 0;
}

void Phase5::check_drink_1(float /*dt*/) { drinkingFlags_[seatSlot(1)] = false; }
void Phase5::check_drink_2(float /*dt*/) { drinkingFlags_[seatSlot(2)] = false; }
void Phase5::check_drink_3(float /*dt*/) { drinkingFlags_[seatSlot(3)] = false; }
void Phase5::check_drink_4(float /*dt*/) { drinkingFlags_[seatSlot(4)] = false; }
void Phase5::check_food_1(float /*dt*/) { eatingFlags_[seatSlot(1)] = false; }
void Phase5::check_food_2(float /*dt*/) { eatingFlags_[seatSlot(2)] = false; }
void Phase5::check_food_3(float /*dt*/) { eatingFlags_[seatSlot(3)] = false; }
void Phase5::check_food_4(float /*dt*/) { eatingFlags_[seatSlot(4)] = false; }

void Phase5::char_given_sound(float /*dt*/) { playEffect("Give Item to character.mp3"); }
void Phase5::move_to_dustbin() {}

// --- waking ---

void Phase5::wakeTest(const eng::Vec2& point) {
    if (highFivePhase_ != 0) return;
    for (int seat = 1; seat <= kSeats; ++seat) {
        const int s = seatSlot(seat);
        const bool onPillow = seatPillows_[s]->getBoundingBox().containsPoint(point);
        const bool onListener =
            body(seat)->getBoundingBox().containsPoint(point) && headphoneFlags_[s] && !drinkingFlags_[s];
        if (onPillow || onListener) wake(seat);
    }
}

// The seat is free at once; it still counts as having had its pillow.
void Phase5::wake(int seat) {
    const int s = seatSlot(seat);
    TapSound();
    busyTimer(seat)->stopAllActions();
    eng::Sprite* pillow = seatPillows_[s];
    pillow->stopAllActions();
    pillow->runAction(eng::MoveTo::create(0.5, at({kPillowBuildAt[s].x, kPillowParkedY})));
    eng::Audio::instance().stopEffect(sleepSoundIds_[s]);
    seatedLoop(seat);
    sleepParticles_[s]->stopSystem();
    musicParticles_[s]->stopSystem();
    headphoneFlags_[s] = false;
    // A seat that never had a bubble has nothing to wish again yet.
    if (wishBubbles_[s] && !bubbleOpen(seat)) scheduleOnce(timersOf(seat).wish, kWishAfterWake);
}

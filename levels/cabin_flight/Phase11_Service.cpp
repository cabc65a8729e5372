// The drink and meal service in the close-up: a drink dragged onto the tray, then a dish, then a
// tap on the cover. A drag moves a copy of the item while the panel's own item hides; a drop
// that misses brings the item back to its slot.
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Particles.h"
#include "levels/cabin_flight/Phase11Data.h"
#include "levels/cabin_flight/Phase11_plane_insdie_view.h"
#include "shell/Helpers.h"
#include "shell/HintAnimation.h"
#include "shell/ParticleSetup.h"
#include "shell/SettingButton.h"
#include "shell/globals.h"

namespace {

using namespace seat_meal;
using shell::design;
using shell::kOpacityArmed;
using shell::kOpacityUsed;
using shell::numbered;
using shell::playEffect;

eng::Vec2 at(const Point& p) { return design(p.x, p.y); }
// The panel's own space is not multiplied out.
eng::Vec2 onPanel(const Point& p) { return {p.x, p.y}; }

void stopAllEffects() { eng::Audio::instance().stopAllEffects(); }

// Corner and side are scaled per axis, so the result is a true square only where POSX equals POSY.
eng::Rect square(const Point& corner) {
    return {corner.x * POSX, corner.y * POSY, kSquareSide * POSX, kSquareSide * POSY};
}

// Item numbers tell the two kinds apart: drinks are 1 to 4, dishes 10 to 14. The starting value 0
// and kNoItem (-1) belong to neither, so every drag and release ignores them.
bool isDrink(int item) { return item >= 1 && item <= Phase11_plane_insdie_view::kDrinks; }
bool isFood(int item) {
    return item >= Phase11_plane_insdie_view::kFirstFoodItem &&
           item < Phase11_plane_insdie_view::kFirstFoodItem + Phase11_plane_insdie_view::kFoods;
}

constexpr const char* kPutDown = "put tap  button.mp3";

}  // namespace

eng::Rect Phase11_plane_insdie_view::drinkSquare() { return square(kDrinkSquare); }
eng::Rect Phase11_plane_insdie_view::foodSquare() { return square(kFoodSquare); }

// --- taps (touch began) ---

// Every drink under the finger is taken in turn: the last one wins.
void Phase11_plane_insdie_view::drinkTap(const eng::Vec2& panelPoint) {
    for (int n = 1; n <= kDrinks; ++n) {
        eng::Sprite* item = drink(n);
        // Opacity doubles as state: an item can be picked only while it is at kOpacityArmed. One
        // hidden by a drag, or by the end of its round, is at 0 and refuses the finger.
        if (!item->getBoundingBox().containsPoint(panelPoint) || item->getOpacity() != kOpacityArmed)
            continue;
        TapSound();
        serviceRingHint_->RoundHint(at(kDrinkRing), 0);
        selectedItem_ = n;
        item->setLocalZOrder(10);
        // Arms the copy for drinkDrag but doesn't move it; it stays parked until the finger moves.
        movingDrink_->setOpacity(kOpacityArmed);
        playEffect("tap button.mp3");
        movingDrink_->setTexture(numbered("P11_MovableDrink_%d.png", n));
    }
}

void Phase11_plane_insdie_view::foodTap(const eng::Vec2& panelPoint) {
    for (int j = 0; j < kFoods; ++j) {
        eng::Sprite* item = food(j);
        // Dishes are built at opacity 0 and armed by serveDrink, so this check also keeps the meal
        // from starting before the drink is served.
        if (!item->getBoundingBox().containsPoint(panelPoint) || item->getOpacity() != kOpacityArmed)
            continue;
        TapSound();
        selectedItem_ = kFirstFoodItem + j;
        serviceRingHint_->RoundHint(at(kFoodRing), 0);
        item->setLocalZOrder(10);
        movingFood_->setOpacity(kOpacityArmed);
        playEffect("tap button.mp3");
        movingFood_->setTexture(numbered("P11_Food%d%d.png", j, 1));
        // The last digit picks the picture: for dish 2 the plate is P11_Food21.png and its cover
        // P11_Food22.png. The cover is still invisible here and appears in serveFood.
        foodCover_->setTexture(numbered("P11_Food%d%d.png", j, 2));
    }
}

// The cover is armed at the end of serveFood and marked used below, so it opens once, and only
// after a dish is on the tray.
void Phase11_plane_insdie_view::coverTap() {
    if (foodCover_->getOpacity() != kOpacityArmed || !foodCover_->getBoundingBox().containsPoint(touchPoint_))
        return;
    step_ = Step::CoverOpened;
    TapSound();
    eng::ParticleSystem* sparkle = eng::ParticleSystem::create("ToolCompleted.plist");
    sparkle->setScale(POSX, POSY);
    sparkle->setPosition(foodCover_->getPosition());
    addChild(sparkle, 10000);
    stopAllEffects();
    playEffect("plastic cover open.mp3");
    playEffect("i would love to have it thank you .mp3");
    movingFood_->stopAllActions();
    // Ends the endless pulse from serveFood, which would otherwise go on setting the cover's scale
    // against the folding below.
    foodCover_->stopAllActions();
    foodCover_->setOpacity(kOpacityUsed);
    zoomHeroine_->setAnimation(0, "happy_animation_for_anywhere", false);
    zoomHeroine_->addAnimation(0, "put_the_bag_and_sit_idle", false);
    zoomHeroine_->addAnimation(0, "put_the_bag_and_sit_idle_iblink", false);
    armPlaylist(&Phase11_plane_insdie_view::zoom_maincharacter_animation, 5.0f);
    serviceRingHint_->HideRoundHint();
    // The selection still names the served dish, because foodRelease leaves it alone once the dish
    // is served. Item 12 gives 12 - 10 = 2, so P11_Food23.png.
    movingFood_->setTexture(numbered("P11_Food%d%d.png", selectedItem_ - kFirstFoodItem, 3));
    particleSetup_->ResetParticle(true, eng::Vec2(), 0);
    // The anchor is the cover's top centre, so shrinking the height to 0 folds it up towards its
    // top edge. The level ends when the 1.5 s are over.
    foodCover_->runAction(eng::Sequence::create(
        eng::Ease::create(eng::EaseKind::SineOut, eng::ScaleTo::create(1.5, 1.0f * AVGSCALE, 0.0f)),
        eng::CallFunc::create([this] { changeLevel(); })));
    input_.touch->setEnabled(false);
}

void Phase11_plane_insdie_view::changeLevel() {
    settingButton_->DisableTouch();
    settingButton_->CompletePhase();
    eng::logf("Level comppleted...");
}

// --- drags (touch moved) ---

void Phase11_plane_insdie_view::drinkDrag() {
    // The last check matters within one drag: serveDrink may run while the finger is still down,
    // and later moves must not pull the served drink off the tray.
    if (!isDrink(selectedItem_) || movingDrink_->getOpacity() != kOpacityArmed || drinkServed()) return;
    // Drinks count from 1 and the table from 0: drink 3 reads entry 2. The scale is set on each
    // move because the one copy serves all four drinks.
    const Point& proportions = kDrinkProportions[selectedItem_ - 1];
    movingDrink_->setScale(proportions.x * AVGSCALE, proportions.y * AVGSCALE);
    settingButton_->HideUI();
    movingDrink_->setPosition(touchPoint_.x, touchPoint_.y + kDrinkLift * POSY);
    // Besides hiding the original, the 0 records that a drag has really begun; heldDrink reads it.
    drink(selectedItem_)->setOpacity(0);
    // Touching the square is enough: the drink is served during the move, without waiting for the
    // finger to lift.
    if (movingDrink_->getBoundingBox().intersectsRect(drinkSquare())) serveDrink();
}

void Phase11_plane_insdie_view::serveDrink() {
    stopAllEffects();
    playEffect("i am also very hungry .mp3");
    step_ = Step::DrinkServed;
    // ZOrderChange reads this value to know that the drink round is over and a returning item must
    // be a dish.
    movingDrink_->setOpacity(kOpacityUsed);
    movingDrink_->setPosition(design(616, 250));
    serviceRingHint_->HideRoundHint();
    particleSetup_->ResetParticle(false, movingDrink_->getPosition(), 0);
    playEffect("particle 1.mp3");
    heroineLooksAtHerTray();
    playEffect(kPutDown);
    // The panel changes its offer: with drinks at 0 and dishes armed, drinkTap finds nothing to
    // take and foodTap starts to work.
    for (eng::Sprite* item : drinks_) item->setOpacity(0);
    for (eng::Sprite* item : foods_) item->setOpacity(kOpacityArmed);
}

void Phase11_plane_insdie_view::foodDrag() {
    if (!isFood(selectedItem_) || movingFood_->getOpacity() != kOpacityArmed || foodServed()) return;
    // Raised from its build order of 7, which lies below the panel (99) and the tray (101), so the
    // dish stays visible while it is dragged across them.
    movingFood_->setLocalZOrder(1001);
    movingFood_->setPosition(touchPoint_.x, touchPoint_.y + kFoodLift * POSY);
    food(selectedItem_ - kFirstFoodItem)->setOpacity(0);
    settingButton_->HideUI();
    if (movingFood_->getBoundingBox().intersectsRect(foodSquare())) serveFood();
}

void Phase11_plane_insdie_view::serveFood() {
    stopAllEffects();
    playEffect("wow thar's my favorite .mp3");
    serviceRingHint_->HideRoundHint();
    // From here foodDrag and foodRelease return at once, so the finger still on the screen can't
    // move the dish again.
    step_ = Step::FoodServed;
    movingFood_->setOpacity(kOpacityUsed);
    movingFood_->setPosition(design(350, 182));
    // The cover drops onto the dish: its top centre comes to (350, 240).
    foodCover_->runAction(eng::Sequence::create(
        eng::Hide::create(), eng::MoveBy::create(0.0000001, design(0, -5)), eng::Show::create()));
    movingFood_->setScale(0.6f * AVGSCALE);
    particleSetup_->ResetParticle(false, movingFood_->getPosition(), 0);
    playEffect("particle 1.mp3");
    heroineLooksAtHerTray();
    // Dish and cover pulse together, inviting the tap.
    for (eng::Sprite* plate : {movingFood_, foodCover_}) {
        // Swings between 0.65 and 0.6, one second a round, until coverTap stops it.
        plate->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::ScaleTo::create(0.5, 0.65f * AVGSCALE), eng::ScaleTo::create(0.5, 0.6f * AVGSCALE))));
    }
    playEffect(kPutDown);
    // Back to where it was built, off the screen: nothing more is taken from it.
    servicePanel_->runAction(eng::MoveTo::create(0, design(1936, 383)));
    for (eng::Sprite* item : foods_) item->setOpacity(0);
    // Opens the way for coverTap. That runs only when a touch begins, so the drag that served the
    // dish can't also open the cover.
    foodCover_->setOpacity(kOpacityArmed);
}

// Shared by both servings. The first animation replaces whatever is playing and the other two
// queue behind it; the playlist takes over after 5 s.
void Phase11_plane_insdie_view::heroineLooksAtHerTray() {
    zoomHeroine_->setAnimation(0, kDown, true);
    zoomHeroine_->addAnimation(0, kIdle, false);
    zoomHeroine_->addAnimation(0, kBlink, false);
    armPlaylist(&Phase11_plane_insdie_view::zoom_maincharacter_animation, 5.0f);
}

// --- releases (touch ended) ---

// Only a copy still under the finger goes back: a tap that never moved leaves it parked.
void Phase11_plane_insdie_view::drinkRelease() {
    // The copy rides at this offset from the finger, so the same offset is added before asking
    // whether it is still held.
    const eng::Vec2 held(touchPoint_.x, touchPoint_.y + kDrinkLift * POSY);
    if (drinkServed() || !isDrink(selectedItem_) || !movingDrink_->getBoundingBox().containsPoint(held))
        return;
    eng::logf("%d", selectedItem_);
    returnDrink(selectedItem_);
}

void Phase11_plane_insdie_view::foodRelease() {
    if (foodServed() || !isFood(selectedItem_) || !movingFood_->getBoundingBox().containsPoint(touchPoint_))
        return;
    returnFood(selectedItem_ - kFirstFoodItem);
}

// The drink a drag has taken off the panel and not served, or 0.
int Phase11_plane_insdie_view::heldDrink() const {
    if (drinkServed() || !isDrink(selectedItem_) || movingDrink_->getOpacity() != kOpacityArmed) return 0;
    // A tap alone leaves the panel's item armed; only a drag sets it to 0. So a drink that was
    // chosen but never moved counts as not held.
    return drink(selectedItem_)->getOpacity() == 0 ? selectedItem_ : 0;
}

// The same for a dish: its number, or -1.
int Phase11_plane_insdie_view::heldFood() const {
    // Here -1 means nothing, because 0 is a real dish; drinks start at 1, which leaves 0 free for
    // heldDrink.
    if (foodServed() || !isFood(selectedItem_) || movingFood_->getOpacity() != kOpacityArmed) return -1;
    const int j = selectedItem_ - kFirstFoodItem;
    return food(j)->getOpacity() == 0 ? j : -1;
}

// Input waits until the item is back in its slot.
void Phase11_plane_insdie_view::returnDrink(int n) {
    serviceRingHint_->HideRoundHint();
    input_.touch->setEnabled(false);
    movingDrink_->runAction(eng::MoveTo::create(0, at(kDrinkReturnPoints[n - 1])));
    // The item's slot is in the panel's space, while the copy's return point above is in design
    // units. The callback after the move gives input back through ZOrderChange.
    drink(n)->runAction(eng::Sequence::create(eng::MoveTo::create(0, onPanel(kDrinkSlots[n - 1])),
                                              eng::CallFunc::create([this] { ZOrderChange(); })));
}

// The dish shows on the panel again half a second later.
void Phase11_plane_insdie_view::returnFood(int j) {
    eng::Sprite* item = food(j);
    // Runs beside the move below, whose callback turns touch on straight away. Until this fade is
    // done the dish is at 0, so foodTap won't take it.
    item->runAction(
        eng::Sequence::create(eng::DelayTime::create(0.5), eng::FadeTo::create(0, kOpacityArmed)));
    serviceRingHint_->HideRoundHint();
    input_.touch->setEnabled(false);
    movingFood_->setPosition(at(kReturnPoints[j]));
    item->runAction(eng::Sequence::create(eng::MoveTo::create(0, onPanel(kFoodSlots[j])),
                                          eng::CallFunc::create([this] { ZOrderChange(); })));
}

// The common end of both returns. The copy of the drink tells which round it is: until it is
// marked used, the returning item is a drink.
void Phase11_plane_insdie_view::ZOrderChange() {
    // Placed before the early returns, so input comes back even when the selection fits neither
    // branch.
    input_.touch->setEnabled(true);
    eng::Sprite* item = nullptr;
    if (movingDrink_->getOpacity() != kOpacityUsed) {
        if (!isDrink(selectedItem_)) return;
        item = drink(selectedItem_);
        // A drink is armed again here; a dish isn't, since the delayed fade in returnFood does
        // that.
        item->setOpacity(kOpacityArmed);
        movingDrink_->setPosition(kParkedAfterReturn.x, kParkedAfterReturn.y);
    } else {
        if (!isFood(selectedItem_)) return;
        movingFood_->setPosition(kParkedAfterReturn.x, kParkedAfterReturn.y);
        item = food(selectedItem_ - kFirstFoodItem);
    }
    item->setLocalZOrder(1);
    // With no item chosen, further moves drag nothing until a new tap picks one.
    selectedItem_ = kNoItem;
}

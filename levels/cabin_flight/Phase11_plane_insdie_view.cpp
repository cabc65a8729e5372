/*
 * Builds the cabin and its close-up, starts the opening timers and passes each touch on to the
 * seat and service code. Both views are made in init, with the close-up at scale 0, so later steps
 * only move, show or arm what already exists. Input starts disabled and is first turned on when
 * the ticket has been shown. Each handler stores the touch point before anything else, since the
 * taps, drags and releases read it from there. They are all called on each touch and decide by
 * story step, selection and opacity whether to act.
 */
#include "levels/cabin_flight/Phase11_plane_insdie_view.h"

#include "engine/Actions.h"
#include "engine/Log.h"
#include "levels/cabin_flight/Phase11Data.h"
#include "shell/Helpers.h"
#include "shell/HintAnimation.h"
#include "shell/ParticleSetup.h"
#include "shell/SettingButton.h"
#include "shell/SoundAction.h"
#include "shell/globals.h"
#include "shell/host/ScreenNames.h"

bool SadExpreess = false;

namespace {

using namespace seat_meal;
using shell::design;

// A sprite of the scene at the average scale times `scale`.
eng::Sprite* addSprite(eng::Node* view, const char* image, float x, float y, int z, float scale = 1.0f) {
    eng::Sprite* sprite = createSprite(view, image, design(x, y), z);
    sprite->setScale(scale * AVGSCALE);
    return sprite;
}

}  // namespace

eng::Scene* Phase11_plane_insdie_view::createScene() { return eng::sceneWith<Phase11_plane_insdie_view>(); }

Phase11_plane_insdie_view::Phase11_plane_insdie_view() { setClassName("Phase11_plane_insdie_view"); }

Phase11_plane_insdie_view::~Phase11_plane_insdie_view() = default;

bool Phase11_plane_insdie_view::init() {
    if (!Layer::init()) return false;
    const shell::OpenedLevel opened = shell::openLevel(
        this, {ScreenName::Phase11_plane_insdie_view, {shell::LevelOverlays::kNone, 100, shell::kOverlayZ}});
    setKeypadEnabled(true);
    // The flag is a global and outlives the scene, so it is cleared for each new play of the
    // level.
    SadExpreess = false;
    particleSetup_ = opened.particle;
    settingButton_ = opened.settings;

    mainView_ = eng::Layer::create();
    addChild(mainView_, 1);
    zoomView_ = eng::Layer::create();
    addChild(zoomView_, 5);
    zoomView_->setScale(0);
    // The two seat hints belong to the main view and the service ring to the close-up, so the ring
    // is scaled and hidden along with it.
    seatHandHint_ = shell::addOverlay<HintAnimation>(mainView_, 1011);
    ticketRingHint_ = shell::addOverlay<HintAnimation>(mainView_, 1011);
    serviceRingHint_ = shell::addOverlay<HintAnimation>(zoomView_, 1011);

    buildMainView();
    // Starts the chain of the opening: she walks from 3 s to 12 s, the ticket comes at 15 s and
    // touch is turned on at 16 s.
    scheduleOnce(&Phase11_plane_insdie_view::ArriveCharecterInPlane, 3.0f);
    runAction(
        eng::Sequence::create(eng::DelayTime::create(1.5), SoundAction::create("door open.mp3", 1.5f, 0)));
    buildZoomView();
    runAction(eng::Sequence::create(SoundAction::create("TIME TO ENTER THE AIR PLANE.mp3", 2.11f, 0)));
    // Squeezes the whole layer sideways. Touches still match, because storeTouch converts them
    // into the layer's own space.
    if (isIphone5) setScaleX(0.8f);

    input_ = shell::listenAsLevel(this, &Phase11_plane_insdie_view::EnabledKeyBack);
    // Must follow the line above, which fills input_. Touch then stays off until TouchEnable.
    input_.touch->setEnabled(false);
    return true;
}

eng::SkeletonNode* Phase11_plane_insdie_view::addCharacter(eng::Node* view, const char* name, eng::Vec2 point,
                                                           int z, float scale, const char* animation,
                                                           bool loop) {
    // One name gives both files: "Girl_1" loads Girl_1.json and Girl_1.atlas. Unlike addSprite,
    // this method takes a point that has already been through design().
    const std::string base = name;
    eng::SkeletonNode* skeleton = eng::SkeletonNode::create(base + ".json", base + ".atlas", 1.0f);
    skeleton->setPosition(point);
    skeleton->setScale(scale * AVGSCALE);
    skeleton->setAnimation(0, animation, loop);
    shell::hideHeadphones(skeleton);
    view->addChild(skeleton, z);
    return skeleton;
}

// Every 5 s, without end, first after `firstAfter`.
void Phase11_plane_insdie_view::armPlaylist(void (Phase11_plane_insdie_view::*playlist)(float),
                                            float firstAfter) {
    // With 15 as the first delay the playlist runs at 15, 20, 25 s and so on; with 5, at 5, 10, 15
    // s.
    schedule(playlist, 5.0f, eng::Node::kRepeatForever, firstAfter);
}

void Phase11_plane_insdie_view::buildMainView() {
    addSprite(mainView_, "P11_i-pad.png", 512, 385, -1);
    addSprite(mainView_, "POl.png", 506, 585, 0, 0.95f);
    doorCurtain_ = addSprite(mainView_, "P11_left-door.png", 507, 509, 0);
    eng::Animation* curtain =
        eng::Animation::create({"CurtainAnim_1.png", "CurtainAnim_2.png", "CurtainAnim_3.png",
                                "CurtainAnim_4.png", "CurtainAnim_5.png"},
                               0.1);
    // Five pictures at 0.1 s each after a 2 s wait: the curtain is done at about 2.5 s, just
    // before she starts to walk in.
    doorCurtain_->runAction(
        eng::Sequence::create(eng::DelayTime::create(2.0), eng::Animate::create(curtain)));
    addSprite(mainView_, "P11_b-seat.png", 623, 398, 1);
    // Shares order 1 with the seats, so the order of adding decides: she is drawn over the seat
    // added before her and under heroineSeat_, added after. Moving these lines changes who covers
    // whom.
    rightTopGirl_ = addCharacter(mainView_, "Girl_2", design(617, 265), 1, 0.35f, kIdle, true);
    armPlaylist(&Phase11_plane_insdie_view::rightTopgirlanimation, 5.0f);
    heroineSeat_ = addSprite(mainView_, "P11_b-seat.png", 670, 376, 1);
    addSprite(mainView_, "P11_c-seat.png", 853, 376, 1);
    addSprite(mainView_, "P11_a-seat.png", 172, 350, 1);
    rightDownBoy_ = addCharacter(mainView_, "Boy_2", design(867, 240), 1, 0.35f, kIdle, true);
    armPlaylist(&Phase11_plane_insdie_view::rightdowncharacterAnimation, 5.0f);
    // Small, and at order -1 behind the curtain at 0: she waits at the door until
    // ArriveCharecterInPlane brings her forward.
    heroine_ = addCharacter(mainView_, "Girl_1", design(460, 440), -1, 0.11f, "Idle_EB", true);
    // The same heroine seen from the side, used only for the short walk to the seat and hidden
    // otherwise.
    sideGirl_ =
        addCharacter(mainView_, "airport_side_final", design(418, 135), 3, 0.4f, "front_look_idle", true);
    sideGirl_->setVisible(false);
    ticketCard_ = addSprite(mainView_, "P11_ticket.png", 1806, 184, 1);
}

void Phase11_plane_insdie_view::buildZoomView() {
    addSprite(zoomView_, "P11_ZoomView_ipad-size.png", 512, 385, 1);
    const Point chairAt[6] = {{128, 373}, {198, 361}, {452, 370}, {575, 357}, {319, 337}, {736, 337}};
    // The index is also the drawing order, so later chairs cover earlier ones. The girl added
    // below at order 1 lands in front of chairs 0 and 1 and behind chair 2.
    for (int i = 0; i < 6; ++i)
        zoomChairs_[i] = addSprite(zoomView_, "P11_ZoomView_chair_c.png", chairAt[i].x, chairAt[i].y, i);
    zoomChairs_[0]->setTexture("P11_ZoomView_chair_f.png");
    zoomChairs_[1]->setTexture("P11_ZoomView_chair_e.png");
    zoomChairs_[2]->setTexture("P11_ZoomView_chair_d.png");
    zoomGirl_ = addCharacter(zoomView_, "Girl_2", design(187, 161), 1, 0.6f, kIdle, true);
    armPlaylist(&Phase11_plane_insdie_view::rightTopgirlanimationzoomlayer, 5.0f);
    addSprite(zoomView_, "P11_ZoomView_chair_c.png", 807, 361, -1);
    zoomBoy_ = addCharacter(zoomView_, "Boy_2", design(764, 108), 11, 0.7f, kIdle, true);
    armPlaylist(&Phase11_plane_insdie_view::leftgirlanimationzoomlayer, 15.0f);
    zoomHeroine_ = addCharacter(zoomView_, "Girl_1", design(343, 50), 11, 0.8f, kIdle, true);
    armPlaylist(&Phase11_plane_insdie_view::zoom_maincharacter_animation, 5.0f);

    // Tray and panel start at scale 0 and off the screen; ShowZoomLayer gives them their size and
    // slides them in.
    foodTray_ = addSprite(zoomView_, "P11_Food_tray.png", 476, -1102, 101, 0.0f);
    servicePanel_ = addSprite(zoomView_, "P11_pannal.png", 1936, 383, 99, 0.0f);
    buildServicePanel();
    // One copy stands for whichever drink is dragged: drinkTap changes its picture. Order 1001
    // keeps it above the panel and the tray.
    movingDrink_ = addSprite(zoomView_, "P11_Drink_1.png", kParkedAtBuild, kParkedAtBuild, 1001);
    movingDrink_->setOpacity(0);
    movingFood_ = addSprite(zoomView_, "P11_Food01.png", kParkedAtBuild, kParkedAtBuild, 7);
    movingFood_->setOpacity(0);
    foodCover_ = addSprite(zoomView_, "P11_Food22.png", 350, 245, 8, 0.6f);
    // Top centre, so the position names the cover's upper edge: 245 here, 240 after the drop of 5
    // in serveFood. The folding in coverTap depends on it too.
    foodCover_->setAnchorPoint({0.5f, 1.0f});
    foodCover_->setOpacity(0);
}

// The panel's items are in its own space: not multiplied out again.
void Phase11_plane_insdie_view::buildServicePanel() {
    for (int n = 1; n <= kDrinks; ++n) {
        eng::Sprite* item = eng::Sprite::create(shell::numbered("P11_Drink_%d.png", n));
        item->setPosition(kDrinkSlots[n - 1].x, kDrinkSlots[n - 1].y);
        item->setScale(0.7f * AVGSCALE);
        // The tag equals the item's number in selectedItem_: 1 to 4 here, 10 to 14 for the dishes
        // below. The array counts from 0, hence n - 1.
        servicePanel_->addChild(item, 0, n);
        drinks_[n - 1] = item;
    }
    for (int j = 0; j < kFoods; ++j) {
        eng::Sprite* item = eng::Sprite::create(shell::numbered("P11_Food%d%d.png", j, 1));
        item->setPosition(kFoodSlots[j].x, kFoodSlots[j].y);
        item->setScale(0.4f * AVGSCALE);
        // Hidden, and so not selectable, until serveDrink arms the dishes.
        item->setOpacity(0);
        servicePanel_->addChild(item, 1, kFirstFoodItem + j);
        foods_[j] = item;
    }
}

void Phase11_plane_insdie_view::onKeyReleased(eng::KeyCode, eng::Event*) {}

void Phase11_plane_insdie_view::EnabledKeyBack(float) { input_.keys->setEnabled(true); }

// --- the touch handlers' frame ---

void Phase11_plane_insdie_view::storeTouch(eng::Touch* touch) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

bool Phase11_plane_insdie_view::onTouchBegan(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    // The panel has scale 0 until the close-up opens: then this point lies in no box.
    const eng::Vec2 panelPoint = servicePanel_->convertToNodeSpace(touch->getLocation());
    rearmLongIdle();
    queueSadExpression();
    tapReactions();
    seatTap();
    drinkTap(panelPoint);
    foodTap(panelPoint);
    coverTap();
    // Claims the touch; without this the moves and the end of the same touch would not be
    // delivered, and nothing could be dragged.
    return true;
}

void Phase11_plane_insdie_view::onTouchMoved(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    rearmLongIdle();
    // At most one of the two acts, since the selection is either a drink or a dish. Serving the
    // drink here doesn't start a dish drag, because the selection still names the drink.
    drinkDrag();
    foodDrag();
}

void Phase11_plane_insdie_view::onTouchEnded(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    eng::logf("%f %f", touchPoint_.x, touchPoint_.y);
    // Brings back the buttons that a drag hid through HideUI; the cancelled touch does the same.
    settingButton_->ShowUI();
    drinkRelease();
    foodRelease();
}

// Wherever the finger was when the touch was taken away, a drink or dish it dragged goes back
// the way a missed drop does; nothing counts as served.
void Phase11_plane_insdie_view::onTouchCancelled(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    settingButton_->ShowUI();
    // Looks at what was dragged, not at where the finger is. The two tests differ because 0 means
    // no drink but is a valid dish.
    if (const int n = heldDrink()) {
        returnDrink(n);
    } else if (const int j = heldFood(); j >= 0) {
        returnFood(j);
    }
}

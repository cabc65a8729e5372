/*
 * Plays a scrolling cab ride to the airport, then a chain of taps and drags that takes the girl
 * from the cab into the terminal. Building the scene fills the layer, the cab and two zoomable
 * views for the fare and the trunk. Frames feed the drive until it reports arrival; from then on
 * progress comes from touches, delayed actions and timers. A touch is stored in three coordinate
 * spaces and offered to a row of step handlers, which check flags, visibility, scale and opacity
 * left by earlier steps. Held items share one drag object whose number selects the move and
 * release code. The last step replaces the scene with the boarding counter.
 */
#include "levels/departure/Phase_1_TexiView.h"

#include <cmath>
#include <string>

#include "engine/Actions.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "levels/departure/Phase_2_Boarding_Counter_View.h"
#include "shell/Helpers.h"
#include "shell/HintAnimation.h"
#include "shell/IdlePlaylist.h"
#include "shell/LevelScaffold.h"
#include "shell/SettingButton.h"
#include "shell/SoundAction.h"
#include "shell/Vehicals.h"
#include "shell/Vocabulary.h"
#include "shell/ZorderLocalAction.h"
#include "shell/globals.h"
#include "shell/host/ScreenNames.h"

namespace {

using shell::dp;
using shell::dx;
using shell::dy;
using shell::footsteps;
using shell::IdleEntry;
using shell::kParked;
using shell::playEffect;
using shell::winSize;

// The road is 15 screens long; the cab stops when the meter would turn to 8.
// The cab's drive: it keeps its arrow and overlay on screen on every frame.
shell::DriveValues cabDrive() {
    shell::DriveValues v;
    v.arrivalX = 14250.0f;
    v.scrollEndX = 14100.0f;
    v.step = 20.0f;
    // An eighth of the arrival distance: 14250 / 8 = 1781.25. Change arrivalX and this has to
    // change with it, or the meter figures no longer end at 8 where the cab stops.
    v.segmentLength = 1781.25;
    v.keepControlsWhileStanding = true;
    return v;
}
// Coins are dragged under the numbers 0 to 2, and the move and release code treats an id below
// this count as a coin. With a fourth coin the first trunk bag's number, 3, would be taken for
// one, so the numbers below must move up too.
constexpr int kCoinCount = 3;
// Three bags lie in the trunk, but just the first two can be dragged. The third is scenery and is
// hidden when the trunk closes.
constexpr int kTrunkBagCount = 3;
// Dragged item numbers.
constexpr int kFirstTrunkBag = 3;
constexpr int kSecondTrunkBag = 4;
constexpr int kGirl = 5;

// In the layer's space. The guiding ring, the test that drops her during a drag and the landing
// move all use this one point, so they stay in agreement.
eng::Vec2 girlDropPoint() { return dp(14406.62207, 87.468018); }
// Overlaps the cab door's rectangle: in design units the door starts at x 14598 and this one ends
// at 14641. The flags keep the two apart, because by the time the trunk is armed the door is open
// and the girl is out.
eng::Rect trunkRect() { return {dx(14491.577148), dy(190.257126), dx(150), dy(150)}; }
// Measured in the layer's space although it belongs to the trunk view, so it fits just the scroll
// position at which the cab has stopped. It is tested against touchPoint_, not trunkTouchPoint_.
eng::Rect trunkCloseRect() { return {dx(14808.861328 - 100), dy(683.369202 - 100), dx(100), dy(100)}; }

// The street girl's idle list, also played by the girl of the trunk view.
const IdleEntry kFrontPlaylist[] = {
    {"Idle", 5},
    {"Idle_EB", 1},
    {"Idle", 6},
    {"Idle_Looking_Looking_Around", 1},
    {"Idle", 6},
    {"Idle_EB", 1},
    {"Idle", 6},
    {"Idle_Looking_Looking_Around", 1},
    {"Idle_EB", 1},
    {"Idle", 5},
    {"Idle_Looking_Left", 1},
    {"Idle", 3},
    {"Idle_Looking_Down", 1},
    {"Idle", 1},
    {"Idle_EB", 1},
    {"Idle", 6},
    {"Idle_EB", 1},
    {"Idle_Looking_Right", 1},
    {"Idle", 3},
    {"Idle_Looking_Left", 1},
    {"Idle", 3},
    {"Idle_Looking_Down", 1},
    {"Idle", 1},
    {"Idle_EB", 1},
    {"Idle", 6},
    {"Idle_EB", 1},
    {"Idle_Looking_Right", 1},
    {"Idle", 3},
    {"Sad_EB", 1},
    {"Sad", 1, true},
};

const IdleEntry kSideViewPlaylist[] = {
    {"front_look_idle_with_bag", 2},           {"front_look_idle_iblink_with_bag", 1},
    {"front_look_idle_with_bag", 2},           {"front_look_idle_iblink_with_bag", 1},
    {"front_look_idle_with_bag", 4},           {"front_look_idle_iblink_with_bag_sad", 1},
    {"front_look_idle_with_bag_sad", 1, true},
};

}  // namespace

// --- creation ---

eng::Scene* Phase_1_TexiView::scene() {
    // If the layer cannot be made, the scene is still returned, without it.
    eng::Scene* s = eng::Scene::create();
    if (Phase_1_TexiView* layer = create()) s->addChild(layer);
    return s;
}

Phase_1_TexiView* Phase_1_TexiView::create() { return eng::createInline<Phase_1_TexiView>(); }

// The build order matters in places: the cab must exist before its hint is attached, and the input
// listeners must exist before a timer that enables them can fire. Timers started here run on later
// frames, so update may use the settings overlay that is built further down.
bool Phase_1_TexiView::init() {
    setClassName("Phase_1_TexiView");
    if (!eng::Layer::init()) return false;
    // The host forbids multi-touch; nothing in the game allows it again. The hints and the
    // overlay come with the scene.
    shell::openLevel(this, {ScreenName::Phase_1_TexiView, {}, true});
    // Comes before the build steps below, so the images they load enter the cache after the purge
    // instead of being thrown out by it.
    eng::TextureCache::instance().removeAllTextures();

    // One rectangle serves two steps: the first tap opens the door and the next takes the girl
    // out.
    cabDoorRect_ = eng::Rect(dx(14598.256836), dy(254.135529), dx(200), dy(200));
    buildArrowAndClouds();
    buildRoad();
    buildPointingHand();
    buildCab();
    buildTerminalFront();
    buildHints();
    buildGirlAndStreetBags();
    buildFareView();
    signboard_ = createSprite(this, "CommonBoard.png", dp(15120.958008, 500));
    buildTrunkView();
    buildToolSparkle();

    // Superseded by the 0.8 s request of buildInput: arming the same timer again restarts it.
    scheduleOnce(&Phase_1_TexiView::EnableTouch, 4.0f);
    scheduleUpdate();
    schedule(&Phase_1_TexiView::EyeBlinkCharacterInCar, 3.5f);
    playEffect("aw i need to catch my flight.mp3");

    buildSettingsOverlay();
    buildInput();
    return true;
}

void Phase_1_TexiView::buildArrowAndClouds() {
    arrowButton_ = createSprite(this, "Phase2_Joystick.png", dp(960 + 3 * I5_Width, 567), 20);

    const char* const images[2] = {"MS_Clound_1.png", "MS_Clound_2.png"};
    const eng::Vec2 starts[2] = {{1024, 680}, {1080, 580}};
    for (int i = 0; i < 2; ++i) {
        clouds_[i] = createSprite(this, images[i], starts[i], 20);
        clouds_[i]->setScale(1.0f);
    }
    // The cab's roll-in takes 3 s, so at 3.5 s this prompt speaks once the cab is standing.
    runAction(eng::Sequence::create(eng::DelayTime::create(3.5), eng::CallFunc::create([] {
                                        playEffect("Tap the arrow to take the cab to the airport.mp3");
                                    })));
    // The 8 s period equals the longer of the two cloud moves, so a restart finds both clouds at
    // the end of their path and the jump back to the right is not seen.
    schedule(&Phase_1_TexiView::cloundAnimation, 8.0f, kRepeatForever, 1.0f);
}

// Lays five rows of three tiles end to end. Row 0 uses images 1, 2, 3 and row 1 uses 3, 2, 1
// flipped, so image 3 meets its own mirror image, and at the next seam image 1 does the same.
void Phase_1_TexiView::buildRoad() {
    const eng::Size w = winSize();
    float x = 0.0f;
    for (int row = 0; row < 5; ++row) {
        // Every other row runs backwards and mirrored, so the seams match.
        const bool mirrored = row % 2 == 1;
        for (int i = 0; i < 3; ++i) {
            const std::string name = shell::numbered("Phase_1_%d_Road.png", mirrored ? 3 - i : i + 1);
            eng::Sprite* tile = createSprite(this, name, x, w.height / 2, 0);
            // Anchored on the left edge, so x is where the tile begins and the sum below gives the
            // next start directly.
            tile->setAnchorPoint({0.0f, 0.5f});
            tile->setFlippedX(mirrored);
            roadTiles_[row][i] = tile;
            // Whole-number starts avoid hairline gaps: with a width of 1024.5 the tiles begin at
            // 0, 1024, 2048. Dropping the fraction can make neighbours overlap slightly but does
            // not push them apart.
            x = std::trunc(x + w.width);
        }
    }
}

void Phase_1_TexiView::buildPointingHand() {
    pointingHand_ = createSprite(this, "Indication_Hand.png", dp(960 + 3 * I5_Width, 515), 50);
    pointingHand_->setVisible(false);
    // Runs beside the endless fade below; the hand fades unseen for 3 s and then appears at
    // whatever point the fade has reached.
    pointingHand_->runAction(eng::Sequence::create(eng::DelayTime::create(3.0), eng::Show::create()));
    pointingHand_->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::FadeOut::create(1.0), eng::DelayTime::create(0.1), eng::FadeIn::create(1.0))));
}

void Phase_1_TexiView::buildCab() {
    cab_ = eng::createInline<Vehicals>();
    cab_->CreateVehical(1);
    addChild(cab_, 1);
    cab_->CloseDoor();
    cab_->SetVehicalOn();
    // Starts one screen width to the left, out of sight, and the move below rolls it in.
    cab_->setPosition(-winSize().width, dy(-100));
    cab_->runAction(eng::Spawn::create(eng::MoveBy::create(3.0, dp(850, 0)),
                                       SoundAction::create("Car come & stop.mp3", 3.0f, 0)));
    // Uses the same 3 s as the roll-in move; the two have to be changed together.
    cab_->scheduleOnce(&Vehicals::SetVehicalOff, 3.0f);
    buildDrive();
}

void Phase_1_TexiView::buildDrive() {
    // This assignment replaces the whole drive object, so attaching the nodes and setting the
    // callbacks must come after it or they would be lost.
    drive_ = shell::JoystickDrive(cabDrive());
    drive_.attach(this, cab_);
    drive_.keepOnScreen = [this](float layerX) { keepOverlaysOnScreen(layerX); };
    drive_.onArrival = [this] { arriveAtTerminal(); };
    drive_.onSegment = [this](int segment, int previous) { turnMeter(segment, previous); };
}

void Phase_1_TexiView::buildTerminalFront() {
    auto place = [this](const char* image, const eng::Vec2& anchor, const eng::Vec2& position) {
        eng::Sprite* s = eng::Sprite::create(image);
        s->setScale(POSX, POSY);
        s->setAnchorPoint(anchor);
        s->setPosition(position);
        addChild(s, 1);
        return s;
    };
    gate_ = place("Phase_1_GATE.png", {0.5f, 0.0f}, dp(15235, 0));
    terminalDoor_ = place("Phase_1_DOOR.png", {0.0f, 0.0f}, dp(15242.975586, 77.416084));
    // The gate stands on y = 0 with its anchor at the bottom, and its content size does not
    // include its scale. Half that height times POSY is therefore the middle of the gate as drawn.
    doorHandle_ = place("Phase_1_HANDLE.png", {0.5f, 0.5f},
                        {dx(15235), static_cast<float>(gate_->getContentSize().height / 2 * POSY)});
}

void Phase_1_TexiView::buildHints() {
    // The cab's hint rides with the cab.
    cabHint_ = eng::createInline<HintAnimation>();
    cab_->addChild(cabHint_);
    // This hint takes points in the layer's space, while the cab's hint takes points in the cab's
    // space. Its z-order of 600 keeps it above the fare and trunk views at 10.
    sceneHint_ = eng::createInline<HintAnimation>();
    addChild(sceneHint_, 600);
}

void Phase_1_TexiView::buildGirlAndStreetBags() {
    girl_ = eng::SkeletonNode::create("Girl_1.json", "Girl_1.atlas", 1.0f);
    girl_->setAnimation(0, "idle_animation", true);
    girl_->setScale(0.3f * AVGSCALE);
    girl_->setTimeScale(1.0f);
    girl_->setPosition(dp(14400, 250));
    addChild(girl_, 2);
    // Her visibility also serves as state: hidden means she is still in the cab. The meter refuses
    // taps until she is visible.
    girl_->setVisible(false);
    shell::emptyHeadphones(girl_);

    streetBags_[0] = createSprite(this, "Phase_1_luggage_1.png", dp(14358.974609 - 50, 120 + 20), 3);
    streetBags_[1] = createSprite(this, "Phase_1_luggage_2.png", dp(14458.974609 + 10, 120), 3);
    for (eng::Sprite* bag : streetBags_) {
        bag->setVisible(false);
        bag->setScale(0.25f * AVGSCALE);
    }
    streetBags_[0]->setFlippedX(true);
}

void Phase_1_TexiView::buildFareView() {
    const eng::Size w = winSize();
    const float avg = AVGSCALE;
    fareView_ = eng::Layer::create();
    addChild(fareView_, 10);
    // Scale 0 means closed. The handlers read the scale to learn whether a view is open, so no
    // separate flag is kept.
    fareView_->setScale(0.0f);

    fareBackground_ = createSprite(fareView_, "Phase_1_main-background.png", w.width / 2, w.height / 2);
    meterDisplay_ = createSprite(fareView_, "Phase_1_Meter_8_km.png", dp(361.221039, 576.607971));
    // The panel waits off the right edge until the view has zoomed in.
    coinPanel_ = createSprite(fareView_, "Phase_1_2_Box.png", fareView_->getContentSize().width + 300, 240);
    coinPanelFront_ =
        createSprite(coinPanel_, "Phase_1_1_Box.png", dp(coinPanel_->getContentSize().width / 2 + 2, 5), 20);
    coinPanelFront_->setAnchorPoint({0.5f, 0.0f});
    coinPanelFront_->setScale(POSX, POSY);
    for (int k = 0; k < kCoinCount; ++k) {
        const std::string thumb = shell::numbered("Phase_1_coin_thumb_%d.png", k + 1);
        const std::string coin = shell::numbered("Phase_1_Coins_%d.png", k + 1);
        // A coin is two sprites: a thumb lying in the panel and a coin that follows the finger.
        // The thumbs start high, at x 65, 130 and 195, and CoinEffect lets them fall into the
        // panel.
        coinThumbs_[k] = createSprite(coinPanel_, thumb, 65.0f * (k + 1), dy(700));
        coinThumbs_[k]->setScale(0.5f * avg);
        // Parked out of the way until a thumb is taken. At z 21 a dragged coin passes in front of
        // the coin box, which is at 20.
        coins_[k] = createSprite(fareView_, coin, kParked, 21);
        coins_[k]->setScale(0.5f * avg);
    }
    coinBox_ = createSprite(fareView_, "Phase_1_coin-box.png", dp(85.765671, 159.290695), 20);
}

void Phase_1_TexiView::buildTrunkView() {
    const eng::Size w = winSize();
    trunkView_ = eng::Layer::create();
    addChild(trunkView_, 10);
    trunkView_->setScale(0.0f);

    trunkBackground_ = createSprite(trunkView_, "Phase_1_Trunk_i-pad.png", w.width / 2, w.height / 2);
    trunkLid_ = createSprite(trunkView_, "Phase_1_TRk_1.png", w.width / 2, w.height / 2, 5);
    bagStartPoints_[0] = dp(410.183655, 425.82901);
    bagStartPoints_[1] = dp(545.884766, 413.831543);
    bagStartPoints_[2] = dp(675.749207, 432.800507);
    for (int i = 0; i < kTrunkBagCount; ++i) {
        trunkBags_[i] = createSprite(trunkView_, shell::numbered("Phase_1_luggage_%d.png", i + 1),
                                     bagStartPoints_[i], 10);
        trunkBags_[i]->setScale(0.5f * AVGSCALE);
        // The bags stay hidden until the lid is opened; the first one's visibility is then read as
        // the sign that it has been.
        trunkBags_[i]->setVisible(false);
    }
    trunkGirl_ = eng::SkeletonNode::create("Girl_1.json", "Girl_1.atlas", 1.0f);
    trunkGirl_->setAnimation(0, "side_walk_with_bag_looking_side", true);
    trunkGirl_->setScale(0.4f * AVGSCALE);
    trunkGirl_->setTimeScale(1.0f);
    trunkGirl_->setPosition(dp(150, 50));
    trunkView_->addChild(trunkGirl_, 10);
    shell::emptyHeadphones(trunkGirl_);
}

void Phase_1_TexiView::buildToolSparkle() { sparkle_.build(this, "ToolCompleted.plist", 5646); }

void Phase_1_TexiView::buildSettingsOverlay() {
    settings_ = shell::addOverlay<SettingButton>(this, shell::kOverlayZ);
    // Wide-screen layout: only the overlay is squeezed in this scene.
    if (isIphone5) settings_->setScaleX(0.8f);
}

void Phase_1_TexiView::buildInput() {
    // Must come before the lock below, which needs the touch listener stored here.
    input_ = shell::listenAsLevel(this, &Phase_1_TexiView::EnabledKeyBack);
    shell::lockInput(this, input_.touch, &Phase_1_TexiView::EnableTouch, 0.8f);
}

// --- listeners and timers ---

void Phase_1_TexiView::onKeyReleased(eng::KeyCode, eng::Event*) {}

void Phase_1_TexiView::EnableTouch(float) { input_.touch->setEnabled(true); }
void Phase_1_TexiView::DisableTouch(float) { input_.touch->setEnabled(false); }
void Phase_1_TexiView::EnabledKeyBack(float) { input_.keys->setEnabled(true); }
void Phase_1_TexiView::DisableKeyBack(float) { input_.keys->setEnabled(false); }

eng::SkeletonNode* Phase_1_TexiView::cabSkeleton() const { return cab_->cabSkeleton; }
eng::Sprite* Phase_1_TexiView::cabMeter() const { return cab_->meterSprite; }

void Phase_1_TexiView::ScaleInOutEffect(eng::Node* node) { shell::pulseActiveItem(node); }

// The layer scrolls left, so its x is negative, and subtracting it keeps the clouds fixed to the
// screen. With l = -3000 the first cloud starts at 4024 in the layer, which is 1024 on screen. The
// second travels 1244 units in 5 s against 1124 in 8 s, so it drifts faster.
void Phase_1_TexiView::cloundAnimation(float) {
    const float l = getPositionX();
    const float y = 680.0f;
    clouds_[0]->stopAllActions();
    clouds_[0]->setPosition(1024 - l, y);
    clouds_[0]->runAction(eng::MoveTo::create(8.0, {-100 - l, y}));
    clouds_[1]->stopAllActions();
    clouds_[1]->setPosition(1024 - l + 60, y);
    clouds_[1]->runAction(eng::MoveTo::create(5.0, {-100 - l - 60, y}));
}

void Phase_1_TexiView::EyeBlinkCharacterInCar(float) {
    eng::SkeletonNode* skeleton = cabSkeleton();
    // A blink is queued just while the cab stands idle; during the drive or with the door open it
    // would push its way in behind the running animation. The looping idle queued after it keeps
    // the track from ending on the blink.
    if (CompareRunningAnimation(skeleton, "car_stop_and_idle") &&
        !CompareRunningAnimation(skeleton, "car_stop_and_idle_iblink")) {
        skeleton->addAnimation(0, "car_stop_and_idle_iblink", false, 0.0f);
        skeleton->addAnimation(0, "car_stop_and_idle", true, 0.0f);
    }
}

// --- the drive ---

void Phase_1_TexiView::update(float) { drive_.frame(); }

void Phase_1_TexiView::keepOverlaysOnScreen(float layerX) {
    // Cancels the scroll: at layerX = -5000 the overlay sits at 5000 and the arrow at 5960, which
    // on screen are 0 and 960. Without this both would slide away with the road.
    settings_->setPositionX(-layerX);
    arrowButton_->setPositionX(960 - layerX);
}

void Phase_1_TexiView::arriveAtTerminal() {
    // Ends the per-frame calls to the drive, so nothing scrolls after this point.
    unscheduleUpdate();
    // More than hiding: openTrunkLid compares this scale with exactly 0, so a small remaining
    // scale would keep the lid shut.
    arrowButton_->setScale(0.0f);
    unschedule(&Phase_1_TexiView::cloundAnimation);
    cab_->scheduleOnce(&Vehicals::SetVehicalOff, 0.2f);
    cabSkeleton()->addAnimation(0, "car_stop", false, 0.0f);
    // These are coordinates inside the cab, since the hint is its child.
    cabHint_->BlinkHint(eng::Vec2(400.188721f, 368.159607f));
    cabMeter()->setTexture(eng::TextureCache::instance().addImage("Phase_1_Meter_8.png"));
    runAction(eng::Sequence::create(eng::DelayTime::create(0.3),
                                    SoundAction::create("open the door .mp3", 3.0f, 0)));
}

void Phase_1_TexiView::turnMeter(int n, int previous) {
    // Spoken as the meter leaves 6, so it comes near the end of the ride.
    if (previous == 6) playEffect("i have to reach to the air port ");
    // The driver looks round at every new figure.
    eng::SkeletonNode* skeleton = cabSkeleton();
    // Odd figures give the side view and even ones the blink: 5 turns the head, 4 does not. Both
    // are queued, not set, and a looping blink follows so the track does not run out.
    skeleton->addAnimation(0, n % 2 == 1 ? "car_animation_boy_side_view" : "car_animation_boy_iblink", false,
                           0.0f);
    skeleton->addAnimation(0, "car_animation_boy_iblink", true, 0.0f);
    cabMeter()->setTexture(
        eng::TextureCache::instance().addImage(shell::numbered("Phase_1_Meter_%d.png", n)));
}

// --- touches ---

void Phase_1_TexiView::storeTouchPoints(eng::Touch* touch) {
    // One screen point in three spaces: the layer's, the fare view's and the trunk view's.
    // Handlers must pair a point with sprites of the same parent, for example trunkTouchPoint_
    // with the trunk bags.
    const eng::Vec2 location = touch->getLocation();
    touchPoint_ = convertToNodeSpace(location);
    fareTouchPoint_ = fareView_->convertToNodeSpace(location);
    trunkTouchPoint_ = trunkView_->convertToNodeSpace(location);
}

// A tenth is enough to count as open, so a view that is still zooming in or out already takes
// taps.
bool Phase_1_TexiView::viewShown(const eng::Node* view) const { return view->getScale() > 0.1f; }

// Offers the touch to the steps in turn. Most results are ignored, so a handler that does nothing
// lets the next one try. It returns true even when nothing was hit, because the move and end
// events are needed to release the arrow or a held item.
bool Phase_1_TexiView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    storeTouchPoints(touch);
    const eng::Vec2 location = touch->getLocation();
    // A new touch starts with nothing held, even if an earlier drag was left unfinished.
    drag_.end();

    openTrunk();
    pressArrow();
    // Stops here on success, because opening the door fulfils the conditions for taking the girl
    // out, and one tap would do both.
    if (openCabDoor()) return true;
    takeGirlOutOfCab();
    tapMeter(location);
    takeCoin(location);
    // Same reason: the lid starts the first bag pulsing, and without this return the same tap
    // could pick that bag up.
    if (openTrunkLid()) return true;
    takeTrunkBag(0);
    takeTrunkBag(1);
    closeTrunk();
    girlTakesHerBags();
    openTerminalDoor();
    return true;
}

bool Phase_1_TexiView::openTrunk() {
    if (!trunkArmed_ || viewShown(trunkView_) || !trunkRect().containsPoint(touchPoint_)) return false;
    // Spent by the first tap. The scale stays at 0 until the zoom has run for a while, so the
    // scale test alone would let a quick second tap start the zoom again.
    trunkArmed_ = false;
    TapButtonSound();
    cabHint_->HideHint();
    // The fare view was moved to the visible part of the road when the meter was tapped; copying
    // its position puts the trunk view there too.
    trunkView_->runAction(eng::Sequence::create(
        eng::Place::create(fareView_->getPosition()), eng::EaseBackIn(eng::ScaleTo::create(0.5, 1.0f)),
        SoundAction::create("i shall take out my baggage .mp3", 2.0f, 0)));
    sceneHint_->BlinkHint(dp(14810.96875, 399.88855), 1.0f);
    return true;
}

bool Phase_1_TexiView::pressArrow() {
    // After arrival the arrow is dead, so the cab cannot be driven past the terminal.
    if (drive_.arrived() || !arrowButton_->getBoundingBox().containsPoint(touchPoint_)) return false;
    drive_.press();
    TapSound();
    settings_->HideUI();
    cab_->SetVehicalOn();
    // Also cancels the delayed Show. If the player presses within the first 3 s, the hand would
    // otherwise turn up during the drive.
    pointingHand_->stopAllActions();
    pointingHand_->setVisible(false);
    return true;
}

bool Phase_1_TexiView::openCabDoor() {
    if (!cabDoorRect_.containsPoint(touchPoint_) || !drive_.arrived() || cabDoorOpen_) return false;
    arrowButton_->setScale(0.0f);
    playEffect("Car door open.mp3");
    eng::SkeletonNode* skeleton = cabSkeleton();
    skeleton->setAnimation(0, "car_stop_and_open_the_door", false);
    skeleton->addAnimation(0, "car_stop_and_open_the_door_happy", false, 1.0f);
    skeleton->addAnimation(0, "car_stop_and_open_the_door_happy_and_say_to_drop", true, 1.0f);
    // The animation before this one loops, so it would go on without end; this entry, with its
    // delay of 11, is what finally turns asking into sad waiting.
    skeleton->addAnimation(0, "car_stop_and_open_the_door_happy_wait_for_user_sad", true, 11.0f);
    settings_->HideUI();
    // Stays set for the rest of the level, so if a cancelled touch puts the girl back, the next
    // tap on the door takes her out again without reopening it.
    cabDoorOpen_ = true;
    sparkle_.withSound({cabDoorRect_.midX(), cabDoorRect_.midY()});
    return true;
}

bool Phase_1_TexiView::takeGirlOutOfCab() {
    if (!cabDoorRect_.containsPoint(touchPoint_) || !cabDoorOpen_ || girl_->isVisible()) return false;
    TapSound();
    settings_->HideUI();
    // The offset keeps her origin 180 units below the finger, so she hangs from it.
    drag_.take(girl_, kGirl, {0, -dy(180)});
    cab_->CloseDoor();
    girl_->setVisible(true);
    // Moves her to the finger at once, before a first move event; otherwise she would appear at
    // her starting place and then jump.
    drag_.follow(touchPoint_);
    girl_->setAnimation(0, "charecter_pic_and_drop_to_any_where", true);
    cabHint_->HideHint();
    sceneHint_->RoundHint(girlDropPoint(), 0.01f);
    return true;
}

bool Phase_1_TexiView::tapMeter(const eng::Vec2& location) {
    // The meter is the cab's child, so its box is in the cab's space and the touch is converted to
    // that space for the test.
    eng::Sprite* meter = cabMeter();
    if (meterTapped_ || !meter->getBoundingBox().containsPoint(cab_->convertToNodeSpace(location)) ||
        !drive_.arrived() || farePaid_ || !girl_->isVisible() || viewShown(fareView_))
        return false;
    meterTapped_ = true;
    settings_->HideUI();
    playEffect("meter tap.mp3");
    cabHint_->HideHint();
    // The layer's x is negative after the drive. With the layer at -14100 the view goes to 14100
    // and covers the screen exactly.
    fareView_->setPositionX(std::fabs(getPositionX()));
    // The coins wait for the zoom to finish because CoinEffect converts the slot's position
    // through this view, and the result is right just at full scale.
    fareView_->runAction(eng::Sequence::create(eng::EaseBackOut(eng::ScaleTo::create(0.5, 1.0f)),
                                               eng::CallFunc::create([this] { CoinEffect(); })));
    return true;
}

bool Phase_1_TexiView::takeCoin(const eng::Vec2& location) {
    // Through a closed or zooming view every box is out of reach.
    if (!viewShown(fareView_)) return false;
    const eng::Vec2 inPanel = coinPanel_->convertToNodeSpace(location);
    // The thumbs share one z-order, so the last one added is drawn on top: it takes the tap.
    for (int k = kCoinCount - 1; k >= 0; --k) {
        if (!coinThumbs_[k]->getBoundingBox().containsPoint(inPanel)) continue;
        drag_.take(coins_[k], k, {0, dy(60)});
        settings_->HideUI();
        TapButtonSound();
        // Hidden but left where it lies, so a missed coin can be shown again in the same place. A
        // paid coin's thumb is moved away instead.
        coinThumbs_[k]->setVisible(false);
        drag_.follow(fareTouchPoint_);
        sceneHint_->RoundHint(coinSlotPoint_, 0.01f);
        return true;
    }
    return false;
}

bool Phase_1_TexiView::openTrunkLid() {
    // The first bag stays visible from here on, even after the trunk is closed, so the lid cannot
    // be opened twice.
    if (!viewShown(trunkView_) || !trunkLid_->getBoundingBox().containsPoint(trunkTouchPoint_) ||
        trunkBags_[0]->isVisible() || arrowButton_->getScale() != 0.0f)
        return false;
    settings_->HideUI();
    for (eng::Sprite* bag : trunkBags_) bag->setVisible(true);
    trunkLid_->setTexture(eng::TextureCache::instance().addImage("Phase_1_TRk_2.png"));
    // Pulsing makes a bag takeable. Starting with the first alone fixes the order: the second
    // begins to pulse once the first has been put down.
    ScaleInOutEffect(trunkBags_[0]);
    sceneHint_->HideHint();
    sparkleAtScreenCentre();
    playEffect("back door open.mp3");
    CharacterExpressionFrontTrunkView();
    return true;
}

// Accepts a bag just while it is the active, pulsing item. A bag that is already placed, or is
// still flying home after a miss, is therefore left alone.
bool Phase_1_TexiView::takeTrunkBag(int index) {
    eng::Sprite* bag = trunkBags_[index];
    if (!bag->getBoundingBox().containsPoint(trunkTouchPoint_) || !shell::isActiveItem(bag)) return false;
    settings_->HideUI();
    playEffect("bag tap.mp3");
    drag_.take(bag, index == 0 ? kFirstTrunkBag : kSecondTrunkBag, {0, dy(60)});
    // Lifts the held bag above the girl and the other bags, which are at 10.
    bag->setLocalZOrder(index == 0 ? 20 : 21);
    // Ends the pulse, which would otherwise go on changing the bag's scale during the drag.
    bag->stopAllActions();
    drag_.follow(trunkTouchPoint_);
    return true;
}

bool Phase_1_TexiView::closeTrunk() {
    // Opacity is used as a marker: both bags carry kOpacityUsed once they have been put down, so
    // the trunk cannot be closed before that.
    if (!trunkCloseRect().containsPoint(touchPoint_) || !viewShown(trunkView_) ||
        trunkBags_[0]->getOpacity() != shell::kOpacityUsed ||
        trunkBags_[1]->getOpacity() != shell::kOpacityUsed)
        return false;
    TapSound();
    settings_->HideUI();
    sceneHint_->HideHint();
    // Marks the trunk as closed, so this tap cannot come twice.
    trunkBags_[0]->setOpacity(shell::kOpacityClosed);
    sceneHint_->BlinkHint({girl_->getPositionX(), girl_->getPositionY() + dy(100)}, 4.0f);
    for (eng::Sprite* bag : streetBags_) bag->setVisible(true);
    trunkBags_[2]->setVisible(false);
    trunkLid_->setTexture(eng::TextureCache::instance().addImage("Phase_1_TRk_1.png"));
    trunkView_->runAction(eng::Sequence::create(eng::Place::create(fareView_->getPosition()),
                                                eng::DelayTime::create(2.0),
                                                eng::EaseBackIn(eng::ScaleTo::create(0.5, 0.0f))));
    // Lets the girl take her bags; the terminal door checks it too.
    bagsOut_ = true;
    CharacterExpressionFront();
    sparkleAtScreenCentre();
    playEffect("back door close.mp3");

    // The cab drives off.
    cab_->SetVehicalOn();
    cabSkeleton()->setAnimation(0, "car_stop_and_empty_and_close_the_door_and_go", true);
    // The cab waits 3 s and then drives for 3 s, gone after 6. The switch-off below is set for 7 s
    // so that it does not cut the ride short.
    cab_->runAction(eng::Sequence::create(
        eng::DelayTime::create(3.0), eng::Spawn::create(eng::MoveBy::create(3.0, dp(800, 0)),
                                                        SoundAction::create("Car sound.mp3", 11.0f, 0))));
    cab_->scheduleOnce(&Vehicals::SetVehicalOff, 7.0f);
    return true;
}

bool Phase_1_TexiView::girlTakesHerBags() {
    if (!girl_->getBoundingBox().containsPoint(touchPoint_) || !bagsOut_ ||
        girl_->getOpacity() == shell::kOpacityUsed)
        return false;
    settings_->HideUI();
    TapButtonSound();
    sceneHint_->HideHint();
    girl_->setAnimation(0, "take_the_bag", false);
    // Marks the bags as taken, so a second tap on her does not restart the animation and the walk.
    girl_->setOpacity(shell::kOpacityUsed);
    sceneHint_->BlinkHint(dp(15269.735352, 367.920197), 5.1f);
    const eng::TrackEntry* entry = girl_->getCurrent(0);
    // With no running entry the length is 0, and the change to the walking figure follows without
    // a wait.
    const float d = entry && entry->animation ? static_cast<float>(entry->animation->duration) : 0.0f;
    scheduleOnce(&Phase_1_TexiView::ChangeToSideViewCharacter, d);
    for (eng::Sprite* bag : streetBags_)
        bag->runAction(eng::Sequence::create(eng::DelayTime::create(d / 6), eng::Hide::create()));
    runAction(footsteps(4));
    return true;
}

bool Phase_1_TexiView::openTerminalDoor() {
    // While she is still walking up, that animation is running and the door refuses the tap.
    // CharacterExpressionSideView ends it when she gets there.
    if (terminalDoorOpened_ || !doorHandle_->getBoundingBox().containsPoint(touchPoint_) ||
        CompareRunningAnimation(girl_, "side_walk_with_bag_looking_side") || !bagsOut_ || !farePaid_)
        return false;
    terminalDoorOpened_ = true;
    playEffect("glass door open.mp3");
    settings_->HideUI();
    TapButtonSound();
    sceneHint_->HideHint();
    doorHandle_->runAction(eng::MoveBy::create(0.5, dp(100, 0)));
    terminalDoor_->runAction(eng::MoveBy::create(0.5, dp(100, 0)));
    girl_->runAction(
        eng::Sequence::create(eng::DelayTime::create(0.5), eng::MoveBy::create(2.0, dp(250, 0))));
    girl_->setAnimation(0, "side_walk_with_bag_looking_side", true);
    // Half a second for the door to slide plus 2 s of walking makes 2.5 s, so the scene changes as
    // she finishes going in.
    scheduleOnce(&Phase_1_TexiView::ShowViewCompleteParticle, 2.5f);
    return true;
}

void Phase_1_TexiView::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    storeTouchPoints(touch);
    if (!drag_.active()) return;
    // Coins are handled first because their number is also their index, which the switch below
    // could not express as one case.
    if (drag_.id() < kCoinCount) {
        dragCoin();
        return;
    }
    switch (drag_.id()) {
        case kFirstTrunkBag:
            dragTrunkBag(0);
            break;
        case kSecondTrunkBag:
            dragTrunkBag(1);
            break;
        case kGirl:
            dragGirl(touch, event);
            break;
        default:
            break;
    }
}

void Phase_1_TexiView::dragCoin() {
    const int k = drag_.id();
    eng::Sprite* coin = coins_[k];
    drag_.follow(fareTouchPoint_);
    // Coins drop in from the right of the box only.
    if (coin->getBoundingBox().intersectsRect(coinBox_->getBoundingBox()) &&
        coin->getPositionX() > coinBox_->getPositionX())
        coinIntoBox(k);
}

void Phase_1_TexiView::coinIntoBox(int k) {
    eng::Sprite* coin = coins_[k];
    // Let go before anything else, so further moves do not drop the coin again and lifting the
    // finger does not send it home.
    drag_.end();
    // Below the coin box at 20, so the coin slides in behind its front.
    coin->setLocalZOrder(19);
    coin->setOpacity(shell::kOpacityUsed);
    const eng::Vec2 box = coinBox_->getPosition();
    // Goes in 0.2 s to a point 50 units right of the box's position, then 50 units left in 0.3 s,
    // and disappears. The drop sound is delayed 0.4 s to fall near the end of this.
    coin->runAction(eng::Sequence::create(eng::MoveTo::create(0.2, {box.x + dx(50), box.y - dy(10)}),
                                          eng::MoveBy::create(0.3, dp(-50, 0)), eng::Hide::create()));
    coinThumbs_[k]->stopActionByTag(shell::kActiveItemTag);
    coinThumbs_[k]->setPosition(kParked);
    sceneHint_->HideHint();
    requestToolParticle(coinSlotPoint_, 0.1f);
    auto dropSound = [] {
        return eng::Sequence::create(eng::DelayTime::create(0.4),
                                     SoundAction::create("coin drop in slot.mp3", 1.5f, 0));
    };
    runAction(dropSound());
    settings_->ShowUI();
    // A coin that is still armed has not been paid, so the fare is complete just when none is
    // left. The current coin was marked above and does not count against itself.
    for (eng::Sprite* c : coins_)
        if (c->getOpacity() == shell::kOpacityArmed) return;
    allCoinsPaid();
    // The last coin asks again: the sparkle request replaces the first, the sound plays twice.
    requestToolParticle(coinSlotPoint_, 0.1f);
    runAction(dropSound());
}

void Phase_1_TexiView::allCoinsPaid() {
    coinPanel_->runAction(eng::Sequence::create(eng::DelayTime::create(1.0),
                                                eng::EaseBackIn(eng::MoveBy::create(0.2, {400, 0}))));
    // The panel has slid away after 1.2 s; the view closes later, at 3.5 + 0.5 = 4 s, leaving time
    // to see the meter.
    fareView_->runAction(
        eng::Sequence::create(eng::DelayTime::create(3.5), eng::EaseBackIn(eng::ScaleTo::create(0.5, 0.0f))));
    CharacterExpressionFrontTrunkView();
    // Set at once and not when the view has closed, so the meter cannot be tapped again meanwhile.
    farePaid_ = true;
    sceneHint_->HideHint();
    trunkArmed_ = true;
    const eng::Size w = winSize();
    cabHint_->BlinkHint({w.width / 2 - dx(200), w.height / 2 - dy(50)});
}

void Phase_1_TexiView::dragTrunkBag(int index) {
    eng::Sprite* bag = trunkBags_[index];
    drag_.follow(trunkTouchPoint_);
    // The strip along the bottom of the trunk picture.
    if (!bag->getBoundingBox().intersectsRect(eng::Rect(0, 0, 1024, 300))) return;
    // The drop happens during the move, so the later release finds nothing held and does not fly
    // the bag home.
    drag_.end();
    bag->setOpacity(shell::kOpacityUsed);
    // Keeps the finger's x and settles at a fixed height, so the bag lands below the point where
    // it was dropped.
    bag->runAction(eng::MoveTo::create(1.0, {trunkTouchPoint_.x, dy(100)}));
    sceneHint_->HideHint();
    if (index == 0) {
        // Only now can the second bag be taken, since a bag must pulse to be picked up.
        ScaleInOutEffect(trunkBags_[1]);
        runAction(
            eng::Sequence::create(eng::DelayTime::create(1.0), SoundAction::create("bag put.mp3", 1.0f, 0)));
    } else {
        sceneHint_->BlinkHint(dp(14812.914062, 580));
        runAction(eng::Sequence::create(eng::DelayTime::create(1.0),
                                        SoundAction::create("bag put.mp3", 1.0f, 0),
                                        SoundAction::create("yes that's my baggage", 3.0f, 0)));
    }
    CharacterExpressionFrontTrunkView();
    settings_->ShowUI();
}

void Phase_1_TexiView::dragGirl(eng::Touch* touch, eng::Event* event) {
    drag_.follow(touchPoint_);
    // Reaching the spot on the pavement drops her at once.
    if (girl_->getBoundingBox().containsPoint(girlDropPoint())) onTouchEnded(touch, event);
}

void Phase_1_TexiView::onTouchEnded(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    settings_->ShowUI();
    releaseArrow();
    if (drag_.active()) releaseDrag();
    eng::logf("\n%1f*POSX,%1f*POSY", touchPoint_.x, touchPoint_.y);
}

// The app sent away mid-touch: the arrow lets go and a dragged item goes home, the girl back
// into the cab; nothing counts as placed.
void Phase_1_TexiView::onTouchCancelled(eng::Touch*, eng::Event*) {
    settings_->ShowUI();
    releaseArrow();
    if (!drag_.active()) return;
    // She needs her own way out: the normal release puts her on the pavement and moves the story
    // on, wherever she was.
    if (drag_.id() == kGirl) {
        girlBackIntoCab();
        return;
    }
    releaseDrag();
}

void Phase_1_TexiView::girlBackIntoCab() {
    drag_.end();
    // Hiding her brings back the state before she was taken: the meter refuses taps again, and the
    // door, still marked open, hands her out at the next tap.
    girl_->setVisible(false);
    girl_->setPosition(dp(14400, 250));
    girl_->setAnimation(0, "idle_animation", true);
    cabSkeleton()->setAnimation(0, "car_stop_and_open_the_door_happy_and_say_to_drop", true);
    sceneHint_->HideHint();
    cabHint_->BlinkHint(eng::Vec2(400.188721f, 368.159607f));
}

void Phase_1_TexiView::releaseArrow() {
    // Touches that did not hold the arrow stop here, so ordinary taps neither cut sounds nor lock
    // the input.
    if (!drive_.release()) return;
    // This stops every effect, so a voice still playing is cut.
    cab_->SetVehicalOff();
    // Touches are off for half a second, so the arrow cannot be pressed again in rapid succession.
    shell::lockInput(this, input_.touch, &Phase_1_TexiView::EnableTouch, 0.5f);
}

void Phase_1_TexiView::releaseDrag() {
    const int id = drag_.id();
    if (id < kCoinCount) {
        // Missed the box: the coin goes home to its thumb.
        const int k = id;
        settings_->ShowUI();
        drag_.end();
        coinThumbs_[k]->setVisible(true);
        coins_[k]->setPosition(kParked);
        sceneHint_->HideHint();
        return;
    }
    switch (id) {
        case kFirstTrunkBag:
        case kSecondTrunkBag: {
            // Missed the strip: the bag flies back and waits, pulsing, to be taken again.
            const int index = id == kFirstTrunkBag ? 0 : 1;
            eng::Sprite* bag = trunkBags_[index];
            settings_->ShowUI();
            drag_.end();
            // Collected in a list because the first bag has one step more than the second. The
            // pulse comes after the flight, and without it the bag could not be taken again.
            std::vector<eng::Action*> steps = {eng::MoveTo::create(0.5, bagStartPoints_[index]),
                                               eng::CallFunc::create([this, bag] { ScaleInOutEffect(bag); })};
            // Puts the first bag just under the others at 10. The second is given no such step and
            // keeps its raised order.
            if (index == 0) steps.push_back(ZorderLocalAction::create(9));
            bag->runAction(eng::Sequence::create(steps));
            sceneHint_->HideHint();
            break;
        }
        case kGirl: {
            // Wherever she is let go, she lands on the pavement.
            settings_->ShowUI();
            runAction(eng::Sequence::create(eng::DelayTime::create(1.0),
                                            SoundAction::create("what's the meter.mp3", 2.0f, 0)));
            drag_.end();
            // The delay matches the 1 s move below, so the sparkle appears as she lands.
            requestToolParticle(dp(14406.62207, 200), 1.0f);
            girl_->runAction(eng::MoveTo::create(1.0, girlDropPoint()));
            CharacterExpressionFront();
            sceneHint_->HideHint();
            // The meter and this hint are both children of the cab, so the position can be used
            // without conversion.
            const eng::Vec2 meter = cabMeter()->getPosition();
            cabHint_->BlinkHint({meter.x + dx(50), meter.y - dy(50)}, 0.5f);
            break;
        }
        default:
            break;
    }
}

// --- the fare ---

void Phase_1_TexiView::CoinEffect() {
    playEffect("ok i shall pay all the dollars .mp3");
    const eng::Vec2 slot = coinBox_->getPosition() + dp(30, 0);
    // Kept in the layer's space because the scene hint and the sparkle are placed there, while the
    // box belongs to the fare view.
    coinSlotPoint_ = convertToNodeSpace(fareView_->convertToWorldSpace(slot));
    coinPanel_->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.0),
        eng::EaseExponentialOut(eng::MoveTo::create(0.8, {dx(890), coinPanel_->getPositionY()}))));
    for (int k = 0; k < kCoinCount; ++k) {
        eng::Sprite* thumb = coinThumbs_[k];
        eng::Action* drop = eng::Sequence::create(
            eng::DelayTime::create(1.8),
            eng::EaseBounceOut(eng::MoveTo::create(1.5 + 0.1 * k, {thumb->getPositionX(), 60.0f})));
        eng::Action* ring = eng::Sequence::create(
            eng::DelayTime::create(2.5 + 0.3 * k), SoundAction::create("coin fall.mp3", 0.57f, 0),
            eng::DelayTime::create(1.0), eng::CallFunc::create([this, thumb] { ScaleInOutEffect(thumb); }));
        thumb->runAction(eng::Spawn::create(drop, ring));
    }
    runAction(eng::Sequence::create(eng::DelayTime::create(4.9),
                                    SoundAction::create("insert the coins .mp3", 2.0f, 0)));
}

// --- the walk to the terminal ---

void Phase_1_TexiView::ChangeToSideViewCharacter(float) {
    // Read before the old figure is removed, since the node may be gone afterwards. The walking
    // figure comes from different skeleton files, so the node is replaced and girl_ must point to
    // the new one.
    const eng::Vec2 position = girl_->getPosition();
    girl_->removeFromParent();
    girl_ = eng::SkeletonNode::create("airport_side_final.json", "airport_side_final.atlas", 1.0f);
    girl_->setAnimation(0, "side_walk_with_bag_looking_side", true);
    girl_->setScale(0.3f * AVGSCALE);
    girl_->setPosition(position);
    addChild(girl_, 2);
    // The marker has to be carried over: a new node starts without it, and a tap on her would then
    // begin the bag scene a second time.
    girl_->setOpacity(shell::kOpacityUsed);
    // She keeps her height and walks to the terminal in 4 s; the idle list starts on arrival,
    // which also frees the door for tapping.
    girl_->runAction(eng::Sequence::create(eng::MoveTo::create(4.0, {dx(15160), position.y}),
                                           eng::CallFunc::create([this] { CharacterExpressionSideView(); })));
}

void Phase_1_TexiView::CharacterExpressionSideView() {
    shell::restartIdle(girl_, "front_look_idle_with_bag", kSideViewPlaylist);
}

void Phase_1_TexiView::CharacterExpressionFront() { shell::restartIdle(girl_, "Idle", kFrontPlaylist); }

void Phase_1_TexiView::CharacterExpressionFrontTrunkView() {
    shell::restartIdle(trunkGirl_, "Idle", kFrontPlaylist);
}

// --- sparkles and the hand-over ---

void Phase_1_TexiView::requestToolParticle(const eng::Vec2& point, float delay) {
    sparkle_.request(this, &Phase_1_TexiView::ResetToolCompleteParticle, point, delay);
}

void Phase_1_TexiView::ResetToolCompleteParticle(float) { sparkle_.fire(); }

void Phase_1_TexiView::ShowToolParticle(const eng::Vec2& point, float delay) {
    sparkle_.show(this, &Phase_1_TexiView::ResetToolCompleteParticle, point, delay);
}

void Phase_1_TexiView::sparkleAtScreenCentre() {
    const eng::Size w = winSize();
    // The sparkle lives in the scrolled layer, so the trunk view's x is added to reach the middle
    // of what is on screen.
    sparkle_.withSound({trunkView_->getPositionX() + w.width / 2, w.height / 2});
}

void Phase_1_TexiView::ShowViewCompleteParticle(float) {
    // No tap may start another step while the scene is being handed over.
    input_.touch->setEnabled(false);
    // The cab's engine loop has no id of its own; it must not run on into the counter. The
    // counter's ambience and the sparkle below start after this.
    eng::Audio::instance().stopAllEffects();
    eng::Director::instance().replaceScene(Phase_2_Boarding_Counter_View::scene());
    playEffect("particle 1.mp3");
}

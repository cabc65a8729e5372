// The aircraft-service scene: its construction, the aircraft choice, the tool panel with the
// progress popup, the touch dispatch and the level end. The tools' own steps live in
// Phase3_Cleaning.cpp, Phase3_XRay.cpp and Phase3_Repair.cpp.
#include "levels/ground_service/Phase3.h"

#include <cstdint>
#include <vector>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "levels/ground_service/Phase3_Common.h"
#include "shell/Helpers.h"
#include "shell/HintAnimation.h"
#include "shell/LevelScaffold.h"
#include "shell/ParticleSetup.h"
#include "shell/SettingButton.h"
#include "shell/SoundAction.h"
#include "shell/globals.h"
#include "shell/host/ScreenNames.h"

using namespace phase3;

namespace {

// Both images of one tool: icon sits on the panel button and in the progress popup, held is the
// large sprite that lives in the work layer.
struct ToolImages {
    const char* icon;
    const char* held;
};
// Indexed by tool number minus one, so the rows must keep the order of the tool constants; the
// totals below and the done flags are indexed the same way.
const ToolImages kToolImages[Phase3::kTools] = {
    {"Phs3_Tool_Shower.png", "Phs3_Big_Tool_Shower.png"},
    {"Phs3_Tool_Soap.png", "Phs3_Big_Tool_Soap.png"},
    {"Phs3_Tool_Sponge.png", "Phs3_Big_Tool_Sponge.png"},
    {"Phs3_Tool_Towel.png", "Phs3_Big_Tool_Towel.png"},
    {"Phs3_Tool_X-ray.png", "Phs3_Xray_Object1.png"},
    {"Phs3_Tool_Air-pump.png", "Phs3_Big_Tool_Air_Pump.png"},
    {"Phs3_Tool_Petrol_Pump.png", "Phs3_Big_Tool_Petrol.png"},
    {"Phs3_Tool_Clean.png", "Phs3_Big_Tool_Clean.png"},
};

// How many targets each tool has to treat. Zero means the tool has nothing to count and never
// opens the progress popup.
const int kToolTotals[Phase3::kTools] = {4, 6, 5, 10, 0, 2, 1, 0};
// Four heights serve eight tools through i % 4, so tools 1 and 5 share the slot at 600, tools 2
// and 6 the one at 460, and so on; the second set replaces the first in tool_Come_Effect.
const float kSlotHeights[4] = {600, 460, 320, 180};
// Buttons wait this far left of their slot, off screen.
constexpr float kOffPanel = 500.0f;

// The choice images, for aircraft 1 to 4.
const eng::Vec2 kChoicePlaces[4] = {{300, 570}, {730, 570}, {300, 250}, {730, 250}};

// Aircraft objects 1 to 9, per aircraft.
const eng::Vec2 kObjectPlaces[4][9] = {
    {{572, 426},
     {505, 229},
     {400, 210},
     {400, 210},
     {660, 200},
     {660, 200},
     {472, 328},
     {472, 328},
     {530, 383}},
    {{582, 422},
     {527, 252},
     {353, 235},
     {345, 205},
     {720, 225},
     {630, 195},
     {483, 345},
     {483, 345},
     {584, 395}},
    {{582, 422},
     {520, 252},
     {344, 238},
     {345, 205},
     {709, 236},
     {630, 195},
     {483, 339},
     {483, 339},
     {577, 395}},
    {{582, 422},
     {521, 234},
     {349, 209},
     {345, 205},
     {710, 214},
     {630, 195},
     {487, 323},
     {487, 323},
     {580, 381}},
};

// Both ends are included: frames 1 to 6 give six images at 0.1 s each, 0.6 s in all.
eng::Animation* frames(const char* pattern, int first, int last) {
    std::vector<std::string> files;
    for (int i = first; i <= last; ++i) files.push_back(numbered(pattern, i));
    return eng::Animation::create(files, 0.1);
}

}  // namespace

eng::Scene* Phase3::createScene() { return eng::sceneWith<Phase3>(); }

Phase3::Phase3() { setClassName("Phase3"); }

Phase3::~Phase3() = default;

// The order matters: the work layer has to exist before the steps that add children to it, and the
// wide-screen squeeze comes last because it scales layers built by the earlier steps. The aircraft
// itself is not built here but after the player's choice.
bool Phase3::init() {
    if (!Layer::init()) return false;
    addOverlays();
    createBackgrounds();
    createWorkLayer();
    createServiceMachines();
    createSmoke();
    createToolButtons();
    createFlowsAndParticles();
    createDirtAndDrops();
    createProgressPopup();
    createLens();
    createArrowsAndCollider();
    create_Wire_Popup();
    create_Plane_Selection();
    // An interval of zero runs the check on every frame, from before the choice until
    // checkLevelEnd unschedules it.
    schedule(&Phase3::check_Tool_Complete, 0.0f);
    registerListeners();
    applyWideScreenLayout();
    return true;
}

// Nothing schedules it.
void Phase3::update(float /*dt*/) {
    if (eng::Scene* scene = eng::Director::instance().getRunningScene()) scene->setScaleY(1.0f);
}

// Back does nothing in a level.
void Phase3::onKeyReleased(eng::KeyCode /*key*/, eng::Event* /*event*/) {}

// --- construction ---

void Phase3::addOverlays() {
    const shell::OpenedLevel opened = shell::openLevel(this, {ScreenName::Phase3, {1000, 10000000, 90}});
    hint_ = opened.hint;
    particle_ = opened.particle;
    // May be null, which is why each use of the button in this code tests it first.
    settingButton_ = opened.settings;
    // The Menu is dead until an aircraft is chosen.
    if (settingButton_) settingButton_->DisableTouch();
}

void Phase3::createBackgrounds() {
    background_ = createSprite(this, "Phs3_Bg.png", design(512, 384), 0);
    lowerStrip_ = createSprite(this, "Phs3_Bg_Down.png", design(512, 195), 0);
    // In front of the aircraft's lower edge.
    upperStrip_ = createSprite(this, "Phs3_Bg_Up.png", design(512, 134), 2);
    // Order 5 puts it above the work layer, which is added at 4.
    redWarning_ = createSprite(this, "Phs3_Bg_Red_Part.png", design(512, 384), 5);
    redWarning_->setVisible(false);
}

// Parent of the machines, panel, held tools, arrows and progress popup. Their positions are in
// this layer's space, so touches are compared with them through workPoint_.
void Phase3::createWorkLayer() {
    workLayer_ = eng::Layer::create();
    addChild(workLayer_, 4);
}

void Phase3::createServiceMachines() {
    fuelMachine_ = eng::Sprite::create("Phs3_Petrol_Big_Object1.png");
    fuelMachine_->setScale(AVGSCALE);
    // Starts at x = 350 - 900 = -550 in design units, well off the left edge; the air machine
    // below waits at 850 + 900 = 1750, off the right edge.
    fuelMachine_->setPosition(design(350 - 900, 384));
    workLayer_->addChild(fuelMachine_, 10);
    const eng::Size fuelSize = fuelMachine_->getContentSize();
    fuelNeedle_ = createSprite(fuelMachine_, "Phs3_Petrol_Big_Object2.png", fuelSize.width / 2,
                               fuelSize.height / 2, 50);

    airMachine_ = eng::Sprite::create("Phs3_Air_Machine_Part1.png");
    airMachine_->setScale(AVGSCALE);
    airMachine_->setPosition(design(850 + 900, 284));
    workLayer_->addChild(airMachine_, 10);
    airNeedle_ = eng::Sprite::create("Phs3_Air_Machine_Part2.png");
    // The anchor is the middle of the right edge, so the needle turns about that end and not about
    // its centre.
    airNeedle_->setAnchorPoint({1.0f, 0.5f});
    airNeedle_->setPosition(65, 172);
    airMachine_->addChild(airNeedle_, 50);
}

void Phase3::createSmoke() {
    smoke_ = createSprite(workLayer_, "Phs3_Smoke_Anim1.png", design(982 + 3.0f * I5_Width, 435));
    smoke_->setVisible(false);
    // One draw for every cycle.
    const double pause = 3.0 + static_cast<double>(arc4random()) / 4294967296.0;
    // Each cycle waits hidden for the drawn pause, from 3 s to just under 4 s, then shows 0.6 s of
    // animation with a sound of the same length. Show and Hide are needed because the sprite would
    // otherwise stay on its last frame during the pause.
    smoke_->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::DelayTime::create(pause), eng::Show::create(),
                              eng::Spawn::create(eng::Animate::create(frames("Phs3_Smoke_Anim%d.png", 1, 6)),
                                                 SoundAction::create("Gas leak.mp3", 0.6f, 0)),
                              eng::Hide::create())));
}

void Phase3::createToolButtons() {
    for (int t = 1; t <= kTools; ++t) {
        const int i = t - 1;
        // The wide-screen margin I5_Width moves the whole column left. The stored slot is the
        // resting place; the button itself starts kOffPanel to the left of it.
        toolSlots_[i] = {80 * POSX - static_cast<float>(I5_Width), kSlotHeights[i % 4] * POSY};
        const eng::Vec2 slot = toolSlots_[i];
        eng::Sprite* back =
            createSprite(workLayer_, "Phs3_Tool_BG_Button1.png", slot.x - kOffPanel, slot.y, 10);
        const eng::Size size = back->getContentSize();
        buttonBacks_[i] = back;
        buttonFrames_[i] =
            createSprite(back, "Phs3_Tool_BG_Button2.png", size.width / 2, size.height / 2, 10);
        doneBadges_[i] = createSprite(back, "Phs3_Tool_BG_Button3.png", 107 * POSX, 25 * POSY, 10);
        doneBadges_[i]->setVisible(false);
        // Order 0 keeps the icon under the frame and the badge, both at 10. The icon's visibility
        // also tells pickTool whether the tool can be taken.
        toolIcons_[i] = createSprite(back, kToolImages[i].icon, size.width / 2, size.height / 2, 0);
        // The held sprites are created once and reused: they wait at kParked and are only moved in
        // and out, never created again on a pick.
        heldTools_[i] = createSprite(workLayer_, kToolImages[i].held, kParked, 100);
    }
    heldTools_[kShower - 1]->setAnchorPoint({0.3f, 0.9f});
    // Dimmed until the shower is done.
    toolIcons_[kTowel - 1]->setOpacity(150);
}

void Phase3::createFlowsAndParticles() {
    airFlow_ = createSprite(workLayer_, "Phs3_Air1.png", kParked, 101);
    airFlow_->setVisible(false);
    // The animation runs from the start even while the sprite is hidden, so showing the flow later
    // needs no new action.
    airFlow_->runAction(eng::RepeatForever::create(
        eng::Animate::create(eng::Animation::create({"Phs3_Air1.png", "Phs3_Air2.png"}, 0.1))));

    auto particles = [this](const char* plist, int z, bool running) {
        eng::ParticleSystem* p = eng::ParticleSystem::create(plist);
        p->setScale(AVGSCALE);
        p->setPosition(kParked);
        workLayer_->addChild(p, z);
        // A new system would emit at once, so those that wait for their tool are stopped here.
        if (!running) p->stopSystem();
        return p;
    };
    showerSpray_ = particles("Phs3_Shower_Prtcl.plist", 100, false);
    // Always emitting; it shows only where it is moved.
    soapFoam_ = particles("Prtcl_Soap.plist", 99, true);
    polishShine_ = particles("Shining_Particles.plist", 99, false);
    spongeBurst_ = particles("effect_jizhang_bao.plist", 99, false);
    spareBurst_ = particles("effect_jizhang_bao.plist", 99, false);

    fuelFlow_ = createSprite(workLayer_, "Phs3_Petrol_Fill_Anim1.png", kParked, 99);
    fuelFlow_->setRotation(30);
    fuelFlow_->runAction(eng::RepeatForever::create(eng::Animate::create(
        eng::Animation::create({"Phs3_Petrol_Fill_Anim1.png", "Phs3_Petrol_Fill_Anim2.png"}, 0.1))));
}

void Phase3::createProgressPopup() {
    progressPopup_ = createSprite(workLayer_, "Phs3_Loading_Object1.png", design(495, 705), 10);
    progressPopup_->setVisible(false);
    const eng::Size size = progressPopup_->getContentSize();
    progressFrame_ =
        createSprite(progressPopup_, "Phs3_Loading_Object2.png", size.width / 2, size.height / 2, -1);
    progressIcon_ = createSprite(progressPopup_, "Phs3_Tool_Shower.png", 40, size.height / 2);
    progressIcon_->setScale(0.6f);

    progressBar_ = eng::ProgressBar::create(eng::Sprite::create("Phs3_Loading_Object3.png"));
    progressBar_->setTypeBar();
    // A midpoint at x = 0 with a change rate of 1 across and 0 up makes the bar grow from left to
    // right at full height.
    progressBar_->setMidpoint({0, 1});
    progressBar_->setBarChangeRate({1, 0});
    progressBar_->setPercentage(0);
    progressBar_->setPosition(137, 40);
    progressPopup_->addChild(progressBar_, -1);

    progressLabel_ = eng::Label::createWithSystemFont("0", "Arial Rounded MT Bold", 30);
    progressLabel_->setPosition(size.width / 2 + 30, size.height / 2);
    progressLabel_->setColor({0, 0, 0});
    progressPopup_->addChild(progressLabel_);

    // Copies the table into the member that tool_Indication reads its totals from.
    for (int t = 0; t < kTools; ++t) toolTotals_[t] = kToolTotals[t];
}

void Phase3::createArrowsAndCollider() {
    for (eng::Sprite*& arrow : arrows_) {
        arrow = createSprite(workLayer_, "Arrow_Indication.png", kParked, 99);
        arrow->setScale(0.7f * POSX, 0.7f * POSY);
        // Relative moves, down 10 and up 10, so an arrow bobs around whatever spot it is put at
        // later.
        arrow->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::MoveBy::create(0.3, {0, -10}), eng::MoveBy::create(0.3, {0, 10}))));
    }
    // Stands for the held tool in every overlap test.
    collider_ = createSprite(workLayer_, "Arrow_Indication.png", design(1, 1));
    collider_->setScale(0.5f * POSX, 0.5f * POSY);
    // Hidden, yet its bounding box still takes part in the overlap tests, which is all it is for.
    collider_->setVisible(false);
}

void Phase3::registerListeners() {
    // The choice has just locked input for its first 1.5 s.
    const shell::LevelInput input =
        shell::listenAsLevel(this, &Phase3::EnabledKeyBack, shell::Dispatcher::Leave);
    // Kept because the enable and disable methods below switch these two listeners directly,
    // without a null test; they must not be called before this.
    keyboardListener_ = input.keys;
    touchListener_ = input.touch;
}

// Squeezes only the width, to 0.8. The aircraft does not exist yet at this point, so create_Plane
// applies the same squeeze to its own layer.
void Phase3::applyWideScreenLayout() {
    if (!isIphone5) return;
    for (eng::Node* layer : {static_cast<eng::Node*>(settingButton_), static_cast<eng::Node*>(workLayer_),
                             static_cast<eng::Node*>(wirePopup_), static_cast<eng::Node*>(choiceLayer_)})
        if (layer) layer->setScaleX(0.8f);
}

// --- the aircraft choice ---

void Phase3::create_Plane_Selection() {
    // Routes touches to choosePlane, and to nothing else, until an aircraft is picked.
    step_ = Step::Choosing;
    choiceLayer_ = eng::Layer::create();
    addChild(choiceLayer_, 1000);
    choiceLayer_->runAction(eng::Sequence::create(eng::DelayTime::create(0.5),
                                                  SoundAction::create("CHOOSE THE PLANE .mp3", 1.46f, 0)));
    choiceBackdrop_ = createSprite(choiceLayer_, "Complete_PopupBg.png", design(512, 384));
    choiceBackdrop_->setScale(2 * POSX, 2 * POSY);
    for (int n = 1; n <= 4; ++n)
        choiceImages_[n - 1] = createSprite(choiceLayer_, numbered("Phs1_Plane_Selection%d.png", n),
                                            design(kChoicePlaces[n - 1].x, kChoicePlaces[n - 1].y));
    lockInput(1.5f);
}

// The raw scene point against the squeezed images' boxes, as the level always did.
void Phase3::choosePlane() {
    int n = 0;
    // Stops at the first image hit. If n stays 0 the tap missed all four and nothing changes.
    for (int k = 1; k <= 4 && !n; ++k)
        if (choiceImages_[k - 1]->getBoundingBox().containsPoint(scenePoint_)) n = k;
    if (!n) return;
    eng::Sprite* image = choiceImages_[n - 1];
    playEffect(kTapSound);
    chosenPlane_ = n;
    // The global gets the same 1 to 4 number as the member.
    WhichPlane = n;
    if (particle_) particle_->ResetParticle(false, image->getPosition(), 0);
    image->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2, 1.1f * POSX, 1.1f * POSY),
                                           eng::ScaleTo::create(0.2, POSX, POSY)));
    // Changed at once, so no later touch can reach the choice again. The choice layer is only
    // shrunk to nothing, not removed, and its images could otherwise still be tested.
    step_ = Step::Servicing;
    choiceLayer_->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.5),
        eng::Spawn::create(eng::ScaleTo::create(0.3, 0.0f), SoundAction::create(kPopupSound, 0.35f, 0))));
    lockInput(1.0f);
    // The aircraft is built 0.2 s after the tap, while the choice still covers the scene; the
    // choice starts shrinking at 0.5 s and input returns at 1 s.
    scheduleOnce(&Phase3::create_Plane, 0.2f);
}

// --- the aircraft ---

void Phase3::create_Plane(float /*dt*/) {
    if (settingButton_) settingButton_->EnableTouch();
    // Clears an aircraft built earlier. Part 9 is a child of the scene layer and not of
    // planeLayer_, so it has to be removed on its own.
    if (planeLayer_) removeChild(planeLayer_, true);
    if (planeObjects_[8]) removeChild(planeObjects_[8], true);
    planeLayer_ = eng::Layer::create();
    addChild(planeLayer_, 0);
    for (int k = 1; k <= 9; ++k) {
        const std::string file = numbered("Phs3_Plane%d_Object%d.png", chosenPlane_, k);
        // Part 9 goes straight into the scene layer at order 1, between the aircraft layer at 0
        // and the upper strip at 2.
        eng::Sprite* object =
            k < 9 ? createSprite(planeLayer_, file, 0, 0) : createSprite(this, file, 0, 0, 1);
        planeObjects_[k - 1] = object;
    }
    // Not being in planeLayer_, part 9 misses that layer's squeeze and needs its own.
    if (isIphone5) planeObjects_[8]->setScaleX(0.8f * POSX);
    // On parts 3 and 5 the tag holds the tyre's filling state: both start at 1, and
    // tool_Indication treats them as unfinished while the tag is below kTyreFull.
    planeObjects_[2]->setTag(1);
    planeObjects_[4]->setTag(1);
    for (int k : {4, 6, 9}) planeObjects_[k - 1]->setVisible(false);
    placePlaneObjects();
    orderPlaneObjects();
    // Must follow placePlaneObjects, which sets the position outright and would undo the shift.
    if (isIphone5) planeObjects_[8]->setPositionX(planeObjects_[8]->getPositionX() - 15 * POSX);
    scheduleOnce(&Phase3::Start_Vocal, 0.5f);
    scheduleOnce(&Phase3::tool_Come_Effect, 0.2f);
    if (isIphone5) planeLayer_->setScaleX(0.8f);
}

// Needs chosenPlane_ from 1 to 4, since it indexes the table minus one. For aircraft 2, part 3
// reads row 1, column 2 and lands at design point (353, 235).
void Phase3::placePlaneObjects() {
    for (int k = 1; k <= 9; ++k) {
        const eng::Vec2 p = kObjectPlaces[chosenPlane_ - 1][k - 1];
        planeObjects_[k - 1]->setPosition(design(p.x, p.y));
    }
}

// Works on part numbers, with later rules overriding earlier ones. On aircraft 1 and 3, part 1 is
// first raised to 2 and then put one below part 2, so those lines cannot be swapped. On aircraft
// 4, parts 3 and 5 go one above part 1, to 3. Aircraft 2 keeps its creation order.
void Phase3::orderPlaneObjects() {
    eng::Sprite* const* o = planeObjects_;
    if (chosenPlane_ != 2)
        for (int k : {1, 7, 8}) o[k - 1]->setLocalZOrder(2);
    if (chosenPlane_ == 1 || chosenPlane_ == 3) o[0]->setLocalZOrder(o[1]->getLocalZOrder() - 1);
    if (chosenPlane_ == 4)
        for (int k : {3, 5}) o[k - 1]->setLocalZOrder(o[0]->getLocalZOrder() + 1);
}

void Phase3::Start_Vocal(float /*dt*/) {
    // The id is kept so that stopVoiceAndEffect can cut this line short when another instruction
    // starts.
    effectId_ = playEffect("oh this plane needs cleaning and repairing lets do it.mp3");
}

// --- input ---

void Phase3::Touch_Enable(float /*dt*/) {
    // Between a found fault and its popup input stays off; the popup brings it back.
    if (step_ == Step::FaultFound) return;
    eng::EventDispatcher::instance().setEnabled(true);
}

void Phase3::Touch_Disable(float /*dt*/) { eng::EventDispatcher::instance().setEnabled(false); }

void Phase3::EnabledKeyBack(float /*dt*/) { keyboardListener_->setEnabled(true); }
void Phase3::DisableKeyBack() { keyboardListener_->setEnabled(false); }
// Switches only this level's touch listener. Touch_Enable and Touch_Disable switch the shared
// dispatcher, which stops input for every listener.
void Phase3::EnableTouch() { touchListener_->setEnabled(true); }
void Phase3::DisableTouch() { touchListener_->setEnabled(false); }
void Phase3::Tap_Sound() { playEffect(kTapSound); }
void Phase3::Entry_Sound() { playEffect(""); }

// Turns all input off for the given seconds. A call from inside a touch handler skips the
// clean-up, because that handler is still dealing with the touch; this also keeps endHeldTouch,
// releaseTool and lockInput from calling each other in a circle.
void Phase3::lockInput(float seconds) {
    // The engine drops a touch that is down when input goes off: whatever it holds goes back.
    if (touchHeld_ && !inTouchHandler_) endHeldTouch();
    touchHeld_ = false;
    eng::EventDispatcher::instance().setEnabled(false);
    scheduleOnce(&Phase3::Touch_Enable, seconds);
}

// Keeps the touch in two spaces: scenePoint_ for this layer and workPoint_ for children of
// workLayer_. They differ on wide screens, where the work layer is squeezed.
void Phase3::storeTouch(eng::Touch* touch) {
    const eng::Vec2 location = touch->getLocation();
    scenePoint_ = convertToNodeSpace(location);
    workPoint_ = workLayer_->convertToNodeSpace(location);
}

namespace {
// Marks the time spent inside a touch handler.
struct InHandler {
    explicit InHandler(bool& flag) : flag_(flag) { flag_ = true; }
    // Clears the flag instead of restoring its former value, so guards must not be nested.
    // onTouchEnded takes none itself because endHeldTouch does.
    ~InHandler() { flag_ = false; }
    bool& flag_;
};
}  // namespace

bool Phase3::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
    // The listener follows one finger at a time: a second would pick a second tool.
    InHandler guard(inTouchHandler_);
    touchHeld_ = true;
    storeTouch(touch);
    switch (step_) {
        case Step::Choosing:
            choosePlane();
            break;
        case Step::WirePopup:
            grabGrip();
            break;
        case Step::Servicing:
            // Both calls get the touch: tapNozzle runs whether or not pickTool took something.
            pickTool();
            tapNozzle();
            break;
        case Step::FaultFound:
        case Step::LevelEnd:
            break;
    }
    // Claimed even when nothing was hit, so the moves and the end of the touch still arrive here.
    return true;
}

void Phase3::onTouchMoved(eng::Touch* touch, eng::Event* /*event*/) {
    InHandler guard(inTouchHandler_);
    storeTouch(touch);
    if (step_ == Step::WirePopup && draggedSide_ != 0) {
        dragGrip();
        return;
    }
    // Also reached in mid-drag once finishTool has cleared the current tool: the rest of that
    // touch moves nothing.
    if (step_ == Step::WirePopup || currentTool_ == kNoTool) {
        if (settingButton_) settingButton_->ShowUI();
        return;
    }
    holdTool();
}

void Phase3::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/) {
    storeTouch(touch);
    endHeldTouch();
    eng::logf("Touch Ended %f %f", scenePoint_.x, scenePoint_.y);
}

// The single way to let go, used by a normal touch end, by lockInput and by view_Done. With
// nothing in hand releaseTool only shows the settings button again, so an extra call does no harm
// to the tools.
void Phase3::endHeldTouch() {
    InHandler guard(inTouchHandler_);
    if (step_ == Step::WirePopup)
        letGoGrip();
    else
        releaseTool();
    touchHeld_ = false;
}

// --- the tool panel ---

void Phase3::tool_Come_Effect(float /*dt*/) {
    // The first run slides tools 1 to 4 in; the next slides them out and brings 5 to 8 into the
    // same slots. The count is raised at once, and hide_Arrow_Indication reads it to start the
    // exchange only once.
    const int count = toolSwapCount_++;
    auto stamp = [] { return SoundAction::create(kStampSound, 0.4f, 0); };
    for (int i = 1; i <= kTools; ++i) {
        eng::Sprite* back = buttonBacks_[i - 1];
        const eng::Vec2 slot = toolSlots_[i - 1];
        // Buttons overshoot the slot by 20 and settle back; on the way out they first nudge right,
        // then leave.
        const eng::Vec2 nudged(slot.x + 20, slot.y);
        const eng::Vec2 off(slot.x - kOffPanel, slot.y);
        if (count == 0) {
            if (i <= 4)
                back->runAction(
                    eng::Sequence::create(eng::DelayTime::create(i * 0.1),
                                          eng::Spawn::create(eng::MoveTo::create(0.5, nudged), stamp()),
                                          eng::MoveTo::create(0.2, slot)));
            else
                back->setPosition(off);
        } else if (i <= 4) {
            back->runAction(
                eng::Sequence::create(eng::DelayTime::create(i * 0.1), eng::MoveTo::create(0.2, nudged),
                                      eng::Spawn::create(eng::MoveTo::create(0.5, off), stamp())));
        } else {
            // Tool 5 starts at 0.1 + 0.5 = 0.6 s and tool 8 at 0.9 s. The added half second lets
            // the old button clear most of the way before its successor enters the same slot.
            back->runAction(
                eng::Sequence::create(eng::DelayTime::create((i - 4) * 0.1 + 0.5),
                                      eng::Spawn::create(eng::MoveTo::create(0.5, nudged), stamp()),
                                      eng::MoveTo::create(0.2, slot)));
        }
    }
}

void Phase3::pickTool() {
    for (int t = 1; t <= kTools; ++t) {
        // A hidden icon means the tool is in hand or still flying home, so it cannot be taken
        // twice. The set that is off the panel is out of reach because its button boxes are off
        // screen too.
        if (!buttonBacks_[t - 1]->getBoundingBox().containsPoint(workPoint_) ||
            !toolIcons_[t - 1]->isVisible())
            continue;
        // A refusal from pickTowel ends the pick altogether: no sound, no popup and no current
        // tool.
        if (t == kTowel && !pickTowel()) return;
        prepareTool(t);
        currentTool_ = t;
        toolIcons_[t - 1]->setVisible(false);
        if (t != kXRay && t != kPolish) tool_Indication(t);
        playEffect(kTapSound);
        // The instruction plays only until the job is done. Earlier speech is stopped first so
        // that two voices do not overlap, and the new id is kept so it can be stopped in turn.
        if ((t == kAirPump || t == kFuel) && !isDone(t)) {
            stopVoiceAndEffect();
            voiceId_ = playEffect(t == kAirPump ? "FILL THE AIR IN TIRES .mp3" : "FILL THE FUEL .mp3");
        }
        return;
    }
}

void Phase3::prepareTool(int tool) {
    switch (tool) {
        case kShower:
            pickShower();
            break;
        case kSoap:
            pickSoap();
            break;
        case kSponge:
            pickSponge();
            break;
        case kTowel:
            // The towel needs only placing here, since pickTowel has already run its check in
            // pickTool.
            heldTools_[kTowel - 1]->setPosition(scenePoint_);
            break;
        case kXRay:
            pickXRay();
            break;
        case kAirPump:
            pickAirPump();
            break;
        case kFuel:
            pickFuel();
            break;
        case kPolish:
            pickPolish();
            break;
        default:
            break;
    }
}

void Phase3::holdTool() {
    if (settingButton_) settingButton_->HideUI();
    switch (currentTool_) {
        case kShower:
            holdShower();
            break;
        case kSoap:
            holdSoap();
            break;
        case kSponge:
            holdSponge();
            break;
        case kTowel:
            holdTowel();
            break;
        case kXRay:
            holdXRay();
            break;
        case kAirPump:
            holdAirPump();
            break;
        case kFuel:
            holdFuel();
            break;
        case kPolish:
            holdPolish();
            break;
        default:
            break;
    }
    // The step just run may have finished the tool, which clears currentTool_; the settings button
    // then returns without waiting for the finger to lift.
    if (currentTool_ == kNoTool && settingButton_) settingButton_->ShowUI();
}

void Phase3::releaseTool() {
    if (settingButton_) settingButton_->ShowUI();
    const int tool = currentTool_;
    if (tool == kNoTool) return;
    hide_Arrow_Indication();
    switch (tool) {
        case kShower:
            releaseShower();
            break;
        case kSoap:
            releaseSoap();
            break;
        case kXRay:
            releaseXRay();
            break;
        case kAirPump:
            releaseAirPump();
            break;
        case kFuel:
            releaseFuel();
            break;
        case kPolish:
            releasePolish();
            break;
        // Sponge and towel end up here: they simply fly back to their slot. The tools with a
        // release method of their own are not locked or sent home by this switch.
        default:
            lockInput(kToolLock);
            sendHeldToolHome(tool, returnPoint(tool));
            break;
    }
    showIconLater(tool);
    currentTool_ = kNoTool;
}

// Where the held sprite flies to, which need not be its button. With POSX and POSY at 1 and no
// side margin, the fuel slot is (80, 320) and its tool leaves to (-820, 120), beyond the left
// edge.
eng::Vec2 Phase3::returnPoint(int tool) const {
    const eng::Vec2 slot = toolSlots_[tool - 1];
    switch (tool) {
        case kShower:
            return {slot.x, slot.y - 80};
        case kAirPump:
            return {slot.x - 500, slot.y - 80};
        case kFuel:
            return {slot.x - 900, slot.y - 200};
        default:
            return slot;
    }
}

// After the flight the sprite jumps to kParked, so it does not stay lying over its button.
void Phase3::sendHeldToolHome(int tool, eng::Vec2 returnPoint) {
    heldTools_[tool - 1]->runAction(
        eng::Sequence::create(eng::MoveTo::create(kHomeFlight, returnPoint), eng::Place::create(kParked)));
}

void Phase3::showIconLater(int tool) {
    // Waits the same kHomeFlight as the flight itself, so the icon appears just as the held sprite
    // vanishes. Until then pickTool refuses the tool.
    toolIcons_[tool - 1]->runAction(
        eng::Sequence::create(eng::DelayTime::create(kHomeFlight), eng::Show::create()));
}

void Phase3::showDoneBadge(int tool) {
    doneBadges_[tool - 1]->runAction(eng::Sequence::create(eng::DelayTime::create(0.2), eng::Show::create(),
                                                           eng::ScaleTo::create(0.1, 1.1f),
                                                           eng::ScaleTo::create(0.1, 1.0f)));
}

// Ends a tool whose job is complete; releaseTool is for one let go early. A null voice means no
// spoken line.
void Phase3::finishTool(int tool, eng::Vec2 returnPoint, const char* voice) {
    // Done while the finger is down: the rest of that touch holds nothing.
    currentTool_ = kNoTool;
    // Needs currentTool_ cleared beforehand: outside a handler lockInput ends the held touch
    // through releaseTool, which would otherwise send the same tool home a second time.
    lockInput(kToolLock);
    playEffect(kStampSound);
    sendHeldToolHome(tool, returnPoint);
    showIconLater(tool);
    showDoneBadge(tool);
    // Set before hide_Arrow_Indication, which reads the flags; the other way round, the last
    // cleaning tool would not start the panel swap here.
    done_[tool - 1] = true;
    if (voice) playEffect(voice);
    hide_Arrow_Indication();
}

void Phase3::stopVoiceAndEffect() {
    stopSound(voiceId_);
    stopSound(effectId_);
}

// The background's action count serves as the busy flag for the rubbing sound. Any other action
// run on background_ would hold the sound back.
bool Phase3::rubSoundFree() const { return background_->getNumberOfRunningActions() == 0; }

// Does not test for a sound already running, so callers that repeat it on each move should ask
// rubSoundFree first.
void Phase3::runRubSound(const char* file, float seconds) {
    background_->runAction(SoundAction::create(file, seconds, 0));
}

// Bounding boxes are in each node's parent space and nothing is converted here, so the node's
// parent must share the work layer's coordinates. The same holds for a box passed to the overload
// below.
bool Phase3::colliderMeets(const eng::Node* node) const {
    return collider_->getBoundingBox().intersectsRect(node->getBoundingBox());
}

bool Phase3::colliderMeets(const eng::Rect& box) const {
    return collider_->getBoundingBox().intersectsRect(box);
}

// --- the progress popup ---

void Phase3::tool_Indication(int tool) {
    progressPopup_->setVisible(true);
    const int total = toolTotals_[tool - 1];
    // Starts from the full total and loses one for each open target found, so the count comes from
    // the scene's present state. Soap with 2 of its 6 spots left gives 4, shown as 4/6 and 66
    // percent.
    shownCount_ = total;
    progressIcon_->setImage(kToolImages[tool - 1].icon);

    int k = 0;
    // Uses up one arrow per target, done or not; a done target parks its arrow, which clears the
    // mark left by an earlier call. arrows_ must be at least as long as the longest target list.
    auto target = [&](bool toDo, eng::Vec2 at, float above) {
        eng::Sprite* arrow = arrows_[k++];
        if (toDo) {
            --shownCount_;
            arrow->setPosition(at.x, at.y + above * POSY);
        } else {
            arrow->setPosition(kParked);
        }
    };
    auto spots = [&](const auto& list) {
        // The lists hold spot numbers counted from 1. A spot counts as dirty down to opacity 11;
        // at 10 or less it is taken as gone, without waiting for it to reach zero.
        for (int s : list) target(spots_[s - 1]->getOpacity() >= 11, spots_[s - 1]->getPosition(), 30);
    };
    switch (tool) {
        case kShower:
            spots(kShowerSpots);
            break;
        case kSoap:
            spots(kSoapSpots);
            break;
        case kSponge:
            spots(kSpongeSpots);
            break;
        case kTowel:
            for (eng::Sprite* d : drops_) target(d->isVisible(), d->getPosition(), 30);
            break;
        case kAirPump:
            for (int o : {3, 5})
                target(planeObjects_[o - 1]->getTag() < kTyreFull, planeObjects_[o - 1]->getPosition(), 30);
            break;
        case kFuel:
            target(!isDone(kFuel), planeObjects_[6]->getPosition(), 40);
            break;
        default:
            break;
    }
    // Guards the division for tools whose total is zero.
    if (total > 0) {
        // Whole percents, as the bar shows them.
        const int percent = shownCount_ * 100 / total;
        progressBar_->setPercentage(static_cast<float>(percent));
        progressLabel_->setString(numbered("%d/%d", shownCount_, total));
    }
}

void Phase3::hide_Arrow_Indication() {
    for (eng::Sprite* arrow : arrows_) arrow->setPosition(kParked);
    progressPopup_->setVisible(false);
    // Parked along with the arrows, so that no overlap is found while no tool is held.
    collider_->setPosition(kParked);
    // All four cleaning tools must be done before the panel changes. toolSwapCount_ is 1 from the
    // first set's arrival until the swap runs, so the swap is not started again afterwards.
    const bool cleaned = isDone(kShower) && isDone(kSoap) && isDone(kSponge) && isDone(kTowel);
    // A pending swap is only armed again.
    if (cleaned && toolSwapCount_ == 1) scheduleOnce(&Phase3::tool_Come_Effect, 0.5f);
}

// --- per frame and the level end ---

void Phase3::check_Tool_Complete(float /*dt*/) {
    checkFuelFilled();
    washWithShower();
    // Comes last, so a tool completed by the two steps above counts in the same frame.
    checkLevelEnd();
}

// Waits for the done flag of every tool, then acts once: the step change blocks a second run and
// makes onTouchBegan ignore new touches during the half second before view_Done.
void Phase3::checkLevelEnd() {
    for (bool d : done_)
        if (!d) return;
    if (step_ == Step::LevelEnd) return;
    if (particle_) particle_->ResetParticle(true, design(512, 384), 0);
    unschedule(&Phase3::check_Tool_Complete);
    scheduleOnce(&Phase3::view_Done, 0.5f);
    step_ = Step::LevelEnd;
}

void Phase3::view_Done(float /*dt*/) {
    // Switching the listener off drops the touch that is down: what it holds goes back.
    if (touchHeld_) endHeldTouch();
    touchListener_->setEnabled(false);
    // Runs on the settings button's own timer, 1 s from here and so about 1.5 s after the last
    // tool was found done.
    if (settingButton_) settingButton_->scheduleOnce(&SettingButton::CompletePhase, 1.0f);
}

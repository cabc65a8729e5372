// The X-ray: a black view with a lens-shaped hole through which the aircraft's inside shows, the
// fault spot it finds, and the popup in which the player joins three cut wires.
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "levels/ground_service/Phase3.h"
#include "levels/ground_service/Phase3_Common.h"
#include "shell/Helpers.h"
#include "shell/ParticleSetup.h"
#include "shell/SettingButton.h"

using namespace phase3;

namespace {

// These are the numbers OpenGL gives GL_ZERO, GL_SRC_ALPHA and GL_ONE_MINUS_SRC_ALPHA; createLens
// hands them to setBlendFunc as source and destination factors.
constexpr int kGlZero = 0;
constexpr int kGlSrcAlpha = 0x0302;
constexpr int kGlOneMinusSrcAlpha = 0x0303;

// Lower-left corners of each aircraft's 40 x 40 fault box.
const eng::Vec2 kFaultCorners[4] = {{700, 360}, {600, 340}, {690, 370}, {700, 370}};
constexpr float kFaultSize = 40.0f;

// One wire's layout and effects. The points are in design units and go through design() when the
// popup is built; joinedAt is where the left piece moves once it carries the joined picture.
struct WireColour {
    const char* name;
    eng::Vec2 leftPiece, rightPiece, leftGrip, rightGrip, joinedAt;
    const char* dragTrail;
    const char* hintTrail;
    float hintPause;
};
// Indexed by kBlue to kRed, so the rows must keep the order of those constants.
const WireColour kWires[3] = {
    {"Blue",
     {327, 348},
     {643, 431},
     {412, 294},
     {520, 471},
     {572, 345},
     "Wire_Move_Particles_Blue.plist",
     "Blue_Wire.plist",
     3.0f},
    {"Green",
     {339, 473},
     {629, 450},
     {437, 512},
     {506, 390},
     {496, 374},
     "Wire_Move_Particles_Green.plist",
     "Green_Wire.plist",
     2.0f},
    {"Red",
     {325, 443},
     {642, 409},
     {391, 516},
     {546, 476},
     {573, 342},
     "Wire_Move_Particles_Red.plist",
     "Red_Wire.plist",
     3.0f},
};
// Wire c owns places c and c + 3, and joinWire puts out both. Blue, index 0, has (410, 230) and
// (540, 530); reordering the list would silence the wrong sparks.
const eng::Vec2 kSparkPlaces[6] = {{410, 230}, {465, 480}, {405, 490}, {540, 530}, {540, 315}, {575, 310}};

// Used by findFault both for the popup's timer and for the input lock, so that the two end
// together.
constexpr float kPopupDelay = 1.0f;

// Part 1 is the left half, 2 the right half and 3 the joined wire: colour Blue with part 3 gives
// "Phs3_Blue_Wire3.png".
std::string wireImage(int colour, int part) {
    return std::string("Phs3_") + kWires[colour].name + "_Wire" + std::to_string(part) + ".png";
}

// Draws at a vertical scale of 1 on the layer and the running scene, as the capture expects.
class UnitScaleY {
public:
    // Both old scales are read before they are overwritten. The guard must be a named local,
    // because the scales return as soon as it goes out of scope.
    explicit UnitScaleY(eng::Node* layer)
        : layer_(layer), scene_(eng::Director::instance().getRunningScene()) {
        layerScale_ = layer_->getScaleY();
        layer_->setScaleY(1.0f);
        if (scene_) {
            sceneScale_ = scene_->getScaleY();
            scene_->setScaleY(1.0f);
        }
    }
    ~UnitScaleY() {
        layer_->setScaleY(layerScale_);
        // There may have been no running scene at construction, in which case only the layer was
        // changed.
        if (scene_) scene_->setScaleY(sceneScale_);
    }
    UnitScaleY(const UnitScaleY&) = delete;
    UnitScaleY& operator=(const UnitScaleY&) = delete;

private:
    eng::Node* layer_;
    eng::Node* scene_;
    float layerScale_ = 1.0f;
    float sceneScale_ = 1.0f;
};

}  // namespace

void Phase3::createLens() {
    lens_ = createSprite(this, "Phs3_Xray_Object3.png", design(1, 1), -1);
    if (isIphone5) lens_->setScaleX(0.8f * POSX);
    // Drawing it erases the capture where the lens is opaque.
    lens_->setBlendFunc(kGlZero, kGlOneMinusSrcAlpha);

    const eng::Size win = eng::Director::instance().getWinSize();
    // The texture spans the 1024 x 768 design area at the device's scale, and is centred on the
    // window.
    renderTexture_ = eng::RenderTexture::create(static_cast<int>(1024 * POSX), static_cast<int>(768 * POSY));
    renderTexture_->setPosition(win.width / 2, win.height / 2);
    addChild(renderTexture_, 2);
    // Ordinary alpha blending. Where the lens has brought the texture's alpha down to 0, whatever
    // lies beneath shows through; where alpha stayed 1, the capture covers it.
    renderTexture_->getSprite()->setBlendFunc(kGlSrcAlpha, kGlOneMinusSrcAlpha);
}

// --- the lens view ---

void Phase3::hideTyres(bool hidden) {
    // Entry 2 answers for both: entry 4 is taken to exist whenever entry 2 does.
    if (!planeObjects_[2]) return;
    planeObjects_[2]->setVisible(!hidden);
    planeObjects_[4]->setVisible(!hidden);
}

// Builds the capture afresh, without a hole. It has to run before draw_Texture, which only takes
// away from what is already in the texture.
void Phase3::clearTexture() {
    hideTyres(true);
    planeObjects_[8]->setVisible(true);
    renderTexture_->clear(0, 0, 0, 1);
    // Lives to the end of the function, so the visits and the final render all happen at a
    // vertical scale of 1.
    UnitScaleY unit(this);
    renderTexture_->begin();
    for (eng::Node* n : {static_cast<eng::Node*>(background_), static_cast<eng::Node*>(lowerStrip_),
                         static_cast<eng::Node*>(upperStrip_), static_cast<eng::Node*>(planeLayer_)})
        renderTexture_->visit(n);
    // Each spot with its own transform only: the work layer's squeeze does not apply.
    for (eng::Sprite* s : spots_) renderTexture_->visit(s);
    renderTexture_->end();
    renderTexture_->render();
}

// Cuts the lens shape out of the capture at the lens's present position. It does not clear first:
// two calls with the lens moved in between would leave two holes, which is why its callers run
// clearTexture before it.
void Phase3::draw_Texture() {
    hideTyres(true);
    UnitScaleY unit(this);
    renderTexture_->begin();
    renderTexture_->visit(lens_);
    renderTexture_->end();
    renderTexture_->render();
}

void Phase3::pickXRay() {
    // Tool numbers start at 1 and the array at 0, hence the - 1.
    eng::Sprite* xray = heldTools_[kXRay - 1];
    xray->setPosition(scenePoint_);
    stopVoiceAndEffect();
    if (!isDone(kXRay)) voiceId_ = playEffect("TIME TO EXAMINE THE PLANE .mp3");
    // The loop does not cut the voice.
    effectId_ = playEffect("Scanning Scanner.mp3", true);
    // Placed before the two drawing calls so that the first view already has its hole under the
    // tool.
    lens_->setPosition(xray->getPosition());
    clearTexture();
    draw_Texture();
}

// Runs the whole view again for the new finger position: tool, collider, lens, capture, hole, and
// then the test for the fault.
void Phase3::holdXRay() {
    eng::Sprite* xray = heldTools_[kXRay - 1];
    // The tool rides 80 units above the point, and the collider goes with the tool, so the fault
    // is met by the tool and not by the finger.
    xray->setPosition(scenePoint_.x, scenePoint_.y + 80);
    collider_->setPosition(xray->getPosition());
    // The lens drifts against the finger's distance from the centre.
    lens_->setPosition(xray->getPositionX() - (scenePoint_.x - 512) / 5, xray->getPositionY() - 1);
    clearTexture();
    draw_Texture();
    const eng::Vec2 corner = kFaultCorners[chosenPlane_ - 1];
    // The box is scaled like the picture. For plane 1 it covers 700 to 740 across and 360 to 400
    // up in design units. chosenPlane_ counts from 1 and must not exceed 4, the number of corners.
    const eng::Rect fault(corner.x * POSX, corner.y * POSY, kFaultSize * POSX, kFaultSize * POSY);
    // Once the job is done the X-ray can still be used for looking, but it no longer raises the
    // fault.
    if (!isDone(kXRay) && colliderMeets(fault)) findFault();
}

void Phase3::findFault() {
    eng::Action* blink = eng::Sequence::create(eng::Show::create(), eng::DelayTime::create(0.1),
                                               eng::Hide::create(), eng::DelayTime::create(0.1));
    // One blink takes 0.2 s, so three end after 0.6 s, before the popup starts to open at 1 s.
    redWarning_->runAction(eng::Repeat::create(blink, 3));
    hide_Arrow_Indication();
    stopSound(effectId_);
    lens_->setPosition(kParked);
    playEffect("Scanning Scanner Problem Find.mp3");
    scheduleOnce(&Phase3::open_Wire_Popup, kPopupDelay);
    // The held X-ray and its last view stay until the popup closes.
    currentTool_ = kNoTool;
    // Input stays off until the popup is open: a tool picked meanwhile would be stranded there.
    step_ = Step::FaultFound;
    lockInput(kPopupDelay);
}

void Phase3::releaseXRay() {
    lockInput(kToolLock);
    // Alpha 0 makes the whole texture transparent, so the black view vanishes at once, whereas
    // clearTexture fills with alpha 1.
    renderTexture_->clear(0, 0, 0, 0);
    planeObjects_[8]->setVisible(false);
    lens_->setPosition(kParked);
    sendHeldToolHome(kXRay, returnPoint(kXRay));
    stopSound(effectId_);
    hideTyres(false);
}

// --- the wire popup ---

void Phase3::create_Wire_Popup() {
    // Everything is built at start-up scale 0 and stays unseen until open_Wire_Popup scales the
    // layer up.
    wirePopup_ = eng::Layer::create();
    wirePopup_->setScale(0.0f);
    addChild(wirePopup_, 1000);
    eng::Sprite* backdrop = createSprite(wirePopup_, "Complete_PopupBg.png", design(512, 384), 0);
    backdrop->setScale(2 * POSX, 2 * POSY);
    createSprite(wirePopup_, "Phs3_Wire_Popup_Bg1.png", design(491, 526), 0);
    // At order 10 this picture covers the wire pieces, which are added at 0.
    createSprite(wirePopup_, "Phs3_Wire_Popup_Bg2.png", design(491, 526), 10);
    for (int c = kBlue; c <= kRed; ++c) {
        const WireColour& w = kWires[c];
        leftPieces_[c] = createSprite(wirePopup_, wireImage(c, 1), design(w.leftPiece.x, w.leftPiece.y), 0);
        rightPieces_[c] =
            createSprite(wirePopup_, wireImage(c, 2), design(w.rightPiece.x, w.rightPiece.y), 0);
    }
    for (int c = kBlue; c <= kRed; ++c) {
        const WireColour& w = kWires[c];
        leftGrips_[c] =
            createSprite(wirePopup_, "Arrow_Indication.png", design(w.leftGrip.x, w.leftGrip.y), 10);
        rightGrips_[c] =
            createSprite(wirePopup_, "Arrow_Indication.png", design(w.rightGrip.x, w.rightGrip.y), 10);
        // The grips are never drawn here: they serve as touch boxes for grabGrip and as end points
        // for the hint trails. The tag tells free, dragged and joined apart.
        for (eng::Sprite* grip : {leftGrips_[c], rightGrips_[c]}) {
            grip->setVisible(false);
            grip->setTag(kGripFree);
        }
    }
    auto particles = [this](const char* plist, eng::Vec2 p, int z) {
        eng::ParticleSystem* s = eng::ParticleSystem::create(plist);
        s->setScale(POSX, POSY);
        s->setPosition(p);
        wirePopup_->addChild(s, z);
        return s;
    };
    for (int k = 0; k < 6; ++k)
        sparks_[k] = particles("Wire_Particles.plist", design(kSparkPlaces[k].x, kSparkPlaces[k].y), 10);
    for (int c = kBlue; c <= kRed; ++c) {
        dragTrails_[c] = particles(kWires[c].dragTrail, {}, 100);
        // Kept quiet until grabGrip restarts the trail of the wire being pulled.
        dragTrails_[c]->stopSystem();
    }
    for (int c = kBlue; c <= kRed; ++c) {
        eng::ParticleSystem* hint = particles(kWires[c].hintTrail, {}, 100);
        wireHints_[c] = hint;
        // Each round jumps unseen to the left grip, waits hintPause, then glides to the right grip
        // in 1 s. That makes 4 s for Blue and Red and 3 s for Green. The grips must already exist,
        // as their positions are read here.
        hint->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::Hide::create(), eng::Place::create(leftGrips_[c]->getPosition()),
            eng::DelayTime::create(kWires[c].hintPause), eng::Show::create(),
            eng::MoveTo::create(1.0, rightGrips_[c]->getPosition()), eng::Hide::create())));
    }
}

void Phase3::open_Wire_Popup(float /*dt*/) {
    if (settingButton_) settingButton_->DisableTouch();
    playEffect(kPopupSound);
    playEffect("CONNECT THE MATCHING WIRES .mp3");
    releaseStrandedTool();
    step_ = Step::WirePopup;
    // Overshoots to 1.1 and then settles; on the wide screen the width ends at 0.8 while the
    // height returns to 1.
    wirePopup_->runAction(eng::Sequence::create(eng::ScaleTo::create(0.4, 1.1f),
                                                eng::ScaleTo::create(0.2, isIphone5 ? 0.8f : 1.0f, 1.0f)));
    Touch_Enable();
}

// While the popup is open only the grips answer: a tool still held now would never come back.
void Phase3::releaseStrandedTool() {
    // findFault has already set kNoTool, so this normally ends here.
    if (currentTool_ == kNoTool) return;
    releaseTool();
}

// Looks for a grip under the finger, wire by wire and left before right, and the first one hit
// starts the drag. draggedSide_ becomes 1 for left or 2 for right; 0 means no drag.
void Phase3::grabGrip() {
    for (int c = kBlue; c <= kRed; ++c) {
        int side = 0;
        if (leftGrips_[c]->getBoundingBox().containsPoint(workPoint_))
            side = 1;
        else if (rightGrips_[c]->getBoundingBox().containsPoint(workPoint_))
            side = 2;
        if (!side) {
            wireHints_[c]->stopSystem();
            continue;
        }
        eng::ParticleSystem* trail = dragTrails_[c];
        trail->stopAllActions();
        trail->setVisible(true);
        trail->resetSystem();
        trail->setPosition(scenePoint_);
        stopSound(effectId_);
        effectId_ = playEffect("Cable joint.mp3", true);
        (side == 1 ? leftGrips_[c] : rightGrips_[c])->setTag(kGripDragged);
        draggedSide_ = side;
        return;
    }
}

// The grips were found by the work-layer point; the pieces take the raw scene point.
void Phase3::dragGrip() {
    // The settings overlay stays out of the way during a drag and comes back below once
    // draggedSide_ is 0.
    if (settingButton_) settingButton_->HideUI();
    for (int c = kBlue; c <= kRed; ++c) {
        const bool leftDragged = leftGrips_[c]->getTag() == kGripDragged;
        const bool rightDragged = rightGrips_[c]->getTag() == kGripDragged;
        if (leftDragged || rightDragged) dragTrails_[c]->setPosition(scenePoint_);
        // A join needs the opposite half of the same colour under the finger; passing over another
        // colour's piece does nothing.
        if (draggedSide_ == 1 && leftDragged &&
            rightPieces_[c]->getBoundingBox().containsPoint(scenePoint_)) {
            joinWire(c);
            break;
        }
        if (draggedSide_ == 2 && rightDragged &&
            leftPieces_[c]->getBoundingBox().containsPoint(scenePoint_)) {
            joinWire(c);
            break;
        }
    }
    if (wiresConnected_ > 2) {
        // Input goes off for the second before the popup closes, so the held state is cleared here
        // and not left to the lift.
        touchHeld_ = false;
        eng::EventDispatcher::instance().setEnabled(false);
        if (particle_) particle_->ResetParticle(false, design(512, 384), 0);
        scheduleOnce(&Phase3::close_Wire_Popup, 1.0f);
    }
    if (draggedSide_ == 0 && settingButton_) settingButton_->ShowUI();
}

// Whichever side was dragged, the left piece turns into the joined wire and the right piece
// disappears.
void Phase3::joinWire(int colour) {
    const WireColour& w = kWires[colour];
    leftPieces_[colour]->setImage(wireImage(colour, 3));
    leftPieces_[colour]->setPosition(design(w.joinedAt.x, w.joinedAt.y));
    sparks_[colour]->stopSystem();
    sparks_[colour + 3]->stopSystem();
    rightPieces_[colour]->setVisible(false);
    eng::Sprite* grip = draggedSide_ == 1 ? leftGrips_[colour] : rightGrips_[colour];
    grip->setPosition(kParked);
    // No longer kGripDragged, so letGoGrip passes this wire by at the lift and the mark stays.
    grip->setTag(kGripJoined);
    stopSound(effectId_);
    dragTrails_[colour]->stopSystem();
    // Reset only now, because the choice of grip above still reads it.
    draggedSide_ = 0;
    ++wiresConnected_;
    playEffect(arc4random() % 2 == 0 ? "GREAT .mp3" : "GOOD JOB .mp3");
}

// Ends a drag that joined nothing: the grips never moved, so making them free again is enough to
// allow another try.
void Phase3::letGoGrip() {
    for (int c = kBlue; c <= kRed; ++c) {
        if (leftGrips_[c]->getTag() != kGripDragged && rightGrips_[c]->getTag() != kGripDragged) continue;
        dragTrails_[c]->stopSystem();
        leftGrips_[c]->setTag(kGripFree);
        rightGrips_[c]->setTag(kGripFree);
    }
    stopSound(effectId_);
    draggedSide_ = 0;
}

void Phase3::close_Wire_Popup(float /*dt*/) {
    if (settingButton_) settingButton_->EnableTouch();
    renderTexture_->clear(0, 0, 0, 0);
    playEffect(kPopupSound);
    // From here on isDone(kXRay) holds, which silences the opening voice and the fault search when
    // the tool is picked again.
    done_[kXRay - 1] = true;
    step_ = Step::Servicing;
    wirePopup_->runAction(
        eng::Sequence::create(eng::ScaleTo::create(0.2, 1.1f), eng::ScaleTo::create(0.4, 0.0f)));
    // The popup needs 0.2 + 0.4 s to shrink, so touches return only after it has gone.
    scheduleOnce(&Phase3::Touch_Enable, 1.0f);
    planeObjects_[8]->setVisible(false);
    hideTyres(false);
    lens_->setPosition(kParked);
    playEffect(kStampSound);
    // findFault let go of the tool by number only; its sprite has been out since then and goes
    // back here.
    sendHeldToolHome(kXRay, returnPoint(kXRay));
    showIconLater(kXRay);
    showDoneBadge(kXRay);
}

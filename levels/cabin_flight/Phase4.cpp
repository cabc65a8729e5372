/*
 * Runs the cockpit level as a state machine driven by touches. cockpitStep_ counts the closed
 * popups: a tap on the hotspot that is next in turn opens its popup, and the open flags then steer
 * touches into that popup's task instead of the hotspots. A finished task switches touch off and
 * schedules close_Layer, which moves the step on and shows where to go next. After the fourth
 * popup the lever becomes live, and pulling it starts a timed take-off that ends in CompletePhase.
 * The popups share draggedItem_ and doneCount_, so open_Layer resets both.
 */
#include "levels/cabin_flight/Phase4.h"

#include <algorithm>
#include <cmath>

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "shell/Helpers.h"
#include "shell/HintAnimation.h"
#include "shell/ImageChangeAction.h"
#include "shell/ParticleSetup.h"
#include "shell/SettingButton.h"
#include "shell/SoundAction.h"
#include "shell/Vocabulary.h"
#include "shell/globals.h"
#include "shell/host/ScreenNames.h"

namespace {

using shell::design;
using shell::numbered;
using shell::playEffect;

// The repeat count of the endless cycles: the largest unsigned 32-bit number.
constexpr unsigned kEndless = 4294967295u;

// The hotspots of popups 1 to 4, in the layer's space (left, bottom, width, height).
const eng::Rect kHotspots[Phase4::kPopups] = {
    {310, 630, 400, 150}, {720, 160, 210, 180}, {80, 160, 310, 200}, {420, 320, 190, 130}};

// The voice file and the seconds that go with it to SoundAction when a popup opens. Row popup - 1
// belongs to a popup, so the order of the table must follow the popup numbers.
struct PopupVoice {
    const char* file;
    float seconds;
};
const PopupVoice kInstructions[Phase4::kPopups] = {
    {"TURN ON ALL THE SWITCHES FIRST .mp3", 2.4f},
    {"PUT THE RIGHT FIGURE IN THE SCREEN .mp3", 2.3f},
    {"PUT THE CORRECT FIGURE ON THE RADAR .mp3", 2.35f},
    {"Adjust the faders.mp3", 2.35f},
};

// Where the hint blinks once popup n (1 to 3) has closed: the next hotspot.
eng::Vec2 nextHotspotHint(int closed) {
    // closed is the popup just finished, so the point belongs to the one after it. With I5_Width
    // at 0, case 1 gives (830, 240), inside popup 2's hotspot of x 720 to 930 and y 160 to 340.
    // Popup 4 has no hotspot after it, and close_Layer does not call this for it.
    switch (closed) {
        case 1:
            return design(830 + 2.5f * I5_Width, 240);
        case 2:
            return design(210 - 2.5f * I5_Width, 270);
        default:
            return design(520, 280);
    }
}

// Two rows of four, top row first. toggleSwitches walks them in this order, and the opening hint
// points at index 0.
const eng::Vec2 kSwitchAt[Phase4::kSwitches] = {{312, 475}, {443, 475}, {574, 475}, {706, 475},
                                                {312, 283}, {443, 283}, {574, 283}, {706, 283}};
// Index k ties a figure to its home here and to its target in the two tables below; figure and
// target both get tag k + 1, which is what a drop is matched on. Popups 2 and 3 share these homes.
const eng::Vec2 kFigureHomes[Phase4::kFigures] = {{165, 530}, {165, 395}, {175, 265}};
const eng::Vec2 kScreenTargetsAt[Phase4::kFigures] = {{688, 302}, {701, 498}, {530, 345}};
const eng::Vec2 kRadarTargetsAt[Phase4::kFigures] = {{700, 435}, {500, 525}, {545, 280}};
// Middles of the tracks. Knobs and lights are placed relative to them, so moving a track here
// moves its whole fader, except for the opening hint, whose x of 320 is written out in
// startPopupHint.
const eng::Vec2 kFaderTracksAt[Phase4::kFaders] = {{325, 353}, {452, 353}, {580, 353}, {708, 353}};
// A knob travels this far above and below its track's middle.
constexpr float kKnobTravel = 130.0f;
// A dragged figure floats this far above the finger.
constexpr float kFigureLift = 80.0f;
// Centres within this distance on both axes place a figure on its target.
constexpr float kMatchDistance = 20.0f;

const eng::Color3B kFigureColour{231, 72, 231};
const char* const kFigureFont = "Arial Rounded MT Bold";
const char* const kMarkFont = "Arial Rounded MT bold";

const char* const kTapButton = "tap button.mp3";
const char* const kSwitchOff = "Phs4_Switch_Object2.png";
const char* const kSwitchOn = "Phs4_Switch_Object3.png";
const char* const kLightRed = "Phs4_Up_Button_Light_Red.png";
const char* const kLightGreen = "Phs4_Up_Button_Light_Green.png";

// A figure's value: 1 to 99 from the platform's source.
int drawValue() { return static_cast<int>(arc4random() % 99 + 1); }

eng::Label* figureLabel(const std::string& text, float size) {
    eng::Label* label = eng::Label::createWithSystemFont(text, kFigureFont, size);
    label->setScale(POSX, POSY);
    return label;
}

// The small "o" beside a screen number, as the number's child.
eng::Label* addMark(eng::Label* number) {
    eng::Label* mark = eng::Label::createWithSystemFont("o", kMarkFont, 30);
    const eng::Size size = number->getContentSize();
    // The offset starts from the number's own text size, so the mark sits further right beside 42
    // than beside 7.
    mark->setPosition(design(size.width + 5, size.height - 30));
    number->addChild(mark);
    return mark;
}

}  // namespace

eng::Scene* Phase4::createScene() { return eng::sceneWith<Phase4>(); }

Phase4::Phase4() { setClassName("Phase4"); }

Phase4::~Phase4() = default;

// The order matters: the overlays must exist before the first hint blinks, and the sprites before
// applyWideScreenLayout stretches them. The popups are built up front at scale 0, so opening one
// creates no labels or sprites.
bool Phase4::init() {
    if (!Layer::init()) return false;
    addOverlays();
    createSprites();
    // This point lies inside popup 1's hotspot, x 310 to 710 and y 630 to 780, the one that
    // answers while cockpitStep_ is 0.
    hintLayer_->BlinkHint(design(500, 650), 1.5f);
    buildPopups();
    registerListeners();
    applyWideScreenLayout();
    return true;
}

void Phase4::addOverlays() {
    const shell::OpenedLevel opened = shell::openLevel(this, {ScreenName::Phase4, {1000, 1000, 99}});
    hintLayer_ = opened.hint;
    particleSetup_ = opened.particle;
    settingButton_ = opened.settings;
}

void Phase4::createSprites() {
    outsideView_ = createSprite(this, "Phs4_Bg1.png", design(468, 812));
    cloud1_ = createSprite(this, "Cloud_Move.png", design(330, 620));
    // Both clouds wait at scale 0 until takeOff starts their cycle, which grows them and brings
    // them back to 0.
    cloud1_->setScale(0);
    cloud2_ = createSprite(this, "Cloud_Move.png", design(620, 680));
    cloud2_->setScale(0);
    cockpitFront_ = createSprite(this, "Phs4_Bg_Front.png", design(512, 384));
    takeOffLever_ = createSprite(this, "Phs4_Bg_Front_Object_Anim1.png", design(527, 220));
}

void Phase4::buildPopups() {
    create_Switch_Popup();
    create_Scanning();
    create_Map();
    create_Up_Button_Popup();
}

void Phase4::registerListeners() {
    // The first hotspot takes touches at once.
    input_ = shell::listenAsLevel(this, &Phase4::EnabledKeyBack);
}

// The layer shrinks to 0.8 of its width while the outside view and the cockpit front grow by 1.3.
// Together that is 0.8 * 1.3 = 1.04, so these two end slightly wider than usual and the rest is
// drawn narrower. Touches go through convertToNodeSpace, so the hit tests need no correction for
// this scale.
void Phase4::applyWideScreenLayout() {
    if (!isIphone5) return;
    setScaleX(0.8f);
    outsideView_->setScaleX(1.3f * POSX);
    cockpitFront_->setScaleX(1.3f * POSX);
}

void Phase4::onKeyReleased(eng::KeyCode, eng::Event*) {}

void Phase4::EnabledKeyBack(float) { input_.keys->setEnabled(true); }

void Phase4::Touch_Enable(float) { input_.touch->setEnabled(true); }

// Hands Touch_Enable to the shell as the call that turns touch back on, so a lock started here
// ends by itself. A bare setEnabled(false) has no such end and needs a later lock or a scheduled
// Touch_Enable.
void Phase4::lockTouch(float seconds) {
    shell::lockInput(this, input_.touch, &Phase4::Touch_Enable, seconds);
}

// --- the popups' plumbing ---

eng::Layer* Phase4::popupLayer(int popup) const {
    // The members are read at call time, so this is valid once buildPopups has run. popup must be
    // 1 to 4, as it is used as an index without a check.
    eng::Layer* const layers[kPopups] = {switchPopup_, screenPopup_, radarPopup_, faderPopup_};
    return layers[popup - 1];
}

// Returns a reference, so open_Layer and close_Layer change the member itself through it. The
// range is 1 to 4, as for popupLayer.
bool& Phase4::openFlag(int popup) {
    bool* const flags[kPopups] = {&isSwitchPopupOpen_, &isScreenPopupOpen_, &isRadarPopupOpen_,
                                  &isFaderPopupOpen_};
    return *flags[popup - 1];
}

// A full-screen layer at z 100, invisible at scale 0 until it is opened, with its backdrop.
eng::Layer* Phase4::newPopup(float backdropScale) {
    eng::Layer* popup = eng::Layer::create();
    addChild(popup, 100);
    popup->setScale(0);
    eng::Sprite* backdrop = createSprite(popup, "EP_Transparent_Bg.png", design(512, 384));
    backdrop->setScale(backdropScale * POSX, backdropScale * POSY);
    return popup;
}

void Phase4::open_Layer(int popup) {
    // Progress must not carry over from the popup before. After the eight switches doneCount_
    // stands at 8, and a figure popup starting from there would count as complete at its first
    // placement.
    draggedItem_ = 0;
    doneCount_ = 0;
    // Menu stays live while a popup is open: a player who cannot finish its task must still be
    // able to leave the level.
    lockTouch(1.0f);
    startPopupHint(popup);
    openFlag(popup) = true;
    const PopupVoice& voice = kInstructions[popup - 1];
    popupLayer(popup)->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(0.3, 1.1f), SoundAction::create("Zoom In.mp3", 0.26f, 0)),
        eng::ScaleTo::create(0.2, 1.0f), SoundAction::create(voice.file, voice.seconds, 0)));
}

void Phase4::startPopupHint(int popup) {
    // Slides from one node to its partner, 50 design units below both centres. Node positions are
    // already scaled, so just the offset is multiplied by POSY.
    const auto slide = [this](const eng::Node* from, const eng::Node* to) {
        const eng::Vec2 a = from->getPosition();
        const eng::Vec2 b = to->getPosition();
        hintLayer_->OneWayHintAnimation(0.3f, a.x, a.y - 50 * POSY, b.x, b.y - 50 * POSY, -1, 2);
    };
    switch (popup) {
        case 1:
            hintLayer_->BlinkHint(switches_[0]->getPosition() + design(40, -40), 0.6f);
            break;
        case 2:
            slide(screenFigures_[0], screenTargets_[0]);
            break;
        case 3:
            slide(radarFigures_[0], radarTargets_[0]);
            break;
        default:
            // Runs up the first fader, whose track stands at x 325 and whose knob travels between
            // y 223 and 483.
            hintLayer_->OneWayHintAnimation(0.3f, 320 * POSX, 229 * POSY, 320 * POSX, 470 * POSY, -1, 2);
    }
}

// The popup asks for its own closing: the number travels by value, so nothing freed in between
// can be read when the call runs.
void Phase4::closeAfter(int popup, float seconds) {
    runAction(eng::Sequence::create(eng::DelayTime::create(seconds),
                                    eng::CallFunc::create([this, popup] { close_Layer(popup); })));
}

// Runs a while after the task is done, with touch still off from the finishing step; lockTouch is
// what gives it back, after the zoom-out of 0.2 + 0.3 seconds. cockpitStep_ takes the popup's own
// number: closing popup 2 sets it to 2, which is what hotspotTest wants for popup 3.
void Phase4::close_Layer(int popup) {
    settingButton_->EnableTouch();
    lockTouch(1.0f);
    cockpitStep_ = popup;
    // Popup 4 is left out because dragKnob has already played its praise and armTakeOff follows
    // with a voice of its own. The lowest random bit picks one of the two lines.
    if (popup < kPopups) playEffect((arc4random() & 1u) ? "GOOD JOB .mp3" : "YOU DID GREAT .mp3");
    openFlag(popup) = false;
    // The layer shrinks back to scale 0 and is not removed, so the pointers to its labels and
    // sprites stay valid.
    popupLayer(popup)->runAction(eng::Sequence::create(
        eng::ScaleTo::create(0.2, 1.1f),
        eng::Spawn::create(eng::ScaleTo::create(0.3, 0.0f), SoundAction::create("Zoom Out.mp3", 0.3f, 0))));
    if (popup < kPopups) {
        hintLayer_->BlinkHint(nextHotspotHint(popup), 0.8f);
    } else {
        armTakeOff();
    }
}

// --- popup 1: the switches ---

void Phase4::create_Switch_Popup() {
    switchPopup_ = newPopup(2);
    createSprite(switchPopup_, "Phs4_Switch_Panel.png", design(515, 371));
    for (int i = 0; i < kSwitches; ++i)
        switches_[i] = createSprite(switchPopup_, kSwitchOff, design(kSwitchAt[i].x, kSwitchAt[i].y));
}

// Flips the switch under the finger and keeps the number of lit ones in doneCount_. The tag holds
// the state, and it is first set at the first flip, so the test is against kOn and not for kOff.
// With 7 lit, turning one off leaves 6, and two more flips on are needed to finish.
void Phase4::toggleSwitches(const eng::Vec2& point) {
    for (eng::Sprite* s : switches_) {
        if (!s->getBoundingBox().containsPoint(point)) continue;
        if (s->getTag() != kOn) {
            hintLayer_->HideHint();
            ++doneCount_;
            playEffect("Switch on.mp3");
            s->setTexture(kSwitchOn);
            s->setTag(kOn);
            // Touch returns after half a second, except at the eighth switch: there it stays off
            // through the one-second wait of closeAfter, until the lock in close_Layer ends.
            input_.touch->setEnabled(false);
            if (doneCount_ < kSwitches) {
                scheduleOnce(&Phase4::Touch_Enable, 0.5f);
            } else {
                particleSetup_->ResetParticle(false, design(512, 384), 0);
                closeAfter(1, 1.0f);
            }
            return;
        }
        // Turned off again: the touch goes on to the switches after it.
        --doneCount_;
        playEffect("Switch on.mp3");
        s->setTexture(kSwitchOff);
        s->setTag(kOff);
        lockTouch(0.5f);
    }
}

// --- popups 2 and 3: the figures ---

void Phase4::create_Scanning() {
    screenPopup_ = newPopup(1);
    createSprite(screenPopup_, "Phs4_Map_Panel1.png", design(183, 384));
    createSprite(screenPopup_, "Phs4_Scanning.png", design(575, 372));
    for (int k = 0; k < kFigures; ++k) figureHomes_[k] = design(kFigureHomes[k].x, kFigureHomes[k].y);
    for (int k = 0; k < kFigures; ++k) {
        // Figure and target get this one text, so the player can pair them by sight, while the
        // code pairs them by tag.
        const std::string text = numbered("%d", drawValue());
        eng::Label* target = figureLabel(text, 60);
        target->setTag(k + 1);
        screenPopup_->addChild(target);
        eng::Label* figure = figureLabel(text, 60);
        figure->setTag(k + 1);
        figure->setColor(kFigureColour);
        figure->setPosition(figureHomes_[k]);
        // z 10 lifts the figures over the targets, which are added without a z of their own, so a
        // dragged figure passes above them.
        screenPopup_->addChild(figure, 10);
        screenTargetMarks_[k] = addMark(target);
        screenFigureMarks_[k] = addMark(figure);
        // The mark is a label of its own and is coloured separately. The target's mark keeps its
        // first colour until placeFigure changes it.
        screenFigureMarks_[k]->setColor(kFigureColour);
        screenTargets_[k] = target;
        screenFigures_[k] = figure;
    }
    for (int k = 0; k < kFigures; ++k)
        screenTargets_[k]->setPosition(design(kScreenTargetsAt[k].x, kScreenTargetsAt[k].y));
}

// Built like create_Scanning, but with two numbers per label and no marks: a = 7 and b = 42 put
// "7,42" on both figure and target. It fills figureHomes_ with the same values again, so it makes
// no difference which of the two popups is built last.
void Phase4::create_Map() {
    radarPopup_ = newPopup(1);
    createSprite(radarPopup_, "Phs4_Map_Panel1.png", design(162, 384));
    createSprite(radarPopup_, "Phs4_Map.png", design(570, 373));
    for (int k = 0; k < kFigures; ++k) figureHomes_[k] = design(kFigureHomes[k].x, kFigureHomes[k].y);
    for (int k = 0; k < kFigures; ++k) {
        const int a = drawValue();
        const int b = drawValue();
        const std::string text = numbered("%d,%d", a, b);
        eng::Label* figure = figureLabel(text, 35);
        figure->setTag(k + 1);
        figure->setPosition(figureHomes_[k]);
        figure->setColor(kFigureColour);
        radarPopup_->addChild(figure, 10);
        eng::Label* target = figureLabel(text, 35);
        target->setTag(k + 1);
        radarPopup_->addChild(target);
        radarFigures_[k] = figure;
        radarTargets_[k] = target;
    }
    for (int k = 0; k < kFigures; ++k)
        radarTargets_[k]->setPosition(design(kRadarTargetsAt[k].x, kRadarTargetsAt[k].y));
}

// Takes the first figure whose box holds the point and records it as k + 1, since 0 in
// draggedItem_ means nothing is held. The array reference fixes the length at kFigures, so the
// same code serves both figure popups.
void Phase4::pickFigure(eng::Label* const (&figures)[kFigures], const eng::Vec2& point) {
    for (int k = 0; k < kFigures; ++k) {
        if (!figures[k]->getBoundingBox().containsPoint(point)) continue;
        hintLayer_->HideHint();
        playEffect(kTapButton);
        draggedItem_ = k + 1;
        return;
    }
}

// Moves the held figure and places it as soon as it is close enough, without waiting for the
// finger to lift. Distance is checked per axis, so the match area is a square: with the target at
// (700, 435) a figure at (715, 420) fits, while one at (721, 435) does not. An item must be held,
// because draggedItem_ - 1 is the index.
void Phase4::dragFigure(eng::Label* const (&figures)[kFigures], eng::Label* const (&targets)[kFigures],
                        int popup) {
    eng::Label* figure = figures[draggedItem_ - 1];
    // The match uses the figure's centre and not the finger: with POSY at 1, the finger is at y
    // 355 when the figure reaches a target at y 435.
    figure->setPosition(touchPoint_.x, touchPoint_.y + kFigureLift * POSY);
    for (eng::Label* target : targets) {
        if (target->getTag() != figure->getTag()) continue;
        const eng::Vec2 d = figure->getPosition() - target->getPosition();
        if (std::fabs(d.x) <= kMatchDistance && std::fabs(d.y) <= kMatchDistance) {
            placeFigure(figure, target, popup);
            return;
        }
    }
}

void Phase4::placeFigure(eng::Label* figure, eng::Label* target, int popup) {
    ++doneCount_;
    playEffect("Number Put.mp3");
    target->setColor(figure->getColor());
    // Radar targets have no mark, hence the test for popup 2. Tags start at 1 and the array at 0.
    if (popup == 2) screenTargetMarks_[target->getTag() - 1]->setColor(figure->getColor());
    figure->setPosition(shell::kParked);
    // Ends the drag under a finger that is still down: further moves do nothing, and lifting it
    // does not send the parked figure home.
    draggedItem_ = 0;
    if (doneCount_ < kFigures) return;
    input_.touch->setEnabled(false);
    particleSetup_->ResetParticle(false, design(512, 384), 0.5f);
    closeAfter(popup, 1.5f);
}

void Phase4::releaseFigure(eng::Label* const (&figures)[kFigures]) {
    // draggedItem_ picks both the figure and its home, so it must be cleared after this line. The
    // caller makes sure it is not 0.
    figures[draggedItem_ - 1]->runAction(eng::MoveTo::create(0.2, figureHomes_[draggedItem_ - 1]));
    draggedItem_ = 0;
}

// --- popup 4: the faders ---

void Phase4::create_Up_Button_Popup() {
    faderPopup_ = newPopup(2);
    createSprite(faderPopup_, "Phs4_Up_Button_Panel.png", design(516, 372));
    for (int k = 0; k < kFaders; ++k) {
        faderTracks_[k] = createSprite(faderPopup_, "Phs4_Up_Button_Object1.png", eng::Vec2());
        faderKnobs_[k] = createSprite(faderPopup_, "Phs4_Up_Button_Object2.png", eng::Vec2());
        faderLights_[k] = createSprite(faderPopup_, kLightRed, eng::Vec2());
    }
    for (int k = 0; k < kFaders; ++k) {
        faderTracks_[k]->setPosition(design(kFaderTracksAt[k].x, kFaderTracksAt[k].y));
        const eng::Vec2 track = faderTracks_[k]->getPosition();
        // The knob starts ten units above its lower stop of -130, and the light sits above the
        // upper stop of 130. For a track at y 353 that is 233 for the knob and 533 for the light.
        faderKnobs_[k]->setPosition(track + design(3, -120));
        faderLights_[k]->setPosition(track + design(0, 180));
    }
}

void Phase4::pickKnob(const eng::Vec2& point) {
    for (int k = 0; k < kFaders; ++k) {
        if (!faderKnobs_[k]->getBoundingBox().containsPoint(point)) continue;
        hintLayer_->HideHint();
        // Arms the arrival sound again, so a knob picked up at the top can play it once more.
        isFaderUpPlayed_ = false;
        playEffect(kTapButton);
        draggedItem_ = k + 1;
        return;
    }
}

// Follows the finger vertically, clamped to the track; x is left alone. With the middle at 353,
// POSY at 1 and the finger at 600, y becomes 483, the upper stop, and the light turns green. At
// 482 it is red again.
void Phase4::dragKnob() {
    const int k = draggedItem_ - 1;
    eng::Sprite* knob = faderKnobs_[k];
    const float middle = faderTracks_[k]->getPositionY();
    const float travel = kKnobTravel * POSY;
    const float y = std::min(std::max(touchPoint_.y, middle - travel), middle + travel);
    knob->setPositionY(y);
    if (y >= middle + travel) {
        // Moves keep coming while the finger stays beyond the stop; the flag limits the sound to
        // one per arrival.
        if (!isFaderUpPlayed_) {
            playEffect("Fader up.mp3");
            isFaderUpPlayed_ = true;
        }
        knob->setTag(kOn);
        faderLights_[k]->setTexture(kLightGreen);
    } else {
        isFaderUpPlayed_ = false;
        // Pulling a knob down takes back its on state, so the four must be up at the same moment
        // to finish.
        knob->setTag(kOff);
        faderLights_[k]->setTexture(kLightRed);
    }
    if (!allKnobsUp()) return;
    input_.touch->setEnabled(false);
    particleSetup_->ResetParticle(false, design(512, 384), 0);
    playEffect("YOU DID GREAT .mp3");
    closeAfter(4, 1.0f);
    // With no item held, later moves of the same finger do not reach dragKnob, so the closing is
    // not scheduled again.
    draggedItem_ = 0;
}

// Reads the tags dragKnob writes. A running count would not do here, since a knob at the top sets
// its tag again with each further move.
bool Phase4::allKnobsUp() const {
    for (const eng::Sprite* knob : faderKnobs_)
        if (knob->getTag() != kOn) return false;
    return true;
}

// --- touches ---

void Phase4::storeTouch(eng::Touch* touch) { touchPoint_ = convertToNodeSpace(touch->getLocation()); }

// One branch runs per touch, so the hotspots cannot be hit while a popup is open.
bool Phase4::onTouchBegan(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    if (isSwitchPopupOpen_) {
        toggleSwitches(touchPoint_);
    } else if (isScreenPopupOpen_) {
        pickFigure(screenFigures_, touchPoint_);
    } else if (isRadarPopupOpen_) {
        pickFigure(radarFigures_, touchPoint_);
    } else if (isFaderPopupOpen_) {
        pickKnob(touchPoint_);
    } else {
        hotspotTest(touchPoint_);
    }
    return true;
}

// A hotspot answers when it is hit and its popup is next: at cockpitStep_ 1 popup 2 opens, and
// taps on the other three do nothing. The lever answers at step 4. takeOff then sets 5, which fits
// neither test, so it cannot be started twice.
void Phase4::hotspotTest(const eng::Vec2& point) {
    for (int n = 1; n <= kPopups; ++n) {
        const eng::Rect& r = kHotspots[n - 1];
        // The table is in design units and the touch point is in the layer's scaled ones, so the
        // rectangle is scaled before the test.
        const eng::Rect spot(r.origin.x * POSX, r.origin.y * POSY, r.size.width * POSX, r.size.height * POSY);
        if (!spot.containsPoint(point)) continue;
        if (cockpitStep_ != n - 1) continue;
        hintLayer_->HideHint();
        open_Layer(n);
        return;
    }
    if (cockpitStep_ == kPopups && takeOffLever_->getBoundingBox().containsPoint(point)) takeOff();
}

void Phase4::onTouchMoved(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    // This also covers the switch popup, where touches flip switches and no item is ever held.
    if (draggedItem_ == 0) return;
    if (isScreenPopupOpen_) {
        dragFigure(screenFigures_, screenTargets_, 2);
    } else if (isRadarPopupOpen_) {
        dragFigure(radarFigures_, radarTargets_, 3);
    } else if (isFaderPopupOpen_) {
        dragKnob();
    }
}

// A cancelled touch ends here too: a held figure slides home and a knob stays where it is.
void Phase4::onTouchEnded(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    // A figure that was just placed has left draggedItem_ at 0 and must stay parked, so the check
    // is needed. A knob keeps its position and just has to be let go.
    if (isScreenPopupOpen_ && draggedItem_ != 0) {
        releaseFigure(screenFigures_);
    } else if (isRadarPopupOpen_ && draggedItem_ != 0) {
        releaseFigure(radarFigures_);
    } else if (isFaderPopupOpen_) {
        draggedItem_ = 0;
    }
    eng::logf("Phase4 touch %.0f %.0f", touchPoint_.x, touchPoint_.y);
}

// --- the take-off ---

void Phase4::armTakeOff() {
    // Asks for a longer lock than the one second close_Layer has just set, so the voice can start
    // before the lever answers.
    lockTouch(3.0f);
    playEffect("IT'S TIME TO TAKE OFF DON'T FORGET TO FASTEN YOUR SIT BELTS .mp3");
    hintLayer_->BlinkHint(takeOffLever_->getPosition() + design(30, 0), 2.0f);
    eng::Animation* flash = eng::Animation::create({"Phs4_Bg1.png", "Phs4_Bg2.png"}, 0.3);
    // This loop goes on during the take-off, because takeOff adds its slide to the same sprite
    // without stopping it.
    outsideView_->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.0), eng::Repeat::create(eng::Animate::create(flash), kEndless)));
}

void Phase4::takeOff() {
    playEffect(kTapButton);
    hintLayer_->HideHint();
    takeOffLever_->runAction(eng::Sequence::create(
        ImageChangeAction::create("Phs4_Bg_Front_Object_Anim2.png", 0), eng::DelayTime::create(0.1),
        ImageChangeAction::create("Phs4_Bg_Front_Object_Anim3.png", 0)));
    // The slide lasts 10 seconds and view_Done comes after 9, so the view is still moving, about
    // 720 of the 800 units down, when the ending begins.
    outsideView_->runAction(eng::MoveBy::create(10.0, design(0, -800)));
    // The four moves add up to zero, so the shake of 0.2 seconds can repeat without the cockpit
    // drifting away.
    cockpitFront_->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::MoveBy::create(0.05, design(1, -1)), eng::MoveBy::create(0.05, design(-1, 1)),
        eng::MoveBy::create(0.05, design(-1, 1)), eng::MoveBy::create(0.05, design(1, -1)))));
    playEffect("Plane take Off.mp3");
    for (eng::Sprite* cloud : {cloud1_, cloud2_}) {
        // A round takes 3 seconds: the cloud sinks 400 units, growing for the first 2, then
        // shrinks to nothing and jumps back up. The scale goes to 0 before the jump, so the return
        // is not seen. After the first delay, rounds begin at 2, 5 and 8 seconds.
        eng::Action* cycle =
            eng::Sequence::create(eng::Spawn::create(eng::MoveBy::create(3.0, design(0, -400)),
                                                     eng::ScaleTo::create(2.0, 2 * POSX, 2 * POSY)),
                                  eng::ScaleTo::create(0, 0.0f), eng::MoveBy::create(0, design(0, 400)));
        cloud->runAction(
            eng::Sequence::create(eng::DelayTime::create(2.0), eng::Repeat::create(cycle, kEndless)));
    }
    scheduleOnce(&Phase4::view_Done, 9.0f);
    cockpitStep_ = kTakingOff;
}

void Phase4::view_Done(float) {
    eng::Audio::instance().stopAllEffects();
    cockpitFront_->stopAllActions();
    // The shake can be stopped one unit off centre, so the front goes back to the place
    // createSprites gave it.
    cockpitFront_->setPosition(design(512, 384));
    particleSetup_->ResetParticle(true, shell::windowCentre(), 0);
    // Leaves the particles a second on screen before the level is reported as complete.
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0),
                                    eng::CallFunc::create([this] { completeLevel(); })));
}

void Phase4::completeLevel() { settingButton_->CompletePhase(); }

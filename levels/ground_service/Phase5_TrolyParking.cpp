/*
 * Lets the player draw a path of cells from each trolley to its stand, then drives the trolleys
 * along the paths. init takes the sub-level from Phase5_Level and loads its layout before creating
 * the sprites placed by it. A touch selects a trolley or cuts a path, moves extend, cut or restart
 * the selected path, and the lift checks whether all are connected; if so, progress is saved and
 * the drive is scheduled. pathCells_, cellPathIndex_, pathTurns_, pathLength_ and the cell boxes'
 * tags describe the same paths and must change together. The last arrival leads back to the
 * picker.
 */
#include "levels/ground_service/Phase5_TrolyParking.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Particles.h"
#include "engine/Settings.h"
#include "levels/ground_service/Phase5_LevelSelection.h"
#include "shell/Helpers.h"
#include "shell/LevelScaffold.h"
#include "shell/Listeners.h"
#include "shell/ParticleSetup.h"
#include "shell/SettingButton.h"
#include "shell/SoundAction.h"
#include "shell/TransitionRoundFade.h"
#include "shell/Vocabulary.h"
#include "shell/globals.h"
#include "shell/host/ScreenNames.h"

using shell::kParked;
using shell::numbered;
using shell::playEffect;
using trolley::Direction;

namespace {

const char* const kMoveSound = "trolly move.mp3";
const char* const kMusic = "trolly music.mp3";
const char* const kIntroVoice = "help the plane to reached it's destination.mp3";
// The first cell of a path is the one the trolley already stands on, so this is a short wait
// before it sets off.
constexpr float kFirstStepSeconds = 0.4f;
constexpr float kStepSeconds = 0.8f;

// Piece 0 is the straight one and 1 to 4 are the corners; t picks the colour.
std::string pieceImage(int t, int piece) { return numbered("Ph5_size1_color%d_connnect_%d.png", t, piece); }

// The way a trolley faces to head in direction d.
float facing(int d) {
    // Degrees clockwise from up. kUp and kNone both end in the default, 0.
    switch (d) {
        case trolley::kRight:
            return 90;
        case trolley::kLeft:
            return -90;
        case trolley::kDown:
            return 180;
        default:
            return 0;
    }
}

bool isHorizontal(int d) { return d == trolley::kRight || d == trolley::kLeft; }

// kNone matches no case, so the first step out of a start cell may go any way.
bool isReverse(int d, int before) {
    return (d == trolley::kRight && before == trolley::kLeft) ||
           (d == trolley::kLeft && before == trolley::kRight) ||
           (d == trolley::kUp && before == trolley::kDown) || (d == trolley::kDown && before == trolley::kUp);
}

// How the head cell is drawn when the path leaves it in direction d, having entered it in
// direction `before`: the piece image, its rotation, whether it sits one unit higher, and the
// turn the trolley will make.
struct StepLook {
    int piece;
    float rotation;
    bool raised;
    // In degrees, positive clockwise; step stores it in pathTurns_ for the drive.
    int turn;
};

// Each corner piece serves both ways through it: piece 1 joins the bottom and right sides, so it
// is used for up then right (+90) and for left then down (-90). The choices below test one earlier
// direction and take the other for granted, which holds only because step refuses reversals first.
StepLook stepLook(int d, int before) {
    if (before == trolley::kNone || before == d) return {0, isHorizontal(d) ? 90.0f : 0.0f, false, 0};
    switch (d) {
        case trolley::kRight:
            return before == trolley::kUp ? StepLook{1, 0, true, +90} : StepLook{4, 0, true, -90};
        case trolley::kLeft:
            return before == trolley::kUp ? StepLook{2, 0, true, -90} : StepLook{3, 0, true, +90};
        case trolley::kUp:
            return before == trolley::kRight ? StepLook{3, 0, true, -90} : StepLook{4, 0, true, +90};
        default:  // down
            return before == trolley::kRight ? StepLook{2, 0, true, +90} : StepLook{1, 0, true, -90};
    }
}

}  // namespace

eng::Scene* Phase5_TrolyParking::scene() { return eng::sceneWith<Phase5_TrolyParking>(); }

Phase5_TrolyParking::Phase5_TrolyParking() { setClassName("Phase5_TrolyParking"); }

Phase5_TrolyParking::~Phase5_TrolyParking() = default;

bool Phase5_TrolyParking::init() {
    if (!Layer::init()) return false;
    addOverlays();
    loadLayout();
    createPictures();
    createCells();
    createTrolleys();
    createMarkers();
    playIntroVoice();
    startHandHint();
    createIntroBanner();
    applyWideScreenLayout();
    return true;
}

void Phase5_TrolyParking::addOverlays() {
    shell::LevelOpening opening{ScreenName::Phase5_TrolyParking, {}};
    // One above the arrival sparkles at 10000, so the settings stay on top.
    opening.overlays.settingsZ = 10001;
    settingButton_ = shell::openLevel(this, opening).settings;
    subLevel_ = Phase5_Level;
    // Touches reach the listeners in draw order, whenever they were registered: registered here,
    // the listener is there for the lock.
    registerListeners();
    // Outlasts the intro banner, which has shrunk away after 1.75 s.
    SetTouchOffWithDuration(3.0f);
    particle_ = shell::addOverlay<ParticleSetup>(this, 100);
}

void Phase5_TrolyParking::loadLayout() {
    // Only the picker opens the puzzle, with 1 to 20; anything else plays the first layout
    // rather than an empty board that could never be solved.
    if (subLevel_ < 1 || subLevel_ > trolley::kSubLevels) {
        eng::logf("trolley puzzle: no sub-level %d, playing 1", subLevel_);
        subLevel_ = 1;
    }
    posX_ = POSX;
    posY_ = POSY;
    const trolley::Layout& layout = trolley::layoutOf(subLevel_);
    // The smaller count wins, so neither the tables nor the layout are read past what the layout
    // provides. subLevel_ has to be in range by now, as it indexes both.
    cellCount_ = std::min(LevelMaxBox[subLevel_], layout.cellCount);
    trolleyCount_ = std::min(LevelMaxTroly[subLevel_], layout.trolleyCount);
    // Cells and trolleys count from 1, so a 0 in the path arrays can mean no cell.
    for (int c = 1; c <= cellCount_; ++c)
        cellPosition_[c] = {layout.centres[c].x * posX_, layout.centres[c].y * posY_};
    for (int t = 1; t <= trolleyCount_; ++t) {
        startCell_[t] = layout.trolleys[t].start;
        standCell_[t] = layout.trolleys[t].stand;
        trolleyRotation_[t] = layout.trolleys[t].trolleyRotation;
        standRotation_[t] = layout.trolleys[t].standRotation;
    }
    boxScale_ = layout.boxScale;
    spriteScale_ = layout.spriteScale;
    pieceScale_ = layout.pieceScale;
}

void Phase5_TrolyParking::createPictures() {
    const eng::Vec2 centre = shell::design(512, 384);
    background_ = createSprite(this, "Ph5_bg-ipad.png", centre, 0);
    mapPicture_ = createSprite(this, numbered("Ph5_LevelMap_%d.png", subLevel_), centre, 0);
}

// Gives each cell three sprites: an unseen box that is the touch area and whose tag holds the
// cell's state, the path piece, and under it a stub that leads towards the next cell.
void Phase5_TrolyParking::createCells() {
    const float pieceScale = AVGSCALE * pieceScale_;
    for (int c = 1; c <= cellCount_; ++c) {
        eng::Sprite* box = createSprite(this, "Ph5_DummyBox.png", cellPosition_[c], 1);
        box->setScale(posX_ * boxScale_, posY_ * boxScale_);
        box->setColor({255, 0, 0});
        box->setTag(kFreeCell);
        box->setVisible(false);
        cellBox_[c] = box;

        // The picture is only a placeholder: drawStep puts in the right colour and shape before
        // showing it.
        eng::Sprite* piece = createSprite(this, pieceImage(1, 0), cellPosition_[c], 11);
        piece->setScale(pieceScale);
        piece->setTag(kFreeCell);
        piece->setVisible(false);
        pathPiece_[c] = piece;

        eng::Sprite* stub = createSprite(this, pieceImage(1, 0), cellPosition_[c], 10);
        stub->setScale(pieceScale);
        stub->setTag(kFreeCell);
        stub->setRotation(180);
        // Anchored at the middle of its lower edge, so it turns about the cell's centre and points
        // from there towards the neighbour.
        stub->setAnchorPoint({0.5f, 0.0f});
        stub->setVisible(false);
        pathStub_[c] = stub;
    }
}

void Phase5_TrolyParking::createTrolleys() {
    const float scale = AVGSCALE * spriteScale_;
    const int size = LevelBoxSize[subLevel_];
    for (int t = 1; t <= trolleyCount_; ++t) {
        // At order 20 the trolley is drawn over its stand at 15 and over the paths at 10 and 11.
        eng::Sprite* cart = createSprite(this, numbered("Ph5_size%d_color%d_troly.png", size, t),
                                         cellPosition_[startCell_[t]], 20);
        cart->setScale(scale);
        cart->setTag(t);
        cart->setRotation(trolleyRotation_[t]);
        cart->setAnchorPoint({0.55f, 0.5f});
        trolleySprite_[t] = cart;

        eng::Sprite* stand = createSprite(this, numbered("Ph5_size%d_color%d_stand.png", size, t),
                                          cellPosition_[standCell_[t]], 15);
        stand->setScale(scale);
        stand->setTag(t);
        stand->setRotation(standRotation_[t]);
        standSprite_[t] = stand;
    }
}

void Phase5_TrolyParking::createMarkers() {
    // Its tag is a switch: 1 while it follows the finger, 0 after the lift.
    touchMarker_ = createSprite(this, "Ph5_size1_color1_touch.png", kParked, 100);
    touchMarker_->setScale(AVGSCALE);
    handHint_ = createSprite(this, "Indication_Hand.png", kParked, 100);
    handHint_->setScale(0.7f * AVGSCALE);
    // The picture's top left corner, not its middle, lands on the position it is given.
    handHint_->setAnchorPoint({0.05f, 0.95f});
    handHint_->setVisible(false);
}

void Phase5_TrolyParking::playIntroVoice() {
    // The 1.75 s wait matches the banner: 1.5 s standing and 0.25 s shrinking.
    runAction(eng::Sequence::create(eng::DelayTime::create(1.75), SoundAction::create(kIntroVoice, 3.0f, 0)));
}

// Only while nothing but the first sub-level is open.
void Phase5_TrolyParking::startHandHint() {
    if (eng::Settings::instance().getInt("Phase5_Level") != 1 || trolleyCount_ < 1) return;
    // The hand slides straight from trolley 1 to its stand; it does not trace the cells between
    // them.
    const eng::Vec2 from = cellPosition_[startCell_[1]], to = cellPosition_[standCell_[1]];
    eng::Action* slide =
        eng::Sequence::create(eng::Place::create(from), eng::Show::create(), eng::DelayTime::create(0.25),
                              eng::MoveTo::create(0.75, to), eng::DelayTime::create(0.25),
                              eng::Hide::create(), eng::DelayTime::create(0.25));
    // One slide lasts 1.5 s, so a thousand go on for 25 minutes; selecting a trolley ends them
    // earlier.
    handHint_->runAction(
        eng::Sequence::create(eng::DelayTime::create(2.5), eng::Repeat::create(slide, 1000)));
}

void Phase5_TrolyParking::createIntroBanner() {
    const eng::Vec2 centre = shell::design(512, 384);
    introBackdrop_ = createSprite(this, "Phase5_popup-back-ipad.png", centre, 1500);
    introBackdrop_->setScale(3 * posX_, 3 * posY_);
    introPanel_ = createSprite(this, "Phase5_popup-small.png", centre, 1501);
    introPanel_->setScale(1.2f * posX_, posY_);

    char text[48];
    // A long translated word is cut to fit the buffer, not written past it.
    std::snprintf(text, sizeof text, "%s %d", ZyvMultiLanguageString("Level"), subLevel_);
    levelLabel_ = eng::Label::createWithSystemFont(text, "GROBOLD", 50, {}, eng::TextHAlign::Center,
                                                   eng::TextVAlign::Center);
    levelLabel_->setTextColor({1, 0, 0, 1});
    levelLabel_->enableOutline({1, 1, 1, 1}, static_cast<int>(4 * posY_));
    levelLabel_->enableShadow();
    levelLabel_->setPosition(centre);
    levelLabel_->setScale(AVGSCALE);
    addChild(levelLabel_, 1502);

    // All three shrink at the same moment. They stay in the layer at scale 0.
    for (eng::Node* n : {static_cast<eng::Node*>(introBackdrop_), static_cast<eng::Node*>(introPanel_),
                         static_cast<eng::Node*>(levelLabel_)})
        n->runAction(eng::Sequence::create(eng::DelayTime::create(1.5), eng::ScaleTo::create(0.25, 0.0f)));
}

void Phase5_TrolyParking::registerListeners() {
    const shell::LevelInput input = shell::listenAsLevel(this, &Phase5_TrolyParking::EnabledKeyBack);
    keyListener_ = input.keys;
    touchListener_ = input.touch;
}

void Phase5_TrolyParking::applyWideScreenLayout() {
    if (!isIphone5) return;
    setScaleX(0.8f);
    // The background is widened against this squeeze: 0.8 x 1.26 is about 1.01 of its own width.
    background_->setScaleX(1.26f);
}

void Phase5_TrolyParking::onKeyReleased(eng::KeyCode, eng::Event*) {}

// --- touch began: select a trolley, restarting its path, or cut a path where it is touched ---

void Phase5_TrolyParking::storeTouch(eng::Touch* touch) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

bool Phase5_TrolyParking::onTouchBegan(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    // Refusing the touch keeps its moves and its lift from reaching the layer during the drive.
    if (isBusy_ == 1) return false;
    for (int t = 1; t <= trolleyCount_; ++t) {
        if (trolleySprite_[t]->getBoundingBox().containsPoint(touchPoint_)) {
            selectAndRestart(t);
            return true;
        }
        for (int k = 1; k <= pathLength_[t]; ++k) {
            const int c = pathCells_[t][k];
            // The start cell is left out because cutPathAt needs a cell before the cut: k is at
            // least 2 here.
            if (c != startCell_[t] && cellBox_[c]->getBoundingBox().containsPoint(touchPoint_)) {
                selectAndCut(t, k);
                return true;
            }
        }
    }
    // A touch elsewhere is claimed too. The last selected trolley stays selected, so its moves can
    // carry on that path if they come within reach of its head.
    return true;
}

void Phase5_TrolyParking::selectAndRestart(int t) {
    if (settingButton_) settingButton_->HideUI();
    handHint_->stopAllActions();
    handHint_->setPosition(kParked);
    handHint_->setVisible(false);
    selectedTrolley_ = t;
    touchMarker_->setTag(1);
    touchMarker_->setImage(numbered("Ph5_size1_color%d_touch.png", t));
    // Clears the old path and makes the start cell the head, ready for onTouchMoved.
    restartPath(t);
    isConnected_[t] = false;
}

void Phase5_TrolyParking::selectAndCut(int t, int k) {
    if (settingButton_) settingButton_->HideUI();
    selectedTrolley_ = t;
    touchMarker_->setTag(1);
    touchMarker_->setImage(numbered("Ph5_size1_color%d_touch.png", t));
    touchMarker_->setPosition(touchPoint_);
    // Also on the trolley's own stand cell: a connected path ends on its stand.
    isConnected_[t] = false;
    // The touched cell itself goes as well; moving on from there can add it again.
    cutPathAt(t, k);
}

// The path becomes the start cell alone, heading nowhere yet.
void Phase5_TrolyParking::restartPath(int t) {
    while (pathLength_[t] > 0) removePathCell(t, pathCells_[t][pathLength_[t]]);
    // With no heading, the next step may go any way and also turns the trolley to face it.
    headDirection_ = trolley::kNone;
    lastPosition_ = trolleySprite_[t]->getPosition();
    const int start = startCell_[t];
    headCell_ = pathCells_[t][1] = start;
    pathLength_[t] = 1;
    cellPathIndex_[t][start] = 1;
    pathTurns_[t][1] = 0;
    // Stands in until the first step writes the real direction here.
    cellBox_[start]->setTag(1);
}

// Cells k to the end leave the path; the cell before k is the head again.
void Phase5_TrolyParking::cutPathAt(int t, int k) {
    // Cutting a path of six cells at k = 4 leaves three, with the third as head. k must be 2 or
    // more.
    headCell_ = pathCells_[t][k - 1];
    lastPosition_ = cellBox_[headCell_]->getPosition();
    // A path cell's tag is its direction of travel, so the heading at the new head can be read
    // back from it.
    headDirection_ = cellBox_[headCell_]->getTag();
    while (pathLength_[t] >= k) removePathCell(t, pathCells_[t][pathLength_[t]]);
}

// Callers remove from the end backwards. The length simply drops by one, so taking out a middle
// cell would leave a gap and lose the last cell.
void Phase5_TrolyParking::removePathCell(int t, int c) {
    pathPiece_[c]->setVisible(false);
    pathStub_[c]->setVisible(false);
    cellBox_[c]->setTag(kFreeCell);
    // Read before the index is zeroed, since the two lines after it need the place.
    const int k = cellPathIndex_[t][c];
    cellPathIndex_[t][c] = 0;
    pathCells_[t][k] = 0;
    pathTurns_[t][k] = 0;
    --pathLength_[t];
}

// --- touch moved: the path follows the finger cell by cell ---

void Phase5_TrolyParking::onTouchMoved(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    const int t = selectedTrolley_;
    // A connected path stays as it is until a touch selects it again and clears the flag.
    if (isBusy_ == 1 || t == 0 || pathLength_[t] == 0 || isConnected_[t]) return;
    if (touchMarker_->getTag() == 1) touchMarker_->setPosition(touchPoint_);
    // Every box has the same scale, so the first one gives the size for all.
    const eng::Size box = cellBox_[1]->getBoundingBox().size;
    for (int i = 1; i <= cellCount_; ++i) {
        if (!cellBox_[i]->getBoundingBox().containsPoint(touchPoint_)) continue;
        if (!trolley::withinReach(lastPosition_, touchPoint_, box)) continue;
        // Nobody's path may run over another trolley's start or stand, even while that trolley has
        // no path yet.
        if (isOtherTrolleysEnd(i)) return;
        const Direction d = trolley::stepDirection(lastPosition_, touchPoint_, box, {posX_, posY_});
        if (d == trolley::kNone) continue;
        // Coming back to the trolley or its start cell rubs out the whole path.
        if (trolleySprite_[t]->getBoundingBox().containsPoint(touchPoint_) || i == startCell_[t]) {
            playMoveSound();
            restartPath(t);
        } else if (cellBox_[i]->getTag() == kFreeCell) {
            step(i, d);
        } else if (pathCells_[t][cellPathIndex_[t][i]] == i) {
            // Reached only for a cell of this trolley's own path. A cell held by another path has
            // index 0 here, and slot 0 never receives a cell number, so paths cannot cross.
            playMoveSound();
            // The touched cell is removed too and the one before it becomes the head, so a later
            // move can enter this cell again as a free one.
            cutPathAt(t, cellPathIndex_[t][i]);
        }
    }
}

bool Phase5_TrolyParking::isOtherTrolleysEnd(int i) const {
    for (int u = 1; u <= trolleyCount_; ++u)
        if (u != selectedTrolley_ && (startCell_[u] == i || standCell_[u] == i)) return true;
    return false;
}

void Phase5_TrolyParking::playMoveSound() {
    // Stops the previous sound first, so quick steps do not pile up.
    eng::Audio::instance().stopEffect(moveSoundId_);
    moveSoundId_ = playEffect(kMoveSound);
}

// From the head cell into free cell i, in direction d.
void Phase5_TrolyParking::step(int i, int d) {
    const int t = selectedTrolley_;
    // The path cannot fold straight back on itself; shortening it is left to cutPathAt.
    if (isReverse(d, headDirection_)) return;
    playMoveSound();
    if (headDirection_ == trolley::kNone) {
        // The first step gives the start cell its direction and faces the trolley that way at
        // once, so the turn stored for this step is 0.
        cellBox_[headCell_]->setTag(d);
        trolleySprite_[t]->setRotation(facing(d));
    }
    // The turn and the drawing both compare d with the old heading, so they must come before
    // headDirection_ changes.
    const int turn = stepLook(d, headDirection_).turn;
    // Draws the cell being left, since its shape depends on where the path goes next; the new head
    // has no piece until it is left in turn.
    drawStep(headCell_, d);
    headDirection_ = d;
    headCell_ = i;
    lastPosition_ = cellBox_[i]->getPosition();
    // Takes the cell, so it no longer counts as free, and keeps the direction for a later cut.
    cellBox_[i]->setTag(d);
    const int k = ++pathLength_[t];
    pathCells_[t][k] = i;
    cellPathIndex_[t][i] = k;
    pathTurns_[t][k] = turn;
    // Comes last, when the stand's cell is already part of the path that the drive will follow.
    if (i == standCell_[t]) connect(t, d);
}

void Phase5_TrolyParking::drawStep(int head, int d) {
    const int t = selectedTrolley_;
    const StepLook look = stepLook(d, headDirection_);
    eng::Sprite* piece = pathPiece_[head];
    piece->setVisible(true);
    piece->setImage(pieceImage(t, look.piece));
    piece->setRotation(look.rotation);
    // Set from the cell's own position each time, so a raise left by an earlier path does not add
    // up.
    piece->setPositionY(cellPosition_[head].y + (look.raised ? posY_ : 0.0f));

    eng::Sprite* stub = pathStub_[head];
    stub->setImage(pieceImage(t, 0));
    stub->setVisible(true);
    stub->setRotation(facing(d));
    stub->setFlippedX(d == trolley::kLeft || d == trolley::kDown);
}

void Phase5_TrolyParking::connect(int t, int d) {
    // Lines the stand up with the way the path enters it: 90 for left or right, 0 for up or down.
    standSprite_[t]->setRotation(isHorizontal(d) ? 90.0f : 0.0f);
    // Closes the path to further moves and counts towards the solution at the next lift.
    isConnected_[t] = true;
    if (particle_) particle_->ShowParticle(false, cellPosition_[standCell_[t]], 0.1f);
}

// --- touch ended: a lift, or a cancel, which ends the drawing the same way ---

void Phase5_TrolyParking::onTouchEnded(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    touchMarker_->setPosition(kParked);
    touchMarker_->setTag(0);
    SetTouchOffWithDuration(0.1f);
    if (settingButton_) settingButton_->ShowUI();
    // A length of 1 means that only the start cell is left and nothing was drawn, so the trolley
    // is deselected and a later touch elsewhere cannot draw from it.
    if (selectedTrolley_ && pathLength_[selectedTrolley_] == 1) {
        selectedTrolley_ = 0;
        headDirection_ = trolley::kNone;
        headCell_ = 0;
    }
    // Without the first test an empty board would count as solved, since 0 equals 0.
    if (trolleyCount_ > 0 && connectedCount() == trolleyCount_) {
        // Replaces the 0.1 s lock above with one far longer than the drive and the 4 s after it,
        // so the solved board cannot be redrawn.
        SetTouchOffWithDuration(500.0f);
        raiseProgress();
        scheduleOnce(&Phase5_TrolyParking::trolyRunAction, 0.2f);
    }
}

int Phase5_TrolyParking::connectedCount() const {
    int n = 0;
    for (int t = 1; t <= trolleyCount_; ++t) n += isConnected_[t] ? 1 : 0;
    return n;
}

// Written at the solving lift, not when the scene changes 20 s later: a Menu or the app's end
// in between must not lose it.
void Phase5_TrolyParking::raiseProgress() {
    eng::Settings& store = eng::Settings::instance();
    const int stored = store.getInt("Phase5_Level");
    // Only solving the newest open sub-level moves progress on: with 7 stored, solving 7 stores 8,
    // while replaying 3 changes nothing.
    if (stored != Phase5_Level) return;
    store.setBool("GameLaunchFirstTime", true);
    store.setInt("Phase5_Level", stored + 1);
    store.flush();
}

// --- the drive ---

void Phase5_TrolyParking::trolyRunAction(float) {
    // onTouchBegan and onTouchMoved both give up on this, so the paths stay fixed while the
    // trolleys follow them.
    isBusy_ = 1;
    touchListener_->setEnabled(false);
    arrivedCount_ = 0;
    // Every trolley gets two sequences that run side by side, one for its moves and one for its
    // turns. Both last equally long: 0.4 s plus 0.8 s for each further cell, so six cells take 4.4
    // s. Trolleys with shorter paths arrive earlier.
    for (int t = 1; t <= trolleyCount_; ++t) {
        std::vector<eng::Action*> moves, turns;
        for (int k = 1; k <= pathLength_[t]; ++k) {
            const double dk = k == 1 ? kFirstStepSeconds : kStepSeconds;
            moves.push_back(eng::MoveTo::create(dk, cellPosition_[pathCells_[t][k]]));
            // The turn of the k-th cell comes in the last quarter of the move into it.
            turns.push_back(eng::DelayTime::create(0.75 * dk));
            turns.push_back(eng::RotateBy::create(0.25 * dk, static_cast<float>(pathTurns_[t][k])));
            turns.push_back(eng::DelayTime::create(0));
        }
        // Closes the turn sequence, so the arrival is reported once per trolley, when its last
        // turn is over.
        turns.push_back(eng::CallFuncN::create([this](eng::Node* n) { trolyArriveParticle(n); }));
        trolleySprite_[t]->runAction(eng::Sequence::create(moves));
        trolleySprite_[t]->runAction(eng::Sequence::create(turns));
    }
    // Loops until the last arrival stops it through this id.
    musicSoundId_ = playEffect(kMusic, true);
}

void Phase5_TrolyParking::trolyArriveParticle(eng::Node* node) {
    // Runs once for each trolley. All of them get a sound and a sparkle, but only the arrival that
    // completes the count stops the music and schedules the way back.
    ++arrivedCount_;
    playEffect("particle 1.mp3");
    eng::ParticleSystem* sparkle = eng::ParticleSystem::create("ToolCompleted.plist");
    sparkle->setScale(POSX, POSY);
    sparkle->setPosition(node->getPosition());
    addChild(sparkle, 10000);
    sparkle->resetSystem();
    if (arrivedCount_ != trolleyCount_) return;
    eng::Audio::instance().stopEffect(musicSoundId_);
    if (particle_) particle_->ShowParticle(true, {0, 0}, 0.1f);
    isBusy_ = 1;
    scheduleOnce(&Phase5_TrolyParking::NextLevel, 4.0f);
}

// The progress was written at the solving lift; what is left is the way back to the picker.
void Phase5_TrolyParking::NextLevel(float) {
    eng::Director::instance().replaceScene(
        TransitionRoundFade::create(1.0f, Phase5_LevelSelection::createScene()));
    isBusy_ = 1;
}

// --- input switches ---

void Phase5_TrolyParking::EnabledKeyBack(float) { keyListener_->setEnabled(true); }

// Stays in force until EnabledKeyBack runs; there is no timer here.
void Phase5_TrolyParking::DisableKeyBack() { keyListener_->setEnabled(false); }

void Phase5_TrolyParking::SetTouchOffWithDuration(float seconds) {
    shell::lockInput(this, touchListener_, &Phase5_TrolyParking::setTouchON, seconds);
}

// The end of the timed lock: SetTouchOffWithDuration passes this method on as the one to call
// after the delay.
void Phase5_TrolyParking::setTouchON(float) { touchListener_->setEnabled(true); }

void Phase5_TrolyParking::EnableTouch() { touchListener_->setEnabled(true); }

// Has no end of its own, unlike the timed lock; a switch-on still pending from that lock would end
// it.
void Phase5_TrolyParking::DisableTouch() { touchListener_->setEnabled(false); }

// --- for tests ---

std::vector<int> Phase5_TrolyParking::pathOf(int t) const {
    std::vector<int> cells;
    // An unknown trolley number gives an empty list, the same as a trolley without a path.
    if (t < 1 || t > trolleyCount_) return cells;
    for (int k = 1; k <= pathLength_[t]; ++k) cells.push_back(pathCells_[t][k]);
    return cells;
}

// The reverse of storeTouch: from the layer's space to the screen, with the layer's scale applied.
// c must be a cell of the loaded layout, 1 to cellCount_.
eng::Vec2 Phase5_TrolyParking::cellOnScreen(int c) const { return convertToWorldSpace(cellPosition_[c]); }

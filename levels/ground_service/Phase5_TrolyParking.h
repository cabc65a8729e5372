#pragma once
// Level 7, the trolley-parking puzzle: the player draws, with one finger, a path of adjacent cells
// from each trolley to its stand of the same colour; no two paths share a cell. When every
// trolley is connected they all drive their paths, and the scene goes back to the picker.
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "levels/ground_service/TrolleyLayouts.h"

class ParticleSetup;
class SettingButton;

class Phase5_TrolyParking : public eng::Layer {
public:
    static eng::Scene* scene();

    Phase5_TrolyParking();
    ~Phase5_TrolyParking() override;
    bool init() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    // The end handler completes nothing the moves had not: a cancel ends the drawing the same way.
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override { onTouchEnded(touch, event); }

    void trolyRunAction(float dt = 0.0f);
    void trolyArriveParticle(eng::Node* node);
    void NextLevel(float dt = 0.0f);
    void EnabledKeyBack(float dt = 0.0f);
    // Touch off now, on again after `seconds`; a new call restarts the delay.
    void SetTouchOffWithDuration(float seconds);
    void setTouchON(float dt = 0.0f);
    // Nothing calls these.
    void EnableTouch();
    void DisableTouch();
    void DisableKeyBack();

    // A cell box's tag while no path holds the cell.
    static constexpr int kFreeCell = 100;

    // For tests.
    int subLevel() const { return subLevel_; }
    int cellCount() const { return cellCount_; }
    int trolleyCount() const { return trolleyCount_; }
    int startCellOf(int t) const { return startCell_[t]; }
    int standCellOf(int t) const { return standCell_[t]; }
    std::vector<int> pathOf(int t) const;
    bool isConnected(int t) const { return isConnected_[t]; }
    int selectedTrolley() const { return selectedTrolley_; }
    int headDirection() const { return headDirection_; }
    bool busy() const { return isBusy_ == 1; }
    bool touchOn() const { return touchListener_->isEnabled(); }
    eng::Sprite* cellBox(int c) const { return cellBox_[c]; }
    eng::Sprite* pathPiece(int c) const { return pathPiece_[c]; }
    eng::Sprite* trolleySprite(int t) const { return trolleySprite_[t]; }
    eng::Sprite* standSprite(int t) const { return standSprite_[t]; }
    eng::Sprite* handHint() const { return handHint_; }
    // Where cell c's centre shows on the screen.
    eng::Vec2 cellOnScreen(int c) const;

private:
    static constexpr int kCells = trolley::kMaxCells + 1;
    static constexpr int kTrolleys = trolley::kMaxTrolleys + 1;

    // Scene construction, in its order.
    void addOverlays();
    void loadLayout();
    void createPictures();
    void createCells();
    void createTrolleys();
    void createMarkers();
    void playIntroVoice();
    void startHandHint();
    void createIntroBanner();
    void registerListeners();
    void applyWideScreenLayout();

    // Drawing.
    void storeTouch(eng::Touch* touch);
    void selectAndRestart(int t);
    void selectAndCut(int t, int k);
    void restartPath(int t);
    void cutPathAt(int t, int k);
    void removePathCell(int t, int c);
    void moveInto(int i, const eng::Vec2& p);
    void step(int i, int d);
    void drawStep(int head, int d);
    void connect(int t, int d);
    void playMoveSound();
    bool isOtherTrolleysEnd(int i) const;
    int connectedCount() const;
    void raiseProgress();

    float posX_ = 1.0f, posY_ = 1.0f;
    ParticleSetup* particle_ = nullptr;
    eng::Sprite* background_ = nullptr;
    eng::Vec2 touchPoint_;
    int isBusy_ = 0;
    SettingButton* settingButton_ = nullptr;
    eng::Vec2 lastPosition_;
    eng::KeyboardListener* keyListener_ = nullptr;
    int subLevel_ = 0;
    int cellCount_ = 0;
    int trolleyCount_ = 0;
    float boxScale_ = 1.0f;
    float spriteScale_ = 1.0f;
    float pieceScale_ = 1.0f;
    eng::Vec2 cellPosition_[kCells];
    float trolleyRotation_[kTrolleys] = {};
    float standRotation_[kTrolleys] = {};
    int selectedTrolley_ = 0;
    int headDirection_ = trolley::kNone;
    int headCell_ = 0;
    int pathCells_[kTrolleys][kCells] = {};
    int pathTurns_[kTrolleys][kCells] = {};
    int pathLength_[kTrolleys] = {};
    int cellPathIndex_[kTrolleys][kCells] = {};
    int startCell_[kTrolleys] = {};
    int standCell_[kTrolleys] = {};
    bool isConnected_[kTrolleys] = {};
    eng::Sprite* mapPicture_ = nullptr;
    eng::Sprite* cellBox_[kCells] = {};
    eng::Sprite* pathPiece_[kCells] = {};
    eng::Sprite* pathStub_[kCells] = {};
    eng::Sprite* trolleySprite_[kTrolleys] = {};
    eng::Sprite* standSprite_[kTrolleys] = {};
    eng::Sprite* touchMarker_ = nullptr;
    eng::Sprite* handHint_ = nullptr;
    unsigned moveSoundId_ = 0;
    unsigned musicSoundId_ = 0;
    eng::Label* levelLabel_ = nullptr;
    eng::Sprite* introBackdrop_ = nullptr;
    eng::Sprite* introPanel_ = nullptr;
    int arrivedCount_ = 0;
    eng::TouchListener* touchListener_ = nullptr;
};

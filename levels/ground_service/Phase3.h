#pragma once
// Level 5, the aircraft's cleaning and repair: the player picks one of four aircraft (kept in
// WhichPlane for the later levels), then works it over with eight tools from a panel at the left
// edge: shower, soap, sponge and towel, then X-ray (with a wire-matching popup), air pump, fuel
// and polish.
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Particles.h"
#include "engine/ProgressBar.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Types.h"

class HintAnimation;
class ParticleSetup;
class SettingButton;

class Phase3 : public eng::Layer {
public:
    static eng::Scene* createScene();

    Phase3();
    ~Phase3() override;
    bool init() override;
    void update(float dt) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    // The end handler completes nothing (a held item goes home): a cancel ends the same way.
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override { onTouchEnded(touch, event); }

    // The story, one step after the other.
    enum class Step { Choosing, Servicing, FaultFound, WirePopup, LevelEnd };

    static constexpr int kTools = 8;
    static constexpr int kSpots = 15;
    static constexpr int kDrops = 10;
    static constexpr int kArrows = 10;
    enum Tool { kNoTool = 0, kShower = 1, kSoap, kSponge, kTowel, kXRay, kAirPump, kFuel, kPolish };
    enum Colour { kBlue = 0, kGreen, kRed };
    // Grip tags.
    static constexpr int kGripFree = 1;
    static constexpr int kGripDragged = 10;
    static constexpr int kGripJoined = 100;
    // Tyre tags are its pressure.
    static constexpr int kTyreFull = 4;
    // The polish's tag once its last move is counted.
    static constexpr int kPolishFinished = 100;

    // Timer callbacks; the timers pass a time that none of them reads.
    void create_Plane(float dt = 0.0f);
    void Start_Vocal(float dt = 0.0f);
    void Touch_Enable(float dt = 0.0f);
    void Touch_Disable(float dt = 0.0f);
    void EnabledKeyBack(float dt = 0.0f);
    void DisableKeyBack();
    void EnableTouch();
    void DisableTouch();
    void Tap_Sound();
    void Entry_Sound();
    void tool_Come_Effect(float dt = 0.0f);
    void check_Tool_Complete(float dt = 0.0f);
    void view_Done(float dt = 0.0f);
    void open_Wire_Popup(float dt = 0.0f);
    void close_Wire_Popup(float dt = 0.0f);
    void tyre_Blast_Particle();

    void create_Plane_Selection();
    void tool_Indication(int tool);
    void hide_Arrow_Indication();
    void clearTexture();
    void draw_Texture();
    void create_Wire_Popup();

    // Read by the tests.
    Step step() const { return step_; }
    int chosenPlane() const { return chosenPlane_; }
    int currentTool() const { return currentTool_; }
    int draggedSide() const { return draggedSide_; }
    int wiresConnected() const { return wiresConnected_; }
    int toolSwapCount() const { return toolSwapCount_; }
    int shownCount() const { return shownCount_; }
    int towelCount() const { return towelCount_; }
    int polishMoves() const { return polishMoves_; }
    bool isDone(int tool) const { return done_[tool - 1]; }
    eng::Vec2 toolSlot(int tool) const { return toolSlots_[tool - 1]; }
    eng::Sprite* choiceImage(int n) const { return choiceImages_[n - 1]; }
    eng::Layer* choiceLayer() const { return choiceLayer_; }
    eng::Sprite* planeObject(int k) const { return planeObjects_[k - 1]; }
    eng::Layer* planeLayer() const { return planeLayer_; }
    eng::Layer* workLayer() const { return workLayer_; }
    eng::Sprite* buttonBack(int tool) const { return buttonBacks_[tool - 1]; }
    eng::Sprite* toolIcon(int tool) const { return toolIcons_[tool - 1]; }
    eng::Sprite* heldTool(int tool) const { return heldTools_[tool - 1]; }
    eng::Sprite* doneBadge(int tool) const { return doneBadges_[tool - 1]; }
    eng::Sprite* spot(int k) const { return spots_[k - 1]; }
    eng::Sprite* drop(int k) const { return drops_[k - 1]; }
    eng::Sprite* arrow(int k) const { return arrows_[k - 1]; }
    eng::Sprite* collider() const { return collider_; }
    eng::Sprite* progressPopup() const { return progressPopup_; }
    eng::ProgressBar* progressBar() const { return progressBar_; }
    eng::Label* progressLabel() const { return progressLabel_; }
    eng::Layer* wirePopup() const { return wirePopup_; }
    eng::Sprite* leftPiece(int colour) const { return leftPieces_[colour]; }
    eng::Sprite* rightPiece(int colour) const { return rightPieces_[colour]; }
    eng::Sprite* leftGrip(int colour) const { return leftGrips_[colour]; }
    eng::Sprite* rightGrip(int colour) const { return rightGrips_[colour]; }
    eng::RenderTexture* renderTexture() const { return renderTexture_; }
    eng::Sprite* lens() const { return lens_; }
    eng::Sprite* fuelNeedle() const { return fuelNeedle_; }
    eng::Sprite* airNeedle() const { return airNeedle_; }
    eng::TouchListener* touchListener() const { return touchListener_; }
    SettingButton* settingButton() const { return settingButton_; }

private:
    // Scene construction, in its order.
    void addOverlays();
    void createBackgrounds();
    void createWorkLayer();
    void createServiceMachines();
    void createSmoke();
    void createToolButtons();
    void createFlowsAndParticles();
    void createDirtAndDrops();
    void createProgressPopup();
    void createLens();
    void createArrowsAndCollider();
    void registerListeners();
    void applyWideScreenLayout();

    // The aircraft.
    void placePlaneObjects();
    void orderPlaneObjects();

    // Touch dispatch.
    void storeTouch(eng::Touch* touch);
    void choosePlane();
    void pickTool();
    void holdTool();
    void releaseTool();
    // What the touch that is down holds goes back, as if it were lifted, without completing it.
    void endHeldTouch();

    // Input locks: the whole dispatcher off, back on after `seconds`.
    void lockInput(float seconds);

    // Shared tool steps.
    void prepareTool(int tool);
    void finishTool(int tool, eng::Vec2 returnPoint, const char* voice = nullptr);
    void sendHeldToolHome(int tool, eng::Vec2 returnPoint);
    void showIconLater(int tool);
    void showDoneBadge(int tool);
    eng::Vec2 returnPoint(int tool) const;
    void stopVoiceAndEffect();
    bool rubSoundFree() const;
    void runRubSound(const char* file, float seconds);
    void fadeSpot(int spot, int tool, bool sparkle);
    bool colliderMeets(const eng::Node* node) const;
    bool colliderMeets(const eng::Rect& box) const;

    // Cleaning tools.
    void pickShower();
    void holdShower();
    void washWithShower();
    void finishShower();
    void releaseShower();
    void pickSoap();
    void holdSoap();
    void releaseSoap();
    void pickSponge();
    void holdSponge();
    bool pickTowel();
    void refuseTowel();
    void holdTowel();
    void startDrip(int drop);

    // X-ray and the wire popup.
    void pickXRay();
    void holdXRay();
    void findFault();
    void releaseXRay();
    void hideTyres(bool hidden);
    void grabGrip();
    void dragGrip();
    void joinWire(int colour);
    void letGoGrip();
    void releaseStrandedTool();

    // Air pump, fuel and polish.
    void pickAirPump();
    void holdAirPump();
    void pumpTyre(eng::Sprite* tyre);
    void finishAirPump();
    void releaseAirPump();
    void pickFuel();
    void holdFuel();
    void attachNozzle();
    void checkFuelFilled();
    void tapNozzle();
    void releaseFuel();
    void pickPolish();
    void holdPolish();
    void releasePolish();
    void checkLevelEnd();

    Step step_ = Step::Choosing;
    unsigned voiceId_ = 0;
    int polishMoves_ = 0;
    eng::ParticleSystem* wireHints_[3] = {};
    eng::KeyboardListener* keyboardListener_ = nullptr;
    eng::TouchListener* touchListener_ = nullptr;
    ParticleSetup* particle_ = nullptr;
    HintAnimation* hint_ = nullptr;
    SettingButton* settingButton_ = nullptr;
    unsigned effectId_ = 0;
    eng::Layer* workLayer_ = nullptr;
    // Base, upper strip, lower strip, red warning.
    eng::Sprite* background_ = nullptr;
    eng::Sprite* upperStrip_ = nullptr;
    eng::Sprite* lowerStrip_ = nullptr;
    eng::Sprite* redWarning_ = nullptr;
    eng::Vec2 scenePoint_;
    eng::Vec2 workPoint_;
    eng::Sprite* spots_[kSpots] = {};
    eng::Sprite* arrows_[kArrows] = {};
    eng::Sprite* drops_[kDrops] = {};
    eng::Sprite* collider_ = nullptr;
    eng::Sprite* smoke_ = nullptr;
    eng::Layer* choiceLayer_ = nullptr;
    eng::Sprite* choiceImages_[4] = {};
    eng::Sprite* choiceBackdrop_ = nullptr;
    bool done_[kTools] = {};
    int toolSwapCount_ = 0;
    int currentTool_ = kNoTool;
    // The wire popup's dragged half: 0 none, 1 a left grip, 2 a right grip.
    int draggedSide_ = 0;
    int shownCount_ = 0;
    int toolTotals_[kTools] = {};
    int towelCount_ = 0;
    eng::Sprite* buttonBacks_[kTools] = {};
    eng::Sprite* buttonFrames_[kTools] = {};
    eng::Sprite* doneBadges_[kTools] = {};
    eng::Sprite* toolIcons_[kTools] = {};
    eng::Sprite* heldTools_[kTools] = {};
    eng::Sprite* progressPopup_ = nullptr;
    eng::Sprite* progressFrame_ = nullptr;
    eng::Sprite* progressIcon_ = nullptr;
    eng::Sprite* fuelMachine_ = nullptr;
    eng::Sprite* fuelNeedle_ = nullptr;
    eng::Sprite* airMachine_ = nullptr;
    eng::Sprite* airNeedle_ = nullptr;
    eng::Sprite* airFlow_ = nullptr;
    eng::Sprite* fuelFlow_ = nullptr;
    eng::ProgressBar* progressBar_ = nullptr;
    eng::Label* progressLabel_ = nullptr;
    // Shower spray, soap foam, polish shine, sponge burst, spare burst.
    eng::ParticleSystem* showerSpray_ = nullptr;
    eng::ParticleSystem* soapFoam_ = nullptr;
    eng::ParticleSystem* polishShine_ = nullptr;
    eng::ParticleSystem* spongeBurst_ = nullptr;
    eng::ParticleSystem* spareBurst_ = nullptr;
    eng::Vec2 toolSlots_[kTools];
    int wiresConnected_ = 0;
    eng::Sprite* lens_ = nullptr;
    eng::RenderTexture* renderTexture_ = nullptr;
    eng::Layer* wirePopup_ = nullptr;
    eng::Sprite* leftPieces_[3] = {};
    eng::Sprite* rightPieces_[3] = {};
    eng::Sprite* leftGrips_[3] = {};
    eng::Sprite* rightGrips_[3] = {};
    // Two per colour: sparks k and k + 3 belong to colour k.
    eng::ParticleSystem* sparks_[6] = {};
    eng::ParticleSystem* dragTrails_[3] = {};
    int chosenPlane_ = 1;
    eng::Layer* planeLayer_ = nullptr;
    eng::Sprite* planeObjects_[9] = {};

    // A touch is down and holds what it took; the engine drops it when input goes off.
    bool touchHeld_ = false;
    bool inTouchHandler_ = false;
};

#pragma once
// The cabin, seen from the front with its row of four seats. It serves two levels and reads
// `whichLevel` when it is built: 8 is the cabin cleaning (sort the trash and the toys, then rub
// each cleaning tool over its dirty spots), any other value the care of the passengers (level
// 12). Both levels share the build, the touch handlers' frame, the per-frame step, the input
// lock and the voice channel.
//
// Level 12 grows on this scene through the hooks marked "level 12" below: `NewPhase` starts it,
// its hit tests run after level 8's in the touch-began handler, its drag and release run last
// in the moved and ended handlers, and `serviceEnded` is its per-frame test. Its members are
// already built (the service panel, the pillows, the passengers, the seat hints, the clap hand).
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Particles.h"
#include "engine/ProgressBar.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "levels/cabin_flight/Phase5Data.h"
#include "shell/PassengerKit.h"

class HintAnimation;
class ParticleSetup;
class SettingButton;

// The scene's two overlays, children of its layer; null while no cabin scene lives.
extern SettingButton* phase_5_setting;
extern ParticleSetup* phase_5_parti;

class Phase5 : public eng::Layer {
public:
    static eng::Scene* createScene();

    Phase5();
    ~Phase5() override;
    void update(float dt) override;
    bool init() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // --- input ---
    void Touch_Enable(float dt = 0.0f);
    void Touch_Disable(float dt = 0.0f);
    void EnableTouch(float dt = 0.0f);
    void DisableTouch(float dt = 0.0f);
    void EnabledKeyBack(float dt = 0.0f);
    void DisableKeyBack(float dt = 0.0f);
    void Tap_Sound();

    // --- level 8: sorting ---
    void Start_Vocal(float dt = 0.0f);
    void Showhint(float dt = 0.0f);
    void Appriciation();
    void change_dustbeen_image(float dt = 0.0f);
    void efftets_buttons_in_main(float dt = 0.0f);

    // --- level 8: cleaning tools ---
    void create_level_complated(float dt = 0.0f);

    // --- both levels ---
    void efftets_buttons_out_main(float dt = 0.0f);
    // Plays voice `voiceIndex` on the one voice channel, cutting the voice it played last.
    void sound_vocal(float dt = 0.0f);
    void set_charter();
    void create_clap();

    // --- level 12 hooks ---
    // Its start; the build calls it with `stage` 4.
    void NewPhase();

    // --- read by the tests ---
    int stage() const { return stage_; }
    int sortedCount() const { return sortedCount_; }
    int selectedTrash() const { return selectedTrash_; }
    int selectedToy() const { return selectedToy_; }
    int selectedTool() const { return selectedTool_; }
    int spotTotal() const { return spotTotal_; }
    int spotsDone() const { return spotsDone_; }
    bool spotCounted(int entry) const { return spotCounted_[cabin::spotSlot(entry)] != 0; }
    bool toolDone(int tool) const { return toolDone_[cabin::toolSlot(tool)]; }
    eng::Sprite* trashItem(int piece) const { return trashItems_[cabin::trashSlot(piece)]; }
    eng::Sprite* toy(int toy) const { return toys_[cabin::toySlot(toy)]; }
    eng::Sprite* toolButton(int tool) const { return toolButtons_[cabin::toolSlot(tool)]; }
    eng::Sprite* toolSprite(int tool) const { return toolSprites_[cabin::toolSlot(tool)]; }
    eng::Sprite* toolTick(int tool) const { return toolTicks_[cabin::toolSlot(tool)]; }
    eng::Sprite* spot(int tool, int n) const;
    HintAnimation* spotHint(int tool, int n) const;
    HintAnimation* trashHint() const { return trashHint_; }
    HintAnimation* toyHint() const { return toyHint_; }
    eng::ProgressBar* progressBar() const { return progressBar_; }
    eng::Label* totalLabel() const { return totalLabel_; }
    eng::Label* doneLabel() const { return doneLabel_; }
    eng::SkeletonNode* passenger(int seat) const { return passengers_[cabin::seatSlot(seat)]; }
    eng::Sprite* clapHand() const { return clapHand_.hand(); }
    eng::TouchListener* touchListener() const { return touchListener_; }
    int voiceIndex() const { return voiceIndex_; }

private:
    // --- the build, in its order ---
    void addOverlays();
    void addBackgrounds();
    void setchairmethod();
    void setdust();
    void settoy();
    void toweldust();
    void addChairDustAndCobwebs();
    void addToolPanel();
    void addProgressPanel();
    void addServicePanel();
    void addSeatPillows();
    void addToolParticles();
    void addHints();
    void registerListeners();
    void applyWideScreenLayout();
    void startLevel();

    // --- shared steps ---
    eng::Vec2 storeTouch(eng::Touch* touch);
    // The listener off, a pending Touch_Enable cancelled, Touch_Enable in `seconds`.
    void lockInput(float seconds);
    // A voice request: `entry` plays `delay` s from now unless a later request comes first.
    void requestVoice(int entry, float delay);
    // Shows the hint while its marker says it is still wanted.
    static void showIfWanted(HintAnimation* hint, bool visible);
    static bool isWanted(const HintAnimation* hint);

    // --- level 8: sorting ---
    void pickTrash(const eng::Vec2& point);
    void pickToy(const eng::Vec2& point);
    void dragTrash();
    void dragToy();
    void binTrash(int piece);
    void boxToy(int toy);
    void releaseTrash();
    void releaseToy();
    void playPutInBin();
    void sortingEnded();

    // --- level 8: cleaning tools ---
    void takeTool(const eng::Vec2& point);
    void showToolProgress(int tool);
    void dragTool();
    void rubSpot(int tool, int n);
    void finishSpot(int tool, int n);
    void finishBroomSpot();
    void countFinishedSpots(int tool);
    bool allSpotsFaded(int tool) const;
    void toolDoneSteps(int tool);
    void putToolDown();
    void levelEnded();
    void moveToolParticle(int tool, const eng::Vec2& at);
    void setPanelFigures(int total, int done);

    // --- level 12 hooks, in the order the handlers run them ---
    void seatBackTest(const eng::Vec2& point);
    void beltTest(const eng::Vec2& point);
    void serviceButtonTest(const eng::Vec2& point);
    void wakeTest(const eng::Vec2& point);
    void highFiveTest(const eng::Vec2& point);
    void dragServiceItem();
    void releaseServiceItem();
    bool serviceEnded() const;
    void endService();
    // Every frame, both levels: headphones shown exactly while their seat's flag is set.
    void headphoneRule();

    eng::Sprite* backgrounds_[cabin::kBackgrounds] = {};
    eng::Sprite* dustbin_ = nullptr;
    eng::Sprite* toyBoxBack_ = nullptr;
    eng::Sprite* toyBoxFront_ = nullptr;
    eng::Sprite* trashItems_[cabin::kTrash] = {};
    eng::Sprite* toys_[cabin::kToys] = {};
    eng::Sprite* floorWater_[cabin::kFloorWater] = {};
    eng::Sprite* chairDust_[cabin::kChairDust] = {};
    eng::Sprite* cobwebs_[cabin::kCobwebs] = {};
    eng::Sprite* seatBases_[cabin::kSeats] = {};
    eng::Sprite* seatBacks_[cabin::kSeats] = {};
    eng::Sprite* seatBackOverlays_[cabin::kSeats] = {};
    eng::Sprite* seatBelts_[cabin::kSeats] = {};
    eng::Sprite* toolButtons_[cabin::kTools] = {};
    eng::Sprite* toolButtonFrames_[cabin::kTools] = {};
    eng::Sprite* toolIcons_[cabin::kTools] = {};
    eng::Sprite* toolTicks_[cabin::kTools] = {};
    eng::Sprite* toolSprites_[cabin::kTools] = {};
    eng::Sprite* progressBack_ = nullptr;
    eng::Sprite* progressFrame_ = nullptr;
    eng::Sprite* progressIcon_ = nullptr;
    eng::ProgressBar* progressBar_ = nullptr;
    eng::Label* totalLabel_ = nullptr;
    eng::Label* doneLabel_ = nullptr;
    eng::ParticleSystem* dustParticle_ = nullptr;
    eng::ParticleSystem* blowerParticle_ = nullptr;
    HintAnimation* trashHint_ = nullptr;
    HintAnimation* toyHint_ = nullptr;
    HintAnimation* clothHints_[2] = {};
    HintAnimation* vacuumHints_[2] = {};
    HintAnimation* brushHints_[4] = {};
    HintAnimation* broomHint_ = nullptr;

    eng::Vec2 touchPoint_;
    int selectedTrash_ = 0;
    int selectedToy_ = 0;
    int selectedTool_ = 0;
    eng::Vec2 trashStart_;
    eng::Vec2 toyStart_;
    int sortedCount_ = 0;
    int stage_ = 0;
    int spotCounted_[cabin::kSpots] = {};
    int spotTotal_ = 0;
    int spotsDone_ = 0;
    unsigned appreciationSoundId_ = 0;
    unsigned blowerSoundId_ = 0;
    // A piece of trash on its way into the bin or in it: never picked again.
    bool trashBinned_[cabin::kTrash] = {};
    // A tool whose done steps have run: they run once, however its spots are finished.
    bool toolDone_[cabin::kTools] = {};
    eng::KeyboardListener* keyboardListener_ = nullptr;
    eng::TouchListener* touchListener_ = nullptr;

    // --- level 12's members that the build creates ---
    eng::Sprite* serviceButtons_[cabin::kServiceItems] = {};
    eng::Sprite* serviceButtonFrames_[cabin::kServiceItems] = {};
    eng::Sprite* serviceIcons_[cabin::kServiceItems] = {};
    eng::Sprite* serviceItems_[cabin::kServiceItems] = {};
    eng::Sprite* seatPillows_[cabin::kSeats] = {};
    HintAnimation* seatBackHints_[cabin::kSeats] = {};
    HintAnimation* beltHints_[cabin::kSeats] = {};
    int seatGate_ = 0;
    int selectedServiceItem_ = 0;
    int voiceIndex_ = 0;
    unsigned voiceSoundId_ = 0;
    eng::SkeletonNode* passengers_[cabin::kSeats] = {};
    eng::ParticleSystem* sleepParticles_[cabin::kSeats] = {};
    eng::ParticleSystem* musicParticles_[cabin::kSeats] = {};
    bool headphoneFlags_[cabin::kSeats] = {};
    // Level 12's high five flies it with clapHand_.clap(point).
    shell::ClapHand clapHand_;
    int highFivePhase_ = 0;
};

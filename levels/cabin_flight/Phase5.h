#pragma once
// The cabin, seen from the front with its row of four seats. It serves two levels and reads
// `whichLevel` when it is built: 8 is the cabin cleaning (sort the trash and the toys, then rub
// each cleaning tool over its dirty spots), any other value the care of the passengers (level
// 12). Both levels share the build, the touch handlers' frame, the per-frame step, the input
// lock and the voice channel.
//
// Level 12 runs in four steps: the seat backs upright, the belts fastened, the service of the
// passengers' wishes until each has had its pillow, and the high fives. Its hit tests run after
// level 8's in the touch-began handler, its drag and release last in the moved and ended
// handlers, and the end of its service is a per-frame test. The passengers' own animations
// (seated loops, looks, reactions, sleep, claps) are timers and sequences on the passengers.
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
    // The end handler completes nothing (a held item goes home): a cancel ends the same way.
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override { onTouchEnded(touch, event); }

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

    // --- level 12: seat backs and belts ---
    // Its start; the build calls it with `stage` 4.
    void NewPhase();
    // The passengers drop into their seats and the belts' step opens.
    void check_count_char_main(float dt = 0.0f);

    // --- level 12: the passengers ---
    // Seated loops of seats 1 to 4.
    void normal_animation(float dt = 0.0f);
    void normal_animation_2(float dt = 0.0f);
    void normal_animation_3(float dt = 0.0f);
    void normal_animation_4(float dt = 0.0f);
    // One random look of seats 1 to 4.
    void idel_animation(float dt = 0.0f);
    void idel_animation_2(float dt = 0.0f);
    void idel_animation_3(float dt = 0.0f);
    void idel_animation_4(float dt = 0.0f);
    // The reactions of the passenger in `servedSeat_`.
    void eat_animation();
    void drink_animation();
    void head_phone_aniamtion();
    void sleep_animation();
    void happy_aniamtion();
    // All four clap in a loop.
    void clap_animation(float dt = 0.0f);

    // --- level 12: wishes and service ---
    void efftets_buttons_two_in_main(float dt = 0.0f);
    void efftets_buttons_two_out_main(float dt = 0.0f);
    // A new wish bubble of seats 1 to 4.
    void create_popup(float dt = 0.0f);
    void create_popup_two(float dt = 0.0f);
    void create_popup_three(float dt = 0.0f);
    void create_popup_four(float dt = 0.0f);
    void check_drink_1(float dt = 0.0f);
    void check_drink_2(float dt = 0.0f);
    void check_drink_3(float dt = 0.0f);
    void check_drink_4(float dt = 0.0f);
    void check_food_1(float dt = 0.0f);
    void check_food_2(float dt = 0.0f);
    void check_food_3(float dt = 0.0f);
    void check_food_4(float dt = 0.0f);
    void char_given_sound(float dt = 0.0f);
    void move_to_dustbin();

    // --- level 12: high fives ---
    // The hand flies from the bottom of the screen to `p`, with its sound.
    void clap_Hand(const eng::Vec2& p);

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
    int seatGate() const { return seatGate_; }
    bool beltsDone() const { return beltsDone_; }
    int highFivePhase() const { return highFivePhase_; }
    int selectedServiceItem() const { return selectedServiceItem_; }
    int satisfied(int seat) const { return satisfiedFlags_[cabin::seatSlot(seat)]; }
    bool headphones(int seat) const { return headphoneFlags_[cabin::seatSlot(seat)]; }
    bool drinking(int seat) const { return drinkingFlags_[cabin::seatSlot(seat)]; }
    bool seatBusy(int seat) const;
    eng::Sprite* seatBack(int seat) const { return seatBacks_[cabin::seatSlot(seat)]; }
    eng::Sprite* seatBackOverlay(int seat) const { return seatBackOverlays_[cabin::seatSlot(seat)]; }
    eng::Sprite* seatBelt(int seat) const { return seatBelts_[cabin::seatSlot(seat)]; }
    HintAnimation* seatBackHint(int seat) const { return seatBackHints_[cabin::seatSlot(seat)]; }
    HintAnimation* beltHint(int seat) const { return beltHints_[cabin::seatSlot(seat)]; }
    eng::Sprite* seatPillow(int seat) const { return seatPillows_[cabin::seatSlot(seat)]; }
    eng::Sprite* wishBubble(int seat) const { return wishBubbles_[cabin::seatSlot(seat)]; }
    eng::Sprite* serviceButton(int item) const { return serviceButtons_[cabin::serviceSlot(item)]; }
    eng::Sprite* serviceIcon(int item) const { return serviceIcons_[cabin::serviceSlot(item)]; }
    eng::Sprite* serviceItem(int item) const { return serviceItems_[cabin::serviceSlot(item)]; }
    eng::ParticleSystem* sleepParticle(int seat) const { return sleepParticles_[cabin::seatSlot(seat)]; }
    eng::ParticleSystem* musicParticle(int seat) const { return musicParticles_[cabin::seatSlot(seat)]; }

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
    void sendBack(eng::Sprite* item, const eng::Vec2& start);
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
    void parkToolParticles(int tool);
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

    // --- level 12: seat backs and belts ---
    void raiseSeatBack(int seat);
    void lowerSeatBack(int seat);
    void fastenBelt(int seat);
    bool allSeatPieces(eng::Sprite* const (&pieces)[cabin::kSeats]) const;
    void beltsFastened();
    void sparkleAt(const eng::Vec2& p);

    // --- level 12: the passengers ---
    // Each seat's own timers, by the names the game schedules them under.
    using SeatTimer = void (Phase5::*)(float);
    struct SeatTimers {
        SeatTimer seatedLoop, look, wish, drinkDone, foodDone;
    };
    static const SeatTimers& timersOf(int seat);
    eng::SkeletonNode* body(int seat) const { return passengers_[cabin::seatSlot(seat)]; }
    eng::Sprite* busyTimer(int seat) const { return backgrounds_[cabin::seatSlot(seat)]; }
    void seatedLoop(int seat);
    void randomLook(int seat);
    void restartLooks(int seat, float firstDelay);
    // What every reaction of `seat` starts with, and what it ends with once it lasts `length` s.
    void reactionBegins(int seat);
    void reactionEnds(int seat, float length);
    void throwCup(int seat, float after);
    static bool validSeat(int seat) { return seat >= 1 && seat <= cabin::kSeats; }

    // --- level 12: wishes and service ---
    void newWishBubble(int seat);
    bool bubbleOpen(int seat) const;
    bool canServe(int seat, int item) const;
    void serve(int seat, int item);
    void serveDrink(int seat);
    void serveBurger(int seat);
    void serveMusic(int seat);
    void servePillow(int seat);
    // The dragged copy flies to `p`, then parks; the button's picture shows again then.
    void handOver(int item, const eng::Vec2& p, float seconds);
    void praise();
    void wake(int seat);
    eng::Vec2 panelPlace(int item) const;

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
    unsigned sleepSoundIds_[cabin::kSeats] = {};
    int servedSeat_ = 0;
    shell::ClapHand clapHand_;

    // --- level 12's state ---
    bool beltsDone_ = false;
    eng::Sprite* wishBubbles_[cabin::kSeats] = {};
    eng::Sprite* wishIcons_[cabin::kSeats] = {};
    bool drinkingFlags_[cabin::kSeats] = {};
    bool eatingFlags_[cabin::kSeats] = {};
    // 1 once the seat has had its pillow; seat 1's becomes 2 when the service ends, for good.
    int satisfiedFlags_[cabin::kSeats] = {};
    // 0 through the service, 1 from its end: the high fives.
    int highFivePhase_ = 0;
};

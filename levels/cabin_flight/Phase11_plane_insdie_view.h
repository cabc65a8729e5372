#pragma once
// Level 11, inside the aircraft. The heroine comes in through the door, stops in the aisle and
// checks her ticket; the player taps her seat, she walks to it, sits down and nudges her
// neighbour. Then the close-up of her row opens: the player drags a drink and then a dish from
// the service panel onto her tray and taps the meal's cover, which ends the level.
//
// Two views make the scene: the main view (the cabin from the front) and the zoom view (the
// close-up), both built at once; the zoom view stays at scale 0, drawing nothing, until it opens.
// The steps of play run on timers, on the ends of moves and on three kinds of touch (the seat,
// the panel's items, the cover); the skeletons idle on playlists fed by timers.
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "shell/LevelScaffold.h"
#include "shell/Vocabulary.h"

class HintAnimation;
class ParticleSetup;
class SettingButton;

// Set once the heroine has been left alone for 15 s; from then on every touch gives her a short
// queue of looks. Only this scene reads and writes it.
extern bool SadExpreess;

class Phase11_plane_insdie_view : public eng::Layer {
public:
    static eng::Scene* createScene();

    Phase11_plane_insdie_view();
    ~Phase11_plane_insdie_view() override;
    bool init() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    // The app sent away mid-drag: what the finger held goes back to the panel.
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    void EnabledKeyBack(float dt = 0.0f);

    // --- idle playlists, one timer each ---
    void rightTopgirlanimation(float dt = 0.0f);
    void rightdowncharacterAnimation(float dt = 0.0f);
    void rightTopgirlanimationzoomlayer(float dt = 0.0f);
    void leftgirlanimationzoomlayer(float dt = 0.0f);
    void zoom_maincharacter_animation(float dt = 0.0f);
    void stopanimation(float dt = 0.0f);
    void sitanimation(float dt = 0.0f);
    void Long_time_sad(float dt = 0.0f);

    // --- finding the seat ---
    void ArriveCharecterInPlane(float dt = 0.0f);
    void walksound(float dt = 0.0f);
    void StopCharacter();
    void ShowTicket(float dt = 0.0f);
    void TouchEnable(float dt = 0.0f);
    void walkToSeat(float dt = 0.0f);
    void SitCharacter();
    void boytouch(float dt = 0.0f);
    void girlflore(float dt = 0.0f);
    void ShowZoomLayer(float dt = 0.0f);
    void EnableTouch(float dt = 0.0f);

    // --- the service ---
    void ZOrderChange();
    void changeLevel();

    // The story, one step at a time; only the seat tap waits for the player before the close-up.
    enum class Step {
        Arriving,
        InAisle,
        WalkingToSeat,
        Seated,
        CloseUp,
        DrinkServed,
        FoodServed,
        CoverOpened
    };

    static constexpr int kDrinks = 4;
    static constexpr int kFoods = 5;
    // `selectedItem` of a dish: 10 + its number; after an undone drop.
    static constexpr int kFirstFoodItem = 10;
    static constexpr int kNoItem = -1;

    // --- read by the tests ---
    Step step() const { return step_; }
    bool seatTapped() const { return step_ >= Step::WalkingToSeat; }
    bool drinkServed() const { return step_ >= Step::DrinkServed; }
    bool foodServed() const { return step_ >= Step::FoodServed; }
    int selectedItem() const { return selectedItem_; }
    int heroineTapCount() const { return heroineTapCount_; }
    int passengerTapCount() const { return passengerTapCount_; }
    eng::TouchListener* touchListener() const { return input_.touch; }
    eng::Layer* mainView() const { return mainView_; }
    eng::Layer* zoomView() const { return zoomView_; }
    eng::SkeletonNode* heroine() const { return heroine_; }
    eng::SkeletonNode* rightTopGirl() const { return rightTopGirl_; }
    eng::SkeletonNode* rightDownBoy() const { return rightDownBoy_; }
    eng::SkeletonNode* zoomHeroine() const { return zoomHeroine_; }
    eng::SkeletonNode* zoomGirl() const { return zoomGirl_; }
    eng::SkeletonNode* zoomBoy() const { return zoomBoy_; }
    eng::Sprite* heroineSeat() const { return heroineSeat_; }
    eng::Sprite* servicePanel() const { return servicePanel_; }
    eng::Sprite* foodTray() const { return foodTray_; }
    eng::Sprite* drink(int n) const { return drinks_[n - 1]; }
    eng::Sprite* food(int j) const { return foods_[j]; }
    eng::Sprite* movingDrink() const { return movingDrink_; }
    eng::Sprite* movingFood() const { return movingFood_; }
    eng::Sprite* foodCover() const { return foodCover_; }
    static eng::Rect drinkSquare();
    static eng::Rect foodSquare();

private:
    // The build, in its order.
    void buildMainView();
    void buildZoomView();
    void buildServicePanel();
    eng::SkeletonNode* addCharacter(eng::Node* view, const char* name, eng::Vec2 at, int z, float scale,
                                    const char* animation, bool loop);
    void armPlaylist(void (Phase11_plane_insdie_view::*playlist)(float), float firstAfter);

    // The frame of the touch handlers.
    void storeTouch(eng::Touch* touch);

    // Long idle and the passengers' reactions (touch began).
    void rearmLongIdle();
    void queueSadExpression();
    void tapReactions();
    void sadReaction(eng::SkeletonNode* passenger, int& count,
                     void (Phase11_plane_insdie_view::*playlist)(float));
    void faceReaction();

    // The seat (touch began).
    void seatTap();

    // The service: taps, drags, releases.
    void drinkTap(const eng::Vec2& panelPoint);
    void foodTap(const eng::Vec2& panelPoint);
    void coverTap();
    void drinkDrag();
    void foodDrag();
    void serveDrink();
    void serveFood();
    void heroineLooksAtHerTray();
    void drinkRelease();
    void foodRelease();
    int heldDrink() const;
    int heldFood() const;
    void returnDrink(int n);
    void returnFood(int j);

    SettingButton* settingButton_ = nullptr;
    ParticleSetup* particleSetup_ = nullptr;
    HintAnimation* seatHandHint_ = nullptr;
    HintAnimation* ticketRingHint_ = nullptr;
    HintAnimation* serviceRingHint_ = nullptr;
    shell::LevelInput input_;

    eng::Layer* mainView_ = nullptr;
    eng::Layer* zoomView_ = nullptr;
    eng::SkeletonNode* heroine_ = nullptr;
    eng::SkeletonNode* sideGirl_ = nullptr;
    eng::SkeletonNode* rightTopGirl_ = nullptr;
    eng::SkeletonNode* rightDownBoy_ = nullptr;
    eng::SkeletonNode* zoomHeroine_ = nullptr;
    eng::SkeletonNode* zoomGirl_ = nullptr;
    eng::SkeletonNode* zoomBoy_ = nullptr;
    eng::Sprite* doorCurtain_ = nullptr;
    eng::Sprite* heroineSeat_ = nullptr;
    eng::Sprite* ticketCard_ = nullptr;
    eng::Sprite* zoomChairs_[6] = {};
    eng::Sprite* servicePanel_ = nullptr;
    eng::Sprite* foodTray_ = nullptr;
    eng::Sprite* drinks_[kDrinks] = {};
    eng::Sprite* foods_[kFoods] = {};
    eng::Sprite* movingDrink_ = nullptr;
    eng::Sprite* movingFood_ = nullptr;
    eng::Sprite* foodCover_ = nullptr;

    eng::Vec2 touchPoint_;
    Step step_ = Step::Arriving;
    int selectedItem_ = 0;
    int heroineTapCount_ = 0;
    int passengerTapCount_ = 0;
    shell::FootstepPair footStep_;
};

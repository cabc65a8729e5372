#pragma once
// Level 4, the waiting room: the heroine walks in, puts her bag down, sits beside a sleeper and
// pokes him, then thinks of her flight in a bubble. Tapping the bubble sends her on her way out;
// four seated passengers idle, sleep and react to taps meanwhile.
#include <cstddef>

#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Particles.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "shell/IdlePlaylist.h"
#include "shell/LevelScaffold.h"
#include "shell/Vocabulary.h"

class HintAnimation;
class ParticleSetup;
class SettingButton;

class Phase6_Waiting_Room_View : public eng::Layer {
public:
    static eng::Scene* createScene();

    Phase6_Waiting_Room_View();
    ~Phase6_Waiting_Room_View() override;
    bool init() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // The heroine's chain; the timers pass a time that none of them reads.
    void sideLookCharacter(float dt = 0.0f);
    void create_character(float dt = 0.0f);
    void LookFrontcharacter(float dt = 0.0f);
    void ideal_character();
    void looking4place(float dt = 0.0f);
    void putbagsit(float dt = 0.0f);
    void GotoSeat(float dt = 0.0f);
    void TouchToGirl(float dt = 0.0f);
    void mainCharacteranimation(float dt = 0.0f);
    void takeBag(float dt = 0.0f);
    void standupBoy(float dt = 0.0f);
    void CharacterGoAwayFinish(float dt = 0.0f);
    void FinishParticle(float dt = 0.0f);
    void walksound(float dt = 0.0f);

    // The passengers' timers.
    void RandomAnimation(float dt = 0.0f);
    void LeftTopAnimation(float dt = 0.0f);
    void sleepLeftTopcharacter(float dt = 0.0f);
    void RightBottomAnimation(float dt = 0.0f);
    void LeftBottomAnimation(float dt = 0.0f);

    void EnabledKeyBack(float dt = 0.0f);
    void DisableKeyBack();
    void EnableTouch();
    void DisableTouch();

    // Nothing calls these.
    void ThinkCharacter();
    void Neargirlanimation();
    void Redirect_Level();

    // An idle playlist is not queued on a track that already holds this many entries, nor on a
    // hidden skeleton: a child left in the room must not make the queues grow without end.
    static constexpr std::size_t kIdleQueueLimit = shell::kIdleQueueLimit;
    // Destination codes.
    static constexpr int kLondon = 1;

    // The room's state, which no node shows (read by the tests).
    bool bubbleArmed() const { return bubbleArmed_; }
    bool heroineReactionArmed() const { return heroineReactionArmed_; }
    bool bottomLeftAsleep() const { return bottomLeftAsleep_; }
    int tapCount() const { return tapCount_; }

private:
    // Scene construction, in its order.
    void addOverlays();
    void createBackWall();
    void createWindowWalker();
    void createBoards();
    void createChairs();
    void createTopRightPassenger();
    void createChairFourAndBag();
    void createTopLeftPassenger();
    void createChairFive();
    void createBottomLeftPassenger();
    void createWalkingHeroine();
    void createSeatedHeroine();
    void createBottomRightPassenger();
    void createTopLeftSleep();
    void createBubble();
    void createBubbleHint();
    void createBubbleLabel();
    void playAmbience();
    void applyWideScreenLayout();
    void registerListeners();

    eng::SkeletonNode* createSkeleton(const char* name);
    void startFootsteps(float interval);
    void stopFootsteps();
    void growBubble();
    void sayDestination();

    // The touch point in the layer's space.
    void storeTouch(eng::Touch* touch);
    // One more tap; true on every third one.
    bool countTap();
    void heroineTest();
    void bottomRightTest();
    void bottomLeftTest();
    void topLeftTest();
    void bubbleTest(eng::Touch* touch);
    void restartRandomAnimation();

    HintAnimation* hint_ = nullptr;
    eng::SkeletonNode* walkingHeroine_ = nullptr;
    eng::SkeletonNode* seatedHeroine_ = nullptr;
    eng::SkeletonNode* topLeft_ = nullptr;
    eng::SkeletonNode* bottomLeft_ = nullptr;
    eng::SkeletonNode* topRight_ = nullptr;
    eng::SkeletonNode* bottomRight_ = nullptr;
    eng::Sprite* chairs_[3] = {};
    bool bubbleArmed_ = false;
    bool heroineReactionArmed_ = false;
    bool bottomLeftAsleep_ = false;
    int destination_ = kLondon;
    int tapCount_ = 0;
    eng::Vec2 touchPoint_;
    ParticleSetup* particle_ = nullptr;
    SettingButton* settingButton_ = nullptr;
    eng::Sprite* backWall_ = nullptr;
    eng::Sprite* windowWalker_ = nullptr;
    eng::Sprite* tabletBoard_ = nullptr;
    eng::Sprite* departureBoard_ = nullptr;
    eng::Sprite* chairFour_ = nullptr;
    eng::Sprite* chairFive_ = nullptr;
    eng::Sprite* bag_ = nullptr;
    eng::Sprite* seat_ = nullptr;
    eng::Sprite* seatBag_ = nullptr;
    eng::Sprite* bubble_ = nullptr;
    eng::Label* bubbleLabel_ = nullptr;
    eng::ParticleSystem* bottomLeftSleep_ = nullptr;
    eng::ParticleSystem* bottomRightSleep_ = nullptr;
    eng::ParticleSystem* topLeftSleep_ = nullptr;
    shell::LevelInput input_;
    shell::FootstepPair footsteps_;
};

#pragma once
// Level 14, the lost-and-found desk: four passengers come in turn, each asks in a thought bubble
// for two of the items on the shelf, gets them dragged onto the desk and gives a high five.
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "shell/LevelScaffold.h"
#include "shell/PassengerKit.h"

class HintAnimation;
class ParticleSetup;
class SettingButton;

// The scene's particle overlay and its first request's hint; null while no desk scene lives.
extern ParticleSetup* phase_6_parti;
extern HintAnimation* phase_6_hint;

class Phase6 : public eng::Layer {
public:
    static eng::Scene* createScene();

    Phase6();
    ~Phase6() override;
    void update(float dt) override;
    bool init() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    static constexpr int kItems = 23;
    // One pass over entries 1 to count - 1 of a 1-based list, with the C library's rand().
    static void shuffle(int* values, int count);

    void set_objects();
    // The passengers.
    void set_charcter(float dt = 0.0f);
    void remove_child(float dt = 0.0f);
    void left_walk_aniamtion();
    void right_walk_aniamtion(float dt = 0.0f);
    void hii_animation(float dt = 0.0f);
    void normal_aniamtion(float dt = 0.0f);
    void jump_aniamtion(float dt = 0.0f);
    void lips_aniamtion(float dt = 0.0f);
    void sad_aniamtion();
    void hand_aniamtion(float dt = 0.0f);
    void idel_aniamtion(float dt = 0.0f);
    // Requests and voices.
    void create_popup(float dt = 0.0f);
    void sound_vocal(float dt = 0.0f);
    void Start_Vocal(float dt = 0.0f);
    void sound_amiyance(float dt = 0.0f);
    // The high five and the end.
    void create_clap();
    void clap_Hand(const eng::Vec2& point);
    void create_level_complated(float dt = 0.0f);
    void EnabledKeyBack(float dt = 0.0f);
    void Touch_Enable(float dt = 0.0f);

    // Entries 1 to 23: the items in request order; entry 0 is never read.
    int itemOrder[kItems + 1] = {};

    // Whose turn it is, kept as the background's opacity.
    enum Turn { kFirst = 254, kSecond = 253, kThird = 252, kFourth = 251 };

private:
    // Scene construction, in its order.
    void addSettingsOverlay();
    void shuffleRequests();
    void addParticleOverlay();
    void buildBackdrop();
    void buildBackground();
    void buildDesk();
    void registerListeners();
    void applyWideScreenLayout();
    void scheduleTimers();

    // Touch handling.
    void storeTouch(eng::Touch* touch);
    bool highFive();
    void pickItem();
    void deliver();
    void wrongItem(int k);
    void releaseItem();
    void rearmIdleLook();
    void lockInput(float seconds);
    void queueVoice(int type, float delay);

    eng::Sprite* item(int k) const { return shelfItems_[k - 1]; }
    int turn() const { return background_->getOpacity(); }

    SettingButton* settingButton_ = nullptr;
    shell::LevelInput input_;
    eng::Sprite* background_ = nullptr;
    eng::Sprite* waterSprite_ = nullptr;
    eng::Sprite* backObjectSprites_[2] = {};
    eng::Sprite* deskTable_ = nullptr;
    eng::Sprite* basketBack_ = nullptr;
    eng::Sprite* basketFront_ = nullptr;
    eng::Label* toyLabel_ = nullptr;
    eng::Sprite* shelfItems_[kItems] = {};
    int nextRequest_ = 0;
    int wantedItem_ = 0;
    eng::Sprite* bubble_ = nullptr;
    eng::Sprite* bubbleItem_ = nullptr;
    // Held past its removal from the scene: the per-frame step and the next arrival touch it.
    eng::RefPtr<eng::SkeletonNode> passenger_;
    int draggedItem_ = 0;
    int foundCount_ = 0;
    eng::Vec2 dragHome_;
    shell::ClapHand clapHand_;
    bool hintCreated_ = false;
    int voiceType_ = 0;
    unsigned voiceSoundId_ = 0;
    bool idleBlocked_ = false;
    eng::Vec2 touchPoint_;
};

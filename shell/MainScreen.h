#pragma once
// The title menu: the street with the two heroes, Play, the music and voice switches, the
// privacy-policy link and the cross-promotion button. Play leads to the level screen; Back hands
// control to the host.
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"

class MainScreen : public eng::Layer {
public:
    MainScreen() { setClassName("MainScreen"); }
    static eng::Scene* createScene();
    bool init() override;

    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    void EnabledKeyBack(float dt = 0);
    // The girl's and the boy's idle timers.
    void RandomAnimation(float dt = 0);
    void Boy_Idle_Animation(float dt = 0);

    // No scene calls these.
    void EnableTouch();
    void DisableTouch();
    void DisableKeyBack();
    void Tap_Sound();
    void ViewScaleFirstTime() {}

    static constexpr const char* kMusic = "Main screen.mp3";
    static constexpr const char* kTitleVoice = "Pelvaro.mp3";
    static constexpr const char* kGirlTapSound = "Front_Girl_1_Tap.mp3";
    static constexpr const char* kBoyTapSound = "Boy_Cross_Clapping.mp3";
    static constexpr const char* kMusicOn = "MainScreen_MusicOn.png";
    static constexpr const char* kMusicOff = "MainScreen_MusicOff.png";
    static constexpr const char* kVocalOn = "MainScreen_VocalOn.png";
    static constexpr const char* kVocalOff = "MainScreen_VocalOff.png";
    static constexpr const char* kShareImage = "Image_Save.png";
    // The start-up and the title voice wait this long after the menu is built.
    static constexpr float kStartUpDelay = 1.0f;
    static constexpr float kPlayDelay = 0.4f;
    static constexpr float kIrisSeconds = 0.6f;
    static constexpr float kFadeSeconds = 0.1f;
    static constexpr float kIdleInterval = 10.0f;
    // Action tags of the two delayed start-up sequences, so that Play can call them off.
    static constexpr int kStartUpTag = 7101;
    static constexpr int kTitleVoiceTag = 7102;
    // A tapped logo takes no tap for this long; the tag marks the lock while it runs.
    static constexpr float kLogoLockSeconds = 5.0f;
    static constexpr int kLogoLockTag = 7103;

protected:
    // Initialisation, in its order.
    void ReportScreen();
    void ScheduleStartUp();
    void ScheduleTitleVoice();
    void BuildScenery();
    void StartSwitchMotion();
    void ShowSwitchStates();
    void BuildCharacters();
    void BuildTitleLogo();
    void RegisterKeyboard();
    void RegisterTouch();
    void ScheduleIdleTimers();
    void ApplyWideLayout();
    void AddPrivacyLabel();
    void AddMoreAppButton();

    // Touch dispatch, one per target.
    void OpenPrivacyPolicy();
    void PlayTapped();
    void PlayStep();
    void MusicTapped();
    void VoiceTapped();
    void ShareTapped();
    void TitleLogoTapped();
    void GirlTapped();
    void BoyTapped();

    void StartUp();

    eng::Label* privacyLabel_ = nullptr;
    eng::KeyboardListener* keyboardListener_ = nullptr;
    eng::TouchListener* touchListener_ = nullptr;
    eng::Vec2 touchPoint_;
    // Nothing sets it; the touch handlers would drag it around if something did.
    eng::Node* adjustNode_ = nullptr;
    eng::Sprite* shadow_ = nullptr;
    eng::Sprite* background_ = nullptr;
    eng::Sprite* play_ = nullptr;
    eng::Sprite* share_ = nullptr;
    eng::Sprite* voiceSwitch_ = nullptr;
    eng::Sprite* musicSwitch_ = nullptr;
    eng::Sprite* cloud1_ = nullptr;
    eng::Sprite* cloud2_ = nullptr;
    eng::SkeletonNode* girl_ = nullptr;
    eng::SkeletonNode* boy_ = nullptr;
    std::vector<std::string> idlePlaylist_;
    eng::Sprite* titleLogo_ = nullptr;
    eng::Sprite* bag1_ = nullptr;
    eng::Sprite* bag2_ = nullptr;
};

#pragma once
// Level 10, the cockpit: four hotspots open four task popups in a fixed order (switches, screen
// figures, radar figures, faders); then the take-off lever starts the take-off and the level end.
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "shell/LevelScaffold.h"

class HintAnimation;
class ParticleSetup;
class SettingButton;

class Phase4 : public eng::Layer {
public:
    static eng::Scene* createScene();

    Phase4();
    ~Phase4() override;
    bool init() override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    // The end handler completes nothing (a held item goes home): a cancel ends the same way.
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override { onTouchEnded(touch, event); }

    // Popups 1 to 4: switches, screen, radar, faders.
    void open_Layer(int popup);
    void close_Layer(int popup);
    void Touch_Enable(float dt = 0.0f);
    void EnabledKeyBack(float dt = 0.0f);
    void view_Done(float dt = 0.0f);

    void create_Switch_Popup();
    void create_Scanning();
    void create_Map();
    void create_Up_Button_Popup();

    static constexpr int kPopups = 4;
    static constexpr int kSwitches = 8;
    static constexpr int kFigures = 3;
    static constexpr int kFaders = 4;
    // cockpitStep once the take-off has begun.
    static constexpr int kTakingOff = 5;
    // Switch and knob tags: on (at the top), and off again (moved away).
    static constexpr int kOn = 10;
    static constexpr int kOff = 11;

private:
    // Scene construction, in its order.
    void addOverlays();
    void createSprites();
    void buildPopups();
    void registerListeners();
    void applyWideScreenLayout();

    // Popup plumbing.
    eng::Layer* popupLayer(int popup) const;
    bool& openFlag(int popup);
    eng::Layer* newPopup(float backdropScale);
    void startPopupHint(int popup);
    void closeAfter(int popup, float seconds);
    void lockTouch(float seconds);

    // Touch dispatch.
    void storeTouch(eng::Touch* touch);
    void hotspotTest(const eng::Vec2& point);
    void toggleSwitches(const eng::Vec2& point);
    void pickFigure(eng::Label* const (&figures)[kFigures], const eng::Vec2& point);
    void dragFigure(eng::Label* const (&figures)[kFigures], eng::Label* const (&targets)[kFigures],
                    int popup);
    void placeFigure(eng::Label* figure, eng::Label* target, int popup);
    void releaseFigure(eng::Label* const (&figures)[kFigures]);
    void pickKnob(const eng::Vec2& point);
    void dragKnob();
    bool allKnobsUp() const;

    // The take-off.
    void armTakeOff();
    void takeOff();
    void completeLevel();

    HintAnimation* hintLayer_ = nullptr;
    ParticleSetup* particleSetup_ = nullptr;
    SettingButton* settingButton_ = nullptr;
    shell::LevelInput input_;

    bool isRadarPopupOpen_ = false;
    bool isScreenPopupOpen_ = false;
    bool isFaderPopupOpen_ = false;
    bool isSwitchPopupOpen_ = false;
    int cockpitStep_ = 0;
    int draggedItem_ = 0;
    int doneCount_ = 0;

    eng::Sprite* outsideView_ = nullptr;
    eng::Sprite* cockpitFront_ = nullptr;
    eng::Vec2 touchPoint_;
    eng::Layer* radarPopup_ = nullptr;
    eng::Layer* screenPopup_ = nullptr;
    eng::Layer* switchPopup_ = nullptr;
    eng::Layer* faderPopup_ = nullptr;
    eng::Sprite* takeOffLever_ = nullptr;
    eng::Sprite* cloud1_ = nullptr;
    eng::Sprite* cloud2_ = nullptr;

    // Popup contents, index k - 1 for item k.
    eng::Label* radarFigures_[kFigures] = {};
    eng::Label* radarTargets_[kFigures] = {};
    eng::Vec2 figureHomes_[kFigures];
    eng::Label* screenFigures_[kFigures] = {};
    eng::Label* screenTargets_[kFigures] = {};
    eng::Label* screenTargetMarks_[kFigures] = {};
    eng::Label* screenFigureMarks_[kFigures] = {};
    bool isFaderUpPlayed_ = false;
    eng::Sprite* faderTracks_[kFaders] = {};
    eng::Sprite* faderKnobs_[kFaders] = {};
    eng::Sprite* faderLights_[kFaders] = {};
    eng::Sprite* switches_[kSwitches] = {};
};

/*
 * Builds the title menu and turns touches into its actions. init creates the scenery, heroes and
 * logo, starts their endless motions and schedules the music, the host notice and the title voice
 * for a second later. From then on onTouchBegan does the work: it tests the targets in a fixed
 * order and calls the handler of the first one hit. The globals music and effects carry the switch
 * settings from one build of the menu to the next. Play shuts off input, cancels what is still
 * pending and, after a short delay, replaces the scene with the level screen.
 */
#include "shell/MainScreen.h"

#include <cmath>
#include <cstdio>

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RenderTexture.h"
#include "engine/Transition.h"
#include "shell/AppLinks.h"
#include "shell/Helpers.h"
#include "shell/LevelScreen.h"
#include "shell/Listeners.h"
#include "shell/MoreAppBTNCommon.h"
#include "shell/ParticleSetup.h"
#include "shell/TransitionRoundFade.h"
#include "shell/Vocabulary.h"
#include "shell/globals.h"
#include "shell/host/GoogleAnalytics.h"
#include "shell/host/ScreenNames.h"
#include "shell/host/demoClass.h"

namespace {

using shell::design;

using shell::windowCentre;

// Sprites added here share z-order 0, so the order of the calls decides what covers what: the
// background comes first, and Play comes after the car it overlaps.
eng::Sprite* addSprite(eng::Node* parent, const char* image, const eng::Vec2& at) {
    eng::Sprite* sprite = eng::Sprite::create(image);
    sprite->setPosition(at);
    parent->addChild(sprite, 0);
    return sprite;
}

// A 32-bit random number times 2^-32: uniform in [0, 1).
double unitRandom() { return static_cast<double>(arc4random()) * std::ldexp(1.0, -32); }

// Start x of the switches, left of the screen. slideIn ends at 60 - 3 * I5_Width, so the slide is
// 300 units long whatever I5_Width is.
float switchX() { return static_cast<float>(-240 - 3 * I5_Width); }

// A cloud drifts across and comes back from `restart`, for ever.
void drift(eng::Sprite* cloud, float seconds, const eng::Vec2& restart) {
    // The height is read once, so the cloud has to be in position before this call. It waits 2 s
    // at x -200 and then jumps to restart.
    const float y = cloud->getPositionY();
    cloud->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::MoveTo::create(seconds, {-200, y}), eng::DelayTime::create(2.0), eng::Place::create(restart))));
}

void slideIn(eng::Sprite* toggle, float wait) {
    const eng::Vec2 to(static_cast<float>(60 - 3 * I5_Width), toggle->getPositionY());
    // The ease spans the wait and the slide as one action, so the wait counts towards the total:
    // the music switch settles after 0.5 + 0.5 = 1.0 s, the voice switch after 0.8 + 0.5 = 1.3 s.
    toggle->runAction(eng::EaseBackInOut(
        eng::Sequence::create(eng::DelayTime::create(wait), eng::MoveTo::create(0.5, to))));
}

// Each switch keeps its own pause between 2 and 6 s, drawn once.
void pulseForEver(eng::Sprite* toggle) {
    const double pause = 2.0 + 4.0 * unitRandom();
    // The count is finite but endless in practice: at 2.4 s or more per round, it lasts over three
    // hundred years.
    toggle->runAction(eng::Repeat::create(
        eng::Sequence::create(eng::ScaleTo::create(0.2, 1.1f), eng::ScaleTo::create(0.2, 1.0f),
                              eng::DelayTime::create(pause)),
        0xFFFFFFFFu));
}

void playEntrance(eng::Sprite* play) {
    // An endless action cannot be a step in a sequence, so the entrance ends in a callback that
    // starts it. Starting it earlier would have two actions setting the scale at once. The
    // entrance takes 0.7 + 3.0 = 3.7 s and each round opens with a 3 s pause, so the first pulse
    // comes about 6.7 s in.
    auto pulse = [play] {
        play->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(3.0), eng::EaseBounceInOut(eng::ScaleTo::create(0.3, 1.1f)),
            eng::ScaleTo::create(0.2, 1.0f))));
    };
    play->runAction(eng::EaseBounceInOut(eng::Sequence::create(
        eng::ScaleTo::create(0.7, 1.0f), eng::DelayTime::create(3.0), eng::CallFunc::create(pulse))));
}

// The bounding box is in the parent's space and p in this layer's, so the test holds only for
// direct children of the layer. Visibility is not considered.
bool hit(const eng::Node* node, const eng::Vec2& p) { return node->getBoundingBox().containsPoint(p); }

}  // namespace

eng::Scene* MainScreen::createScene() { return eng::sceneWith<MainScreen>(); }

// The order matters: the switch motion and switch images need the sprites from BuildScenery, and
// the wide layout needs the background.
bool MainScreen::init() {
    if (!Layer::init()) return false;
    ReportScreen();
    whichLevel = 1;
    isMainScreen = true;
    if (isLevelScreen) isLevelScreen = false;
    ScheduleStartUp();
    ScheduleTitleVoice();
    BuildScenery();
    StartSwitchMotion();
    ShowSwitchStates();
    BuildCharacters();
    RegisterKeyboard();
    RegisterTouch();
    ScheduleIdleTimers();
    ApplyWideLayout();
    AddPrivacyLabel();
    AddMoreAppButton();
    return true;
}

void MainScreen::ReportScreen() {
    GoogleAnalytics::sendScreen(ScreenName::MainScreen);
    // Not yet: the host hears "true" from the start-up, a second from now.
    demoClass::ZyvPromotion_ShowHomeScreenPopup(false);
    demoClass::ZyvPromotion_HideMoreButton();
}

void MainScreen::ScheduleStartUp() {
    eng::Action* startUp = eng::Sequence::create(eng::DelayTime::create(kStartUpDelay),
                                                 eng::CallFunc::create([this] { StartUp(); }));
    startUp->setTag(kStartUpTag);
    runAction(startUp);
}

void MainScreen::StartUp() {
    eng::Audio::instance().playMusic(kMusic, true);
    demoClass::ZyvPromotion_ShowMoreButton();
    demoClass::ZyvPromotion_ShowHomeScreenPopup(true);
}

void MainScreen::ScheduleTitleVoice() {
    eng::Action* voice = eng::Sequence::create(eng::DelayTime::create(kStartUpDelay),
                                               eng::CallFunc::create([] { shell::playEffect(kTitleVoice); }));
    voice->setTag(kTitleVoiceTag);
    runAction(voice);
}

void MainScreen::BuildScenery() {
    background_ = addSprite(this, "MainScreen_Bg_Ipad.png", windowCentre());

    shadow_ = addSprite(this, "Phase_1_shedow.png", design(905, 133) + eng::Vec2(3.0f * I5_Width, 0));
    shadow_->setScale(0.13f);

    // The first pass covers 1024 to -200 in 8 s, about 153 units a second; later passes start at
    // 768 and take the same 8 s, so they run at 121.
    cloud1_ = addSprite(this, "MS_Clound_1.png", {1024, 680});
    // It comes back from 768, not from where it started.
    drift(cloud1_, 8.0f, {768, 680});
    cloud2_ = addSprite(this, "MS_Clound_2.png", {1080, 580});
    drift(cloud2_, 10.0f, {1080, 580});

    addSprite(this, "MainScreen_car.png", design(337, 211));

    play_ = addSprite(this, "MainScreen_Play.png", design(342, 200));
    play_->setScale(0);
    playEntrance(play_);

    // With POSY at 1 the switches sit at y 694 and 594.
    musicSwitch_ = addSprite(this, kMusicOn, {switchX(), 200 + 494 * POSY});
    voiceSwitch_ = addSprite(this, kVocalOn, {switchX(), 200 + 394 * POSY});
    // Parked above the screen: the share path stays unreachable.
    share_ = addSprite(this, "MainScreen_Share.png", {switchX(), 20000 + 294 * POSY});
}

// The slide changes only the position and the pulse only the scale, so both can run on a switch at
// the same time.
void MainScreen::StartSwitchMotion() {
    slideIn(musicSwitch_, 0.5f);
    slideIn(voiceSwitch_, 0.8f);
    pulseForEver(musicSwitch_);
    pulseForEver(voiceSwitch_);
}

// Only a menu rebuilt after a switch was turned off shows an Off image.
void MainScreen::ShowSwitchStates() {
    if (music == 0) musicSwitch_->setImage(kMusicOff);
    if (effects == 0) voiceSwitch_->setImage(kVocalOff);
}

void MainScreen::BuildCharacters() {
    const float wide = 3.0f * I5_Width;
    boy_ = eng::SkeletonNode::create("Boy_Purple_UI.json", "Boy_Purple_UI.atlas", 1.0f);
    boy_->setPosition(design(917, 3) + eng::Vec2(wide, 100));
    // The negative x scale mirrors the boy; his size is still 0.8 both ways.
    boy_->setScale(-0.8f, 0.8f);
    boy_->setAnimation(0, "Idle", false);
    addChild(boy_, 0);

    girl_ = eng::SkeletonNode::create("Girl_1_UI.json", "Girl_1_UI.atlas", 1.0f);
    girl_->setPosition(design(757, 32) + eng::Vec2(wide, 100));
    girl_->setScale(0.4f);
    girl_->setAnimation(0, "Idle", false);
    addChild(girl_, 0);

    // The idle timers draw an index from this list, and index 1 is the one that brings a sound.
    // Reordering or resizing it changes when the sounds play and how often.
    idlePlaylist_ = {"Idle_EB", "Claping", "Idle"};

    BuildTitleLogo();

    const float bagShift = 2.5f * I5_Width;
    bag2_ = createSprite(this, "LS_Bag_2.png", design(737, 152) + eng::Vec2(bagShift, 0));
    bag1_ = createSprite(this, "LS_Bag_1.png", design(815, 145) + eng::Vec2(bagShift, 0));
}

// The logo's opacity is its lock: 254 until its entrance ends, 255 once it can be tapped.
void MainScreen::BuildTitleLogo() {
    char name[64];
    std::snprintf(name, sizeof name, "ANDROID_Title_%d.png", 1);
    titleLogo_ = addSprite(this, name, design(405, 541));
    titleLogo_->setScale(0);
    titleLogo_->setOpacity(254);
    // The entrance lasts 1.0 + 0.5 + 0.2 + 0.2 = 1.9 s, and its closing fade is what unlocks the
    // logo. The repeating pulse below first moves at 8 s, so the two do not fight over the scale.
    titleLogo_->runAction(eng::EaseBounceInOut(
        eng::Sequence::create(eng::DelayTime::create(1.0), eng::ScaleTo::create(0.5, 1.1f),
                              eng::ScaleTo::create(0.2, 1.0f), eng::FadeTo::create(0.2, 255))));
    titleLogo_->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::DelayTime::create(8.0),
                              eng::EaseBounceInOut(eng::Sequence::create(eng::ScaleTo::create(0.5, 1.1f),
                                                                         eng::ScaleTo::create(0.2, 1.0f))))));
    // A safety net for the entrance; it must not cut short the lock of a tap made before it.
    eng::Sprite* logo = titleLogo_;
    titleLogo_->runAction(eng::Sequence::create(eng::DelayTime::create(6.0), eng::CallFunc::create([logo] {
                                                    // For example, a tap at 3 s locks the logo until 8
                                                    // s; at 6 s the tagged lock is found and the opacity
                                                    // stays at 254.
                                                    if (!logo->getActionByTag(kLogoLockTag))
                                                        logo->setOpacity(255);
                                                })));
}

void MainScreen::RegisterKeyboard() {
    keyboardListener_ = shell::listenToKeys(this, &MainScreen::EnabledKeyBack);
}

void MainScreen::RegisterTouch() {
    touchListener_ = shell::listenToTouches(this);
    // The dispatcher is shared between scenes, so this also lifts a switch-off left by an earlier
    // one.
    eng::EventDispatcher::instance().setEnabled(true);
}

void MainScreen::ScheduleIdleTimers() {
    schedule(&MainScreen::RandomAnimation, kIdleInterval);
    schedule(&MainScreen::Boy_Idle_Animation, kIdleInterval);
}

void MainScreen::ApplyWideLayout() {
    if (!isIphone5) return;
    // The whole layer is squeezed to 0.8 of its width, and the background is stretched to make up
    // for it: 0.8 * 1.26 = 1.008, just over its own width. Touches still match because they are
    // converted to the layer's space.
    setScaleX(0.8f);
    background_->setScaleX(1.26f);
}

void MainScreen::AddPrivacyLabel() {
    privacyLabel_ = eng::Label::createWithTTF("Privacy Policy", "Marker Felt.ttf", 32);
    privacyLabel_->setBold(true);
    addChild(privacyLabel_, 20);
    privacyLabel_->setTextColor({0, 0, 0, 1});
    privacyLabel_->setPosition(30, 442);
}

void MainScreen::AddMoreAppButton() {
    MoreAppBTNCommon* moreApp = eng::createInline<MoreAppBTNCommon>();
    if (!moreApp) return;
    addChild(moreApp, 100);
    const eng::Size win = eng::Director::instance().getWinSize();
    // Measured from the top right corner: in a 1024 by 768 window the button lands at (959, 668).
    moreApp->button()->setPosition(win.width - 65, win.height - 100);
}

void MainScreen::EnabledKeyBack(float) { keyboardListener_->setEnabled(true); }

// --- idle timers ---

// A finished one-shot stays the track's current entry, so once "Idle" is set these wait for ever.
void MainScreen::RandomAnimation(float) {
    if (girl_->getCurrent(0)) return;
    const auto count = static_cast<uint32_t>(idlePlaylist_.size());
    // With three entries, one draw in three gives the tap with its sound, followed by a looping
    // idle. Otherwise a second, separate draw picks any of the three entries and queues nothing
    // after it.
    if (arc4random() % count == 1) {
        shell::playEffect(kGirlTapSound);
        girl_->addAnimation(0, "Tap", false, 0);
        girl_->addAnimation(0, "Idle", true, 0);
    } else {
        girl_->addAnimation(0, idlePlaylist_[arc4random() % count], false, 0);
    }
}

void MainScreen::Boy_Idle_Animation(float) {
    if (boy_->getCurrent(0)) return;
    // Unlike the girl's timer, one draw decides both the sound and the animation, so the clapping
    // sound goes with "Claping" alone. A looping idle follows in every case.
    const uint32_t r = arc4random() % static_cast<uint32_t>(idlePlaylist_.size());
    if (r == 1) shell::playEffect(kBoyTapSound);
    boy_->addAnimation(0, idlePlaylist_[r], false, 0);
    boy_->addAnimation(0, "Idle", true, 0);
}

// --- input ---

void MainScreen::onKeyReleased(eng::KeyCode key, eng::Event*) {
    // The host decides what Back means here; the menu itself stays as it is.
    if (key == eng::KeyCode::Back) demoClass::getInstance();
}

// The order of the tests settles overlaps, since the first target hit takes the touch. Returning
// false gives the touch up, so its move and end do not arrive here; the privacy label, the heroes
// and empty space keep it. A locked logo does not take the touch, which falls through to the
// heroes.
bool MainScreen::onTouchBegan(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    const eng::Vec2& p = touchPoint_;
    if (hit(privacyLabel_, p)) {
        OpenPrivacyPolicy();
        return true;
    }
    if (hit(play_, p)) {
        PlayTapped();
        return false;
    }
    if (hit(musicSwitch_, p)) {
        MusicTapped();
        return false;
    }
    if (hit(voiceSwitch_, p)) {
        VoiceTapped();
        return false;
    }
    if (hit(share_, p)) {
        ShareTapped();
        return false;
    }
    if (hit(titleLogo_, p) && titleLogo_->getOpacity() == 255) {
        TitleLogoTapped();
        return false;
    }
    // A character is busy while the delay started by its tap runs.
    if (hit(girl_, p) && girl_->getNumberOfRunningActions() == 0) {
        GirlTapped();
        return true;
    }
    if (hit(boy_, p) && boy_->getNumberOfRunningActions() == 0) {
        BoyTapped();
        return true;
    }
    return true;
}

void MainScreen::onTouchMoved(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    if (adjustNode_ && adjustNode_->getParent())
        adjustNode_->setPosition(adjustNode_->getParent()->convertToNodeSpace(touch->getLocation()));
}

void MainScreen::onTouchEnded(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    const eng::Vec2 shown = adjustNode_ ? adjustNode_->getPosition() : touchPoint_;
    eng::logf("%f,%f", static_cast<double>(shown.x), static_cast<double>(shown.y));
}

void MainScreen::OpenPrivacyPolicy() { eng::Director::instance().openURL(AppLinks::kPrivacyPolicy); }

void MainScreen::PlayTapped() {
    demoClass::ZyvPromotion_HideMoreButton();
    // Input goes off at once, so a second tap during the delay cannot queue another scene change.
    touchListener_->setEnabled(false);
    keyboardListener_->setEnabled(false);
    // The menu is on its way out: a start-up still pending would start the title music and tell
    // the host the menu is showing while the level screen is already there.
    stopActionByTag(kStartUpTag);
    stopActionByTag(kTitleVoiceTag);
    TapSound();
    if (auto* particles = eng::createInline<ParticleSetup>()) {
        addChild(particles, 100);
        particles->ResetParticle(false, play_->getPosition(), 0);
    }
    TapEffect(play_);
    // The level screen is built in PlayStep, not here, which leaves 0.4 s for the tap effect and
    // the particles to show.
    runAction(eng::Sequence::create(eng::DelayTime::create(kPlayDelay),
                                    eng::CallFunc::create([this] { PlayStep(); })));
}

void MainScreen::PlayStep() {
    auto& director = eng::Director::instance();
    // With the flag set, the ad is requested first and a 0.1 s fade follows; otherwise the 0.6 s
    // round fade is used.
    if (isshowFullAdAtLevelScreenFromService) {
        demoClass::ShowFullScreenAd();
        director.replaceScene(eng::TransitionFade::create(kFadeSeconds, LevelScreen::createScene()));
    } else {
        director.replaceScene(TransitionRoundFade::create(kIrisSeconds, LevelScreen::createScene()));
    }
}

void MainScreen::MusicTapped() {
    TapSound();
    TapEffect(musicSwitch_);
    // Only the volume changes here; the track is not stopped. Any value other than 1 counts as off
    // and becomes 1.
    if (music == 1) {
        music = 0;
        eng::Audio::instance().setMusicVolume(0.0f);
        musicSwitch_->setImage(kMusicOff);
    } else {
        music = 1;
        eng::Audio::instance().setMusicVolume(1.0f);
        musicSwitch_->setImage(kMusicOn);
    }
}

void MainScreen::VoiceTapped() {
    // The tap sound is requested before the flag and the volume change, so it falls under the old
    // setting.
    TapSound();
    TapEffect(voiceSwitch_);
    if (effects == 1) {
        effects = 0;
        eng::Audio::instance().setEffectsVolume(0.0f);
        voiceSwitch_->setImage(kVocalOff);
    } else {
        effects = 1;
        eng::Audio::instance().setEffectsVolume(1.0f);
        voiceSwitch_->setImage(kVocalOn);
    }
}

void MainScreen::ShareTapped() {
    demoClass::ZyvPromotion_HideMoreButton();
    TapEffect(share_);
    TapSound();
    auto& dispatcher = eng::EventDispatcher::instance();
    // This stops input for the whole app, not just this layer. The action below switches it back
    // on after 3 s and runs on this layer, so the layer has to stay alive and running until then.
    dispatcher.setEnabled(false);
    runAction(eng::Sequence::create(eng::DelayTime::create(3.0), eng::CallFunc::create([] {
                                        eng::EventDispatcher::instance().setEnabled(true);
                                        demoClass::ZyvPromotion_ShowMoreButton();
                                    })));
    // The picture shows the scene without its buttons.
    eng::Node* buttons[] = {play_, share_, musicSwitch_, voiceSwitch_};
    // Hiding, drawing and showing again all happen within this one call, so the buttons do not
    // blink on screen.
    for (eng::Node* b : buttons) b->setVisible(false);
    const eng::Size win = eng::Director::instance().getWinSize();
    eng::RenderTexture* picture =
        eng::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    picture->setPosition(windowCentre());
    picture->begin();
    picture->visit(this);
    picture->end();
    // The share sheet is given no file name, so the picture has to be written before it opens.
    picture->saveToFile(kShareImage);
    demoClass::Open_Share_Sheet();
    for (eng::Node* b : buttons) b->setVisible(true);
}

void MainScreen::TitleLogoTapped() {
    // Dropping to 254 makes onTouchBegan pass the logo over, so no second lock can start while one
    // runs. The callback can hold the bare pointer because the logo itself runs the action.
    titleLogo_->setOpacity(254);
    eng::Sprite* logo = titleLogo_;
    eng::Action* lock = eng::Sequence::create(eng::DelayTime::create(kLogoLockSeconds),
                                              eng::CallFunc::create([logo] { logo->setOpacity(255); }));
    lock->setTag(kLogoLockTag);
    titleLogo_->runAction(lock);
    shell::playEffect(kTitleVoice);
    // The two swells last 1.0 + 0.5 + 1.0 + 0.5 = 3.0 s, less than the 5 s lock, so they are over
    // before another tap counts.
    titleLogo_->runAction(eng::EaseBounceInOut(
        eng::Sequence::create(eng::ScaleTo::create(1.0, 1.2f), eng::ScaleTo::create(0.5, 1.0f),
                              eng::ScaleTo::create(1.0, 1.2f), eng::ScaleTo::create(0.5, 1.0f))));
}

void MainScreen::GirlTapped() {
    unschedule(&MainScreen::RandomAnimation);
    // This delay does nothing but run: onTouchBegan reads a running action as "busy", so the girl
    // ignores taps for the length of "Tap". Giving her any other long action would block taps too.
    girl_->runAction(eng::DelayTime::create(GetAnimationDuration(girl_, "Tap")));
    // Clearing first drops queued animations, which would otherwise play on after the tap.
    girl_->clearTracks();
    girl_->setAnimation(0, "Tap", false);
    shell::playEffect(kGirlTapSound);
    // Without a "Happy" animation the interval is 0: every frame.
    schedule(&MainScreen::RandomAnimation, GetAnimationDuration(girl_, "Happy"));
}

void MainScreen::BoyTapped() {
    unschedule(&MainScreen::Boy_Idle_Animation);
    const float clapping = GetAnimationDuration(boy_, "Claping");
    boy_->runAction(eng::DelayTime::create(clapping));
    boy_->clearTracks();
    boy_->setAnimation(0, "Claping", false);
    shell::playEffect(kBoyTapSound);
    // The same length serves as tap lock and as new timer interval. If "Claping" lasts 2 s, the
    // boy ignores taps for 2 s and his timer then fires every 2 s instead of every 10.
    schedule(&MainScreen::Boy_Idle_Animation, clapping);
}

void MainScreen::EnableTouch() { touchListener_->setEnabled(true); }
void MainScreen::DisableTouch() { touchListener_->setEnabled(false); }
void MainScreen::DisableKeyBack() { keyboardListener_->setEnabled(false); }
// The tap handlers above call TapSound, not this method.
void MainScreen::Tap_Sound() { shell::playEffect("Other button.mp3"); }

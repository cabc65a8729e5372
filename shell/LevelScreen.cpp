/*
 * Shows the level tiles a page at a time and leads from a tapped tile to the story popup, or from
 * Home and Back to the title menu. All tiles exist from the start; turning a page only parks them
 * and moves the current page's tiles into their slots. Opacity doubles as state: a button answers
 * only at kActive, and the background at kUsed blocks touches. The chosen level travels in the
 * global whichLevel, which TileTapped sets, Redirect reads and init uses to reopen the right page.
 */
#include "shell/LevelScreen.h"

#include <cstdio>

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Particles.h"
#include "engine/Random.h"
#include "shell/Helpers.h"
#include "shell/Listeners.h"
#include "shell/MainScreen.h"
#include "shell/MoreAppBTNCommon.h"
#include "shell/StoryPopup.h"
#include "shell/TransitionRoundFade.h"
#include "shell/Vocabulary.h"
#include "shell/globals.h"
#include "shell/host/GoogleAnalytics.h"
#include "shell/host/ScreenNames.h"
#include "shell/host/demoClass.h"

namespace {

using shell::design;

// Tests the box alone and ignores opacity, so callers check that themselves. The point must
// already be in this layer's space.
bool hit(const eng::Node* node, const eng::Vec2& p) { return node->getBoundingBox().containsPoint(p); }

// The first level of a page.
int firstLevelOf(int page) { return (page - 1) * LevelScreen::kPerPage + 1; }

}  // namespace

eng::Scene* LevelScreen::createScene() { return eng::sceneWith<LevelScreen>(); }

int LevelScreen::PageOf(int level) {
    // Out-of-range levels open page 1. With four tiles a page, level 6 gives (6 - 1) / 4 + 1 = 2.
    if (level < 1 || level > kLevels) return 1;
    return (level - 1) / kPerPage + 1;
}

bool LevelScreen::init() {
    if (!Layer::init()) return false;
    // Nothing stops it: it plays on under the popups and the levels.
    eng::Audio::instance().playMusic(kMusic, true);
    ReportScreen();
    CutEarlierVoices();
    AddBackground();
    LayOutSlots();
    AddTiles();
    AddPageButtons();
    // Must come before Next_Prev_Reset, which lays out the page from page_ and also needs the
    // tiles and both page buttons to exist.
    page_ = PageOf(whichLevel);
    scheduleOnce(&LevelScreen::ShowAd, 1.0f);
    Next_Prev_Reset();
    RegisterKeyboard();
    RegisterTouch();
    ScheduleTimers();
    // Has to follow AddBackground and AddPageButtons, since it changes the sprites they create.
    ApplyWideLayout();
    AddMoreAppButton();
    return true;
}

void LevelScreen::ReportScreen() {
    GoogleAnalytics::sendScreen(ScreenName::LevelScreen);
    demoClass::ZyvPromotion_ShowHomeScreenPopup(false);
    demoClass::ZyvPromotion_HideMoreButton();
    isLevelScreen = true;
    isMainScreen = false;
}

// The title voice or a clip of the previous scene may still sound; the music is left alone.
void LevelScreen::CutEarlierVoices() {
    runAction(eng::Sequence::create(eng::DelayTime::create(0.2),
                                    eng::CallFunc::create([] { eng::Audio::instance().stopAllEffects(); })));
}

// Until it turns 255 the screen ignores touches.
void LevelScreen::AddBackground() {
    const eng::Size win = eng::Director::instance().getWinSize();
    background_ = eng::Sprite::create("LS_Bg.png");
    background_->setPosition(win.width / 2, win.height / 2);
    addChild(background_, 0);
    background_->setOpacity(kUsed);
    // The callback captures the bare sprite pointer; the sprite runs the action itself, so it is
    // still there when the callback fires.
    eng::Sprite* background = background_;
    background_->runAction(
        eng::Sequence::create(eng::DelayTime::create(2.0),
                              eng::CallFunc::create([background] { background->setOpacity(kActive); })));
}

void LevelScreen::LayOutSlots() {
    const eng::Vec2 slots[kPerPage] = {design(314, 604), design(680, 604), design(314, 274),
                                       design(680, 274)};
    // Tiles are indexed by level, from 1. Level 6 gives (6 - 1) % 4 = 1, the second slot, the same
    // place as level 2 on its own page.
    for (int level = 1; level <= kLevels; ++level) tilePositions_[level] = slots[(level - 1) % kPerPage];
}

void LevelScreen::AddTiles() {
    for (int level = 1; level <= kLevels; ++level) {
        char name[32];
        std::snprintf(name, sizeof name, "LS_Thumb_%d.png", level);
        tiles_[level] = createSprite(this, name, kParked, kParked, 0);
    }
}

void LevelScreen::AddPageButtons() {
    // Pushes the buttons outwards by the same amount: Next to the right, Previous and Home to the
    // left.
    const float wide = 3.0f * I5_Width;
    next_ = createSprite(this, "Setting_Next.png", design(942, 414) + eng::Vec2(wide, 0), 0);
    previous_ = createSprite(this, "Setting_Pre.png", design(85, 414) - eng::Vec2(wide, 0), 0);
    home_ = createSprite(this, "Setting_Home.png", design(60, 690) - eng::Vec2(wide, 0), 0);
}

void LevelScreen::RegisterKeyboard() {
    keyboardListener_ = shell::listenToKeys(this, &LevelScreen::EnabledKeyBack);
}

void LevelScreen::RegisterTouch() {
    touchListener_ = shell::listenToTouches(this);
    // The story-popup path switched it off on the way out of here.
    eng::EventDispatcher::instance().setEnabled(true);
    debugCounter_ = 0;
}

void LevelScreen::ScheduleTimers() {
    scheduleOnce(&LevelScreen::Start_Vocal, 1.0f);
    schedule(&LevelScreen::Idle_Effect, 1.0f, eng::Node::kRepeatForever, 1.5f);
}

void LevelScreen::ApplyWideLayout() {
    if (!isIphone5) return;
    // The layer's 0.8 squeezes every child, so the background is stretched to make up for it: 0.8
    // * 1.26 = 1.008, just over its full width. Change the two together.
    setScaleX(0.8f);
    background_->setScaleX(1.26f);
    next_->setImage("Setting_Next_I.png");
    previous_->setImage("Setting_Pre_I.png");
}

void LevelScreen::AddMoreAppButton() {
    MoreAppBTNCommon* moreApp = eng::createInline<MoreAppBTNCommon>();
    if (!moreApp) return;
    addChild(moreApp, 100);
    const eng::Size win = eng::Director::instance().getWinSize();
    moreApp->button()->setPosition(win.width - 20, win.height - 80);
    moreApp->Touch_Method(2.0f);
}

// --- paging ---

void LevelScreen::Next_Prev_Reset() {
    // Every tile is parked first, so none of the page just left stays visible or tappable. The
    // kLevels bound below keeps a last page that is not full from reading past the tiles.
    for (int level = 1; level <= kLevels; ++level) tiles_[level]->setPosition(kParked, kParked);
    const int first = firstLevelOf(page_);
    for (int level = first; level < first + kPerPage && level <= kLevels; ++level)
        tiles_[level]->setPosition(tilePositions_[level]);
    // Each page sets one button; the other keeps what it had.
    switch (page_) {
        case 1:
            previous_->setOpacity(kNoPage);
            break;
        // Enough because paging moves one step at a time: coming from page 1 brings Previous back
        // here, and coming from page 4 brings Next back in case 3.
        case 2:
            previous_->setOpacity(kActive);
            break;
        case 3:
            next_->setOpacity(kActive);
            break;
        case 4:
            next_->setOpacity(kNoPage);
            break;
        default:
            break;
    }
}

// --- timers ---

void LevelScreen::EnabledKeyBack(float) { keyboardListener_->setEnabled(true); }

void LevelScreen::ShowAd(float) { demoClass::ZyvPromotion_ShowMoreButton(); }

// An effect with no file: nothing is heard.
void LevelScreen::Start_Vocal(float) { eng::Audio::instance().playEffect("", false, 1.0f, 0.0f, 1.0f); }

void LevelScreen::Pulse(eng::Node* node) {
    // Takes 0.8 s, less than the 1 s between idle ticks, so two pulses on one node do not overlap.
    // It ends at scale 1, so a node with another resting scale would lose it.
    node->runAction(eng::Sequence::create(eng::ScaleTo::create(0.4, 0.8f), eng::ScaleTo::create(0.4, 1.0f)));
}

// A button with no page in its direction never pulses.
void LevelScreen::Idle_Effect(float) {
    const uint32_t r = arc4random() % 3;
    if (r == 1)
        Pulse(home_);
    else if (r == 2 && page_ != kPages)
        Pulse(next_);
    else if (r == 0 && page_ != 1)
        Pulse(previous_);

    // The last page always pulses its first tile, as it may not be full. Elsewhere the mask gives
    // 0 to 3, so page 2, starting at level 5, pulses one of 5 to 8.
    if (page_ == kPages)
        Pulse(tiles_[13]);
    else
        Pulse(tiles_[firstLevelOf(page_) + static_cast<int>(arc4random() & 3u)]);
}

void LevelScreen::RestartIdleEffect() {
    // Scheduling afresh brings back the 1.5 s wait, so no pulse starts right after a page turn.
    unschedule(&LevelScreen::Idle_Effect);
    schedule(&LevelScreen::Idle_Effect, 1.0f, eng::Node::kRepeatForever, 1.5f);
}

// --- input ---

bool LevelScreen::onTouchBegan(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    // Keeps the gap between finger and node, so the node does not jump to the finger when a drag
    // starts.
    if (adjustNode_) dragOffset_ = adjustNode_->getPosition() - touchPoint_;
    const eng::Vec2& p = touchPoint_;
    // Returning false leaves the touch unclaimed, so no move or end follows for it.
    if (background_->getOpacity() != kActive || getChildByTag(kPopupTag)) return false;

    // The opacity test also keeps page_ in range: Next is at kNoPage on page 4 and Previous on
    // page 1, so neither can step past the ends.
    if (hit(next_, p) && next_->getOpacity() == kActive) {
        ++page_;
        PageTurned();
        return true;
    }
    if (hit(previous_, p) && previous_->getOpacity() == kActive) {
        --page_;
        PageTurned();
        return true;
    }
    if (hit(home_, p) && home_->getOpacity() == kActive) {
        HomeTapped();
        return true;
    }
    // Parked tiles lie far off and cannot contain the point.
    for (int level = 1; level <= kLevels; ++level) {
        if (hit(tiles_[level], p)) {
            TileTapped(level);
            return true;
        }
    }
    // A tap on empty space is still claimed, so its end reaches onTouchEnded and is logged.
    return true;
}

void LevelScreen::onTouchMoved(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    if (adjustNode_) adjustNode_->setPosition(touchPoint_ + dragOffset_);
}

void LevelScreen::onTouchEnded(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    const eng::Vec2 shown = adjustNode_ ? adjustNode_->getPosition() : touchPoint_;
    eng::logf("%d : %f,%f", debugCounter_, static_cast<double>(shown.x), static_cast<double>(shown.y));
    ++debugCounter_;
}

void LevelScreen::onKeyReleased(eng::KeyCode key, eng::Event*) {
    if (key != eng::KeyCode::Back) return;
    // Both listeners go off before the 1.5 s fade, so a second Back or a tap cannot start another
    // scene change during it.
    keyboardListener_->setEnabled(false);
    touchListener_->setEnabled(false);
    unscheduleUpdate();
    unscheduleAllCallbacks();
    // The level-screen music goes on until the title menu's start-up replaces it.
    eng::Audio::instance().stopAllEffects();
    eng::Director::instance().replaceScene(TransitionRoundFade::create(1.5f, MainScreen::createScene()));
}

void LevelScreen::PageTurned() {
    TapSound();
    Next_Prev_Reset();
    RestartIdleEffect();
}

// Home at 254 makes a second tap find nothing to do.
void LevelScreen::HomeTapped() {
    TapEffect(home_);
    TapSound();
    home_->setOpacity(kUsed);
    eng::Director::instance().replaceScene(TransitionRoundFade::create(1.0f, MainScreen::createScene()));
}

// All input stops until the story popup is on its way.
void LevelScreen::TileTapped(int level) {
    whichLevel = level;
    eng::EventDispatcher::instance().setEnabled(false);
    // The zero delay makes Redirect run from the scheduler instead of inside this touch callback;
    // whichLevel carries the choice across.
    scheduleOnce(&LevelScreen::Redirect, 0.0f);
}

void LevelScreen::Redirect(float) {
    if (whichLevel < 1 || whichLevel > kLevels) return;
    eng::Sprite* tile = tiles_[whichLevel];
    tile->setOpacity(kUsed);
    eng::Audio::instance().playEffect("particle 1.mp3", false, 1.0f, 0.0f, 1.0f);
    eng::ParticleSystem* sparkle = eng::ParticleSystem::create("ToolCompleted.plist");
    sparkle->setScale(POSX, POSY);
    sparkle->setPosition(tilePositions_[whichLevel]);
    addChild(sparkle, 10000);
    demoClass::ZyvPromotion_HideMoreButton();
    // The 0.4 s lets the sparkle show before the fade. The dispatcher is shared by all scenes, so
    // it must be on again before the popup takes over, or the popup would get no input.
    runAction(eng::Sequence::create(eng::DelayTime::create(0.4), eng::CallFunc::create([] {
                                        eng::EventDispatcher::instance().setEnabled(true);
                                        eng::Director::instance().replaceScene(
                                            TransitionRoundFade::create(1.0f, StoryPopup::createScene()));
                                    })));
}

// --- uncalled ---

void LevelScreen::TouchMethod(float seconds) {
    touchListener_->setEnabled(false);
    // Dropping a pending timer lets the latest call decide: 3 s, then 1 s asked a second later,
    // turns touch on 1 s after the second call.
    unschedule(&LevelScreen::EnableTouch);
    scheduleOnce(&LevelScreen::EnableTouch, seconds);
}

void LevelScreen::EnableTouch(float) { touchListener_->setEnabled(true); }
void LevelScreen::DisableTouch() { touchListener_->setEnabled(false); }
void LevelScreen::DisableKeyBack() { keyboardListener_->setEnabled(false); }

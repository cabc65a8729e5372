/*
 * Centres a picture, hides the promotion button and arms a one-shot timer; when that fires, the
 * banner and the promotion are started and the main scene takes over. CheckOBB is a second way to
 * the same exit, driven by a flag in the settings store.
 */
#include "shell/SplashScreen.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Settings.h"
#include "shell/MainScreen.h"
#include "shell/globals.h"
#include "shell/host/demoClass.h"

eng::Scene* SplashScreen::createScene() { return eng::sceneWith<SplashScreen>(); }

bool SplashScreen::init() {
    if (!Layer::init()) return false;
    demoClass::ZyvPromotion_HideMoreButton();
    AddSplash();
    AddLoadingLabel();
    scheduleOnce(&SplashScreen::RunMyScene, kShowSeconds);
    return true;
}

void SplashScreen::AddSplash() {
    const eng::Size win = eng::Director::instance().getWinSize();
    splash_ = eng::Sprite::create("Splash.png");
    splash_->setPosition(win.width / 2, win.height / 2);
    splash_->setScale(POSX, POSY);
    addChild(splash_, 0);
}

// Built but never seen: it stays at opacity 0 for the splash's whole life.
void SplashScreen::AddLoadingLabel() {
    const eng::Size win = eng::Director::instance().getWinSize();
    eng::Label* loading = eng::Label::createWithSystemFont("Loading...", "Arial Rounded MT Bold", 50);
    loading->setColor({0, 0, 0});
    loading->setPosition(win.width / 2, 150);
    addChild(loading, 0);
    loading->setOpacity(0);
}

void SplashScreen::RunMyScene(float) {
    demoClass::Initialize_AdmobBanner();
    demoClass::LoadZyvPromotion();
    eng::Director::instance().replaceScene(MainScreen::createScene());
}

// A polling callback: it returns until the flag is set, then takes itself off the schedule so that
// RunMyScene is armed once.
void SplashScreen::CheckOBB(float) {
    auto& store = eng::Settings::instance();
    if (!store.getBool("isObbLoaded")) return;
    // Used up and flushed at once, so a later wait needs a fresh flag.
    store.setBool("isObbLoaded", false);
    store.flush();
    unschedule(&SplashScreen::CheckOBB);
    scheduleOnce(&SplashScreen::RunMyScene, kAfterObbSeconds);
}

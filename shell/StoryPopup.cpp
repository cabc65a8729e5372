/*
 * The global whichLevel steers everything here: it picks the table row with the paragraph and the
 * timed clips, and later the level scene to open. init builds the picture, then arms the voice and
 * the input. From there SoundPlay calls itself through delayed callbacks run on this layer, until
 * the last one leads to navigateToPhase. A touch on Skip cuts that chain and takes the same exit
 * after its own short delay.
 */
#include "shell/StoryPopup.h"

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "shell/Helpers.h"
#include "shell/LevelRouting.h"
#include "shell/Listeners.h"
#include "shell/TransitionRoundFade.h"
#include "shell/Vocabulary.h"
#include "shell/globals.h"
#include "shell/host/GoogleAnalytics.h"
#include "shell/host/ScreenNames.h"
#include "shell/host/demoClass.h"

namespace {

// Index 0 is level 1.
const StoryPopup::Intro kIntros[15] = {
    {"Angelica is planning an international holiday. But she doesn't have the visa of the "
     "destination country. So she has come to the visa office to get the visa of that country.",
     {{"Visa Procedure_intro.mp3", 12.52f}},
     1},
    {"Angelica need to go a little earlier for the boarding pass procedure. She has booked a cab "
     "to go to the airport. Help her to pay the fare for the cab and also help her to get the "
     "boarding pass and its procedures.",
     {{"Boarding Pass_intro_1.mp3", 7.77f}, {"Boarding Pass_intro_2.mp3", 6.29f}},
     2},
    {"Airport security is always tight for the flight security. Metal tools or objects can't be "
     "accessed in the flight. Luggage will be scanned for the metal objects in it. Make sure no "
     "metallic object is going through the security checkup.",
     {{"Airport Security_intro_1.mp3", 8.14f}, {"Airport Security_intro_2.mp3", 7.43f}},
     2},
    {"Angelica need to sit in the waiting area and wait for her flight's announcement. After her "
     "flight's announcement, she can go for the boarding procedure.",
     {{"Waiting Area_intro_1.mp3", 5.22f}, {"Waiting Area_intro_2.mp3", 4.56f}},
     2},
    {"Plane is being cleaned properly before the flight takes off. All the systems are checked "
     "properly. Fuel up the gasoline tank. Air pressure of the type should be specific for the "
     "takeoff.",
     {{"Plane Maintenance_intro_1.mp3", 6.52f}, {"Plane Maintenance_intro_2.mp3", 5.71f}},
     2},
    {"From the luggage area, all the luggage of passenger is transported to the plane in the big "
     "trolleys. There's a slider to get the luggage into plane's luggage section.",
     {{"Loading The Luggage_intro_1.mp3", 7.12f}, {"Loading The Luggage_intro_2.mp3", 4.15f}},
     2},
    {"In this flow free game, you need to take the aeroplanes to their destination. Don't forget "
     "there can be only one way to take the aeroplane to their destination. Get ready to flow "
     "free.",
     {{"In this flow free game, you need to take_1.mp3", 5.01f},
      {"In this flow free game, you need to take_2.mp3", 7.9f}},
     2},
    {"Oh no!! The flight is still not cleaned from inside. Let's make this flight neat & clean. "
     "Put all the garbages into the dustbin. Clean the dust & water from the floor. Make the "
     "seats hygienic.",
     {{"Seat & Floor Cleaning_intro_1.mp3", 6.96f}, {"Seat & Floor Cleaning_intro_2.mp3", 7.46f}},
     2},
    {"Now Flight is about to take off. All the passengers are taken to the plane in a bus. Then "
     "all the passenger will get aboard & flight will take off.",
     {{"Take Off_intro_1.mp3", 6.26f}, {"Take Off_intro_2.mp3", 4.41f}},
     2},
    {"To fly an aeroplane is not an easy task. A pilot needs to handle so many controls of the "
     "plane. Navigations, the direction in degree, system control, and many other flight "
     "controls. It's time for the aeroplane simulation.",
     {{"Aeroplane Simulation_intro_1.mp3", 7.15f}, {"Aeroplane Simulation_intro_2.mp3", 9.68f}},
     2},
    {"Angelica is now in the flight. There are certain flight service which is given to the "
     "flight passangers. This services includes like beverages, snacks, music, cushion for sleep "
     "and safety. Let's help them to enjoy the flight service.",
     {{"Angelica is now in the flight_1.mp3", 6.86f},
      {"Angelica is now in the flight_2.mp3", 6.68f},
      {"Let's help them to enjoy the flight service.mp3", 3.1f}},
     3},
    {"Air travel service is provided to all the passengers of the flight. Help Angelica to find "
     "her seat. Help her to select the beverage and meal.",
     {{"Air Travel Services_intro_1.mp3", 7.25f}, {"Air Travel Services_intro_2.mp3", 2.66f}},
     2},
    {"After the flight lands, Angelica will be taken to the airport in the transportation bus "
     "for the check out procedure. Help her to find her luggage and give it to Angelica.",
     {{"Flight Check Out_intro_1.mp3", 7.41f}, {"Flight Check Out_intro_2.mp3", 3.7f}},
     2},
    {"Oh no!! Angelica has forgotten something during the flight. Not a problem. There is a room "
     "where all the lost things are kept. Help Angelica to find her lost things and make her "
     "holiday list completed.",
     {{"Holiday List_intro_1.mp3", 9.1f}, {"Holiday List_intro_2.mp3", 5.48f}},
     2},
    {"Hey!! We have given are best to entertain you and to give the knowledge about the air "
     "travel and its procedure. Please do tell us about the experience of this game. You can "
     "also give some suggetions about this game.",
     {{"We have given are best to entertain_1.mp3", 7.43f},
      {"We have given are best to entertain_2.mp3", 6.83f}},
     2},
};

// Guards both the index into kIntros and the choice of a level scene, so the table needs a row for
// each number accepted here.
bool isLevel(int level) { return level >= shell::kFirstLevel && level <= shell::kLastLevel; }

using shell::design;

constexpr eng::Color3B kBlack{0, 0, 0};

}  // namespace

// Level 1 reads row 0 and level 15 row 14; 0 or 16 gives null, which the callers test before they
// use the row.
const StoryPopup::Intro* StoryPopup::introFor(int level) {
    return isLevel(level) ? &kIntros[level - 1] : nullptr;
}

eng::Scene* StoryPopup::createScene() { return eng::sceneWith<StoryPopup>(); }

bool StoryPopup::init() {
    setClassName("StoryPopup");
    if (!Layer::init()) return false;
    GoogleAnalytics::sendScreen(ScreenName::StoryPopup);
    demoClass::ZyvPromotion_ShowHomeScreenPopup(false);
    demoClass::ZyvPromotion_HideMoreButton();
    demoClass::ZyvPromotion_HideMoreButton();

    // The background comes first because the block below rescales it, and the later builders place
    // their parts over it at the same z of 0.
    buildBackground();
    buildPanel();
    if (isIphone5) {
        // Squeezes the whole layer, children included, to 0.8 of its width. The background is
        // widened to make up for it: 0.8 * 1.26 = 1.008, so it still spans slightly more than its
        // normal width while the panel, texts and button stay narrow.
        setScaleX(0.8f);
        background_->setScaleX(1.26f);
    }
    buildHeading();
    buildText();
    buildSkip();
    // The same length as the delay buildPanel runs on the panel, so the voice starts at about the
    // moment Skip begins to answer.
    scheduleOnce(&StoryPopup::Start_Story, 1.0f);
    listenToKeys();
    listenToTouches();
    letterCount_ = 0;

    // Everything but the background shows 50 lower than placed.
    setPositionY(getPositionY() - 50);
    background_->setPositionY(background_->getPositionY() + 50);
    return true;
}

void StoryPopup::buildBackground() {
    background_ = createSprite(this, "CommanNameBg.png", design(512, 384), 0);
}

void StoryPopup::buildPanel() {
    // The + 50 here and in the heading, text and Skip positions answers the 50 that init takes off
    // the layer's own position at the end. Change one and the others must follow.
    panel_ = createSprite(this, "SP_Bg.png", design(513, 385 + 10 + 50), 0);
    // Skip is ignored for the first second.
    panel_->runAction(eng::DelayTime::create(1.0));
}

void StoryPopup::buildHeading() {
    heading_ = eng::Label::createWithTTF("Introduction", "arial.ttf", 60);
    heading_->setPosition(design(505.01f, 573.69f + 50));
    heading_->setAlignment(eng::TextHAlign::Center, eng::TextVAlign::Top);
    addChild(heading_, 0);
    heading_->setColor(kBlack);
}

void StoryPopup::buildText() {
    // Outside the known levels introText_ stays empty and the label is still created, so text_ is
    // set either way.
    if (const Intro* intro = introFor(whichLevel)) introText_ = intro->text;
    text_ =
        eng::Label::createWithTTF(introText_, "arial.ttf", 30, eng::Size(600, 600), eng::TextHAlign::Center);
    text_->setPosition(design(503.02f, 194.31f + 50));
    text_->setColor(kBlack);
    addChild(text_, 0);
}

void StoryPopup::buildSkip() { skip_ = createSprite(this, "SP_Skip.png", design(513, 205.29f + 50), 0); }

void StoryPopup::listenToKeys() { keyListener_ = shell::listenToKeys(this, &StoryPopup::EnableKeyBack); }

void StoryPopup::listenToTouches() { touchListener_ = shell::listenToTouches(this); }

void StoryPopup::update(float /*dt*/) {}

// Back does nothing here.
void StoryPopup::onKeyReleased(eng::KeyCode /*key*/, eng::Event* /*event*/) {}

// --- the voice chain ---

void StoryPopup::Start_Story(float /*dt*/) { SoundPlay(1); }

// Each step plays one clip, waits out its listed length and then decides what follows. Level 2:
// step 1 waits 7.77 s, 1 < 2 leads to step 2, which waits 6.29 s, and 2 < 2 fails, so the level
// opens 14.06 s after the voice began. The wait relies on the table's seconds, not on the audio
// engine, so a new recording needs its number changed too.
void StoryPopup::SoundPlay(int step) {
    const Intro* intro = introFor(whichLevel);
    if (!intro) return;
    // Level 1's single clip asks for a second step, and that step routes.
    if (whichLevel == 1 && step == 2) {
        navigateToPhase();
        return;
    }
    // Rows with fewer than three clips leave the rest of the array zeroed, with a null file, so
    // the bound must be clipCount and not the array's size.
    if (step < 1 || step > intro->clipCount) return;
    const Clip& clip = intro->clips[step - 1];
    // The effect's id is not kept, which is why skip has to stop all effects to silence the clip.
    eng::Audio::instance().playEffect(clip.file, false, 1.0f, 0.0f, 1.0f);
    // For level 1 this is true even at its last clip: step 1 of 1 asks for step 2, which the test
    // above turns into the level.
    const bool further = step < intro->clipCount || whichLevel == 1;
    // Run on the layer itself, so that the layer's stopAllActions in skip also drops the callback
    // still waiting here.
    runAction(eng::Sequence::create(eng::DelayTime::create(clip.seconds),
                                    eng::CallFunc::create([this, step, further] {
                                        if (further) {
                                            SoundPlay(step + 1);
                                        } else {
                                            navigateToPhase();
                                        }
                                    })));
}

// Reached from the end of the voice or from Skip. Skip cuts the chain before it starts its own
// delay, so a step still waiting cannot replace the scene a second time.
void StoryPopup::navigateToPhase() {
    if (!isLevel(whichLevel)) return;
    eng::Scene* level = shell::createLevelScene(whichLevel);
    // Of the 1.0 s, the mask closes for 0.5 s, the scenes swap, and it opens again for 0.5 s.
    eng::Director::instance().replaceScene(TransitionRoundFade::create(1.0f, level));
}

// --- touches ---

bool StoryPopup::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
    // The layer is lowered by 50 and may be squeezed to 0.8, while the button's box is in the
    // layer's coordinates, so the touch has to be converted before the two are compared.
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    // While the panel's delay runs the touch is still accepted, but it does not reach the Skip
    // test.
    if (panel_->getNumberOfRunningActions() > 0) return true;
    if (skip_->getBoundingBox().containsPoint(touchPoint_)) skip();
    return true;
}

// Runs on the press, not the release. The order matters: everything pending is stopped first, and
// only then are the tap sound, the button's effect and the closing delay started.
void StoryPopup::skip() {
    // No pending Start_Story or EnableKeyBack may fire after this.
    unscheduleUpdate();
    unscheduleAllCallbacks();
    touchListener_->setEnabled(false);
    // Ends the voice chain; the clip itself is an effect and needs its own stop. The music plays on.
    stopAllActions();
    eng::Audio::instance().stopAllEffects();
    // Has to follow stopAllEffects, which would otherwise cut the tap sound as well.
    TapButtonSound();
    unscheduleAllCallbacks();
    ScaleInOutEffectOnce(skip_);
    // Has to follow stopAllActions, as it runs on the same layer and would be dropped with the
    // voice chain. The 0.2 s lets the tap be heard and seen before the scene changes.
    runAction(eng::Sequence::create(eng::DelayTime::create(0.2),
                                    eng::CallFunc::create([this] { navigateToPhase(); })));
    // Locked for the rest of the popup's life.
    panel_->runAction(eng::DelayTime::create(100.0));
}

void StoryPopup::onTouchMoved(eng::Touch* touch, eng::Event* /*event*/) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

// Only records and logs the point; Skip was already decided in onTouchBegan.
void StoryPopup::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    eng::logf("StoryPopup touch %f %f", touchPoint_.x, touchPoint_.y);
}

// --- listener switches ---

void StoryPopup::EnableKeyBack(float /*dt*/) { keyListener_->setEnabled(true); }

void StoryPopup::DisableKeyBack() { keyListener_->setEnabled(false); }

void StoryPopup::EnableTouch() { touchListener_->setEnabled(true); }

void StoryPopup::DisableTouch() { touchListener_->setEnabled(false); }

// The label has no per-letter access; nothing schedules the reveal and the text shows whole.
void StoryPopup::effect(float /*dt*/) { ++letterCount_; }

/*
 * Runs a visa check for four passengers who arrive in random order. A tap on the doors lets them
 * all walk in to a queue; then one at a time comes to the counter, greets, and has a passport
 * stamped in a popup with the one stamp that matches. A high five sends that passenger off and
 * calls the next, and after the fourth the level completes. The steps are chained by callbacks at
 * the end of action sequences, and a passenger's node tag carries the state: first the arrival
 * number, then waiting for the high five, then done.
 */
#include "levels/departure/Phase1.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "shell/Helpers.h"
#include "shell/HintAnimation.h"
#include "shell/ImageChangeAction.h"
#include "shell/LevelScaffold.h"
#include "shell/ParticleSetup.h"
#include "shell/PassengerKit.h"
#include "shell/SetAnimationAction.h"
#include "shell/SettingButton.h"
#include "shell/SoundAction.h"
#include "shell/TagChangeAction.h"
#include "shell/Vocabulary.h"
#include "shell/ZorderLocalAction.h"
#include "shell/globals.h"
#include "shell/host/ScreenNames.h"

namespace {

// A sound file with the length in seconds that is handed to SoundAction along with it.
struct Voice {
    const char* file;
    float seconds;
};

// What sets the passengers apart, by identity 1 to 4 (index identity - 1).
struct PassengerData {
    const char* skeleton;
    eng::Vec2 shadowAt;  // in the skeleton's own space
    float shadowScale;
    const char* greeting;
    Voice greetingVoices[2];  // played together; a null file is no voice
    eng::Vec2 hintAt;         // the high-five hand
    const char* passportNumber;
    const char* name;
    const char* country;
    float countryFontSize;
};

// The boys' voice files carry the other boy's number.
// clang-format off
const PassengerData kPassengerTable[Phase1::kPassengers] = {
    {"Girl_1", {0, 25}, 1.5f, "Kiss", {{"GIRL HELLO .mp3", 1.07f}, {"Girl_1_Hi.mp3", 1.75f}}, {710, 380},
     "P4252789", "Jolly", "India", 20},
    {"Boy_2", {0, 30}, 1.7f, "Hi", {{"Boy_1_Hi.mp3", 2.58f}, {nullptr, 0}}, {720, 430},
     "P6352789", "David", "USA", 20},
    {"Girl_2", {0, 40}, 1.5f, "Eat2", {{"Girl_2_Lolipop.mp3", 2.06f}, {"GIRL HELLO .mp3", 1.07f}}, {710, 405},
     "P3256987", "Marry", "South Africa", 15},
    {"Boy_1", {0, 30}, 1.5f, "Eat", {{"Boy_2_Chikan.mp3", 3.6f}, {"HELLO.mp3", 1.07f}}, {700, 410},
     "P3325648", "Patric", "Australia", 20},
};
// clang-format on

// Girls are the odd identities.
bool isGirl(int identity) { return identity % 2 == 1; }
// Index 0 is the boys' voice and index 1 the girls', as the two lookups below choose.
const Voice kThankYou[2] = {{"THANK YOU .mp3", 0.94f}, {"GIRL THANK YOU .mp3", 1.38f}};
const Voice kGiveHighFive[2] = {{"GIVE A HIGH FIVE .mp3", 1.33f}, {"GIRL GIVE A HI FIVE .mp3", 1.43f}};
const Voice& thankYouVoice(int identity) { return kThankYou[isGirl(identity) ? 1 : 0]; }
const Voice& highFiveVoice(int identity) { return kGiveHighFive[isGirl(identity) ? 1 : 0]; }

// Queue slots by arrival number 1 to 4; a passenger walks in at local z 7 - arrival.
const eng::Vec2 kQueueSlots[Phase1::kPassengers] = {{530, 378}, {438, 412}, {599, 412}, {530, 430}};
constexpr float kWalkInScale = 0.3f;
const eng::Vec2 kDoorway{506, 535};

const char* const kWrongStampVoices[3] = {"THAT'S NOT THE RIGHT CONTRY .mp3", "TRY ANOTHER .mp3",
                                          "TRY AGAIN .mp3"};

const char* const kTapButton = "tap button.mp3";
const char* const kWalkSound = "Boy_1_Walk_2.mp3";
const char* const kStampSlide = "Stamp Entry - Exit.mp3";

using shell::design;
using shell::kParked;
using shell::numbered;
using shell::playEffect;
using shell::windowCentre;

}  // namespace

eng::Scene* Phase1::createScene() { return eng::sceneWith<Phase1>(); }

Phase1::Phase1() { setClassName("Phase1"); }

Phase1::~Phase1() = default;

// The order matters: the overlays supply hint_, which is used further down; the shuffle must
// precede createPassengers, which tags each passenger from arrivalOrder_; and the wide-screen
// layout adjusts sprites that must already exist.
bool Phase1::init() {
    if (!Layer::init()) return false;
    addOverlays();
    shuffleArrivalOrder();
    createScenery();
    scheduleOnce(&Phase1::Laptop_Animation1, 5.0f);
    fillQueueSlots();
    createPassengers();
    schedule(&Phase1::char_Random_Animation, 1.5f);
    createClapHand();
    // Points at the doors, whose tap starts the whole round.
    hint_->BlinkHint(design(520, 600), 1.5f);
    scheduleOnce(&Phase1::Start_Vocal, 1.0f);
    create_Passport_Popup();
    registerListeners();
    applyWideScreenLayout();
    return true;
}

void Phase1::addOverlays() {
    const shell::OpenedLevel opened = shell::openLevel(this, {ScreenName::Phase1, {1000, 1000, 99}});
    hint_ = opened.hint;
    particle_ = opened.particle;
    settingButton_ = opened.settings;
}

// Each of the 24 orders is equally likely.
void Phase1::shuffleArrivalOrder() { shell::shuffleFromBack(arrivalOrder_); }

// Local z sets the depth: car at 0, doors at 1, wall at 2, counter at 10. The doors slide behind
// the wall, and passengers, who use z 3 to 6, stay behind the counter.
void Phase1::createScenery() {
    background_ = createSprite(this, "Phs1_BG.png", design(512, 384), 0);

    car_ = eng::SkeletonNode::create("airport_side_final.json", "airport_side_final.atlas", 1.0f);
    car_->setPosition(design(-200, 582));
    car_->setScale(0.05f);
    car_->setAnimation(0, "car_animation", true);
    addChild(car_, 0);
    // One round takes 12 s: 10 s across, 2 s of waiting out at the right, then a jump back to the
    // left.
    car_->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveTo::create(10.0, design(1300, 582)), eng::DelayTime::create(2.0),
                              eng::Place::create(design(-200, 582)))));

    doorLeft_ = createSprite(this, "Phs1_BG_Door_Object2.png", design(396, 646), 1);
    doorRight_ = createSprite(this, "Phs1_BG_Door_Object3.png", design(566, 646), 1);
    wall_ = createSprite(this, "Phs1_BG_Wall1.png", design(512, 384), 2);
    carpet_ = createSprite(this, "Phs1_BG_Carpet.png", design(505, 345), 2);
    const char* const grill = "Phs1_BG_Side_Grill%d.png";
    sideGrills_[0] = createSprite(this, numbered(grill, 1), kParked, 2);
    sideGrills_[1] = createSprite(this, numbered(grill, 2), design(257, 387), 2);
    sideGrills_[2] = createSprite(this, numbered(grill, 3), design(715, 387), 2);
    counterTable_ = createSprite(this, "Phs1_Counter_Table.png", design(512, 143), 10);
    const eng::Vec2 objectsAt[4] = {design(974, 235), design(872, 169), design(651, 183), design(396, 181)};
    for (int i = 0; i < 4; ++i)
        counterObjects_[i] =
            createSprite(this, numbered("Phs1_Counter_Object%d.png", i + 1), objectsAt[i], 10);
    // The strips go under the laptop, which frames them.
    laptopText_[0] = createSprite(this, "Text_1.png", design(132, 242), 10);
    laptopText_[1] = createSprite(this, "Text_2.png", design(132, 129), 10);
    laptop_ = createSprite(this, "Phs1_Counter_Laptop.png", windowCentre(), 10);
}

void Phase1::fillQueueSlots() {
    for (int i = 0; i < kPassengers; ++i) {
        queueSlots_[i] = design(kQueueSlots[i].x, kQueueSlots[i].y);
        walkInScale_[i] = kWalkInScale;
    }
}

// All four are built at once, hidden in the doorway, and reused for the whole level. Arrays are
// indexed by identity - 1, while the tag holds the arrival number, so passengerWithTag can turn an
// arrival back into an identity.
void Phase1::createPassengers() {
    for (int identity = 1; identity <= kPassengers; ++identity) {
        const PassengerData& data = kPassengerTable[identity - 1];
        const std::string name = data.skeleton;
        eng::SkeletonNode* p = eng::SkeletonNode::create(name + ".json", name + ".atlas", 1.0f);
        passengers_[identity - 1] = p;
        p->setScale(0.25f * POSX, 0.25f * POSY);
        addChild(p, 5);
        p->setAnimation(0, "Idle", true);
        p->setPosition(design(kDoorway.x, kDoorway.y));
        p->setVisible(false);
        p->setTag(arrivalOrder_[identity - 1]);
        eng::logf("Random_Character_Sequence[%d]===%d", identity, arrivalOrder_[identity - 1]);
        shell::hideHeadphones(p);
        // A child of the skeleton at z -1, so the shadow moves and scales with the passenger and
        // is drawn beneath.
        eng::Sprite* shadow = createSprite(p, "Phs1_Drop_Shadow.png", eng::Vec2(), -1);
        shadow->setScale(1.5f);
        shadow->setScale(data.shadowScale);
        shadow->setPosition(data.shadowAt);
        dropShadows_[identity - 1] = shadow;
    }
}

void Phase1::createClapHand() { clapHand_.create(this, 1000); }

void Phase1::registerListeners() { input_ = shell::listenAsLevel(this, &Phase1::EnabledKeyBack); }

// Squeezes the layer to 0.8 of its width and widens the large pieces by 1.26 to make up for it:
// 0.8 * 1.26 is 1.008, about their former width. The doors are then shifted to fit again. This
// must run only once, because it multiplies the scales already set.
void Phase1::applyWideScreenLayout() {
    if (!isIphone5) return;
    setScaleX(0.8f);
    for (eng::Sprite* s : {background_, wall_, counterTable_, doorLeft_, doorRight_})
        s->setScaleX(s->getScaleX() * 1.26f);
    doorLeft_->setPositionX(doorLeft_->getPositionX() - 32);
    doorRight_->setPositionX(doorRight_->getPositionX() + 8);
}

void Phase1::onKeyReleased(eng::KeyCode, eng::Event*) {}

void Phase1::Start_Vocal(float) {
    playEffect("THIS IS THE VISA CHECK POINT LET'S START CHECKING ALL THEIR VISA'S.mp3");
}

// Scrolls two text strips in turn: the one in view at 242 leaves upwards to 353 while the other
// rises from 129 into its place. Laptop_Animation does the same with the roles swapped, and each
// schedules the other after 5 s, so the loop never ends by itself.
void Phase1::Laptop_Animation1(float) {
    // From the second round on, this strip has been left at 353 and must drop back below before it
    // can rise again.
    laptopText_[1]->setPosition(design(132, 129));
    laptopText_[0]->runAction(eng::MoveTo::create(5.0, design(132, 353)));
    laptopText_[1]->runAction(eng::MoveTo::create(5.0, design(132, 242)));
    scheduleOnce(&Phase1::Laptop_Animation, 5.0f);
}

void Phase1::Laptop_Animation(float) {
    laptopText_[0]->setPosition(design(132, 129));
    laptopText_[1]->runAction(eng::MoveTo::create(5.0, design(132, 353)));
    laptopText_[0]->runAction(eng::MoveTo::create(5.0, design(132, 242)));
    scheduleOnce(&Phase1::Laptop_Animation1, 5.0f);
}

void Phase1::char_Random_Animation(float) {
    shell::randomIdleLooks(passengers_, nullptr, kPassengers, kWaitingForHighFive, 1);
}

void Phase1::EnabledKeyBack(float) { input_.keys->setEnabled(true); }

void Phase1::Touch_Enable(float) { input_.touch->setEnabled(true); }

// The right door's sequence is the clock for what follows. The doors open for 1 s, stay for 5 s
// and close for 1 s; the walking sound stops at 7 s, and the first passenger is called to the
// counter at 9 s.
void Phase1::door_Open() {
    doorLeft_->runAction(
        eng::Sequence::create(eng::Spawn::create(eng::MoveBy::create(1.0, design(-160, 0)),
                                                 SoundAction::create("glass door open.mp3", 1.0f, 0)),
                              eng::DelayTime::create(5.0),
                              eng::Spawn::create(eng::MoveBy::create(1.0, design(160, 0)),
                                                 SoundAction::create("glass door open.mp3", 1.0f, 0))));
    doorRight_->runAction(eng::Sequence::create(
        eng::MoveBy::create(1.0, design(160, 0)), eng::DelayTime::create(5.0),
        eng::MoveBy::create(1.0, design(-160, 0)), eng::CallFunc::create([this] { stop_Walk_SFX(); }),
        eng::DelayTime::create(2.0), eng::CallFunc::create([this] { char_Come_For_Passport_At_Counter(); })));
    // The sound begins with the first passenger, who appears after 2 s.
    background_->runAction(eng::Sequence::create(eng::DelayTime::create(2.0),
                                                 eng::CallFunc::create([this] { play_Walk_SFX(); })));

    // Arrival n appears after n + 1 seconds and walks for 2 s. The fourth therefore appears at 5
    // s, before the doors start to close at 6 s, and stands in the queue at 7 s, when the walking
    // sound stops. A change to one of these times needs the others checked.
    for (int arrival = 1; arrival <= kPassengers; ++arrival) {
        const int identity = passengerWithTag(arrival);
        if (!identity) continue;
        eng::SkeletonNode* p = passenger(identity);
        p->clearTracks();
        p->setAnimation(0, "Walk_EB_2", true);
        // The queue place goes by arrival number, but the scale by identity; the two indexes must
        // not be mixed up.
        p->runAction(eng::Sequence::create(
            eng::DelayTime::create(arrival + 1.0), eng::Show::create(),
            ZorderLocalAction::create(7 - arrival),
            eng::Spawn::create(eng::MoveTo::create(2.0, queueSlots_[arrival - 1]),
                               eng::ScaleTo::create(2.0, walkInScale_[identity - 1] * AVGSCALE)),
            SetAnimationAction::create(p, "Idle", true)));
    }
}

// The sound loops and only its latest id is kept, so each start needs its stop before the next
// start; otherwise the earlier loop could no longer be stopped from here.
void Phase1::play_Walk_SFX() { walkSoundId_ = playEffect(kWalkSound, true); }

void Phase1::stop_Walk_SFX() { eng::Audio::instance().stopEffect(walkSoundId_); }

// Calls the next passenger in arrival order, first from door_Open and then at the end of each
// walk-out. The last walk-out calls it too, but by then four have been served and it returns
// without doing anything.
void Phase1::char_Come_For_Passport_At_Counter() {
    if (servedCount_ > 3) return;
    ++calledCount_;
    const int identity = passengerWithTag(calledCount_);
    if (!identity) return;
    currentPassenger_ = identity;
    const PassengerData& data = kPassengerTable[identity - 1];
    eng::SkeletonNode* p = passenger(identity);

    play_Walk_SFX();
    p->clearTracks();
    p->setAnimation(0, "Walk_EB_2", true);
    // The passenger grows by 0.4 on the way to the front; with AVGSCALE at 1 that is from 0.3 to
    // 0.7.
    p->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(3.0, design(512, 0)),
                           eng::ScaleTo::create(3.0, walkInScale_[identity - 1] * AVGSCALE + 0.4f)),
        eng::CallFunc::create([this] { stop_Walk_SFX(); })));

    std::vector<eng::Action*> voices;
    // Skips the empty voice slot, so a passenger with one greeting gets one sound action.
    for (const Voice& v : data.greetingVoices)
        if (v.file) voices.push_back(SoundAction::create(v.file, v.seconds, 0));
    // Runs beside the walk above: the 3 s delay matches its length, so the greeting starts on
    // arrival. The passport opens only when the longest of the voices played together is over.
    p->runAction(eng::Sequence::create(
        eng::DelayTime::create(3.0), SetAnimationAction::create(p, data.greeting, false),
        eng::Spawn::create(voices), eng::CallFunc::create([this] { passport_Popup_Come(); })));
}

// Scheduled 3.5 s after the last high five; the level completes 1 s later, after the 3.7 s
// walk-out has ended.
void Phase1::view_Done(float) {
    input_.touch->setEnabled(false);
    particle_->ResetParticle(true, windowCentre(), 1.0f);
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0),
                                    eng::CallFunc::create([this] { settingButton_->CompletePhase(); })));
}

void Phase1::clap_Hand(const eng::Vec2& point) { clapHand_.clap(point); }

// --- touch dispatch ---

void Phase1::storeTouch(eng::Touch* touch) {
    // Brings the touch into this layer's own space, so that wide-screen scaling does not upset the
    // hit tests.
    const eng::Vec2 gl = eng::Director::instance().convertToGL(touch->getLocationInView());
    lastTouch_ = convertToNodeSpace(gl);
}

bool Phase1::onTouchBegan(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    // While the passport is open a tap is tried on the stamps and not as a high five. Only the
    // right stamp ends the dispatch here; other taps still go on to doorTest, which ignores them
    // once the doors have been used.
    if (popupOpen_) {
        if (stampTest(lastTouch_)) return true;
    } else {
        highFiveTest(lastTouch_);
    }
    doorTest(lastTouch_);
    return true;
}

void Phase1::onTouchMoved(eng::Touch* touch, eng::Event*) { storeTouch(touch); }

void Phase1::onTouchEnded(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    // Logs the point in design units, with the screen factors divided out.
    eng::logf("Vec2(%.0f*POSX, %.0f*POSY)", lastTouch_.x / POSX, lastTouch_.y / POSY);
}

// Compares two boxes of 100 by 100, one at the hint's hand and one at the tap, so they meet when
// the points are less than 100 apart on both axes. With the hand at (700, 400), a tap at (630,
// 330) counts and one at (580, 400) does not. Taps do nothing until a passenger carries the
// waiting tag.
void Phase1::highFiveTest(const eng::Vec2& point) {
    const eng::Vec2 hand = hint_->handSprite()->getPosition();
    const eng::Rect handBox(hand.x, hand.y, 100, 100);
    const eng::Rect touchBox(point.x, point.y, 100, 100);
    for (int identity = 1; identity <= kPassengers; ++identity) {
        if (passenger(identity)->getTag() != kWaitingForHighFive) continue;
        if (!handBox.intersectsRect(touchBox)) continue;
        giveHighFive(identity, point);
        return;
    }
}

void Phase1::giveHighFive(int identity, const eng::Vec2& point) {
    ++servedCount_;
    // Read after the increment, so it is true for the fourth high five.
    const bool last = servedCount_ == kPassengers;
    hint_->HideHint();
    playEffect(kTapButton);
    input_.touch->setEnabled(false);
    clap_Hand(point);

    eng::SkeletonNode* p = passenger(identity);
    // Input stays off through the walk-out of 0.7 + 3.0 s. Then the walking sound must stop before
    // the next passenger is called, because that call starts it anew and overwrites its id.
    std::vector<eng::Action*> walkOut = {
        eng::DelayTime::create(0.7), eng::CallFunc::create([this] { play_Walk_SFX(); }),
        SetAnimationAction::create(p, "Left_Walk_EB", true), eng::MoveBy::create(3.0, design(900, 50))};
    // From the level end on, input stays off: the last walk-out leaves it so.
    if (!last) walkOut.push_back(eng::CallFunc::create([this] { Touch_Enable(); }));
    walkOut.push_back(eng::CallFunc::create([this] { stop_Walk_SFX(); }));
    walkOut.push_back(eng::CallFunc::create([this] { char_Come_For_Passport_At_Counter(); }));
    p->runAction(eng::Sequence::create(walkOut));
    // The new tag takes this passenger out of highFiveTest and out of the lookup by arrival
    // number.
    p->setTag(kHighFived);

    if (last) scheduleOnce(&Phase1::view_Done, 3.5f);
}

void Phase1::doorTest(const eng::Vec2& point) {
    // The tag on the left door stands for both doors and makes the opening happen once; a second
    // run would move the doors and the queue again.
    if (doorLeft_->getTag() == kDoorsUsed) return;
    if (!doorLeft_->getBoundingBox().containsPoint(point) &&
        !doorRight_->getBoundingBox().containsPoint(point))
        return;
    playEffect(kTapButton);
    doorLeft_->setTag(kDoorsUsed);
    door_Open();
    hint_->HideHint();
}

int Phase1::passengerWithTag(int tag) const { return shell::passengerWithTag(passengers_, tag); }

// --- the passport popup ---

void Phase1::create_Passport_Popup() {
    // Built once, kept hidden and parked between passengers, and refilled for each by
    // passport_Popup_Come.
    popup_ = eng::Layer::create();
    addChild(popup_, 100);
    popup_->setVisible(false);
    popup_->setPosition(kParked);

    dimBackground_ = createSprite(popup_, "EP_Transparent_Bg.png", design(512, 384));
    passport_ = createSprite(popup_, "Phs1_Passport.png", eng::Vec2(503 * POSX - I5_Width, 390 * POSY));

    // The ticket, photo, flag and labels are children of the passport, placed in its own space, so
    // they fold and shake along with it.
    ticket_ = createSprite(passport_, "Phs1_Passport_Stamp_Ticket1_1.png", eng::Vec2(180, 350));
    photo_ = createSprite(passport_, "Phs1_Passport_Char1.png", eng::Vec2(260, 160));
    flagEffect1_ = createSprite(passport_, "Phs1_Passport_Flag_Effect1.png", eng::Vec2(260, 50));
    // The first, almost instant step sets the size back, so the effect grows from the start each
    // time instead of shrinking back.
    flagEffect1_->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(0.001, 1.0f), eng::ScaleTo::create(1.5, 1.3f))));
    flag_ = createSprite(passport_, "Phs1_Passport_Flag1.png", eng::Vec2(260, 50));
    flagEffect2_ = createSprite(passport_, "Phs1_Passport_Flag_Effect2.png", eng::Vec2(260, 50));
    flagEffect2_->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(0.001, 0.8f), eng::ScaleTo::create(1.0, 1.0f))));

    auto label = [this](const std::string& text, const eng::Vec2& at) {
        eng::Label* l = eng::Label::createWithSystemFont(text, "Arial Rounded MT Bold", 20, eng::Size(),
                                                         eng::TextHAlign::Left, eng::TextVAlign::Top);
        l->setRotation(5);
        l->setColor(eng::Color3B{0, 0, 0});
        l->setPosition(at);
        passport_->addChild(l);
        return l;
    };
    auto caption = [](const std::string& text) {
        // The buffer holds 63 bytes of text besides the end mark. A caption of 62 bytes still
        // keeps its colon; a longer one is cut off.
        char line[64];
        std::snprintf(line, sizeof line, "%s:", ZyvMultiLanguageString(text));
        return std::string(line);
    };
    nameCaption_ = label(caption("Name"), eng::Vec2(150 * POSX - 100, 300 * POSY - 100));
    // The texts given to these labels are placeholders; setPassportData replaces them before the
    // popup is first seen.
    nameLabel_ = label("Angelina", eng::Vec2(156, 190));
    countryCaption_ = label(caption("Country"), eng::Vec2(155 * POSX - 100, 250 * POSY - 100));
    countryLabel_ = label("India", eng::Vec2(150, 140));
    passportNumber_ = label("India", eng::Vec2(70, 100));

    stampParticle_ = eng::ParticleSystem::create("Phs1_Stamp_ToolComplete.plist");
    stampParticle_->setPosition(passport_->getPositionX() + 28 * POSX,
                                passport_->getPositionY() + 155 * POSY);
    stampParticle_->setScale(POSX, POSY);
    popup_->addChild(stampParticle_);
    // Stopped at once, so it stays still until passport_Stamp_Particle restarts it at the moment
    // of stamping.
    stampParticle_->stopSystem();

    // Stamp k belongs to the passenger with identity k, which is how stampTest knows the right
    // one. The homes lie 120 units apart, from 640 down to 280.
    const float homeY[kPassengers] = {640, 520, 400, 280};
    for (int k = 0; k < kPassengers; ++k) {
        stampHome_[k] = eng::Vec2(900 * POSX + 3 * I5_Width, homeY[k] * POSY);
        stamps_[k] = createSprite(popup_, numbered("Phs1_Passport_Stamp%d.png", k + 1), stampHome_[k]);
    }
}

void Phase1::passport_Popup_Come() {
    const int d = currentPassenger_;
    // Menu stays live while the passport is open: a player who cannot find the right stamp must
    // still be able to leave the level.
    popupOpen_ = true;
    // The 2 s lock outlasts the entrance: the fourth stamp waits 1.0 s, slides for 0.5 s and
    // settles for 0.2 s, so all are in place after about 1.7 s.
    shell::lockInput(this, input_.touch, &Phase1::Touch_Enable, 2.0f);

    popup_->setPosition(0, 0);
    popup_->setVisible(true);

    photo_->runAction(ImageChangeAction::create(numbered("Phs1_Passport_Char%d.png", d), 0.0f));
    flag_->runAction(ImageChangeAction::create(numbered("Phs1_Passport_Flag%d.png", d), 0.0f));
    // The first number is the passenger, the second the state: 1 is unstamped, and correctStamp
    // changes it to 2.
    ticket_->runAction(
        ImageChangeAction::create(numbered("Phs1_Passport_Stamp_Ticket%d_%d.png", d, 1), 0.0f));

    if (!stampHintShown_) {
        hint_->BlinkHint(stampHome_[d - 1] + design(30, -50), 1.8f);
        stampHintShown_ = true;
    }

    setPassportData(d);

    for (int k = 1; k <= kPassengers; ++k) {
        eng::Sprite* stamp = stamps_[k - 1];
        const eng::Vec2 home = stampHome_[k - 1];
        stamp->setPosition(home + design(500, 0));
        // The quick scaling brings back a stamp that passport_popup_Go left at size 0. The stamps
        // follow each other 0.1 s apart and overshoot their homes by 20 before settling.
        stamp->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.6 + 0.1 * k), eng::ScaleTo::create(0.001, POSX, POSY),
            eng::Spawn::create(SoundAction::create(kStampSlide, 0.42f, 0),
                               eng::MoveTo::create(0.5, home + design(20, 0))),
            eng::MoveTo::create(0.2, home)));
    }

    playEffect("Passport Entry.mp3");
    // Opens from zero width, swinging to 1.1 and 0.9 before it rests at 1. The height is set here
    // as well, since closing shrinks both directions to 0.
    passport_->setScale(0.0f, 1.0f);
    passport_->runAction(eng::Sequence::create(eng::ScaleTo::create(0.3, 1.1f, 1.0f),
                                               eng::ScaleTo::create(0.2, 0.9f, 1.0f),
                                               eng::ScaleTo::create(0.2, 1.0f, 1.0f)));

    if (!reminderPlayed_) {
        playEffect("STAMP THE CORECT CONTRY SP THE PASSENGER DON'T HAVE TO WAIT TOO LONG .mp3");
        reminderPlayed_ = true;
    }
}

void Phase1::setPassportData(int identity) {
    const PassengerData& data = kPassengerTable[identity - 1];
    nameLabel_->setString(data.name);
    countryLabel_->setString(data.country);
    passportNumber_->setString(data.passportNumber);
    countryLabel_->setSystemFontSize(data.countryFontSize);
}

// The right stamp wins wherever the boxes overlap: with passenger 3, a tap inside stamps 2 and 3
// notes 2 as wrong, then finds 3 and accepts it. A tap outside every stamp returns false without a
// penalty.
bool Phase1::stampTest(const eng::Vec2& point) {
    const int d = currentPassenger_;
    int wrong = 0;
    for (int k = 1; k <= kPassengers; ++k) {
        if (!stamps_[k - 1]->getBoundingBox().containsPoint(point)) continue;
        if (k == d) {
            correctStamp(k);
            return true;
        }
        wrong = k;
    }
    if (wrong) wrongStamp();
    return false;
}

void Phase1::correctStamp(int stamp) {
    const int d = currentPassenger_;
    playEffect(kTapButton);
    hint_->HideHint();
    // Input stays off until passport_popup_Go schedules Touch_Enable, so no second tap can start
    // another stamping.
    input_.touch->setEnabled(false);

    const eng::Vec2 at = passport_->getPosition();
    eng::Sprite* s = stamps_[stamp - 1];
    s->setScale(1.5f * POSX, 1.5f * POSY);
    // The stamp comes down after 0.3 + 0.2 + 0.2 = 0.7 s, the same 0.7 given to the ticket's
    // picture change below. The popup closes only when the stamp is back home.
    s->runAction(eng::Sequence::create(eng::MoveTo::create(0.3, at + design(28, 255)),
                                       eng::DelayTime::create(0.2),
                                       eng::Spawn::create(eng::MoveTo::create(0.2, at + design(20, 140)),
                                                          eng::ScaleTo::create(0.2, POSX, POSY)),
                                       eng::CallFunc::create([this] { passport_Stamp_Particle(); }),
                                       SoundAction::create("stamp in Passport.mp3", 0.2f, 0),
                                       eng::MoveTo::create(0.3, stampHome_[stamp - 1]),
                                       eng::CallFunc::create([this] { passport_popup_Go(); })));

    ticket_->runAction(
        ImageChangeAction::create(numbered("Phs1_Passport_Stamp_Ticket%d_%d.png", d, 2), 0.7f));

    const Voice& voice = thankYouVoice(d);
    runAction(eng::Sequence::create(eng::DelayTime::create(1.1),
                                    SoundAction::create(voice.file, voice.seconds, 0)));
}

void Phase1::wrongStamp() {
    playEffect(kTapButton);
    // The lock of 1.3 s covers the 0.5 s shake, so repeated taps cannot pile up shakes. The popup
    // stays open for another try.
    shell::lockInput(this, input_.touch, &Phase1::Touch_Enable, 1.3f);
    playEffect(kWrongStampVoices[arc4random() % 3]);
    passport_->runAction(eng::Sequence::create(
        eng::RotateTo::create(0.1, 0, 5), eng::RotateTo::create(0.1, 0, -5), eng::RotateTo::create(0.1, 0, 5),
        eng::RotateTo::create(0.1, 0, -5), eng::RotateTo::create(0.1, 0, 0)));
}

void Phase1::passport_Stamp_Particle() { stampParticle_->resetSystem(); }

void Phase1::passport_popup_Go() {
    // Taps now count for the high five again, though touch itself remains off for the 3 s set at
    // the end of this method.
    popupOpen_ = false;

    for (int k = 1; k <= kPassengers; ++k) {
        const eng::Vec2 home = stampHome_[k - 1];
        // The fourth stamp is gone after about 1.4 s and the passport has shrunk by 1.5 s, which
        // is when the popup is hidden. Slower exits would be cut off.
        stamps_[k - 1]->runAction(
            eng::Sequence::create(eng::DelayTime::create(0.1 * k), eng::ScaleTo::create(0.001, POSX, POSY),
                                  eng::MoveTo::create(0.5, home + design(20, 0)),
                                  eng::Spawn::create(SoundAction::create(kStampSlide, 0.4f, 0),
                                                     eng::MoveTo::create(0.5, home + design(500, 0))),
                                  eng::ScaleTo::create(0.0, 0.0f)));
    }

    passport_->runAction(
        eng::Sequence::create(eng::DelayTime::create(1.0), eng::ScaleTo::create(0.2, 1.1f, 1.0f),
                              eng::Spawn::create(eng::ScaleTo::create(0.3, 0.0f, 0.0f),
                                                 SoundAction::create("Passport Exit.mp3", 0.9f, 0))));

    popup_->runAction(
        eng::Sequence::create(eng::DelayTime::create(1.5), eng::Hide::create(), eng::Place::create(kParked)));

    // The passenger at the counter still has the arrival number as tag; it changes only at the end
    // of waitForHighFive.
    if (const int identity = passengerWithTag(calledCount_)) waitForHighFive(identity);

    scheduleOnce(&Phase1::Touch_Enable, 3.0f);
}

// Lets the passenger jump, clap and ask for the high five. The waiting tag comes last in the
// sequence, so a tap counts only after the voice action has ended.
void Phase1::waitForHighFive(int identity) {
    eng::SkeletonNode* p = passenger(identity);
    p->clearTracks();
    p->setAnimation(0, "Idle", true);
    const eng::Vec2 hintAt = kPassengerTable[identity - 1].hintAt;
    // highFiveTest measures from the hint's hand sprite, not from the passenger, so hintAt has to
    // match the hand as drawn.
    hint_->BlinkHint(design(hintAt.x, hintAt.y), 4.0f);
    waitingPassenger_ = identity;
    const Voice& voice = highFiveVoice(identity);
    p->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.0), SetAnimationAction::create(p, "Jump", false),
        eng::DelayTime::create(GetAnimationDuration(p, "Jump")),
        SetAnimationAction::create(p, "Clap_EB", true), eng::CallFunc::create([this] {
            eng::SkeletonNode* waiting = passenger(waitingPassenger_);
            waiting->clearTracks();
            waiting->setAnimation(0, "Clap_EB", true);
            waiting->addAnimation(0, "Clap_EB", true);
        }),
        SoundAction::create(voice.file, voice.seconds, 0), TagChangeAction::create(kWaitingForHighFive)));
}

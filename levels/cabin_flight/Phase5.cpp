// The cabin scene: its build for both levels, the frame of the touch handlers and of the
// per-frame step, the input lock and the voice channel. The sorting, the tools and the
// passengers live in the files beside this one.
#include "levels/cabin_flight/Phase5.h"

#include <vector>

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "levels/cabin_flight/Phase5Scene.h"
#include "shell/Helpers.h"
#include "shell/HintAnimation.h"
#include "shell/LevelScaffold.h"
#include "shell/ParticleSetup.h"
#include "shell/SettingButton.h"
#include "shell/SoundAction.h"
#include "shell/globals.h"
#include "shell/host/ScreenNames.h"

// Both globals can be reached from outside this file. They are null until addOverlays fills them,
// and the destructor clears them again, so users must test them first, as onTouchEnded does.
SettingButton* phase_5_setting = nullptr;
ParticleSetup* phase_5_parti = nullptr;

using namespace cabin;

eng::Scene* Phase5::createScene() { return eng::sceneWith<Phase5>(); }

Phase5::Phase5() { setClassName("Phase5"); }

// The overlays go with the scene: nothing may reach them through the globals afterwards. The
// children still live here, and a newer cabin's overlays are left alone.
Phase5::~Phase5() {
    if (phase_5_setting && phase_5_setting->getParent() == this) phase_5_setting = nullptr;
    if (phase_5_parti && phase_5_parti->getParent() == this) phase_5_parti = nullptr;
}

void Phase5::onKeyReleased(eng::KeyCode /*key*/, eng::Event* /*event*/) {}

// --- the build ---

bool Phase5::init() {
    if (!Layer::init()) return false;
    // The build leans on its order: the sprites must exist before startLevel hides some of them,
    // and the hints before it gives two of them their slides.
    addOverlays();
    seatGate_ = kGateClosed;
    addBackgrounds();
    setchairmethod();
    setdust();
    settoy();
    toweldust();
    addChairDustAndCobwebs();
    addToolPanel();
    addProgressPanel();
    addServicePanel();
    addSeatPillows();
    addToolParticles();
    set_charter();
    scheduleUpdate();
    addHints();
    create_clap();
    // Scheduled before registerListeners has set touchListener_. That works because the call comes
    // a second later, when the listener exists and is waiting, switched off.
    scheduleOnce(&Phase5::Touch_Enable, 1.0f);
    registerListeners();
    applyWideScreenLayout();
    startLevel();
    return true;
}

// The particles at z 101 draw above the hints at 70 and the tool sprites at 51, and the settings
// button lies above them all at 10001.
void Phase5::addOverlays() {
    shell::LevelOpening opening;
    opening.screenName = ScreenName::Phase5;
    opening.overlays.particleZ = 101;
    opening.overlays.settingsZ = 10001;
    const shell::OpenedLevel opened = shell::openLevel(this, opening);
    phase_5_setting = opened.settings;
    phase_5_parti = opened.particle;
}

void Phase5::addBackgrounds() {
    const eng::Vec2 centre = shell::windowCentre();
    for (int i = 0; i < kBackgrounds; ++i) {
        backgrounds_[i] = createSprite(this, "Phase_5_Background.png", centre, 0);
        // The copies lie on top of each other at the centre, and index 0 is the one shown at the
        // start.
        backgrounds_[i]->setVisible(i == 0);
    }
    dustbin_ = createSprite(this, "phase_5_New_Dustbeen-1.png", at(kDustbin), 10);
    toyBoxBack_ = createSprite(this, "Phase_5_toy_1.png", at(kToyBox), 1);
    toyBoxFront_ = createSprite(this, "Phase_5_toy_2.png", at(kToyBox), 2);
}

void Phase5::setchairmethod() {
    // Seats are numbered from 1, and seatSlot turns the number into an array index. The four parts
    // share one point, so their pictures have to line up by themselves. The belt at z 21 covers
    // the pillow at 20, while the rest of the chair stays below at 3.
    for (int seat = 1; seat <= kSeats; ++seat) {
        const eng::Vec2 p = at(kSeatAt[seatSlot(seat)]);
        const int s = seatSlot(seat);
        seatBases_[s] = createSprite(this, "Phase_5_chair_Object-1.png", p, 3);
        seatBacks_[s] = createSprite(this, "Phase_5_chair_Object-5.png", p, 3);
        seatBackOverlays_[s] = createSprite(this, "Phase_5_chair_Object-7.png", p, 3);
        seatBelts_[s] = createSprite(this, "Phase_5_chair_Object-2.png", p, 21);
    }
}

void Phase5::setdust() {
    // The piece number picks the position and the picture, so piece 1 uses
    // phase_5_dust_main_1.png. z 11 is one above the dustbin.
    for (int piece = 1; piece <= kTrash; ++piece)
        trashItems_[trashSlot(piece)] = createSprite(this, numbered("phase_5_dust_main_%d.png", piece),
                                                     at(kTrashAt[trashSlot(piece)]), 11);
}

void Phase5::settoy() {
    for (int k = 1; k <= kToys; ++k) {
        eng::Sprite* t =
            createSprite(this, numbered("phase_5_toy_main_%d.png", k), at(kToyAt[toySlot(k)]), 22);
        t->setTag(floorTag(k));
        toys_[toySlot(k)] = t;
    }
}

void Phase5::toweldust() {
    for (int w = 1; w <= kFloorWater; ++w)
        floorWater_[waterSlot(w)] = createSprite(this, numbered("phase_5_floor_water_%d.png", w),
                                                 at(kFloorWaterAt[waterSlot(w)]), 10);
}

void Phase5::addChairDustAndCobwebs() {
    // Chair dust and cobwebs lie at z 4, one above the chair parts, and so below the pillows and
    // belts.
    for (int d = 1; d <= kChairDust; ++d)
        chairDust_[dustSlot(d)] =
            createSprite(this, "phase_5_chair_dust.png", at(kChairDustAt[dustSlot(d)]), 4);
    for (int c = 1; c <= kCobwebs; ++c)
        cobwebs_[cobwebSlot(c)] = createSprite(this, numbered("phase_5_floor_water_jal_%d.png", c),
                                               at(kCobwebAt[cobwebSlot(c)]), 4);
}

void Phase5::addToolPanel() {
    for (int tool = 1; tool <= kTools; ++tool) {
        const int t = toolSlot(tool);
        // Built at kOffLeft, the same x that efftets_buttons_out_main later slides the buttons
        // back to. Frame, icon and tick are children with local positions, so they travel with the
        // button.
        eng::Sprite* button =
            createSprite(this, "Phase_5_panel_Button.png", at({kOffLeft, kToolButtonBuildY[t]}), 22);
        toolButtons_[t] = button;
        toolButtonFrames_[t] = createSprite(button, "Phase_5_panel_Button-2.png", local(kToolFrameAt[t]), 20);
        toolIcons_[t] =
            createSprite(button, numbered("Phase_5_panel_one_obj_%d.png", tool), local(kToolIconAt[t]), 20);
        toolTicks_[t] = createSprite(button, "Phase_5_Right_mark.png", local(kToolTickAt[t]), 20);
        toolTicks_[t]->setScale(0.0f);
        // A child of the layer and not of the button, so it can move freely over the cabin. z 51
        // keeps it above the buttons at 22 and the progress panel at 50.
        toolSprites_[t] = createSprite(this, numbered("Phase_5_panel_one_move_%d.png", tool), kParked, 51);
    }
}

void Phase5::addProgressPanel() {
    progressBack_ = createSprite(this, "Phase_5_progress_main_2.png", at(kProgressAt), 50);
    progressFrame_ = createSprite(this, "Phase_5_progress_main_1.png", at(kProgressAt), 50);
    progressIcon_ = createSprite(this, "Phase_5_panel_one_obj_1.png", at(kProgressIconAt), 50);
    progressIcon_->setScale(0.5f * POSX, 0.5f * POSY);
    // The bar and the labels added below need no call of their own: they are children of the frame
    // and are hidden with it.
    for (eng::Sprite* part : {progressBack_, progressFrame_, progressIcon_}) part->setVisible(false);

    progressBar_ = eng::ProgressBar::create(eng::Sprite::create("Phs3_Loading_Object3.png"));
    progressBar_->setTypeBar();
    // A midpoint x of 0 anchors the bar at its left edge, and the change rate of 1 in x and 0 in y
    // makes it grow sideways at full height. At 25 percent the left quarter shows.
    progressBar_->setMidpoint({0, 1});
    progressBar_->setBarChangeRate({1, 0});
    progressBar_->setPosition(local(kProgressBarAt));
    progressBar_->setPercentage(0);
    // z -1 puts the bar behind the frame's own picture, so the frame's rim covers its edges.
    progressFrame_->addChild(progressBar_, -1);

    const auto label = [this](const char* text, Point p) {
        eng::Label* l =
            eng::Label::createWithTTF(text, "arial.ttf", 40, {}, eng::TextHAlign::Left, eng::TextVAlign::Top);
        l->setColor({255, 0, 0});
        l->setPosition(local(p));
        progressFrame_->addChild(l, 0);
        return l;
    };
    totalLabel_ = label("", kTotalLabelAt);
    doneLabel_ = label("0", kDoneLabelAt);
}

void Phase5::addServicePanel() {
    for (int item = 1; item <= kServiceItems; ++item) {
        const int k = serviceSlot(item);
        // The buttons wait at kParked with their frames hidden. The icon belongs to the button,
        // while the item that goes into the cabin is a child of the layer at z 36, above the
        // buttons, with its number as its tag.
        eng::Sprite* button = createSprite(this, "Phase_5_panel_Button.png", kParked, 21);
        serviceButtons_[k] = button;
        serviceButtonFrames_[k] =
            createSprite(button, "Phase_5_panel_Button-2.png", local(kServiceFrameAt), 20);
        serviceButtonFrames_[k]->setVisible(false);
        // The icon is a child, so the button's own content size gives the centre without any
        // screen scaling.
        const eng::Size size = button->getContentSize();
        serviceIcons_[k] = createSprite(button, numbered("Phase_5_panel_two_move_%d.png", item),
                                        eng::Vec2(size.width / 2, size.height / 2), 20);
        serviceItems_[k] = createSprite(this, numbered("Phase_5_panel_two_main_%d.png", item), kParked, 36);
        serviceItems_[k]->setTag(item);
    }
    // Replaces the centred position the loop gave the third icon, so it has to come after the
    // loop.
    serviceIcons_[serviceSlot(3)]->setPosition(local(kThirdServiceIconAt));
}

void Phase5::addSeatPillows() {
    for (int seat = 1; seat <= kSeats; ++seat) {
        const Point rest = kPillowBuildAt[seatSlot(seat)];
        eng::Sprite* pillow = createSprite(this, "Phase_5_panel_two_main_4.png", at(rest), 20);
        // Keeps the x of the resting place and changes y alone, so a vertical move is enough to
        // bring the pillow to its seat.
        pillow->setPosition(at({rest.x, kPillowParkedY}));
        seatPillows_[seatSlot(seat)] = pillow;
    }
}

void Phase5::addToolParticles() {
    // Both emitters exist from the start and wait at kParked. The blower at z 50 draws over the
    // cabin, while the dust at 19 stays under the pillows at 20.
    blowerParticle_ = eng::ParticleSystem::create("hairDryerFlipped.plist");
    blowerParticle_->setPosition(kParked);
    addChild(blowerParticle_, 50);
    dustParticle_ = eng::ParticleSystem::create("effect_jimaodan_huichen.plist");
    dustParticle_->setPosition(kParked);
    addChild(dustParticle_, 19);
}

void Phase5::addHints() {
    const auto hint = [this] {
        // Creation can give null, and that null is stored as it is. This is why the hints are
        // tested before use here, in startLevel and in hideHint.
        HintAnimation* h = eng::createInline<HintAnimation>();
        if (h) {
            addChild(h, 70);
            h->setVisible(false);
        }
        return h;
    };
    trashHint_ = hint();
    toyHint_ = hint();
    broomHint_ = hint();
    // The index must agree with the slide tables used below: vacuumHints_[1] is given
    // kVacuumSlides[1], and cloths and brushes follow the same rule.
    vacuumHints_[0] = hint();
    brushHints_[0] = hint();
    vacuumHints_[1] = hint();
    clothHints_[0] = hint();
    brushHints_[1] = hint();
    clothHints_[1] = hint();
    brushHints_[2] = hint();
    brushHints_[3] = hint();
    for (int seat = 1; seat <= kSeats; ++seat) {
        seatBackHints_[seatSlot(seat)] = hint();
        beltHints_[seatSlot(seat)] = hint();
    }
    if (toyHint_)
        toyHint_->runAction(eng::Sequence::create(eng::DelayTime::create(6.0), eng::Show::create()));

    // The tables hold design units, so both ends of a slide are scaled here. Setting up a slide
    // does not show the hint through this code; it was hidden when it was created.
    const auto arrow = [](HintAnimation* h, const Slide& s) {
        if (h)
            h->OneWayHintAnimation_telqa(1.0f, s.from.x * POSX, s.from.y * POSY, s.to.x * POSX, s.to.y * POSY,
                                         -1, 1);
    };
    for (int i = 0; i < 2; ++i) arrow(clothHints_[i], kClothSlides[i]);
    for (int i = 0; i < 2; ++i) arrow(vacuumHints_[i], kVacuumSlides[i]);
    for (int i = 0; i < 4; ++i) arrow(brushHints_[i], kBrushSlides[i]);
    arrow(broomHint_, kBroomSlide);
    for (int seat = 1; seat <= kSeats; ++seat) {
        arrow(seatBackHints_[seatSlot(seat)], kSeatBackSlides[seatSlot(seat)]);
        arrow(beltHints_[seatSlot(seat)], kBeltSlides[seatSlot(seat)]);
    }
}

void Phase5::registerListeners() {
    const shell::LevelInput input = shell::listenAsLevel(this, &Phase5::EnabledKeyBack);
    keyboardListener_ = input.keys;
    touchListener_ = input.touch;
    // Switched on by the Touch_Enable a second from now.
    touchListener_->setEnabled(false);
}

void Phase5::applyWideScreenLayout() {
    // The layer shrinks to 0.8 and the visible background grows by 1.3, which leaves it at 1.04 of
    // its usual width. The hidden copies are not stretched.
    if (!isIphone5) return;
    setScaleX(0.8f);
    backgrounds_[0]->setScaleX(POSX * 1.3f);
}

void Phase5::startLevel() {
    // Level 8 begins with the sorting: the voice starts once after a second, while Showhint is
    // scheduled to repeat at 7 seconds. The other levels skip this block and start with a tidy
    // cabin.
    if (whichLevel == 8) {
        scheduleOnce(&Phase5::Start_Vocal, 1.0f);
        schedule(&Phase5::Showhint, 7.0f);
        const auto hand = [](HintAnimation* h, const Slide& s) {
            if (h)
                h->OneWayHintAnimation(1.0f, s.from.x * POSX, s.from.y * POSY, s.to.x * POSX, s.to.y * POSY,
                                       -1, 1);
        };
        hand(trashHint_, kTrashSlide);
        hand(toyHint_, kToySlide);
        return;
    }
    // Dirt, toy box and toys are shrunk to nothing and not removed, so their array entries remain
    // valid for code that walks them.
    for (eng::Sprite* s : trashItems_) s->setScale(0.0f);
    for (eng::Sprite* s : chairDust_) s->setScale(0.0f);
    for (eng::Sprite* s : cobwebs_) s->setScale(0.0f);
    for (eng::Sprite* s : floorWater_) s->setScale(0.0f);
    toyBoxBack_->setScale(0.0f);
    toyBoxFront_->setScale(0.0f);
    for (eng::Sprite* s : toys_) {
        s->setOpacity(0);
        s->setScale(0.0f);
    }
    stage_ = 4;
    NewPhase();
}

// Level 12 leaves the cabin's tool buttons with this (its start schedules it).
void Phase5::efftets_buttons_out_main(float /*dt*/) {
    for (eng::Sprite* part : {progressBack_, progressFrame_, progressIcon_}) part->setVisible(false);
    slidePanel(toolButtons_, kToolButtonOutY, kOffLeft * POSX);
}

// Moves four buttons to x one after the other. Button n waits 0.25 * n seconds and moves for 0.25,
// so the second starts as the first arrives and the last stops after 1.25 seconds. y is in design
// units and is scaled here, but x must come in already scaled, as in the call above. Running
// actions are stopped first, so an earlier slide cannot pull against the new one.
void cabin::slidePanel(eng::Sprite* const (&buttons)[4], const float (&y)[4], float x) {
    for (int n = 1; n <= 4; ++n) {
        eng::Sprite* button = buttons[n - 1];
        button->stopAllActions();
        button->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.25 * n),
            eng::Ease::create(eng::EaseKind::BackInOut, eng::MoveTo::create(0.25, {x, y[n - 1] * POSY}))));
    }
}

// Waits the same 0.25 seconds as the first button of slidePanel, then plays one stamp per button,
// so the two are meant to be started together.
void cabin::playPanelStamps(eng::Node* layer) {
    std::vector<eng::Action*> stamps{eng::DelayTime::create(0.25)};
    for (int i = 0; i < 4; ++i) stamps.push_back(SoundAction::create("Stamp Entry - Exit.mp3", 0.3f, 0));
    layer->runAction(eng::Sequence::create(stamps));
}

void cabin::returnToPanel(eng::Sprite* copy, eng::Sprite* icon, const eng::Vec2& to) {
    icon->stopAllActions();
    icon->runAction(eng::Sequence::create(eng::DelayTime::create(0.5), eng::Show::create()));
    copy->stopAllActions();
    copy->runAction(
        eng::Sequence::create(eng::Ease::create(eng::EaseKind::BackInOut, eng::MoveTo::create(0.5, to)),
                              eng::Place::create(kParked)));
}

void cabin::hideHint(HintAnimation* hint) {
    if (hint) hint->setVisible(false);
}

// --- input ---

void Phase5::Touch_Enable(float /*dt*/) { touchListener_->setEnabled(true); }
// The unused float is the elapsed time a scheduled call receives; it lets these switches be called
// directly or through scheduleOnce.
void Phase5::Touch_Disable(float /*dt*/) { touchListener_->setEnabled(false); }
void Phase5::EnableTouch(float /*dt*/) { Touch_Enable(); }
void Phase5::DisableTouch(float /*dt*/) { Touch_Disable(); }
void Phase5::EnabledKeyBack(float /*dt*/) { keyboardListener_->setEnabled(true); }
void Phase5::DisableKeyBack(float /*dt*/) { keyboardListener_->setEnabled(false); }
void Phase5::Tap_Sound() { playEffect("otherbutton.mp3"); }

// Passes Touch_Enable along as the call that ends the lock, so callers do not have to turn touch
// on again.
void Phase5::lockInput(float seconds) {
    shell::lockInput(this, touchListener_, &Phase5::Touch_Enable, seconds);
}

// Converts to the layer's own space, which takes the wide-screen scale into account. The point is
// also kept in touchPoint_, because the drag methods called from onTouchMoved take no argument.
eng::Vec2 Phase5::storeTouch(eng::Touch* touch) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    return touchPoint_;
}

bool Phase5::isWanted(const HintAnimation* hint) {
    // Opacity serves as a flag here: a hint is wanted when its arrow or its hand has exactly
    // kOpacityArmed. A missing hint, or one without both sprites, is not wanted.
    return hint && hint->arrowSprite() && hint->handSprite() &&
           (hint->arrowSprite()->getOpacity() == kOpacityArmed ||
            hint->handSprite()->getOpacity() == kOpacityArmed);
}

// Unlike an either-or dispatch, this offers the touch to each test in turn, and none of them can
// stop the rest. A new test therefore has to decide for itself whether the touch concerns it.
bool Phase5::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
    const eng::Vec2 point = storeTouch(touch);
    pickTrash(point);
    pickToy(point);
    takeTool(point);
    seatBackTest(point);
    beltTest(point);
    serviceButtonTest(point);
    wakeTest(point);
    highFiveTest(point);
    return true;
}

void Phase5::onTouchMoved(eng::Touch* touch, eng::Event* /*event*/) {
    storeTouch(touch);
    // 0 means nothing of that kind is held. The four checks are independent, so two held items
    // would both follow the finger.
    if (selectedTrash_ != 0) dragTrash();
    if (selectedToy_ != 0) dragToy();
    if (selectedTool_ != 0) dragTool();
    if (selectedServiceItem_ != 0) dragServiceItem();
}

// Also the end of a cancelled touch: what it held goes back, nothing counts as put away.
void Phase5::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/) {
    const eng::Vec2 point = storeTouch(touch);
    if (phase_5_setting) phase_5_setting->ShowUI();
    // The four releases run at the end of any touch, whether or not something was picked up, so
    // they have to cope with empty hands.
    releaseTrash();
    releaseToy();
    putToolDown();
    releaseServiceItem();
    eng::logf("touch ended %.0f,%.0f", point.x, point.y);
}

void Phase5::update(float /*dt*/) {
    // These conditions are polled each frame instead of being reported by the code that changes
    // them. While one holds, its call comes again on the next frame, so a handler must change the
    // state it was called for or bear being repeated.
    if (sortedCount_ == kTrash + kToys) sortingEnded();
    if (stage_ == kTools) levelEnded();
    if (serviceEnded()) endService();
    headphoneRule();
}

// --- the voice channel ---

void Phase5::requestVoice(int entry, float delay) {
    // There is room for one waiting voice, and the newest request wins: entry 3 asked for in 2
    // seconds, followed by entry 5 in half a second, plays entry 5 alone.
    voiceIndex_ = entry;
    unschedule(&Phase5::sound_vocal);
    scheduleOnce(&Phase5::sound_vocal, delay);
}

void Phase5::sound_vocal(float /*dt*/) {
    // The voice still playing is cut before the next begins, so two never overlap. An entry that
    // isVoice rejects starts nothing, which makes such a request a way to silence the channel.
    eng::Audio::instance().stopEffect(voiceSoundId_);
    if (isVoice(voiceIndex_)) voiceSoundId_ = playEffect(kVoiceFiles[voiceSlot(voiceIndex_)]);
}

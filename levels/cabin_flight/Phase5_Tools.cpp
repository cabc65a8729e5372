// Level 8, second half: four cleaning tools, each rubbed over its own dirty spots until they
// fade, sparkle and go; a panel at the top counts the tool's clean spots. The level ends when
// all four tools are done.
#include <algorithm>

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "levels/cabin_flight/Phase5.h"
#include "levels/cabin_flight/Phase5Scene.h"
#include "shell/Helpers.h"
#include "shell/HintAnimation.h"
#include "shell/ImageChangeAction.h"
#include "shell/ParticleSetup.h"
#include "shell/SettingButton.h"

using namespace cabin;

// Maps a tool and its spot number, counted from 1, to the sprite being cleaned. The broom and the
// cloth share floorWater_: number 1 belongs to the broom, so cloth spot 1 is water 2. The broom
// ignores n, as it has a single sprite.
eng::Sprite* Phase5::spot(int tool, int n) const {
    switch (tool) {
        case kCloth:
            return floorWater_[waterSlot(n + 1)];
        case kVacuum:
            return cobwebs_[cobwebSlot(n)];
        case kBrush:
            return chairDust_[dustSlot(n)];
        default:
            return floorWater_[waterSlot(1)];
    }
}

HintAnimation* Phase5::spotHint(int tool, int n) const {
    switch (tool) {
        case kCloth:
            return clothHints_[n - 1];
        case kVacuum:
            return vacuumHints_[n - 1];
        case kBrush:
            return brushHints_[n - 1];
        default:
            return broomHint_;
    }
}

// A hint that isWanted turns down keeps its present state, for hiding as much as for showing.
void Phase5::showIfWanted(HintAnimation* hint, bool visible) {
    if (isWanted(hint)) hint->setVisible(visible);
}

// Called 1.5 s after levelEnded; the button then waits 1.0 s more, so CompletePhase runs 2.5 s
// after the end. Without a setting button nothing is completed here.
void Phase5::create_level_complated(float /*dt*/) {
    if (!phase_5_setting) return;
    phase_5_setting->DisableTouch();
    phase_5_setting->scheduleOnce(&SettingButton::CompletePhase, 1.0f);
}

// Stores the figures as well as showing them, because countFinishedSpots later goes on from
// spotsDone_ and does not recount.
void Phase5::setPanelFigures(int total, int done) {
    spotTotal_ = total;
    spotsDone_ = done;
    totalLabel_->setString("/" + std::to_string(total));
    doneLabel_->setString(std::to_string(done));
}

// Judges by opacity alone, so a spot rubbed down to 0 but still waiting for its finishing rub
// already passes. Finishing one spot can therefore complete the tool while another is still in
// place.
bool Phase5::allSpotsFaded(int tool) const {
    for (int n = 1; n <= toolData(tool).spots; ++n)
        if (spot(tool, n)->getOpacity() != 0) return false;
    return true;
}

// --- taking a tool ---

void Phase5::takeTool(const eng::Vec2& point) {
    // The loop has no break: if a point lies in two buttons, the higher tool number ends up
    // selected.
    for (int tool = 1; tool <= kTools; ++tool) {
        if (!toolButtons_[toolSlot(tool)]->getBoundingBox().containsPoint(point)) continue;
        TapSound();
        selectedTool_ = tool;
        for (eng::Sprite* part : {progressBack_, progressFrame_, progressIcon_}) part->setVisible(true);
        // The next rub sounds at once.
        backgrounds_[1]->stopAllActions();
        progressIcon_->setImage(numbered("Phase_5_panel_one_obj_%d.png", tool));
        const ToolData& data = toolData(tool);
        for (int n = 1; n <= data.spots; ++n) showIfWanted(spotHint(tool, n), true);
        // The instruction voice is requested only while no spot of this tool has reached opacity
        // 0, so picking up a half-finished tool stays quiet.
        bool allDirty = true;
        for (int n = 1; n <= data.spots; ++n) allDirty = allDirty && spot(tool, n)->getOpacity() != 0;
        if (allDirty) requestVoice(data.voice, 0.5f);
        showToolProgress(tool);
    }
}

// The panel always shows the tool in hand: its counted spots out of all of them.
void Phase5::showToolProgress(int tool) {
    // Rebuilt from the spotCounted_ flags, so a tool that was put down shows its earlier progress
    // again. With 3 of 4 spots counted the bar stands at 75.
    const ToolData& data = toolData(tool);
    int counted = 0;
    for (int n = 1; n <= data.spots; ++n) counted += spotCounted_[spotSlot(spotEntry(tool, n))];
    setPanelFigures(data.spots, counted);
    progressBar_->setPercentage(100.0f * static_cast<float>(counted) / static_cast<float>(data.spots));
}

// --- rubbing ---

void Phase5::moveToolParticle(int tool, const eng::Vec2& p) {
    // The brush and the broom share dustParticle_, the broom with an offset; the cloth has no
    // particle.
    if (tool == kVacuum)
        blowerParticle_->setPosition(p.x + kBlowerOffset.x * POSX, p.y + kBlowerOffset.y * POSY);
    if (tool == kBrush) dustParticle_->setPosition(p);
    if (tool == kBroom)
        dustParticle_->setPosition(p.x + kBroomDustOffset.x * POSX, p.y + kBroomDustOffset.y * POSY);
}

void Phase5::parkToolParticles(int tool) {
    if (tool == kVacuum) blowerParticle_->setPosition(kParked);
    if (tool == kBrush || tool == kBroom) dustParticle_->setPosition(kParked);
}

void Phase5::dragTool() {
    // A copy, because toolDoneSteps can set selectedTool_ to 0 in the middle of the loop below.
    const int tool = selectedTool_;
    if (phase_5_setting) phase_5_setting->HideUI();
    toolSprites_[toolSlot(tool)]->setPosition(touchPoint_);
    toolIcons_[toolSlot(tool)]->setVisible(false);
    moveToolParticle(tool, touchPoint_);
    // Finishing the tool's work lets go of the tool, but this move still rubs its other spots.
    for (int n = 1; n <= toolData(tool).spots; ++n) rubSpot(tool, n);
}

// Each touching move takes one step off the spot's opacity, and the move that reaches 0 stops
// there; only the next touching move finishes the spot. With a step of 40, a brush spot at 100
// goes to 60, 20 and 0, and the fourth move finishes it.
void Phase5::rubSpot(int tool, int n) {
    const ToolData& data = toolData(tool);
    // This background serves as a timer: while its delay action runs, the rub sound is not started
    // again. Other actions on it would silence the tools.
    eng::Sprite* rubTimer = backgrounds_[1];
    eng::Sprite* target = spot(tool, n);
    eng::Sprite* held = toolSprites_[toolSlot(tool)];
    bool touching = false;
    if (tool == kVacuum) {
        // It hums wherever it is dragged, at most once per gap.
        if (rubTimer->getNumberOfRunningActions() == 0) {
            blowerSoundId_ = playEffect(data.rubSound);
            rubTimer->runAction(eng::DelayTime::create(data.rubGap));
        }
        // The vacuum cleans with a small box offset from the finger, not with its whole picture,
        // and the cobweb is likewise tested with a box of fixed reach.
        const eng::Rect nozzle(touchPoint_.x + kNozzleDx * POSX, touchPoint_.y + kNozzleDy * POSY,
                               kNozzleSize * POSX, kNozzleSize * POSY);
        const eng::Vec2 web = target->getPosition();
        touching = nozzle.intersectsRect(eng::Rect(web.x, web.y, kCobwebReach * POSX, kCobwebReach * POSY));
    } else {
        touching = held->getBoundingBox().intersectsRect(target->getBoundingBox());
    }
    if (!touching) return;

    if (tool != kVacuum && rubTimer->getNumberOfRunningActions() == 0) {
        playEffect(data.rubSound);
        rubTimer->runAction(eng::DelayTime::create(data.rubGap));
    }
    // The broom's opacity doubles as a flag: armed means the sweeping loop is not running. Marking
    // it used keeps later moves from restarting the animation at its first picture.
    if (tool == kBroom && held->getOpacity() == kOpacityArmed) {
        held->stopAllActions();
        held->runAction(eng::RepeatForever::create(
            eng::Sequence::create(ImageChangeAction::create("Phase_5_panel_one_move_4_1.png", 0.5f),
                                  ImageChangeAction::create("Phase_5_panel_one_move_4_2.png", 0.5f),
                                  ImageChangeAction::create("Phase_5_panel_one_move_4_3.png", 0.5f))));
        held->setOpacity(kOpacityUsed);
    }
    const int opacity = target->getOpacity();
    if (opacity != 0) {
        // The vacuum clears anything below 21 at once, so 20 becomes 0 whatever its step. The
        // other tools clamp instead: 10 less a step of 30 gives 0, not -20.
        const int next = tool == kVacuum ? (opacity < 21 ? 0 : opacity - data.opacityStep)
                                         : std::max(0, opacity - data.opacityStep);
        target->setOpacity(next);
        if (tool == kBrush) eng::logf("image_chair_dust[%d]===%d", n, next);
        return;
    }
    if (tool == kBroom)
        finishBroomSpot();
    else
        finishSpot(tool, n);
}

void Phase5::finishSpot(int tool, int n) {
    eng::Sprite* target = spot(tool, n);
    target->setOpacity(0);
    if (phase_5_parti) phase_5_parti->ResetParticle(false, target->getPosition(), 0.1f);
    // Moved away so that later moves of the tool no longer touch the finished spot.
    target->setPosition(kParked);
    if (HintAnimation* hint = spotHint(tool, n)) {
        hint->arrowSprite()->setOpacity(kOpacityUsed);
        hint->setVisible(false);
    }
    // toolDoneSteps may set the bar to 100 before the count adds its share; the cap in
    // countFinishedSpots keeps it there.
    if (allSpotsFaded(tool)) toolDoneSteps(tool);
    countFinishedSpots(tool);
}

void Phase5::countFinishedSpots(int tool) {
    const ToolData& data = toolData(tool);
    // Goes through all the tool's spots, not just the finished one, so a spot faded in place is
    // counted too. The flag keeps it from being counted again at its own finish.
    for (int n = 1; n <= data.spots; ++n) {
        int& counted = spotCounted_[spotSlot(spotEntry(tool, n))];
        if (spot(tool, n)->getOpacity() != 0 || counted) continue;
        ++spotsDone_;
        doneLabel_->setString(std::to_string(spotsDone_));
        counted = 1;
        progressBar_->setPercentage(std::min(100.0f, progressBar_->getPercentage() + data.barShare));
    }
}

void Phase5::finishBroomSpot() {
    finishSpot(kBroom, 1);
    // Armed again, so that the next rub with the broom can start the sweeping loop.
    toolSprites_[toolSlot(kBroom)]->setOpacity(kOpacityArmed);
}

// Once per tool: a spot left faded in place and finished later, or two faded spots finished in
// one move, must not count the tool again.
void Phase5::toolDoneSteps(int tool) {
    bool& done = toolDone_[toolSlot(tool)];
    if (done) return;
    done = true;
    eng::Audio& audio = eng::Audio::instance();
    // The old praise must be stopped first, since Appriciation overwrites the id it is known by.
    audio.stopEffect(appreciationSoundId_);
    Appriciation();
    if (phase_5_setting) phase_5_setting->ShowUI();
    if (tool == kVacuum) {
        // This also cuts the praise just started.
        audio.stopEffect(blowerSoundId_);
        audio.stopAllEffects();
    }
    parkToolParticles(tool);
    // With no tool selected, a following putToolDown returns at once and does not send the
    // finished tool to its unfinished place.
    selectedTool_ = 0;

    const int t = toolSlot(tool);
    toolTicks_[t]->stopAllActions();
    toolTicks_[t]->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.25),
        eng::Ease::create(eng::EaseKind::ElasticInOut, eng::ScaleTo::create(0.25, 1.0f), 0.25)));
    returnToPanel(toolSprites_[t], toolIcons_[t], {100 * POSX, toolData(tool).doneY * POSY});

    progressBar_->setPercentage(100);
    ++stage_;
    eng::logf("check_left_panel===%d", stage_);
    lockInput(0.5f);
}

// --- putting a tool down ---

void Phase5::putToolDown() {
    const int tool = selectedTool_;
    if (tool == 0) return;
    for (eng::Sprite* part : {progressBack_, progressFrame_, progressIcon_}) part->setVisible(false);
    const int t = toolSlot(tool);
    returnToPanel(toolSprites_[t], toolIcons_[t], {(100.0f - I5_Width) * POSX, toolData(tool).downY * POSY});
    parkToolParticles(tool);
    if (tool == kVacuum) {
        // The hum is cut here, so its gap is cleared too; otherwise the vacuum could stay silent
        // at its next drag until the old gap ran out.
        backgrounds_[1]->stopAllActions();
        eng::Audio::instance().stopEffect(blowerSoundId_);
    }
    // The sweeping animation was stopped with the other actions; the picture stays.
    if (tool == kBroom) toolSprites_[t]->setOpacity(kOpacityArmed);
    for (int n = 1; n <= toolData(tool).spots; ++n) showIfWanted(spotHint(tool, n), false);
    lockInput(0.5f);
    selectedTool_ = 0;
}

// --- the end of level 8 ---

void Phase5::levelEnded() {
    unscheduleUpdate();
    if (phase_5_setting) phase_5_setting->DisableTouch();
    touchListener_->setEnabled(false);
    // A Touch_Enable still pending from an earlier input lock must not bring touch back during the
    // ending.
    unschedule(&Phase5::Touch_Enable);
    if (phase_5_parti) phase_5_parti->ResetParticle(true, at({512, 384}), 0.0f);
    scheduleOnce(&Phase5::create_level_complated, 1.5f);
}

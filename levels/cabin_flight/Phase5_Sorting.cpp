// Level 8, first half: five pieces of trash into the dustbin and four toys into the toy box.
// An item is put away the moment the finger enters its zone; released anywhere else it slides
// back to where it was picked.
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Random.h"
#include "levels/cabin_flight/Phase5.h"
#include "levels/cabin_flight/Phase5Scene.h"
#include "shell/DragKit.h"
#include "shell/Helpers.h"
#include "shell/HintAnimation.h"
#include "shell/ImageChangeAction.h"
#include "shell/ParticleSetup.h"
#include "shell/SettingButton.h"
#include "shell/SoundAction.h"
#include "shell/ZorderLocalAction.h"

using namespace cabin;

namespace {

// The picked item rides above the finger, over everything; whether the finger is in `zone`.
bool carry(eng::Sprite* item, const eng::Vec2& finger, const Zone& zone) {
    item->setPosition(finger.x, finger.y + kLift * POSY);
    item->setLocalZOrder(100);
    return zone.contains(finger);
}

// Two jumps onto `end` with a turn each, the second also scaling to `scale`, then behind the
// front piece of the bin or box.
eng::Action* flightInto(const eng::Vec2& first, const eng::Vec2& end, float scale) {
    return eng::Sequence::create(
        eng::Spawn::create(eng::JumpTo::create(0.5, first, 50, 1), eng::RotateBy::create(0.5, -360)),
        eng::Spawn::create(eng::JumpTo::create(0.5, end, 50, 1), eng::ScaleTo::create(0.5, scale),
                           eng::RotateBy::create(0.5, -360)),
        ZorderLocalAction::create(1));
}

}  // namespace

void Phase5::Start_Vocal(float /*dt*/) { playEffect(kVoiceFiles[voiceSlot(1)]); }

void Phase5::Showhint(float /*dt*/) {
    const float avg = AVGSCALE;
    const auto pulse = [avg](eng::Sprite* item) {
        if (item->getOpacity() != kOpacityArmed || item->getNumberOfRunningActions() != 0) return;
        item->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::ScaleTo::create(0.3, avg), eng::ScaleTo::create(0.3, 0.9f * avg))));
    };
    for (eng::Sprite* toy : toys_) pulse(toy);
    for (eng::Sprite* piece : trashItems_) pulse(piece);
}

void Phase5::Appriciation() {
    const char* praise = kPraises[arc4random() % 6];
    if (praise) appreciationSoundId_ = playEffect(praise);
}

void Phase5::change_dustbeen_image(float /*dt*/) {
    dustbin_->runAction(eng::Sequence::create(ImageChangeAction::create("phase_5_New_Dustbeen-2.png", 0.2f),
                                              ImageChangeAction::create("phase_5_New_Dustbeen-1.png", 0.2f)));
}

void Phase5::efftets_buttons_in_main(float /*dt*/) {
    slidePanel(toolButtons_, kToolButtonPanelY, (100.0f - I5_Width) * POSX);
    playPanelStamps(this);
}

// --- picking ---

void Phase5::pickTrash(const eng::Vec2& point) {
    for (int piece = 1; piece <= kTrash; ++piece) {
        eng::Sprite* item = trashItems_[trashSlot(piece)];
        // A piece on its way into the bin is still on screen for a second, but it is away.
        if (trashBinned_[trashSlot(piece)] || !item->getBoundingBox().containsPoint(point)) continue;
        TapSound();
        selectedTrash_ = piece;
        trashStart_ = item->getPosition();
        item->stopAllActions();
        item->setOpacity(kOpacityUsed);
    }
}

void Phase5::pickToy(const eng::Vec2& point) {
    for (int k = 1; k <= kToys; ++k) {
        eng::Sprite* item = toys_[toySlot(k)];
        if (item->getTag() != floorTag(k) || !item->getBoundingBox().containsPoint(point)) continue;
        TapSound();
        selectedToy_ = k;
        toyStart_ = item->getPosition();
        item->stopAllActions();
        item->setOpacity(kOpacityUsed);
    }
}

// --- dragging ---

void Phase5::dragTrash() {
    if (phase_5_setting) phase_5_setting->HideUI();
    hideHint(trashHint_);
    if (carry(trashItems_[trashSlot(selectedTrash_)], touchPoint_, kTrashZone)) binTrash(selectedTrash_);
}

void Phase5::dragToy() {
    if (phase_5_setting) phase_5_setting->HideUI();
    // Its first drag ends the toy hint for good, also before its delayed show.
    if (toyHint_) {
        toyHint_->stopAllActions();
        toyHint_->setVisible(false);
    }
    if (carry(toys_[toySlot(selectedToy_)], touchPoint_, kToyZone)) boxToy(selectedToy_);
}

void Phase5::binTrash(int piece) {
    eng::Audio::instance().stopEffect(appreciationSoundId_);
    Appriciation();
    if (phase_5_setting) phase_5_setting->ShowUI();
    ++sortedCount_;
    trashBinned_[trashSlot(piece)] = true;
    scheduleOnce(&Phase5::change_dustbeen_image, 0.5f);
    if (trashHint_) {
        trashHint_->setVisible(false);
        trashHint_->handSprite()->setOpacity(kOpacityUsed);
    }
    eng::Sprite* item = trashItems_[trashSlot(piece)];
    item->stopAllActions();
    item->runAction(eng::Sequence::create(flightInto(at(kBinFirstJump), at(kBinSecondJump), 0.5f * AVGSCALE),
                                          eng::Hide::create(), eng::Place::create(kParked)));
    selectedTrash_ = 0;
    if (phase_5_parti) phase_5_parti->ResetParticle(false, at(kBinSparkle), 1.0f);
    playPutInBin();
    lockInput(1.0f);
}

void Phase5::boxToy(int toy) {
    eng::Audio::instance().stopEffect(appreciationSoundId_);
    Appriciation();
    if (phase_5_setting) phase_5_setting->ShowUI();
    eng::Sprite* item = toys_[toySlot(toy)];
    const int owner = item->getTag() - 100;
    const eng::Vec2 place = at(kBoxedToyAt[toySlot(owner)]);
    item->setTag(boxedTag(owner));
    showIfWanted(trashHint_, true);
    hideHint(toyHint_);
    item->stopAllActions();
    item->runAction(eng::Sequence::create(flightInto(place, place, AVGSCALE), eng::MoveTo::create(0, place)));
    selectedToy_ = 0;
    ++sortedCount_;
    if (phase_5_parti) phase_5_parti->ResetParticle(false, at(kBoxSparkle), 1.0f);
    playPutInBin();
    lockInput(1.0f);
}

void Phase5::playPutInBin() {
    stopAllActions();
    runAction(
        eng::Sequence::create(eng::DelayTime::create(1.0), SoundAction::create("Put in bin.mp3", 0.5f, 0)));
}

// --- releasing ---

void Phase5::releaseTrash() {
    if (selectedTrash_ == 0) return;
    sendBack(trashItems_[trashSlot(selectedTrash_)], trashStart_);
    selectedTrash_ = 0;
}

void Phase5::releaseToy() {
    if (selectedToy_ == 0) return;
    sendBack(toys_[toySlot(selectedToy_)], toyStart_);
    selectedToy_ = 0;
}

void Phase5::sendBack(eng::Sprite* item, const eng::Vec2& start) {
    item->setOpacity(kOpacityArmed);
    item->setLocalZOrder(11);
    item->stopAllActions();
    shell::flyHome(item, start, 0.5f, shell::AfterHome::Rest);
    lockInput(0.5f);
}

// --- the end of the sorting ---

void Phase5::sortingEnded() {
    lockInput(2.0f);
    scheduleOnce(&Phase5::efftets_buttons_in_main, 2.0f);
    // Cuts the last item's "Put in bin.mp3" before it starts.
    stopAllActions();
    runAction(eng::Sequence::create(eng::DelayTime::create(0.5),
                                    SoundAction::create("EXCELLENT WORK .mp3", 1.1f, 0)));
    const float boxY = toyBoxBack_->getPositionY();
    for (eng::Sprite* part : {toyBoxBack_, toyBoxFront_}) {
        part->stopAllActions();
        part->runAction(eng::Sequence::create(eng::DelayTime::create(1.0),
                                              eng::MoveTo::create(0.5, {kOffLeft * POSX, boxY})));
    }
    for (eng::Sprite* item : toys_)
        item->runAction(eng::Sequence::create(
            eng::DelayTime::create(1.0), eng::MoveTo::create(0.5, {kOffLeft * POSX, item->getPositionY()})));
    sortedCount_ = kTrash + kToys + 1;
}

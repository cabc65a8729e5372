// The cleaning tools: shower, soap, sponge and towel, the dirt they rub away and the drops the
// shower leaves.
#include "engine/Actions.h"
#include "engine/Random.h"
#include "levels/ground_service/Phase3.h"
#include "levels/ground_service/Phase3_Common.h"
#include "shell/Helpers.h"
#include "shell/ParticleSetup.h"

using namespace phase3;

namespace {

// Spots 11 to 15 lie on spots 1 to 5: a second layer of the same dirt.
const eng::Vec2 kSpotPlaces[10] = {{428, 481}, {286, 469}, {535, 421}, {550, 323}, {691, 435},
                                   {313, 539}, {559, 525}, {242, 379}, {331, 418}, {389, 336}};
const eng::Vec2 kDropPlaces[Phase3::kDrops] = {{374, 546}, {327, 479}, {482, 534}, {551, 534}, {664, 431},
                                               {258, 466}, {331, 417}, {592, 450}, {442, 508}, {263, 512}};

// A spot is cleared by the contact that finds it at this opacity or less.
constexpr int kLastFade = 10;
// A spot at full opacity, 255, needs 49 contacts to come down to 10, and the 50th clears it.
constexpr int kFadeStep = 5;

}  // namespace

// Spots beyond the tenth reuse the image and place of the spot ten below: spot 13 takes image 3
// and the third place. The drops get a higher z-order than the dirt.
void Phase3::createDirtAndDrops() {
    for (int k = 1; k <= kSpots; ++k) {
        const int image = k <= 10 ? k : k - 10;
        const eng::Vec2 p = kSpotPlaces[image - 1];
        spots_[k - 1] = createSprite(workLayer_, numbered("Phs3_Dust%d.png", image), design(p.x, p.y), 1);
    }
    for (int k = 1; k <= kDrops; ++k) {
        const eng::Vec2 p = kDropPlaces[k - 1];
        eng::Sprite* d = createSprite(workLayer_, "Phs3_Drop.png", design(p.x, p.y), 10);
        // Opacity 0 is where startDrip's fade-in begins. Visibility is a separate flag: a hidden
        // drop is not dripping yet or has been wiped.
        d->setOpacity(0);
        d->setVisible(false);
        drops_[k - 1] = d;
    }
}

// One contact of the held tool with a spot that is not clean yet.
void Phase3::fadeSpot(int spot, int tool, bool sparkle) {
    // Opacity is the spot's whole state, and 0 means clean. Callers skip clean spots, because a
    // call on one would run the tool indication again.
    eng::Sprite* s = spots_[spot - 1];
    if (s->getOpacity() > kLastFade) {
        s->setOpacity(s->getOpacity() - kFadeStep);
        return;
    }
    if (sparkle && particle_) particle_->ResetParticle(false, s->getPosition(), 0);
    // Called while the spot still has its last bit of opacity; the zero is written afterwards.
    tool_Indication(tool);
    // Exactly 0, because the tools' completion loops compare with 0.
    s->setOpacity(0);
}

// After a one-second fade-in, each round lasts 1.8 seconds: 1.5 falling 50 units, then 0.3 of
// pause. The drop shrinks to nothing before it jumps back up, so the jump is not seen, and the
// equal moves down and up keep it from drifting.
void Phase3::startDrip(int drop) {
    eng::Sprite* d = drops_[drop - 1];
    d->setVisible(true);
    // It never stops, also once the towel has hidden it.
    d->runAction(eng::Sequence::create(
        eng::FadeIn::create(1.0),
        eng::RepeatForever::create(eng::Sequence::create(
            eng::Spawn::create(eng::MoveBy::create(1.5, {0, -50}), eng::ScaleTo::create(0.5, POSX, POSY)),
            eng::ScaleTo::create(0, 0.0f), eng::MoveBy::create(0, {0, 50}), eng::DelayTime::create(0.3)))));
}

// --- shower ---

void Phase3::pickShower() {
    // The voice line is for an unfinished shower; a finished one still sprays when picked up.
    if (!isDone(kShower)) {
        stopVoiceAndEffect();
        voiceId_ = playEffect("CLEAN IT .mp3");
    }
    eng::Sprite* shower = heldTools_[kShower - 1];
    showerSpray_->resetSystem();
    showerSpray_->setLocalZOrder(shower->getLocalZOrder() - 1);
    shower->setPosition(workPoint_);
    // The contact point sits below and left of the shower image, and the spray has its own offset.
    // With the shower at (500, 400), the collider is at (370, 370) and the spray at (432, 417).
    // holdShower repeats these offsets, so change both together.
    collider_->setPosition(workPoint_.x - 130, workPoint_.y - 30);
    showerSpray_->setPosition(shower->getPositionX() - 68, shower->getPositionY() + 17);
    effectId_ = playEffect("shower.mp3", true);
}

void Phase3::holdShower() {
    eng::Sprite* shower = heldTools_[kShower - 1];
    showerSpray_->setLocalZOrder(shower->getLocalZOrder() - 1);
    shower->setPosition(scenePoint_);
    collider_->setPosition(scenePoint_.x - 130, scenePoint_.y - 30);
    showerSpray_->setPosition(shower->getPositionX() - 68, shower->getPositionY() + 17);
}

// Every frame while the shower is held: it washes where it stands, finger moving or not.
void Phase3::washWithShower() {
    // The done check also keeps finishShower from running again on later frames, when the spots
    // are still at 0.
    if (currentTool_ != kShower || isDone(kShower)) return;
    // Spots 1 and 11, like 5 and 15, share a place and an image, so both layers fade in the same
    // frames.
    for (int s : kShowerSpots)
        if (spots_[s - 1]->getOpacity() > 0 && colliderMeets(spots_[s - 1])) fadeSpot(s, kShower, false);
    for (int k = 1; k <= kDrops; ++k) {
        const eng::Sprite* d = drops_[k - 1];
        if (d->isVisible()) continue;
        const eng::Vec2 p = d->getPosition();
        // The finger counts here, not the collider: a drop at x 374 starts when the finger is
        // above it and strictly between x 354 and 394.
        if (scenePoint_.x > p.x - 20 && scenePoint_.x < p.x + 20 && scenePoint_.y > p.y) startDrip(k);
    }
    for (int s : kShowerSpots)
        if (spots_[s - 1]->getOpacity() != 0) return;
    finishShower();
}

// Drops the finger never passed over are started here, since holdTowel skips hidden drops and
// could not reach its count of ten without them.
void Phase3::finishShower() {
    // The towel always finds ten drops.
    for (int k = 1; k <= kDrops; ++k)
        if (!drops_[k - 1]->isVisible()) startDrip(k);
    // pickTowel accepts the towel from now on, so its icon gets full opacity.
    toolIcons_[kTowel - 1]->setOpacity(255);
    stopSound(effectId_);
    showerSpray_->stopSystem();
    showerSpray_->setPosition(kParked);
    if (particle_) particle_->ResetParticle(false, design(512, 384), 0);
    const eng::Vec2 slot = toolSlots_[kShower - 1];
    finishTool(kShower, {slot.x + 700, slot.y - 80}, "WIPE IT OUT .mp3");
}

// Washing done so far stays in the spots' opacity, so the next pick carries on from there. The
// input lock is as long as the flight home, 0.2 seconds.
void Phase3::releaseShower() {
    stopSound(effectId_);
    showerSpray_->stopSystem();
    showerSpray_->setPosition(kParked);
    lockInput(kToolLock);
    sendHeldToolHome(kShower, returnPoint(kShower));
}

// --- soap ---

void Phase3::pickSoap() {
    if (isDone(kSoap)) return;
    const uint32_t draw = arc4random();
    stopSound(effectId_);
    stopVoiceAndEffect();
    // The spoken line is kept in effectId_, not voiceId_, so stopping the effect silences it.
    effectId_ = playEffect(draw % 2 == 0 ? "USE THE SOAP .mp3" : "USE THE SOAP TO REMOVE THE DIRT .mp3");
}

void Phase3::holdSoap() {
    eng::Sprite* soap = heldTools_[kSoap - 1];
    collider_->setLocalZOrder(1000);
    collider_->setVisible(false);
    soap->setPosition(scenePoint_);
    collider_->setPosition(soap->getPositionX() + 20, soap->getPositionY());
    // A finished soap still follows the finger but touches no dirt.
    if (isDone(kSoap)) return;
    for (int s : kSoapSpots) {
        if (spots_[s - 1]->getOpacity() == 0 || !colliderMeets(spots_[s - 1])) continue;
        // Foam and sound start together and wait for the rub sound to be free. The fading below
        // does not wait, so each contact counts even while the sound plays.
        if (rubSoundFree()) {
            soapFoam_->runAction(eng::Sequence::create(eng::Place::create(soap->getPosition()),
                                                       eng::DelayTime::create(0.4),
                                                       eng::Place::create(kParked)));
            runRubSound("soap rub.mp3", 0.5f);
        }
        fadeSpot(s, kSoap, true);
    }
    for (int s : kSoapSpots)
        if (spots_[s - 1]->getOpacity() != 0) return;
    soapFoam_->setPosition(kParked);
    finishTool(kSoap, returnPoint(kSoap));
}

void Phase3::releaseSoap() {
    soapFoam_->setPosition(kParked);
    lockInput(kToolLock);
    sendHeldToolHome(kSoap, returnPoint(kSoap));
}

// --- sponge ---

void Phase3::pickSponge() { heldTools_[kSponge - 1]->setPosition(scenePoint_); }

void Phase3::holdSponge() {
    eng::Sprite* sponge = heldTools_[kSponge - 1];
    sponge->setPosition(scenePoint_.x, scenePoint_.y + 80);
    collider_->setPosition(sponge->getPosition());
    // While a rub sound runs, the burst stays where it started; once the sound is free, it is
    // stopped and follows the sponge, down and left of it.
    if (rubSoundFree()) {
        spongeBurst_->stopSystem();
        spongeBurst_->setPosition(sponge->getPositionX() - 30, sponge->getPositionY() - 30);
    }
    if (isDone(kSponge)) return;
    for (int s : kSpongeSpots) {
        if (spots_[s - 1]->getOpacity() == 0 || !colliderMeets(spots_[s - 1])) continue;
        if (rubSoundFree()) {
            spongeBurst_->resetSystem();
            // The burst is parked after 0.3 seconds, sooner than the 0.4 given to the rub sound.
            spongeBurst_->runAction(
                eng::Sequence::create(eng::DelayTime::create(0.3), eng::Place::create(kParked)));
            runRubSound("sponge.mp3", 0.4f);
        }
        fadeSpot(s, kSponge, true);
    }
    for (int s : kSpongeSpots)
        if (spots_[s - 1]->getOpacity() != 0) return;
    finishTool(kSponge, returnPoint(kSponge));
}

// --- towel ---

bool Phase3::pickTowel() {
    // The order matters: washWithShower starts any hidden drop, so a drop wiped before the shower
    // was done could drip again and be counted twice.
    if (isDone(kShower)) return true;
    refuseTowel();
    return false;
}

void Phase3::refuseTowel() {
    toolIcons_[kShower - 1]->runAction(eng::JumpBy::create(0.3, {0, 0}, 30, 1));
    // As long as the hop, so another tap cannot start a second hop on top of it.
    lockInput(0.3f);
}

void Phase3::holdTowel() {
    eng::Sprite* towel = heldTools_[kTowel - 1];
    towel->setPosition(scenePoint_.x, scenePoint_.y + 80);
    collider_->setPosition(towel->getPosition());
    if (isDone(kTowel)) return;
    for (eng::Sprite* d : drops_) {
        // Hiding a wiped drop makes this check skip it from then on, so each drop adds one to the
        // count, however long the towel stays on it.
        if (!d->isVisible() || !colliderMeets(d)) continue;
        if (rubSoundFree()) runRubSound("towel.mp3", 0.6f);
        if (particle_) particle_->ResetParticle(false, d->getPosition(), 0);
        ++towelCount_;
        d->setVisible(false);
        tool_Indication(kTowel);
    }
    if (towelCount_ >= kDrops) finishTool(kTowel, returnPoint(kTowel));
}

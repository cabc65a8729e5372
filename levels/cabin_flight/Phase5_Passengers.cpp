// The cabin's four passengers and the high-five hand, which the scene builds in both levels; in
// level 8 the passengers wait above the screen. In level 12 they sit: a seated loop on track 0,
// random looks and reactions on track 1, each one replacing whatever the passenger was doing.
// A seat is busy while its background copy runs a delay.
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Random.h"
#include "levels/cabin_flight/Phase5.h"
#include "levels/cabin_flight/Phase5Scene.h"
#include "shell/Helpers.h"
#include "shell/SetAnimationAction.h"
#include "shell/SoundAction.h"

using namespace cabin;

namespace {

// Only the passenger care shows the headphones again.
void showHeadphones(eng::SkeletonNode* skeleton, bool shown) {
    if (!shown) {
        shell::hideHeadphones(skeleton);
        return;
    }
    for (const char* name : {"Tool/Headphone_L", "Tool/Headphone_R"})
        if (eng::Slot* slot = skeleton->findSlot(name)) slot->color.a = 1.0f;
}

}  // namespace

void Phase5::set_charter() {
    for (int seat = 1; seat <= kSeats; ++seat) {
        const PassengerData& data = kPassengerData[seatSlot(seat)];
        const std::string name = data.skeleton;
        eng::SkeletonNode* body = eng::SkeletonNode::create(name + ".json", name + ".atlas", 1.0f);
        body->setPosition(at(data.start));
        body->setScale(kPassengerScale * POSX, kPassengerScale * POSY);
        addChild(body, 20);
        shell::hideHeadphones(body);
        passengers_[seatSlot(seat)] = body;
    }
    const auto particles = [this](eng::ParticleSystem** out, const char* plist, const Point* places, int z) {
        for (int seat = 1; seat <= kSeats; ++seat) {
            eng::ParticleSystem* p = eng::ParticleSystem::create(plist);
            p->setScale(POSX, POSY);
            addChild(p, z);
            p->setPosition(at(places[seatSlot(seat)]));
            p->stopSystem();
            out[seatSlot(seat)] = p;
        }
    };
    particles(sleepParticles_, "Sleep_z.plist", kSleepParticleAt, 150);
    particles(musicParticles_, "effect_yinfu_z.plist", kMusicParticleAt, 50);
}

// The hand waits parked; its effect greets the scene with one "Hi_5.mp3" 0.2 s in.
void Phase5::create_clap() {
    clapHand_.create(this, 51);
    clapHand_.hand()->setScale(0.4f * POSX, 0.4f * POSY);
    clapHand_.glow()->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.2),
        eng::Spawn::create(SoundAction::create("Hi_5.mp3", 0.2f, 0), eng::ScaleTo::create(0.1, 1.0f))));
}

void Phase5::headphoneRule() {
    for (int seat = 1; seat <= kSeats; ++seat)
        if (eng::SkeletonNode* body = passengers_[seatSlot(seat)])
            showHeadphones(body, headphoneFlags_[seatSlot(seat)]);
}

// --- the seats' timers ---

const Phase5::SeatTimers& Phase5::timersOf(int seat) {
    static const SeatTimers kTimers[kSeats] = {
        {&Phase5::normal_animation, &Phase5::idel_animation, &Phase5::create_popup, &Phase5::check_drink_1,
         &Phase5::check_food_1},
        {&Phase5::normal_animation_2, &Phase5::idel_animation_2, &Phase5::create_popup_two,
         &Phase5::check_drink_2, &Phase5::check_food_2},
        {&Phase5::normal_animation_3, &Phase5::idel_animation_3, &Phase5::create_popup_three,
         &Phase5::check_drink_3, &Phase5::check_food_3},
        {&Phase5::normal_animation_4, &Phase5::idel_animation_4, &Phase5::create_popup_four,
         &Phase5::check_drink_4, &Phase5::check_food_4},
    };
    return kTimers[seatSlot(seat)];
}

bool Phase5::seatBusy(int seat) const { return busyTimer(seat)->getNumberOfRunningActions() != 0; }

void Phase5::restartLooks(int seat, float firstDelay) {
    schedule(timersOf(seat).look, kLookInterval, eng::Node::kRepeatForever, firstDelay);
}

// --- seated loops and looks ---

void Phase5::normal_animation(float /*dt*/) { seatedLoop(1); }
void Phase5::normal_animation_2(float /*dt*/) { seatedLoop(2); }
void Phase5::normal_animation_3(float /*dt*/) { seatedLoop(3); }
void Phase5::normal_animation_4(float /*dt*/) { seatedLoop(4); }

void Phase5::seatedLoop(int seat) {
    eng::SkeletonNode* p = body(seat);
    p->stopAllActions();
    p->clearTracks();
    const SeatedLoop& loop = kSeatedLoops[seatSlot(seat)];
    std::vector<eng::Action*> steps;
    for (int i = 0; i < loop.steps; ++i) {
        steps.push_back(SetAnimationAction::create(p, loop.names[i], false));
        steps.push_back(eng::DelayTime::create(GetAnimationDuration(p, loop.names[i])));
    }
    p->runAction(eng::RepeatForever::create(eng::Sequence::create(steps)));
}

void Phase5::idel_animation(float /*dt*/) { randomLook(1); }
void Phase5::idel_animation_2(float /*dt*/) { randomLook(2); }
void Phase5::idel_animation_3(float /*dt*/) { randomLook(3); }
void Phase5::idel_animation_4(float /*dt*/) { randomLook(4); }

// The passenger holds the last pose of the three until its next look, loop or reaction.
void Phase5::randomLook(int seat) {
    eng::SkeletonNode* p = body(seat);
    p->stopAllActions();
    p->clearTracks();
    const uint32_t r = arc4random() & 3u;
    const LookThen& then = kLookThen[seatSlot(seat)][lookSlot(static_cast<int>(r))];
    p->setAnimation(1, kLooks[r], false);
    p->addAnimation(1, then.first, false, 0.0f);
    p->addAnimation(1, then.second, false, 0.0f);
}

// --- reactions ---

void Phase5::reactionBegins(int seat) {
    sleepParticles_[seatSlot(seat)]->stopSystem();
    restartLooks(seat, kLookAfterReaction);
    body(seat)->stopAllActions();
    body(seat)->clearTracks();
}

void Phase5::reactionEnds(int seat, float length) {
    // Re-arming restarts it: only the latest reaction's loop comes.
    scheduleOnce(timersOf(seat).seatedLoop, length);
    busyTimer(seat)->stopAllActions();
    busyTimer(seat)->runAction(eng::DelayTime::create(length + kBusyAfterReaction));
}

void Phase5::eat_animation() {
    const int seat = servedSeat_;
    if (!validSeat(seat)) return;
    reactionBegins(seat);
    eng::SkeletonNode* p = body(seat);
    p->setAnimation(1, "Seating_Eat", false);
    playEffect(std::string(kPassengerData[seatSlot(seat)].voicePrefix) + "_Seating_Eat.mp3");
    reactionEnds(seat, GetAnimationDuration(p, "Seating_Eat"));
}

// Every seat holds its cup in the hand while it drinks, seat 4 as well.
void Phase5::drink_animation() {
    const int seat = servedSeat_;
    if (!validSeat(seat)) return;
    reactionBegins(seat);
    eng::SkeletonNode* p = body(seat);
    if (eng::Slot* cup = p->findSlot("Tool/Drink")) cup->color.a = 1.0f;
    p->setAnimation(1, "Seating_Drink", false);
    playEffect(std::string(kPassengerData[seatSlot(seat)].voicePrefix) + "_Seating_Drink.mp3");
    const float length = GetAnimationDuration(p, "Seating_Drink");
    reactionEnds(seat, length);
    throwCup(seat, length);
}

// The cup the serve left hidden at the seat shows when the drink is over and flies into the bin.
void Phase5::throwCup(int seat, float after) {
    eng::Node* cup = getChildByTag(cupTag(seat));
    if (!cup) return;
    cup->stopAllActions();
    eng::BezierConfig curve;
    curve.controlPoint_1 = at(kCupCurve[seatSlot(seat)][0]);
    curve.controlPoint_2 = at(kCupCurve[seatSlot(seat)][1]);
    curve.endPosition = at(kCupInBin);
    cup->runAction(eng::Sequence::create(eng::DelayTime::create(after), eng::Show::create(),
                                         eng::DelayTime::create(0.5), eng::BezierTo::create(0.5, curve),
                                         eng::Hide::create(), eng::RemoveSelf::create()));
    cup->runAction(eng::Sequence::create(eng::DelayTime::create(after), eng::Show::create(),
                                         eng::DelayTime::create(0.9),
                                         SoundAction::create("Put in bin.mp3", 0.5f, 0)));
    scheduleOnce(&Phase5::change_dustbeen_image, 3.0f);
}

void Phase5::head_phone_aniamtion() {
    const int seat = servedSeat_;
    if (!validSeat(seat)) return;
    reactionBegins(seat);
    eng::SkeletonNode* p = body(seat);
    p->setAnimation(1, "Seating_Happy", false);
    p->addAnimation(1, "Seating_Happy_EB", false, 0.0f);
    playEffect(std::string(kPassengerData[seatSlot(seat)].voicePrefix) + "_Seating_Happy.mp3");
    reactionEnds(seat,
                 GetAnimationDuration(p, "Seating_Happy") + GetAnimationDuration(p, "Seating_Happy_EB"));
}

// No end of its own: the wake-up or the end of the service stops it. The caller starts the Zs.
void Phase5::sleep_animation() {
    const int seat = servedSeat_;
    if (!validSeat(seat)) return;
    const int s = seatSlot(seat);
    unschedule(timersOf(seat).look);
    eng::Audio::instance().stopEffect(sleepSoundIds_[s]);
    sleepSoundIds_[s] = playEffect("Character Sleep Sound.mp3", true);
    eng::SkeletonNode* p = body(seat);
    p->stopAllActions();
    p->clearTracks();
    p->setAnimation(1, "Seating_Sleep", true);
    busyTimer(seat)->stopAllActions();
    busyTimer(seat)->runAction(
        eng::DelayTime::create(GetAnimationDuration(p, "Seating_Sleep") + kBusyAfterSleep));
}

void Phase5::happy_aniamtion() {}

// Seat 1 claps at once, each next seat a quarter second later, and the lead is part of every
// round, so they drift apart.
void Phase5::clap_animation(float /*dt*/) {
    for (int seat = 1; seat <= kSeats; ++seat) {
        eng::SkeletonNode* p = body(seat);
        p->stopAllActions();
        p->clearTracks();
        std::vector<eng::Action*> round;
        if (kClapLead[seatSlot(seat)] > 0.0f)
            round.push_back(eng::DelayTime::create(kClapLead[seatSlot(seat)]));
        for (const char* clap : {"Seating_Calp", "Seating_Calp_EB"}) {
            round.push_back(SetAnimationAction::create(p, clap, false));
            round.push_back(eng::DelayTime::create(GetAnimationDuration(p, clap)));
        }
        p->runAction(eng::RepeatForever::create(eng::Sequence::create(round)));
    }
}

/*
 * Builds one of three vehicles as an animated skeleton on its own layer and plays its moves.
 * CreateVehical comes first: it stores the type and creates that type's skeleton, and the door and
 * engine moves then pick their branch by both. The moves share track 0 of the skeleton, so a later
 * one takes over from an earlier one. Touches are only recorded in touchPoint_.
 */
#include "shell/Vehicals.h"

#include <string>

#include "engine/Audio.h"
#include "shell/Listeners.h"
#include "shell/Vocabulary.h"
#include "shell/globals.h"
#include "shell/host/GoogleAnalytics.h"
#include "shell/host/ScreenNames.h"
#include "shell/host/demoClass.h"

eng::Scene* Vehicals::createScene() { return eng::sceneWith<Vehicals>(); }

bool Vehicals::init() {
    setClassName("Vehicals");
    if (!Layer::init()) return false;
    GoogleAnalytics::sendScreen(ScreenName::Vehicals);
    demoClass::ZyvPromotion_ShowHomeScreenPopup(false);
    demoClass::ZyvPromotion_HideMoreButton();

    touchListener_ = shell::listenToTouches(this);

    // A scene that switched input off gets it back with its vehicle.
    eng::EventDispatcher::instance().setEnabled(true);
    return true;
}

bool Vehicals::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    return true;
}

void Vehicals::onTouchMoved(eng::Touch* touch, eng::Event* /*event*/) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

void Vehicals::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

// --- building ---

eng::SkeletonNode* Vehicals::makeSkeleton(const char* name, const char* firstAnimation, float scale,
                                          eng::Vec2 position) {
    // One name serves both files. The load scale stays at 1.0 and the size is set on the node, so
    // the cab at 0.2 and the bus at 0.24 ask for the same file pair at the same scale, which is
    // what SkeletonCache keys its data by.
    const std::string file = name;
    eng::SkeletonNode* skeleton = eng::SkeletonNode::create(file + ".json", file + ".atlas", 1.0f);
    skeleton->setAnimation(0, firstAnimation, true);
    skeleton->setScale(scale);
    // Positions are passed in design units and converted here, so callers must not multiply by
    // POSX or POSY themselves.
    skeleton->setPosition(position.x * POSX, position.y * POSY);
    skeleton->setTimeScale(1.0f);
    addChild(skeleton, 0);
    return skeleton;
}

eng::ParticleSystem* Vehicals::hangParticle(eng::SkeletonNode* skeleton, const char* plist,
                                            eng::Vec2 position, int z) {
    eng::ParticleSystem* particle = eng::ParticleSystem::create(plist);
    // In the skeleton's own space, so no POSX or POSY. The parent's scale applies on top: the
    // cab's -1200 at 0.2 lands 240 * AVGSCALE to the left of its origin.
    particle->setPosition(position);
    particle->setScale(2.0f);
    skeleton->addChild(particle, z);
    return particle;
}

void Vehicals::createCab() {
    const float avg = AVGSCALE;
    cabSkeleton = makeSkeleton("airport_side_final", "car_animation_boy_iblink", 0.2f * avg,
                               {472.116516f, 238.165924f});
    meterSprite = eng::Sprite::create("Phase_1_Meter_1.png");
    meterSprite->setScale(avg);
    meterSprite->setPosition(610 * POSX, 440 * POSY);
    // A child of the layer, not of the cab, so moving or scaling the skeleton leaves the meter
    // where it is.
    addChild(meterSprite, 0);
    smokeParticle = hangParticle(cabSkeleton, "CarSmokeParticle.plist", {-1200, 300}, -1);
}

void Vehicals::createBus() {
    busSkeleton =
        makeSkeleton("airport_side_final", "bus_animation", 0.24f * AVGSCALE, {472.116516f, 238.165924f});
    smokeParticle = hangParticle(busSkeleton, "CarSmokeParticle.plist", {-1550, 305}, -1);
    sleepParticle = hangParticle(busSkeleton, "Sleeping_Particle.plist", {0, 1050}, 1);
    // The smoke is left running from the start, but this one waits for SetVehicalOn to reset it.
    sleepParticle->stopSystem();
}

void Vehicals::createTug() { tugSkeleton = makeSkeleton("Trolly", "Run", AVGSCALE, {472.116516f, 170.0f}); }

void Vehicals::CreateVehical(int type) {
    // Stored even for a type the switch doesn't know; no skeleton is made then, and the moves find
    // nothing to act on.
    type_ = type;
    switch (type) {
        case kCab:
            createCab();
            break;
        case kBus:
            createBus();
            break;
        case kTug:
            createTug();
            break;
        default:
            break;
    }
}

// --- the moves; each checks the skeleton of its own type, so an untyped vehicle stays still ---

void Vehicals::OpenDoor(float /*dt*/) {
    // The tug has no branch here or in CloseDoor, so door calls leave it as it is.
    if (type_ == kCab && cabSkeleton) {
        shell::playEffect("Car door open.mp3");
        // Set over whatever the track holds.
        cabSkeleton->setAnimation(0, "car_stop_and_open_the_door", false);
    } else if (type_ == kBus && busSkeleton) {
        busSkeleton->clearTracks();
        busSkeleton->setAnimation(0, "bus_stop_and_open_the_door", false);
    }
}

void Vehicals::CloseDoor(float /*dt*/) {
    if (type_ == kCab && cabSkeleton) {
        shell::playEffect("Car door close.mp3");
        cabSkeleton->clearTracks();
        cabSkeleton->setAnimation(0, "car_stop_and_empty_and_close_the_door", false);
    } else if (type_ == kBus && busSkeleton) {
        busSkeleton->clearTracks();
        busSkeleton->setAnimation(0, "bus_close_the_door_after_drop_the_charecter", false);
    }
}

void Vehicals::SetVehicalOn(float /*dt*/) {
    if (type_ == kCab && cabSkeleton) {
        // Starts the smoke again after SetVehicalOff stopped it.
        if (smokeParticle) smokeParticle->resetSystem();
        cabSkeleton->clearTracks();
        cabSkeleton->setAnimation(0, "car_animation_boy_iblink", true);
        // Not kept by id: only a stop of all effects ends the engine loop.
        shell::playEffect("Car sound.mp3", true);
    } else if (type_ == kBus && busSkeleton) {
        if (smokeParticle) smokeParticle->resetSystem();
        busSkeleton->clearTracks();
        busSkeleton->setAnimation(0, "bus_animation", true);
        if (sleepParticle) sleepParticle->resetSystem();
    } else if (type_ == kTug && tugSkeleton) {
        tugSkeleton->clearTracks();
        tugSkeleton->setAnimation(0, "Run", true);
    }
}

void Vehicals::SetVehicalOff(float /*dt*/) {
    if (type_ == kCab && cabSkeleton) {
        if (smokeParticle) smokeParticle->stopSystem();
        cabSkeleton->setAnimation(0, "car_stop", false);
        // Queued behind the one-shot stop, so the idle loop begins when that has played out.
        cabSkeleton->addAnimation(0, "car_stop_and_idle", true);
        // Ends the engine loop along with every other effect then playing. Call OpenDoor after
        // this move, not before: its door sound would be cut here and its animation replaced on
        // track 0.
        eng::Audio::instance().stopAllEffects();
    } else if (type_ == kBus && busSkeleton) {
        if (smokeParticle) smokeParticle->stopSystem();
        busSkeleton->setAnimation(0, "bus_stop", false);
        busSkeleton->addAnimation(0, "bus_stop_and_idle", true);
        if (sleepParticle) sleepParticle->stopSystem();
    } else if (type_ == kTug && tugSkeleton) {
        // Same pattern as the other two, a single braking run and then the idle loop, but with no
        // particles or sound to stop.
        tugSkeleton->setAnimation(0, "Run_Break", false);
        tugSkeleton->addAnimation(0, "Idle", true);
    }
}

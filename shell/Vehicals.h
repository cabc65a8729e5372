#pragma once
// The vehicle actor: the cab (type 1), the bus (type 2) or the luggage tug (type 3), one
// skeleton with its particles, and four moves. Levels place it, and also drive its skeleton,
// its fare meter and its sleep particles directly; the members they reach are public.
#include "engine/EventDispatcher.h"
#include "engine/Particles.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "engine/Types.h"

class Vehicals : public eng::Layer {
public:
    enum Type { kCab = 1, kBus = 2, kTug = 3 };

    static eng::Scene* createScene();
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Builds the vehicle of that type; any other type is stored and builds nothing.
    void CreateVehical(int type);
    // The moves. Each may run as a one-shot timer on the vehicle (the time is ignored), and
    // does nothing for a type without that move or before CreateVehical.
    void OpenDoor(float dt = 0.0f);
    void CloseDoor(float dt = 0.0f);
    void SetVehicalOn(float dt = 0.0f);
    void SetVehicalOff(float dt = 0.0f);

    int type() const { return type_; }

    // Only the created type's members are set; the others stay null.
    eng::SkeletonNode* cabSkeleton = nullptr;
    eng::SkeletonNode* busSkeleton = nullptr;
    eng::SkeletonNode* tugSkeleton = nullptr;
    eng::ParticleSystem* smokeParticle = nullptr;  // cab and bus
    eng::ParticleSystem* sleepParticle = nullptr;  // bus
    eng::Sprite* meterSprite = nullptr;            // cab

private:
    eng::SkeletonNode* makeSkeleton(const char* name, const char* firstAnimation, float scale,
                                    eng::Vec2 position);
    eng::ParticleSystem* hangParticle(eng::SkeletonNode* skeleton, const char* plist, eng::Vec2 position,
                                      int z);
    void createCab();
    void createBus();
    void createTug();

    eng::Vec2 touchPoint_;
    eng::TouchListener* touchListener_ = nullptr;
    int type_ = 0;
};

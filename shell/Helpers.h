#pragma once
// Free helpers that the menus, popups and levels share. Positions are in the parent's space,
// already multiplied out by POSX / POSY by the caller.
#include <string>

#include "engine/Node.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "engine/Types.h"

// A sprite added to `parent`; under a layer it takes the screen scale (POSX, POSY).
eng::Sprite* createSprite(eng::Node* parent, const std::string& file, float x, float y);
eng::Sprite* createSprite(eng::Node* parent, const std::string& file, float x, float y, int zOrder);
eng::Sprite* createSprite(eng::Node* parent, const std::string& file, const eng::Vec2& position);
eng::Sprite* createSprite(eng::Node* parent, const std::string& file, const eng::Vec2& position, int zOrder);

// A full-screen background at the window centre: the wide image unscaled when there is one and
// the wide layout is on, else `image` at the screen scale. `wide` may be null.
eng::Sprite* createBackground(eng::Node* parent, const std::string& image, const char* wide);

// The button-tap effect; both names are in use.
void TapSound();
void TapButtonSound();

// Action tag of the scale pulses.
constexpr int kScalePulseTag = 5556;
// One pulse down to 0.9 of the average scale and back.
void ScaleInOutEffectOnce(eng::Node* node);
// One springy pulse up to 1.1 of the average scale and back, overshooting as it settles.
void TapEffect(eng::Node* node);

// Length of the first animation with exactly that name, 0 when there is none.
float GetAnimationDuration(eng::SkeletonNode* skeleton, const std::string& name);
// Whether track 0's current entry plays exactly that animation (queued entries do not count).
bool CompareRunningAnimation(eng::SkeletonNode* skeleton, const std::string& name);
// Debug listing: one "name,duration" line per animation, in the data's order.
void PrintAllAnimation(eng::SkeletonNode* skeleton);

// The text lookup for translatable labels: the text itself, valid while `text` lives.
const char* ZyvMultiLanguageString(const std::string& text);

#pragma once
// What the aircraft-service level's source files share: places, sounds and small helpers.
#include <cstdio>
#include <string>

#include "engine/Audio.h"
#include "engine/Types.h"
#include "shell/globals.h"

namespace phase3 {

constexpr float kParkedAt = 100000.0f;
inline eng::Vec2 parked() { return {kParkedAt, kParkedAt}; }

// A design point in the level's layers.
inline eng::Vec2 at(float x, float y) { return {x * POSX, y * POSY}; }

inline unsigned playOnce(const std::string& file) {
    return eng::Audio::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}
inline unsigned playLooped(const std::string& file) {
    return eng::Audio::instance().playEffect(file, true, 1.0f, 0.0f, 1.0f);
}
inline void stopSound(unsigned id) { eng::Audio::instance().stopEffect(id); }

inline std::string numbered(const char* pattern, int n) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}
inline std::string numbered(const char* pattern, int a, int b) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, a, b);
    return name;
}

inline constexpr char kTapSound[] = "tap button.mp3";
inline constexpr char kStampSound[] = "Stamp Entry - Exit.mp3";
inline constexpr char kPopupSound[] = "Passport Entry.mp3";

// How long a release or a finished tool keeps input off.
constexpr float kToolLock = 0.2f;
// The held tool's flight home and the icon's return.
constexpr float kHomeFlight = 0.2f;

}  // namespace phase3

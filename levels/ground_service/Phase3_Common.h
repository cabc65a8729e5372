#pragma once
// What the aircraft-service level's source files share: its sounds and timings.
#include "engine/Audio.h"
#include "shell/Vocabulary.h"

namespace phase3 {

using shell::design;
using shell::kParked;
using shell::numbered;
using shell::playEffect;

inline void stopSound(unsigned id) { eng::Audio::instance().stopEffect(id); }

inline constexpr char kTapSound[] = "tap button.mp3";
inline constexpr char kStampSound[] = "Stamp Entry - Exit.mp3";
inline constexpr char kPopupSound[] = "Passport Entry.mp3";

// How long a release or a finished tool keeps input off.
constexpr float kToolLock = 0.2f;
// The held tool's flight home and the icon's return.
constexpr float kHomeFlight = 0.2f;

}  // namespace phase3

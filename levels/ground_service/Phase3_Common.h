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

// Each cleaning tool's spots, in the order the progress popup walks them.
inline constexpr int kShowerSpots[4] = {1, 5, 11, 15};
inline constexpr int kSoapSpots[6] = {2, 3, 4, 12, 13, 14};
inline constexpr int kSpongeSpots[5] = {6, 7, 8, 9, 10};

// How long a release or a finished tool keeps input off.
constexpr float kToolLock = 0.2f;
// The held tool's flight home and the icon's return.
constexpr float kHomeFlight = 0.2f;

}  // namespace phase3

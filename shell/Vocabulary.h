#pragma once
// The small words every level speaks: design points, the window centre, one effect, numbered
// file names, the headphone slots, footsteps, and the markers the game keeps as node state.
#include <string>

#include "engine/Action.h"
#include "engine/Skeleton.h"
#include "engine/Types.h"
#include "shell/globals.h"

namespace shell {

// --- markers kept in node state ---

// Where a node that has done its part waits, far off-screen.
constexpr float kParkedXY = 100000.0f;
inline const eng::Vec2 kParked{kParkedXY, kParkedXY};
// Opacity markers: available, used up (a second tap does nothing), and level 2's closed trunk.
constexpr int kOpacityArmed = 255;
constexpr int kOpacityUsed = 254;
constexpr int kOpacityClosed = 253;
// The open well-done popup is the settings overlay's child with this tag.
constexpr int kWellDoneTag = 2723;
// Where most levels add their settings overlay.
constexpr int kOverlayZ = 54564542;
// Action tag of a scene's endless pulse on the item the player may take now.
constexpr int kActiveItemTag = 500;

// --- design space ---

// A design point on the window: x * POSX, y * POSY in single precision.
inline eng::Vec2 design(float x, float y) { return {x * POSX, y * POSY}; }
// The same in double precision, rounded once to float at the end; level 2's long road uses
// this form, where single precision would move a point by a bit.
inline float dx(double x) { return static_cast<float>(x * POSX); }
inline float dy(double y) { return static_cast<float>(y * POSY); }
inline eng::Vec2 dp(double x, double y) { return {dx(x), dy(y)}; }

eng::Size winSize();
eng::Vec2 windowCentre();

// A uniform fraction in [0, 1) from the platform's random source.
float randomFraction();

// --- sounds and names ---

// One effect at loop off (or on), pitch 1, pan 0, gain 1; its id.
unsigned playEffect(const std::string& file, bool loop = false);

// A file name with one or two numbers put into a printf pattern ("Phs1_Stamp%d.png").
std::string numbered(const char* pattern, int n);
std::string numbered(const char* pattern, int a, int b);

// --- characters ---

// The character skeletons carry headphone slots that nobody wears: made fully transparent
// (slot alpha 0). A skeleton without the slots is left alone.
void hideHeadphones(eng::SkeletonNode* skeleton);
// The other way some scenes take them off: both slots' attachments emptied.
void emptyHeadphones(eng::SkeletonNode* skeleton);

// The footstep pair, left then right, `times` over, as one action for a sequence.
eng::Action* footsteps(unsigned times);
// Any pair of step sounds as one action: left held `leftSeconds`, then right, `times` over.
eng::Action* stepPairs(const char* left, float leftSeconds, const char* right, float rightSeconds,
                       unsigned times);
constexpr const char* kFootLeft = "foot L-1.mp3";
constexpr const char* kFootRight = "foot R-1.mp3";

// Footsteps one at a time from a timer: left, right, left, ...
class FootstepPair {
public:
    void step();
    void reset() { leftNext_ = true; }

private:
    bool leftNext_ = true;
};

}  // namespace shell

#pragma once
// The cabin's fixed layout and tables, in design coordinates. The game counts seats, items,
// tools, spots and voices from 1; the index functions below turn those numbers into array
// slots, so that no table is read one past its end.
#include "engine/Types.h"

namespace cabin {

constexpr int kSeats = 4;
constexpr int kTrash = 5;
constexpr int kToys = 4;
constexpr int kTools = 4;
constexpr int kBackgrounds = 4;
constexpr int kFloorWater = 3;
constexpr int kChairDust = 4;
constexpr int kCobwebs = 2;
constexpr int kServiceItems = 4;
// Dirty spots over all tools, as the progress panel counts them.
constexpr int kSpots = 9;
constexpr int kVoices = 18;

constexpr int seatSlot(int seat) { return seat - 1; }
constexpr int trashSlot(int piece) { return piece - 1; }
constexpr int toySlot(int toy) { return toy - 1; }
constexpr int toolSlot(int tool) { return tool - 1; }
constexpr int serviceSlot(int item) { return item - 1; }
constexpr int waterSlot(int puddle) { return puddle - 1; }
constexpr int dustSlot(int seat) { return seat - 1; }
constexpr int cobwebSlot(int web) { return web - 1; }
constexpr int spotSlot(int entry) { return entry - 1; }
constexpr int voiceSlot(int entry) { return entry - 1; }

// A toy's tag while it lies on the floor, and once it sits in the box.
constexpr int floorTag(int toy) { return 100 + toy; }
constexpr int boxedTag(int toy) { return 10000 + toy; }

struct Point {
    float x, y;
};

// --- the floor and the seats (level 8 lays them out, level 12 scales most to 0) ---
constexpr Point kDustbin{848, 181};
constexpr Point kToyBox{399, 162};
constexpr Point kTrashAt[kTrash] = {{588, 136}, {517, 230}, {156, 260}, {245, 233}, {167, 144}};
constexpr Point kToyAt[kToys] = {{249, 341}, {594, 493}, {819, 339}, {267, 488}};
constexpr Point kFloorWaterAt[kFloorWater] = {{622, 185}, {252, 193}, {535, 188}};
constexpr Point kChairDustAt[kChairDust] = {{257, 414}, {439, 417}, {624, 333}, {813, 374}};
constexpr Point kCobwebAt[kCobwebs] = {{432, 424}, {618, 403}};
constexpr Point kSeatAt[kSeats] = {{246, 370}, {432, 378}, {615, 375}, {801, 375}};
// Where a boxed toy lands, by toy.
constexpr Point kBoxedToyAt[kToys] = {{383, 162}, {434, 145}, {362, 185}, {433, 180}};

// Drop zones, tested on the finger's point; every edge counts.
struct Zone {
    float x, y, width, height;
    bool contains(const eng::Vec2& p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};
constexpr Zone kTrashZone{800, 0, 224, 320};
constexpr Zone kToyZone{331, 46, 150, 100};

// Items are drawn this far above the finger while dragged.
constexpr float kLift = 100;
constexpr Point kBinFirstJump{850, 400};
constexpr Point kBinSecondJump{850, 200};
constexpr Point kBinSparkle{833, 173};
constexpr Point kBoxSparkle{389, 180};

// --- the tool panel ---
constexpr float kOffLeft = -250;
constexpr float kToolButtonBuildY[kTools] = {636, 476, 315, 163};
constexpr float kToolButtonPanelY[kTools] = {591, 456, 320, 163};
// Where level 12's start sends the tool buttons.
constexpr float kToolButtonOutY[kTools] = {606, 446, 285, 133};
constexpr Point kToolFrameAt[kTools] = {{75, 55}, {75, 55}, {75, 55}, {75, 75}};
constexpr Point kToolIconAt[kTools] = {{65, 60}, {65, 58}, {60, 60}, {63, 60}};
constexpr Point kToolTickAt[kTools] = {{115, 15}, {115, 15}, {115, 15}, {115, 40}};

constexpr Point kProgressAt{496, 711};
constexpr Point kProgressIconAt{434, 710};
constexpr Point kProgressBarAt{137, 40};
constexpr Point kTotalLabelAt{160, 37};
constexpr Point kDoneLabelAt{130, 37};

enum ToolId { kCloth = 1, kVacuum = 2, kBrush = 3, kBroom = 4 };

struct ToolData {
    int spots;
    // Its first entry in the panel's count of spots (1-based).
    int firstSpotEntry;
    int opacityStep;
    const char* rubSound;
    float rubGap;
    // The voice-table entry played when it is taken with every spot still dirty.
    int voice;
    // Added to the bar per counted spot, percent.
    float barShare;
    // Where it flies when done (x 100) and when put down (x 100 - I5_Width).
    float doneY;
    float downY;
};

constexpr ToolData kToolData[kTools] = {
    {2, 1, 3, "towel RUB.mp3", 0.8f, 2, 50, 636, 606},
    {2, 3, 10, "blower.mp3", 7.5f, 4, 50, 476, 446},
    {4, 5, 3, "cleaning brush.mp3", 0.8f, 3, 25, 315, 285},
    {1, 9, 1, "mop sweep.mp3", 0.8f, 5, 100, 163, 133},
};
constexpr const ToolData& toolData(int tool) { return kToolData[toolSlot(tool)]; }
// The panel's count entry of a tool's n-th spot (both 1-based).
constexpr int spotEntry(int tool, int n) { return toolData(tool).firstSpotEntry + n - 1; }

// The vacuum cleaner's nozzle and the cobweb it must reach, around the finger.
constexpr float kNozzleDx = -150, kNozzleDy = 20, kNozzleSize = 60, kCobwebReach = 30;
constexpr Point kBlowerOffset{-135, 20};
constexpr Point kBroomDustOffset{0, -150};

// --- hints: the two points of each slide, before the overlay's own 50 to the right ---
struct Slide {
    Point from, to;
};
constexpr Slide kTrashSlide{{199, 120}, {883, 124}};
constexpr Slide kToySlide{{825, 292}, {407, 170}};
constexpr Slide kClothSlides[2] = {{{230, 230}, {230, 270}}, {{509, 230}, {509, 270}}};
constexpr Slide kVacuumSlides[2] = {{{390, 550}, {390, 460}}, {{560, 550}, {560, 460}}};
constexpr Slide kBrushSlides[4] = {
    {{200, 490}, {200, 460}}, {{390, 490}, {390, 460}}, {{570, 460}, {570, 430}}, {{760, 490}, {760, 460}}};
constexpr Slide kBroomSlide{{621, 200}, {621, 170}};
constexpr Slide kSeatBackSlides[kSeats] = {
    {{200, 430}, {200, 400}}, {{400, 430}, {400, 400}}, {{580, 430}, {580, 400}}, {{750, 430}, {750, 400}}};
constexpr Slide kBeltSlides[kSeats] = {
    {{200, 390}, {200, 360}}, {{400, 390}, {400, 360}}, {{580, 390}, {580, 360}}, {{750, 390}, {750, 360}}};

// --- level 12's pieces, built in both levels ---
// The pillows are laid on the seats first, then lifted straight up to wait above the screen.
constexpr Point kPillowBuildAt[kSeats] = {{237, 452}, {446, 444}, {659, 444}, {862, 441}};
constexpr float kPillowParkedY = 900;
constexpr Point kServiceFrameAt{75, 55};
constexpr Point kThirdServiceIconAt{70, 70};

struct PassengerData {
    const char* skeleton;
    Point start;
    // The prefix of its reaction sounds: seats 2 and 3 speak with each other's files.
    const char* voicePrefix;
};
constexpr PassengerData kPassengerData[kSeats] = {
    {"Boy_1", {285, 1018}, "Boy_1"},
    {"Girl_2", {426, 1018}, "Girl_1"},
    {"Girl_1", {596, 1018}, "Girl_2"},
    {"Boy_2", {760, 1018}, "Boy_2"},
};
constexpr float kPassengerScale = 0.35f;
constexpr Point kSleepParticleAt[kSeats] = {{263, 510}, {458, 496}, {652, 491}, {828, 502}};
constexpr Point kMusicParticleAt[kSeats] = {{296, 487}, {492, 491}, {691, 500}, {860, 500}};

// --- the voice channel ---
constexpr const char* kVoiceFiles[kVoices] = {
    "SEPERATE THE ITEMS AND PUT THEM IN THE CORRECT BIN .mp3",
    "USE THE CLOTH TO CLEAN .mp3",
    "NOW USE THE BRUSH .mp3",
    "USE VACCUME CLEANER .mp3",
    "USE THE BROOM TO CLEAN THE PLACE .mp3",
    "PUT ALL THE SEEDS IN UP RIGHT POSITION .mp3",
    "DON'T FORGET TO FASTEN YOUR SIT BELT FOR SAFE TAKE OFF.mp3",
    "TO ENTERTAIN THE PASSENGER SOME MUSIC AND SNACKS  GIVE THEM WHAT THEM WANT .mp3",
    "THE BURGER LOOKS YUMMY .mp3",
    "REFRESHMENT TIME.mp3",
    "PILLOW.mp3",
    "ALL THE PASSENGERS ARE RELAX AND HAPPY THANKS TO YOU YOU DID A MARVELOUS JOB WELL DONE .mp3",
    "THEY REACHED THEIR DESTINATION GIVE THEM A HIGH FIVE .mp3",
    "YEAY.mp3",
    "HAPPY .mp3",
    "EXCELLENT WORK .mp3",
    "YOU ARE SMART .mp3",
    "LET'S PLAY SOME MUSIC .mp3",
};
constexpr bool isVoice(int entry) { return entry >= 1 && entry <= kVoices; }

// The praise drawn for an item put away or a tool done: r % 6, with one silent draw.
constexpr const char* kPraises[6] = {"WOW .mp3",   nullptr,          "AWESOME .mp3",
                                     "GREAT .mp3", "GREAT ORK .mp3", "IMPRESSIVE .mp3"};

// --- level 12: the passenger care ---
constexpr int lookSlot(int draw) { return draw; }

// The step gate of the seat taps.
constexpr int kGateBacks = 0;
constexpr int kGateBelts = 1;
constexpr int kGateClosed = 2;

// Voice-table entries the passenger care requests.
constexpr int kVoiceSeatBacks = 6;
constexpr int kVoiceBelts = 7;
constexpr int kVoiceService = 8;
constexpr int kVoiceAllDone = 12;
constexpr int kVoiceHighFive = 13;
constexpr int kVoiceFirstPraise = 14;

// Where each passenger drops into its seat.
constexpr Point kSeatedAt[kSeats] = {{250, 270}, {440, 270}, {625, 270}, {810, 270}};

// A seated loop: animations set one after the other on track 0, each held its own length.
struct SeatedLoop {
    int steps;
    const char* names[4];
};
constexpr const char* kIdle = "Seating_Idle";
constexpr const char* kIdleEB = "Seating_Idle_EB";
constexpr SeatedLoop kSeatedLoops[kSeats] = {
    {4, {kIdle, kIdleEB, kIdle, kIdle}},
    {3, {kIdle, kIdle, kIdleEB}},
    {3, {kIdleEB, kIdle, kIdleEB}},
    {4, {kIdleEB, kIdleEB, kIdle, kIdleEB}},
};
// A random look, by the draw's low two bits, and the two animations each seat plays after it.
constexpr const char* kLooks[4] = {"Seating_Idle_Looking_Down", "Seating_Idle_Looking_Left",
                                   "Seating_Idle_Looking_Right", "Seating_Idle_Looking_Right"};
struct LookThen {
    const char* first;
    const char* second;
};
constexpr LookThen kIdles{kIdle, kIdle};
constexpr LookThen kBlinks{kIdleEB, kIdleEB};
constexpr LookThen kIdleThenBlink{kIdle, kIdleEB};
constexpr LookThen kLookThen[kSeats][4] = {
    {kIdles, kBlinks, kBlinks, kIdles},
    {kIdles, kIdles, kBlinks, kBlinks},
    {kBlinks, kIdles, kIdles, kBlinks},
    {kIdleThenBlink, kIdleThenBlink, kIdleThenBlink, kIdleThenBlink},
};
constexpr float kLookInterval = 4.33f;
constexpr float kFirstLook = 10.0f;
constexpr float kLookAfterReaction = 12.0f;
constexpr float kSeatedLoopAfterArrival = 0.6f;
// A seat stays busy this long past its reaction; a sleeper this long past one sleep cycle.
constexpr float kBusyAfterReaction = 2.5f;
constexpr float kBusyAfterSleep = 100.0f;
// The clap loop's wait, by seat: the four drift apart.
constexpr float kClapLead[kSeats] = {0.0f, 0.25f, 0.5f, 0.75f};

// The service items, from the top of the panel.
enum ServiceItem { kDrink = 1, kBurger = 2, kMusic = 3, kPillow = 4 };
constexpr int kItemVoice[kServiceItems] = {10, 9, 18, 11};
constexpr float kServiceButtonY[kServiceItems] = {606, 446, 285, 133};
constexpr float kItemLift = 80;
// The seats' places for the service.
constexpr Point kBubbleAt[kSeats] = {{276, 518}, {463, 518}, {660, 500}, {845, 500}};
constexpr Zone kDropTarget[kSeats] = {
    {196, 449, 75, 75}, {395, 429, 75, 75}, {614, 429, 75, 75}, {806, 429, 75, 75}};
constexpr Point kCupAt[kSeats] = {{272, 408}, {459, 407}, {656, 406}, {843, 406}};
constexpr Point kMouthAt[kSeats] = {{257, 422}, {439, 427}, {645, 431}, {828, 437}};
constexpr Point kPillowRestAt[kSeats] = {{255, 452}, {437, 494}, {624, 490}, {812, 481}};
constexpr Point kBubbleIconAt{100, 100};
constexpr float kBubbleOpenScale = 0.5f;
// A seat's next wish comes this long after a drink, a burger or the music.
constexpr float kNextWish = 4.5f;
constexpr float kWishAfterWake = 1.0f;
// The thrown cup: its tag, and its curve into the dustbin.
constexpr int kCupTagBase = 6447;
constexpr int cupTag(int seat) { return kCupTagBase + seat; }
constexpr Point kCupCurve[kSeats][2] = {
    {{405, 495}, {665, 353}}, {{638, 441}, {773, 333}}, {{774, 442}, {880, 294}}, {{872, 542}, {876, 276}}};
constexpr Point kCupInBin{895, 172};
constexpr Point kDustbinOut{1300, 120};

// The high fives.
constexpr const char* kJumpVoice[kSeats] = {
    "Boy_1_Seating_TO_Jump_Idle.mp3", "Girl_2_Seating_To_Jump_To_Idle.mp3",
    "Girl_2_Seating_To_Jump_To_Idle.mp3", "Boy_1_Seating_TO_Jump_Idle.mp3"};
constexpr const char* kWalkSound = "Boy_1_Walk_2.mp3";
constexpr float kWalkDrop = 800;
constexpr float kLevelEndDelay = 8.0f;

}  // namespace cabin

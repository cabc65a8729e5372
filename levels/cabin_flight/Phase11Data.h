#pragma once
// The seat-and-meal scene's fixed places, in design units, and its skeletons' idle playlists with
// the three ways they go on a track.
#include <cstddef>
#include <cstdint>

#include "shell/IdlePlaylist.h"

namespace seat_meal {

struct Point {
    float x, y;
};

// Where the drinks (1 to 4) and the dishes (0 to 4) sit on the panel, in its own space.
constexpr Point kDrinkSlots[4] = {{119, 510}, {119, 360}, {119, 235}, {119, 95}};
constexpr Point kFoodSlots[5] = {{119, 510}, {119, 410}, {119, 300}, {119, 175}, {119, 50}};
// Where a dish copy shows for a frame when its drop failed (dish j: entry j).
constexpr Point kReturnPoints[5] = {{938, 659}, {942, 534}, {936, 422}, {939, 300}, {929, 170}};
// A drink copy's return point: the first four above, each shifted down on its own.
constexpr Point kDrinkReturnPoints[4] = {{938, 649}, {942, 404}, {936, 172}, {939, 220}};
// Scale of the dragged drink copy, per drink.
constexpr Point kDrinkProportions[4] = {{1.0f, 1.0f}, {1.05f, 0.65f}, {0.8f, 0.65f}, {0.8f, 0.65f}};

// The copies wait here, far outside the screen; a finished return parks them a little nearer.
constexpr float kParkedAtBuild = 5.5555558e8f;
constexpr Point kParkedAfterReturn = {5.5555558e8f, 555555};

// The two drop squares, 10 x 10 from their lower left corners.
constexpr Point kDrinkSquare = {606, 200};
constexpr Point kFoodSquare = {406, 142};
constexpr float kSquareSide = 10;
// Where the ring marks each of them.
constexpr Point kDrinkRing = {616, 200};
constexpr Point kFoodRing = {416, 152};
// The dragged drink floats this far above the finger, the dish this far.
constexpr float kDrinkLift = 100;
constexpr float kFoodLift = 25;

using shell::IdleEntry;

// How many entries a list puts on the track (an entry of n times counts n).
template <std::size_t N>
constexpr std::size_t entryCount(const IdleEntry (&list)[N]) {
    std::size_t n = 0;
    for (const IdleEntry& e : list) n += static_cast<std::size_t>(e.times);
    return n;
}

// Queued whatever the track holds already.
template <std::size_t N>
void queueAll(eng::SkeletonNode* skeleton, const IdleEntry (&list)[N]) {
    shell::queueIdle(skeleton, list, 0, SIZE_MAX);
}

// A list that tops itself up: queued only while fewer entries than it holds wait behind the
// one that plays, so that at most two copies follow one another end to end.
template <std::size_t N>
void topUp(eng::SkeletonNode* skeleton, const IdleEntry (&list)[N]) {
    shell::queueIdle(skeleton, list, 0, entryCount(list));
}

// A list started again from its beginning.
template <std::size_t N>
void restart(eng::SkeletonNode* skeleton, const IdleEntry (&list)[N]) {
    skeleton->clearTracks();
    shell::queueIdle(skeleton, list, 0, entryCount(list));
}

constexpr const char* kIdle = "Seating_Idle";
constexpr const char* kBlink = "Seating_Idle_EB";
constexpr const char* kAround = "Seating_Looking_Around";
constexpr const char* kDown = "Seating_Idle_Looking_Down";
constexpr const char* kLeft = "Seating_Idle_Looking_Left";
constexpr const char* kRight = "Seating_Idle_Looking_Right";

// The seated girl of the main view, and (with one more look) her neighbour.
constexpr IdleEntry kSeatedList[] = {
    {kBlink, 1, true}, {kIdle, 2, true}, {kBlink},         {kIdle, 2, true}, {kBlink}, {kIdle, 3, true},
    {kAround},         {kIdle, 3, true}, {kBlink},         {kIdle, 3, true}, {kBlink}, {kIdle, 2, true},
    {kBlink},          {kIdle, 3, true}, {kBlink},         {kIdle, 2, true}, {kIdle},  {kBlink},
    {kAround},         {kIdle, 2, true}, {kBlink},         {kIdle, 2, true}, {kBlink}, {kIdle, 2, true},
    {kBlink},          {kIdle, 2, true}, {kBlink, 1, true}};
static_assert(entryCount(kSeatedList) == 43);
constexpr IdleEntry kNeighbourTail[] = {{kAround}};

// The girl of the close-up.
constexpr IdleEntry kZoomGirlList[] = {{kIdle, 2}, {kAround},  {kIdle},  {kBlink, 2}, {kIdle, 2}, {kAround},
                                       {kBlink},   {kIdle, 2}, {kBlink}, {kIdle},     {kBlink},   {kIdle},
                                       {kAround},  {kBlink},   {kIdle},  {kAround}};
static_assert(entryCount(kZoomGirlList) == 20);

// The boy of the close-up, after his first look around.
constexpr IdleEntry kZoomBoyList[] = {
    {kBlink},   {kIdle, 5}, {kBlink},   {kIdle, 4}, {kBlink},   {kIdle, 2}, {kLeft},
    {kIdle, 2}, {kLeft},    {kIdle, 2}, {kBlink},   {kIdle, 3}, {kRight},   {kIdle, 2},
    {kBlink},   {kIdle, 3}, {kAround},  {kIdle, 3}, {kRight},   {kIdle, 3}, {"Seating_Sleep"}};
static_assert(entryCount(kZoomBoyList) == 40);

// The heroine seated in the close-up.
constexpr IdleEntry kZoomHeroineList[] = {
    {kIdle},    {kBlink},   {kIdle, 3},        {kDown},    {kIdle, 4},  {kBlink},   {kIdle, 2},  {kLeft},
    {kIdle, 5}, {kRight},   {kIdle, 2},        {kRight},   {kIdle, 2},  {kBlink},   {kIdle},     {kBlink},
    {kIdle, 2}, {kBlink},   {kIdle, 2},        {kBlink},   {kDown},     {kBlink},   {kIdle, 2},  {kBlink},
    {kIdle, 2}, {kBlink},   {"Seating_Happy"}, {kIdle, 3}, {kBlink},    {kIdle, 2}, {kBlink},    {kIdle},
    {kBlink},   {kIdle, 2}, {kBlink},          {kIdle},    {kBlink, 2}, {kDown},    {kBlink, 2}, {kIdle},
    {kBlink},   {kIdle, 2}, {kBlink}};
static_assert(entryCount(kZoomHeroineList) == 66);

// The heroine standing in the aisle.
constexpr IdleEntry kAisleList[] = {
    {"Idle_EB", 1, true}, {"Idle_Looking_Looking_Around", 1, true}, {"Idle", 3, true}, {"Idle_EB"},
    {"Idle", 2, true},    {"Idle_Looking_Looking_Around", 1, true}, {"Idle", 1, true}, {"Idle_EB"},
    {"Idle", 2, true},    {"Idle_Looking_Looking_Around", 1, true}};
static_assert(entryCount(kAisleList) == 14);

// The heroine on her seat in the main view.
constexpr IdleEntry kSeatList[] = {{kLeft}, {kRight}, {kIdle, 6, true}};

// The neighbour dozes off once she has sat down.
constexpr IdleEntry kDozeList[] = {{kIdle},  {kBlink},         {kAround},         {kIdle, 2, true},
                                   {kBlink}, {kIdle, 2, true}, {kBlink},          {kIdle, 2, true},
                                   {kBlink}, {kIdle, 2, true}, {kBlink, 1, true}, {"Seating_Sleep"}};
static_assert(entryCount(kDozeList) == 16);

// What she settles into as she sits down.
constexpr IdleEntry kSitDownList[] = {{kLeft}, {kRight}, {"put_the_bag_and_sit_idle", 1, true}};

// Her looks once she has been left alone too long.
constexpr IdleEntry kSadList[] = {{"front_look_idle_looking_around", 1, true},
                                  {"front_look_idle", 1, true},
                                  {"front_look_idle_iblink"},
                                  {"front_look_idle_looking_around_hand_motion", 1, true}};

}  // namespace seat_meal

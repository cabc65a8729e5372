/*
 * Finds the scene factory for a level number in a constant table and calls it. No scene is built
 * until a row matches, so the table costs nothing to hold, and rerouting a level means changing
 * its row alone.
 */
#include "shell/LevelRouting.h"

#include "levels/arrival/P14_Take_Off_Bus.h"
#include "levels/arrival/Phase6.h"
#include "levels/cabin_flight/P789_Go_To_Plane.h"
#include "levels/cabin_flight/Phase11_plane_insdie_view.h"
#include "levels/cabin_flight/Phase4.h"
#include "levels/cabin_flight/Phase5.h"
#include "levels/departure/Phase1.h"
#include "levels/departure/Phase2.h"
#include "levels/departure/Phase6_Waiting_Room_View.h"
#include "levels/departure/Phase_1_TexiView.h"
#include "levels/ground_service/Phase3.h"
#include "levels/ground_service/Phase5_LevelSelection.h"
#include "levels/ground_service/Phase_10_Luggage_Collection.h"
#include "shell/WriteAReview.h"

namespace shell {

namespace {

// A plain function pointer is enough because the factories are static and take no arguments; the
// level number is therefore not passed on to the scene.
struct Route {
    int level;
    eng::Scene* (*createScene)();
};

// One row per level. Levels 8 and 12 share the cabin: it reads whichLevel itself.
const Route kRoutes[] = {
    {1, Phase1::createScene},
    {2, Phase_1_TexiView::scene},
    {3, Phase2::createScene},
    {4, Phase6_Waiting_Room_View::createScene},
    {5, Phase3::createScene},
    {6, Phase_10_Luggage_Collection::createScene},
    {7, Phase5_LevelSelection::createScene},
    {8, Phase5::createScene},
    {9, P789_Go_To_Plane::createScene},
    {10, Phase4::createScene},
    {11, Phase11_plane_insdie_view::createScene},
    {12, Phase5::createScene},
    {13, P14_Take_Off_Bus::createScene},
    {14, Phase6::createScene},
    {15, WriteAReview::createScene},
};

}  // namespace

eng::Scene* createLevelScene(int level) {
    // The first match wins, so a second row with the same number would never be reached.
    for (const Route& route : kRoutes)
        if (route.level == level) return route.createScene();
    return nullptr;
}

}  // namespace shell

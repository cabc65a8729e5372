// One frame of each built level's scene, on the real game: the cost a player's frame has.
#include <benchmark/benchmark.h>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Game.h"
#include "engine/Settings.h"
#include "levels/cabin_flight/Phase4.h"
#include "levels/cabin_flight/Phase5.h"
#include "levels/departure/Phase1.h"
#include "levels/departure/Phase2.h"
#include "levels/departure/Phase6_Waiting_Room_View.h"
#include "levels/departure/Phase_1_TexiView.h"
#include "levels/departure/Phase_2_Boarding_Counter_View.h"
#include "shell/GameBinding.h"
#include "shell/LevelScreen.h"
#include "shell/MainScreen.h"
#include "shell/globals.h"

namespace {

// The cabin reads the level when it is built: 8, the cleaning, with every item pulsing and all
// of its hint arrows sliding.
eng::Scene* cabinCleaning() {
    whichLevel = 8;
    return Phase5::createScene();
}

template <eng::Scene* (*Make)()>
void BM_SceneFrame(benchmark::State& state) {
    shell::installGame();
    eng::Settings::instance().open("/tmp/pelvaro-bench");
    eng::newProcess(1);
    eng::gameBinding().startProcess();
    eng::Application::postLaunch();
    eng::stepFrames(120);
    eng::Director::instance().replaceScene(Make());
    // Into the scene's busy part: its characters walking in and idling.
    eng::stepFrames(600);
    for (auto _ : state) eng::Director::instance().stepFrame();
    eng::endProcess();
}

BENCHMARK_TEMPLATE(BM_SceneFrame, MainScreen::createScene)->Name("MainScreen")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SceneFrame, LevelScreen::createScene)
    ->Name("LevelScreen")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SceneFrame, Phase1::createScene)->Name("Phase1")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SceneFrame, Phase_1_TexiView::scene)
    ->Name("Phase_1_TexiView")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SceneFrame, Phase_2_Boarding_Counter_View::scene)
    ->Name("Phase_2_Boarding_Counter_View")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SceneFrame, Phase2::createScene)->Name("Phase2")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SceneFrame, Phase6_Waiting_Room_View::createScene)
    ->Name("Phase6_Waiting_Room_View")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SceneFrame, cabinCleaning)->Name("Phase5_level8")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SceneFrame, Phase4::createScene)->Name("Phase4")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

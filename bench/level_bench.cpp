// One frame of each built level's scene, on the real game: the cost a player's frame has.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Game.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "levels/arrival/P14_Take_Off_Bus.h"
#include "levels/arrival/P15_Back_to_Bus.h"
#include "levels/arrival/Phase6.h"
#include "levels/arrival/phase16_entry_luggage.h"
#include "levels/cabin_flight/P789_Go_To_Plane.h"
#include "levels/cabin_flight/Phase11_plane_insdie_view.h"
#include "levels/cabin_flight/Phase4.h"
#include "levels/cabin_flight/Phase5.h"
#include "levels/departure/Phase1.h"
#include "levels/departure/Phase2.h"
#include "levels/departure/Phase6_Waiting_Room_View.h"
#include "levels/departure/Phase_1_TexiView.h"
#include "levels/departure/Phase_2_Boarding_Counter_View.h"
#include "levels/ground_service/Phase3.h"
#include "levels/ground_service/Phase5_LevelSelection.h"
#include "levels/ground_service/Phase5_TrolyParking.h"
#include "levels/ground_service/Phase_10_Luggage_Collection.h"
#include "shell/GameBinding.h"
#include "shell/LevelScreen.h"
#include "shell/MainScreen.h"
#include "shell/globals.h"
#include "tests/unit/level07/Solver.h"

namespace {

// The cabin reads the level when it is built: 8, the cleaning, with every item pulsing and all
// of its hint arrows sliding.
eng::Scene* cabinCleaning() {
    whichLevel = 8;
    return Phase5::createScene();
}

void launch() {
    eng::gameBinding().startProcess();
    eng::Application::postLaunch();
    eng::stepFrames(1);
}

// A settings folder on the disk, not in memory, removed afterwards.
class DiskFolder {
public:
    DiskFolder() {
        char templ[] = "/var/tmp/pelvaro-bench-XXXXXX";
        if (const char* made = mkdtemp(templ)) path_ = made;
    }
    ~DiskFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void startGame() {
    shell::installGame();
    eng::Settings::instance().open("/tmp/pelvaro-bench");
    eng::newProcess(1);
    launch();
    eng::stepFrames(119);
}

template <eng::Scene* (*Make)()>
void BM_SceneFrame(benchmark::State& state) {
    startGame();
    eng::Director::instance().replaceScene(Make());
    // Into the scene's busy part: its characters walking in and idling.
    eng::stepFrames(600);
    for (auto _ : state) eng::Director::instance().stepFrame();
    eng::endProcess();
}

// A new process launched on a store that the process before it left on the disk, with the
// title menu's atlases registered: the store read, the launch handler with its writes and
// flushes (the cache's bookkeeping reset among them), and the frame that runs it.
void BM_LaunchWithStoreOnDisk(benchmark::State& state) {
    shell::installGame();
    const DiskFolder folder;
    eng::Settings::instance().open(folder.path());
    eng::newProcess(1);
    launch();
    for (auto _ : state) {
        state.PauseTiming();
        eng::stepFrames(120);  // to the title menu, whose skeletons register their atlases
        state.ResumeTiming();
        eng::newProcess(1);
        launch();
    }
    eng::endProcess();
    eng::Settings::instance().open("");
}
BENCHMARK(BM_LaunchWithStoreOnDisk)->Unit(benchmark::kMillisecond);

// Entering a level from the level screen in a new process, with the store on the disk: the
// level's scene built (its skeletons parsed and registered in the cache) and swapped in.
template <eng::Scene* (*Make)()>
void BM_LevelEntry(benchmark::State& state) {
    shell::installGame();
    const DiskFolder folder;
    eng::Settings::instance().open(folder.path());
    for (auto _ : state) {
        state.PauseTiming();
        eng::newProcess(1);
        launch();
        eng::Director::instance().replaceScene(LevelScreen::createScene());
        eng::stepFrames(120);
        state.ResumeTiming();
        eng::Director::instance().replaceScene(Make());
        eng::stepFrames(2);
    }
    eng::endProcess();
    eng::Settings::instance().open("");
}
BENCHMARK_TEMPLATE(BM_LevelEntry, Phase1::createScene)
    ->Name("LevelEntry/Phase1")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LevelEntry, Phase_1_TexiView::scene)
    ->Name("LevelEntry/Phase_1_TexiView")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LevelEntry, Phase2::createScene)
    ->Name("LevelEntry/Phase2")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LevelEntry, Phase6_Waiting_Room_View::createScene)
    ->Name("LevelEntry/Phase6_Waiting_Room_View")
    ->Unit(benchmark::kMillisecond);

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
BENCHMARK_TEMPLATE(BM_SceneFrame, Phase_10_Luggage_Collection::createScene)
    ->Name("Phase_10_Luggage_Collection")
    ->Unit(benchmark::kMicrosecond);

// Level 5's busiest frame: the X-ray held and moved, so that every frame redraws the capture and
// the lens, with the smoke, the arrows and the shower's per-frame check running.
void touchAt(eng::TouchPhase phase, float x, float y) {
    eng::Director& d = eng::Director::instance();
    d.queueTouch(phase, 0, d.convertToUI({x, y}));
    eng::stepFrames(1);
}

void BM_Phase3XRay(benchmark::State& state) {
    startGame();
    eng::Scene* scene = Phase3::createScene();
    eng::Director::instance().replaceScene(scene);
    eng::stepFrames(100);
    auto* level = dynamic_cast<Phase3*>(scene->firstLayer());
    touchAt(eng::TouchPhase::Began, 342.4f, 570);
    touchAt(eng::TouchPhase::Ended, 342.4f, 570);
    eng::stepFrames(120);
    // The cleaning tools done at a touch each, then the swap to the repair tools.
    const struct {
        float y;
        std::vector<int> spots;
        eng::Vec2 at;
    } tools[] = {{600, {1, 5, 11, 15}, {560, 511}},
                 {460, {2, 3, 4, 12, 13, 14}, {270, 469}},
                 {320, {6, 7, 8, 9, 10}, {313, 459}}};
    for (const auto& t : tools) {
        for (int k : t.spots) level->spot(k)->setOpacity(0);
        touchAt(eng::TouchPhase::Began, 131.2f, t.y);
        touchAt(eng::TouchPhase::Moved, t.at.x, t.at.y);
        touchAt(eng::TouchPhase::Ended, t.at.x, t.at.y);
        eng::stepFrames(20);
    }
    for (int k = 1; k <= Phase3::kDrops; ++k) {
        level->drop(k)->stopAllActions();
        level->drop(k)->setScale(1);
        level->drop(k)->setPosition(400, 480);
    }
    touchAt(eng::TouchPhase::Began, 131.2f, 180);
    touchAt(eng::TouchPhase::Moved, 400, 400);
    touchAt(eng::TouchPhase::Ended, 400, 400);
    eng::stepFrames(150);
    touchAt(eng::TouchPhase::Began, 131.2f, 600);
    float x = 300;
    for (auto _ : state) {
        x = x > 600 ? 300 : x + 1;
        touchAt(eng::TouchPhase::Moved, x, 500);
    }
    if (level->currentTool() != Phase3::kXRay) state.SkipWithError("the X-ray is not held");
    eng::endProcess();
}
BENCHMARK(BM_Phase3XRay)->Name("Phase3_XRay_held")->Unit(benchmark::kMicrosecond);

// Level 12's busiest frame: the four passengers seated in their loops, seat 1 listening with its
// notes and headphones, seat 2 asleep, four bubbles up, and a burger that nobody wants dragged
// across the seats, so that every frame runs the seat tests. The layer is squeezed to 0.8.
void BM_Phase5PassengerCare(benchmark::State& state) {
    startGame();
    whichLevel = 12;
    eng::Scene* scene = Phase5::createScene();
    eng::Director::instance().replaceScene(scene);
    eng::stepFrames(70);
    auto* cabin = dynamic_cast<Phase5*>(scene->firstLayer());
    const auto screenX = [](float x) { return 512 + (x - 512) * 0.8f; };
    const auto tap = [&](float x, float y) {
        touchAt(eng::TouchPhase::Began, screenX(x), y);
        touchAt(eng::TouchPhase::Ended, screenX(x), y);
    };
    for (float x : {246.0f, 432.0f, 615.0f, 801.0f}) tap(x, 400);
    eng::stepFrames(100);
    // The first wishes: music, a pillow, then drinks; every later draw a drink.
    for (uint32_t v : {2u, 3u, 0u, 0u}) eng::platformRandom().script(v);
    for (int i = 0; i < 200; ++i) eng::platformRandom().script(0);
    for (float x : {246.0f, 432.0f, 615.0f, 801.0f}) tap(x, 300);
    eng::stepFrames(190);
    const auto serve = [&](float buttonY, float x, float y) {
        touchAt(eng::TouchPhase::Began, screenX(56), buttonY);
        touchAt(eng::TouchPhase::Moved, screenX(x), y);
        touchAt(eng::TouchPhase::Ended, screenX(x), y);
        eng::stepFrames(40);
    };
    serve(285, 233.5f, 406.5f);
    serve(133, 432.5f, 386.5f);
    touchAt(eng::TouchPhase::Began, screenX(56), 446);
    float x = 150;
    for (auto _ : state) {
        x = x > 880 ? 150 : x + 2;
        touchAt(eng::TouchPhase::Moved, screenX(x), 390);
    }
    if (!cabin->headphones(1) || cabin->satisfied(2) != 1 || cabin->selectedServiceItem() != cabin::kBurger)
        state.SkipWithError("the service is not in full swing");
    eng::endProcess();
}
BENCHMARK(BM_Phase5PassengerCare)->Name("Phase5_level12_service")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SceneFrame, Phase3::createScene)->Name("Phase3")->Unit(benchmark::kMicrosecond);

// The trolley puzzle's largest board, sub-level 20, past its intro.
Phase5_TrolyParking* startLargestPuzzle() {
    startGame();
    Phase5_Level = 20;
    eng::Scene* scene = Phase5_TrolyParking::scene();
    eng::Director::instance().replaceScene(scene);
    eng::stepFrames(200);
    return dynamic_cast<Phase5_TrolyParking*>(scene->firstLayer());
}

void touchAt(Phase5_TrolyParking* puzzle, eng::TouchPhase phase, int cell) {
    const eng::Vec2 at = puzzle->cellOnScreen(cell);
    touchAt(phase, at.x, at.y);
}

// A finger drawing: every frame a move into the next cell or back, a step or a cut over forty
// cells.
void BM_TrolleyDrawing(benchmark::State& state) {
    Phase5_TrolyParking* puzzle = startLargestPuzzle();
    const auto paths = solver::solve(trolley::layoutOf(20));
    const std::vector<int>& path = paths[1];
    touchAt(puzzle, eng::TouchPhase::Began, path[0]);
    size_t k = 0;
    for (auto _ : state) {
        k = k + 1 < path.size() - 1 ? k + 1 : 0;
        touchAt(puzzle, eng::TouchPhase::Moved, path[k]);
    }
    eng::endProcess();
}

// The five trolleys driving their paths at once.
void BM_TrolleyDrive(benchmark::State& state) {
    Phase5_TrolyParking* puzzle = startLargestPuzzle();
    const auto paths = solver::solve(trolley::layoutOf(20));
    for (int t = 1; t < static_cast<int>(paths.size()); ++t) {
        touchAt(puzzle, eng::TouchPhase::Began, paths[t][0]);
        for (size_t k = 1; k < paths[t].size(); ++k) touchAt(puzzle, eng::TouchPhase::Moved, paths[t][k]);
        touchAt(puzzle, eng::TouchPhase::Ended, paths[t].back());
        eng::stepFrames(10);
    }
    eng::stepFrames(30);
    for (auto _ : state) eng::Director::instance().stepFrame();
    if (!puzzle->busy()) state.SkipWithError("the drive did not start");
    eng::endProcess();
}

BENCHMARK(BM_TrolleyDrawing)->Name("Phase5_TrolyParking drawing")->Unit(benchmark::kMicrosecond);
// The shortest drive there lasts a few seconds: measure within it.
BENCHMARK(BM_TrolleyDrive)->Name("Phase5_TrolyParking drive")->Iterations(150)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SceneFrame, Phase5_LevelSelection::createScene)
    ->Name("Phase5_LevelSelection")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SceneFrame, Phase6::createScene)->Name("Phase6")->Unit(benchmark::kMicrosecond);

// Level 9's busiest moment: the bus driving, the camera following it past the clouds and the
// road's particle systems. The drive lasts 312 frames; each time it arrives the scene is built
// and boarded again with the clock stopped.
P789_Go_To_Plane* boardAndPress() {
    eng::Scene* scene = P789_Go_To_Plane::createScene();
    eng::Director::instance().replaceScene(scene);
    eng::stepFrames(60);
    touchAt(eng::TouchPhase::Began, 700, 500);
    touchAt(eng::TouchPhase::Ended, 700, 500);
    eng::stepFrames(6 * 60);
    touchAt(eng::TouchPhase::Began, 974, 468);
    return dynamic_cast<P789_Go_To_Plane*>(scene->firstLayer());
}

// Level 13's ride to the terminal: the roll-in over, the joystick held. Its drive lasts 572 frames.
P15_Back_to_Bus* rideAndPress() {
    eng::Scene* scene = P15_Back_to_Bus::createScene();
    eng::Director::instance().replaceScene(scene);
    eng::stepFrames(3 * 60 + 10);
    touchAt(eng::TouchPhase::Began, 974, 468);
    return dynamic_cast<P15_Back_to_Bus*>(scene->firstLayer());
}

template <class Level, Level* (*StartAndPress)()>
void BM_BusDrive(benchmark::State& state) {
    startGame();
    Level* level = StartAndPress();
    int drives = 1;
    for (auto _ : state) {
        if (!level->isBusMoving()) {
            ++drives;
            state.PauseTiming();
            touchAt(eng::TouchPhase::Ended, 974, 468);
            level = StartAndPress();
            state.ResumeTiming();
        }
        eng::Director::instance().stepFrame();
    }
    state.counters["frames_a_drive"] = static_cast<double>(state.iterations()) / drives;
    eng::endProcess();
}
BENCHMARK_TEMPLATE(BM_BusDrive, P789_Go_To_Plane, boardAndPress)
    ->Name("P789_Go_To_Plane drive")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_BusDrive, P15_Back_to_Bus, rideAndPress)
    ->Name("P15_Back_to_Bus drive")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SceneFrame, P14_Take_Off_Bus::createScene)
    ->Name("P14_Take_Off_Bus")
    ->Unit(benchmark::kMicrosecond);
// The carousel: its twenty belt lines crossing and the first bags riding.
BENCHMARK_TEMPLATE(BM_SceneFrame, phase16_entry_luggage::createScene)
    ->Name("phase16_entry_luggage")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SceneFrame, P789_Go_To_Plane::createScene)
    ->Name("P789_Go_To_Plane")
    ->Unit(benchmark::kMicrosecond);

// Level 11's busiest frame: the close-up open over the main view, seven skeletons on their
// playlists, the served dish and its cover pulsing.
void BM_Phase11CloseUp(benchmark::State& state) {
    startGame();
    eng::Scene* scene = Phase11_plane_insdie_view::createScene();
    eng::Director::instance().replaceScene(scene);
    eng::stepFrames(16 * 60 + 10);
    auto* level = dynamic_cast<Phase11_plane_insdie_view*>(scene->firstLayer());
    // Screen points: the layer shows x at 0.8 x + 102.4.
    touchAt(eng::TouchPhase::Began, 638.4f, 376);
    touchAt(eng::TouchPhase::Ended, 638.4f, 376);
    eng::stepFrames(10 * 60);
    for (const eng::Vec2& drop : {eng::Vec2{591.2f, 105}, eng::Vec2{431.2f, 122}}) {
        touchAt(eng::TouchPhase::Began, 956, 583);
        touchAt(eng::TouchPhase::Moved, drop.x, drop.y);
        touchAt(eng::TouchPhase::Ended, drop.x, drop.y);
        eng::stepFrames(30);
    }
    for (auto _ : state) eng::Director::instance().stepFrame();
    if (!level->foodServed()) state.SkipWithError("the dish is not served");
    eng::endProcess();
}
BENCHMARK(BM_Phase11CloseUp)->Name("Phase11_close_up")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

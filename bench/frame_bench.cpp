// One frame of a busy scene: 500 nodes, 500 running actions, 100 timers.
#include <benchmark/benchmark.h>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Game.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {

// Times the steady cost of one Director::stepFrame. It builds the scene, enters it and steps once
// before the timed loop, so building and entering stay out of the figure. The callbacks hold a
// reference to the local `calls`, which stays in scope through the closing newProcess.
void BM_BusyFrame(benchmark::State& state) {
    eng::newProcess(1);
    auto& d = eng::Director::instance();
    d.createView()->setDesignResolutionSize(1024, 768);
    eng::Scene* scene = eng::Scene::create();
    eng::Layer* layer = eng::Layer::create();
    scene->addChild(layer);
    int calls = 0;
    for (int i = 0; i < 500; ++i) {
        eng::Sprite* s = eng::Sprite::create("");
        s->setPosition(static_cast<float>(i % 1024), static_cast<float>(i % 768));
        layer->addChild(s, i % 7);
        // One pass takes 0.5 + 0.5 + 0.3 = 1.3 s; the callback takes no time and closes each pass.
        s->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::MoveBy::create(0.5, {10, 0}), eng::ScaleTo::create(0.5, 1.2f), eng::FadeTo::create(0.3, 128),
            eng::CallFunc::create([&calls] { ++calls; }))));
        if (i < 100) s->schedule([&calls](float) { ++calls; }, 0.1f, "tick");
    }
    d.runWithScene(scene);
    d.stepFrame();
    for (auto _ : state) d.stepFrame();
    benchmark::DoNotOptimize(calls);
    eng::newProcess(1);
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

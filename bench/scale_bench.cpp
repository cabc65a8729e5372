// The engine at 100 to 100,000 nodes: a frame, a touch, a scene replacement and a teardown.
// Each should grow no faster than the work it does.
#include <benchmark/benchmark.h>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Game.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {

constexpr int kListeners = 10;

struct Built {
    eng::Scene* scene;
    eng::Layer* layer;
};

// A scene with `nodes` sprites under one layer: every sprite runs an action, every tenth has a
// timer, ten of them listen to touches.
Built build(int nodes, int& calls) {
    eng::Scene* scene = eng::Scene::create();
    eng::Layer* layer = eng::Layer::create();
    scene->addChild(layer);
    const int every = nodes / kListeners;
    for (int i = 0; i < nodes; ++i) {
        eng::Sprite* s = eng::Sprite::create("");
        s->setPosition(static_cast<float>(i % 1024), static_cast<float>(i % 768));
        layer->addChild(s);
        s->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::MoveBy::create(0.5, {10, 0}), eng::MoveBy::create(0.5, {-10, 0}))));
        if (i % 10 == 0) s->schedule([&calls](float) { ++calls; }, 0.1f, "tick");
        if (every > 0 && i % every == 0) {
            auto* l = eng::TouchListener::create();
            l->onTouchBegan = [&calls](eng::Touch*, eng::Event*) {
                ++calls;
                return true;
            };
            l->onTouchEnded = [&calls](eng::Touch*, eng::Event*) { ++calls; };
            eng::EventDispatcher::instance().addListener(l, s);
        }
    }
    return {scene, layer};
}

void fresh() {
    eng::newProcess(1);
    eng::Director::instance().createView()->setDesignResolutionSize(1024, 768);
}

// Runs a built scene: it is entered, and its actions have started.
Built running(int nodes, int& calls) {
    Built b = build(nodes, calls);
    eng::Director::instance().replaceScene(b.scene);
    eng::Director::instance().stepFrame();
    eng::Director::instance().stepFrame();
    return b;
}

void BM_Frame(benchmark::State& state) {
    fresh();
    int calls = 0;
    running(static_cast<int>(state.range(0)), calls);
    for (auto _ : state) eng::Director::instance().stepFrame();
    benchmark::DoNotOptimize(calls);
    state.SetComplexityN(state.range(0));
    eng::newProcess(1);
}

// A touch began and ended on an unchanged scene.
void BM_Touch(benchmark::State& state) {
    fresh();
    int calls = 0;
    running(static_cast<int>(state.range(0)), calls);
    auto& d = eng::EventDispatcher::instance();
    for (auto _ : state) {
        d.dispatchTouch(eng::TouchPhase::Began, 0, {512, 384});
        d.dispatchTouch(eng::TouchPhase::Ended, 0, {512, 384});
    }
    benchmark::DoNotOptimize(calls);
    state.SetComplexityN(state.range(0));
    eng::newProcess(1);
}

// The frame that swaps a running scene of that size for an empty one: exit, clean-up, release.
void BM_SceneReplacement(benchmark::State& state) {
    fresh();
    int calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        running(static_cast<int>(state.range(0)), calls);
        eng::Director::instance().replaceScene(eng::Scene::create());
        state.ResumeTiming();
        eng::Director::instance().stepFrame();
    }
    benchmark::DoNotOptimize(calls);
    state.SetComplexityN(state.range(0));
    eng::newProcess(1);
}

// Removing every child of a running layer at once, with clean-up.
void BM_Teardown(benchmark::State& state) {
    fresh();
    int calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Built b = running(static_cast<int>(state.range(0)), calls);
        state.ResumeTiming();
        b.layer->removeAllChildren();
    }
    benchmark::DoNotOptimize(calls);
    state.SetComplexityN(state.range(0));
    eng::newProcess(1);
}

// The same for bare sprites: what is left is the graph itself.
void BM_TeardownBare(benchmark::State& state) {
    fresh();
    for (auto _ : state) {
        state.PauseTiming();
        eng::Scene* scene = eng::Scene::create();
        eng::Layer* layer = eng::Layer::create();
        scene->addChild(layer);
        for (int i = 0; i < state.range(0); ++i) layer->addChild(eng::Sprite::create(""));
        eng::Director::instance().replaceScene(scene);
        eng::Director::instance().stepFrame();
        state.ResumeTiming();
        layer->removeAllChildren();
    }
    state.SetComplexityN(state.range(0));
    eng::newProcess(1);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int n : {100, 1000, 10000, 100000}) b->Arg(n);
    b->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
}

BENCHMARK(BM_Frame)->Apply(sizes);
BENCHMARK(BM_Touch)->Apply(sizes);
BENCHMARK(BM_SceneReplacement)->Apply(sizes)->Iterations(5);
BENCHMARK(BM_Teardown)->Apply(sizes)->Iterations(5);
BENCHMARK(BM_TeardownBare)->Apply(sizes)->Iterations(5);

}  // namespace

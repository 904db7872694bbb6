// One frame of the engine as the game screen loads it: a tree of 500 elements,
// 300 live tweens, 100 routines waiting, a few components updating and some
// hidden panels. Reports the time per frame and the heap allocations per frame
// in steady state (the goal is none: a frame must not touch the heap).
#include <benchmark/benchmark.h>

#include <string>

#include "AllocCounter.h"
#include "engine/Engine.h"

namespace {

using namespace wp;

constexpr float kDt = 1 / 60.f;

class Spinner : public Behaviour {
  public:
    float phase = 0;
    void Update() override { phase += GetEngine().DeltaTime(); }
    // Wakes every `period` seconds, as the board's and the panels' sequences do.
    Routine Every(float period) {
        for (;;) {
            co_await Seconds(period);
            phase += 1;
        }
    }
};

// A panel component that waits hidden until the player opens it.
class HiddenPanel : public Behaviour {
  public:
    void Update() override {}
};

struct Scene {
    Engine engine;
    int elements = 0;

    Scene() {
        Element& root = engine.ScreenRoot();
        // 20 groups of 24: 500 elements with the groups themselves
        for (int g = 0; g < 20; ++g) {
            std::string name = "Group";
            Element& group = root.CreateChild(name += std::to_string(g));
            group.SetAnchoredPosition({-500.f + 50 * g, -900.f + 90 * g});
            ++elements;
            for (int i = 0; i < 24; ++i) {
                std::string item = "Item";
                Element& e = group.CreateChild(item += std::to_string(i));
                e.AddImage();
                e.sizeDelta = {80, 80};
                e.SetAnchoredPosition({float(i % 6) * 90, float(i / 6) * 90});
                ++elements;
            }
        }
        // four hidden panels, each with a component waiting to be shown
        for (int p = 0; p < 4; ++p) {
            Element& panel = root.Children()[p]->CreateChild("Panel");
            panel.SetActive(false);
            panel.AddComponent<HiddenPanel>();
        }
        // 300 endless tweens over the items
        int t = 0;
        for (int g = 0; g < 20 && t < 300; ++g)
            for (int i = 0; i < 24 && t < 300; ++i, ++t) {
                Element& e = *root.Children()[g]->Children()[i];
                auto& tweens = engine.Tweens();
                switch (t % 4) {
                    case 0:
                        tweens.Scale(e, 1.2f, 0.7f).SetLoops(-1);
                        break;
                    case 1:
                        tweens.AnchorMoveY(e, e.AnchoredPosition().y + 30, 1.1f).SetLoops(-1);
                        break;
                    case 2:
                        tweens.Rotate(e, 720, 2.3f).SetLoops(-1).SetEase(Ease::Linear);
                        break;
                    case 3:
                        tweens.Fade(e, 0.2f, 0.9f).SetLoops(-1);
                        break;
                }
            }
        // 100 routines on 10 components, waking at staggered periods
        for (int c = 0; c < 10; ++c) {
            auto& s = root.Children()[c]->AddComponent<Spinner>();
            engine.Awaken();
            for (int r = 0; r < 10; ++r) s.StartRoutine(s.Every(0.25f + 0.05f * float(c * 10 + r)));
        }
        engine.Frame(kDt);
    }
};

void Report(benchmark::State& state, long allocations) {
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
}

void BM_EngineFrame(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 600; ++i) scene.engine.Frame(kDt);  // steady state: pools and lists at size
    long before = wp::bench::Allocations();
    for (auto _ : state) scene.engine.Frame(kDt);
    Report(state, wp::bench::Allocations() - before);
    state.counters["elements"] = scene.elements;
    state.counters["tweens"] = scene.engine.Tweens().LiveCount();
    state.counters["routines"] = scene.engine.Routines().LiveCount();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// The same frame with a tap on an item: two hit tests over the whole tree.
void BM_EngineFrameWithTap(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 600; ++i) scene.engine.Frame(kDt);
    Vec2 at = scene.engine.ScreenRoot().Children()[5]->Children()[3]->Position().XY();
    long before = wp::bench::Allocations();
    for (auto _ : state) {
        scene.engine.PointerDown(at);
        scene.engine.PointerUp(at);
        scene.engine.Frame(kDt);
    }
    Report(state, wp::bench::Allocations() - before);
}
BENCHMARK(BM_EngineFrameWithTap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Cost of drawing a screen with the software renderer (the one pictures and
// CI use): a full-screen background, 100 cats of 140 px, some rotating, and labels.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "platform/sdl/AssetDir.h"
#include "platform/sdl/Offscreen.h"

namespace {

// Build hangs a backdrop, a grid of sprites and text labels under an engine's screen root, and
// DrawScreen steps that engine by a sixtieth of a second and draws it into an offscreen canvas,
// over and over. The benchmark argument picks the variant: 0 leaves the sprites still, 1 turns
// some of them. Ten untimed frames come first, so that work done on first use stays out of both
// the timing and the texture count.
const wp::Sprite kCat{"cat", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 200">
<polygon points="30,95 42,18 95,58" fill="#d9a21b"/><polygon points="170,95 158,18 105,58" fill="#d9a21b"/>
<ellipse cx="100" cy="115" rx="82" ry="72" fill="#ffd34d" stroke="#d9a21b" stroke-width="6"/>
<circle cx="73" cy="109" r="9" fill="#2b2330"/><circle cx="127" cy="109" r="9" fill="#2b2330"/></svg>)svg",
                      1.f};
// The last value is width over height, matching the viewBox of 1080 by 1920.
const wp::Sprite kBack{"back", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1080 1920">
<rect width="1080" height="1920" fill="#a9d8ff"/></svg>)svg",
                       1080.f / 1920.f};

void Build(wp::Engine& engine, bool rotate) {
    wp::Element& root = engine.ScreenRoot();
    wp::Element& back = root.CreateChild("back");
    back.SetSize(engine.CanvasSize());
    back.AddImage(&kBack);
    for (int i = 0; i < 100; ++i) {
        wp::Element& cat = root.CreateChild("cat");
        cat.SetSize({140, 140});
        // Ten columns and ten rows, 100 apart: cat 37 is in column 7, row 3, at (250, -150). At
        // 140 wide, neighbours overlap by 40.
        cat.SetAnchoredPosition({-450.f + 100.f * (i % 10), -450.f + 100.f * (i / 10)});
        cat.AddImage(&kCat);
        // With rotation on, this picks cats 0, 4, 8 and so on, 25 of the 100.
        if (rotate && i % 4 == 0) engine.Tweens().Rotate(cat, 360, 2).SetEase(wp::Ease::Linear).SetLoops(-1);
    }
    for (int i = 0; i < 6; ++i) {
        wp::Element& label = root.CreateChild("label");
        label.SetSize({800, 100});
        label.SetAnchoredPosition({0, 600.f + 100.f * i});
        label.AddText("Score " + std::to_string(12600 * i), 64).outline = 4;
    }
}

void DrawScreen(benchmark::State& state) {
    wp::Engine engine;
    engine.SetScreen(1080, 1920);
    Build(engine, state.range(0) != 0);
    wp::Offscreen canvas(1080, 1920, wp::FontFiles::InFolder(wp::FindAssetDir() + "/fonts"));
    for (int i = 0; i < 10; ++i) {  // warm the caches
        engine.Frame(1.0f / 60);
        canvas.Draw(engine);
    }
    // Read after the warm-up, so textures_made is the total over the timed frames, not a figure
    // per frame.
    auto before = canvas.Tree().TextureCreations();
    for (auto _ : state) {
        engine.Frame(1.0f / 60);
        canvas.Draw(engine);
    }
    state.counters["textures_made"] = double(canvas.Tree().TextureCreations() - before);
}
BENCHMARK(DrawScreen)->Arg(0)->Arg(1)->ArgName("rotating")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

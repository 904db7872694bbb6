// A picture kept between frames and redrawn only where it changed must show
// the same pixels as one drawn whole, whatever changed in between. Drawn by a
// GL renderer on SDL's offscreen video driver, as a real window draws.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/Engine.h"
#include "platform/sdl/RasterSize.h"
#include "platform/sdl/TreeRenderer.h"

namespace wp {
namespace {

const Sprite kDisc{"disc", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
<circle cx="50" cy="50" r="48" fill="#ffffff"/></svg>)svg",
                   1.f};
const Sprite kTile{"tile", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
<rect x="10" y="10" width="80" height="80" fill="#ffffff"/></svg>)svg",
                   1.f};

constexpr int kW = 270, kH = 480;

struct Scene {
    Element *back, *disc, *box, *label;
};

// Each tree draws in a window of its own: one whole every time, one only where
// the picture changed, keeping it where the parameter says.
class PartialRedrawTest : public ::testing::TestWithParam<TreeRenderer::Keep> {
  protected:
    struct Window {
        SDL_Window* window = nullptr;
        SDL_Renderer* renderer = nullptr;
        std::unique_ptr<TreeRenderer> tree;
    };
    void Open(Window& w) {
        w.window = SDL_CreateWindow("redraw", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        if (w.window) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED);
        if (w.renderer)
            w.tree = std::make_unique<TreeRenderer>(
                w.renderer, FontFiles::InFolder(std::string(WP_BINARY_DIR) + "/assets/fonts"), true);
    }
    void Close(Window& w) {
        w.tree.reset();
        if (w.renderer) SDL_DestroyRenderer(w.renderer);
        if (w.window) SDL_DestroyWindow(w.window);
    }

    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // The GL driver keeps blocks in its own statics, unreachable once SDL
        // unloads it; the trees' own blocks are checked on the software renderer.
        __lsan_disable();
#endif
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);  // another test may have asked for the software one
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        Open(whole);
        Open(kept);
        if (!whole.tree || !kept.tree) GTEST_SKIP() << "no GL renderer: " << SDL_GetError();
        kept.tree->SetKeepPicture(GetParam());
        if (kept.tree->KeptIn() != GetParam()) GTEST_SKIP() << "the renderer cannot keep a picture";
        engine.SetScreen(kW, kH);
        Element& root = engine.ScreenRoot();
        s.back = &root.CreateChild("back");
        s.back->Stretch();
        s.back->AddImage().color = {0.2f, 0.3f, 0.5f, 1};
        s.disc = &root.CreateChild("disc");
        s.disc->SetSize({300, 300});
        s.disc->AddImage(&kDisc).color = {1, 0.8f, 0.2f, 1};
        s.box = &root.CreateChild("box");
        s.box->SetSize({200, 120});
        s.box->SetAnchoredPosition({-250, -400});
        s.box->AddImage().color = {0.9f, 0.1f, 0.1f, 1};
        s.label = &root.CreateChild("label");
        s.label->SetSize({600, 120});
        s.label->SetAnchoredPosition({0, 500});
        s.label->AddText("Level 12", 90).outline = 6;
    }
    void TearDown() override {
        Close(whole);
        Close(kept);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }

    // Drawn, read back and presented, as a frame of the game's window is.
    std::vector<Uint32> Frame(Window& w) {
        w.tree->Draw(engine);
        std::vector<Uint32> px(std::size_t(kW) * kH);
        SDL_RenderReadPixels(w.renderer, nullptr, SDL_PIXELFORMAT_RGB888, px.data(), kW * 4);
        SDL_RenderPresent(w.renderer);
        return px;
    }
    // Both drawn; false at the first pixel that differs.
    ::testing::AssertionResult SamePixels() {
        const std::vector<Uint32> a = Frame(whole), b = Frame(kept);
        for (std::size_t i = 0; i < a.size(); ++i)
            if ((a[i] & 0xffffff) != (b[i] & 0xffffff))
                return ::testing::AssertionFailure() << "(" << i % kW << ", " << i / kW
                                                     << ") differs: " << a[i] << " drawn whole, " << b[i];
        return ::testing::AssertionSuccess();
    }
    std::int64_t Redrawn() const {
        return kept.tree->RedrawnPixels();
    }
    // Every copy the kept tree makes in the next frame; whole: it redraws everything.
    ::testing::AssertionResult RecordFrame(std::vector<TreeRenderer::Copy>& copies, bool whole) {
        kept.tree->RecordCopies(&copies);
        if (whole) kept.tree->DamageAll();
        ::testing::AssertionResult same = SamePixels();
        kept.tree->RecordCopies(nullptr);
        return same;
    }

    Engine engine;
    Window whole, kept;
    Scene s{};
};

TEST_P(PartialRedrawTest, RedrawnRegionsMatchAWholeRedraw) {
    using Step = std::function<void(Scene&)>;
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    std::vector<Case> cases = {
        {"a move, then back",
         {[](Scene& s) {
              s.disc->SetAnchoredPosition({40, -30});
          },
          [](Scene& s) {
              s.disc->SetAnchoredPosition({0, 0});
          }}},
        {"a fade out and in",
         {[](Scene& s) { s.disc->GetImage()->color.a = 0.5f; },
          [](Scene& s) { s.disc->GetImage()->color.a = 0; },
          [](Scene& s) { s.disc->GetImage()->color.a = 1; }}},
        {"hidden and shown again",
         {[](Scene& s) { s.box->SetActive(false); }, [](Scene& s) { s.box->SetActive(true); }}},
        {"slides under another and out",
         {[](Scene& s) {
              s.box->SetAnchoredPosition({-60, -40});
          },
          [](Scene& s) {
              s.box->SetAnchoredPosition({60, 40});
          },
          [](Scene& s) {
              s.box->SetAnchoredPosition({-250, -400});
          }}},
        {"turns and grows",
         {[](Scene& s) { s.disc->rotation = 30, s.box->rotation = -20; },
          [](Scene& s) {
              s.box->localScale = {1.7f, 1.7f};
          },
          [](Scene& s) {
              s.box->rotation = 0, s.box->localScale = {1, 1}, s.disc->rotation = 0;
          }}},
        {"a text grows and shrinks",
         {[](Scene& s) { s.label->GetText()->text = "Level 12 of many more"; },
          [](Scene& s) { s.label->GetText()->text = "Go"; },
          [](Scene& s) { s.label->GetText()->text = "1234"; },
          [](Scene& s) { s.label->GetText()->text = "1284"; }}},  // one digit, the same sheet
        {"the drawing order swaps",
         {[](Scene& s) {
              s.box->SetAnchoredPosition({0, 0});
          },
          [](Scene& s) { s.disc->SetAsLastSibling(); }, [](Scene& s) { s.box->SetAsLastSibling(); }}},
        {"fades over an opaque box, then over the backdrop seen through",
         {[](Scene& s) {
              s.box->SetSize({704, 704});  // edges on whole pixels
              s.box->SetAnchoredPosition({0, 0});
              s.disc->SetAsLastSibling();
          },
          [](Scene& s) { s.disc->GetImage()->color.a = 0.5f; },
          [](Scene& s) { s.box->GetImage()->color.a = 0.6f, s.back->GetImage()->color.a = 0.7f; },
          [](Scene& s) { s.disc->GetImage()->color.a = 1; },
          [](Scene& s) {
              s.box->GetImage()->color.a = s.back->GetImage()->color.a = 1;
              s.box->SetSize({200, 120});
              s.box->SetAnchoredPosition({-250, -400});
          }}},
        {"one removed, one added where it was",
         {[](Scene& s) {
              Element& e = s.disc->Parent()->CreateChild("ring");
              e.SetSize({150, 150});
              e.SetAnchoredPosition({30, 30});
              e.AddImage(&kDisc).color = {0.1f, 0.9f, 0.4f, 0.7f};
              s.box->SetAnchoredPosition({-250, -400});
          },
          [](Scene& s) { s.disc->SetActive(false); }, [](Scene& s) { s.disc->SetActive(true); }}},
    };
    // Resized, a label is drawn from a passing raster size until it has held
    // still a while, then sharpens in place with nothing else changing.
    Case settles{"grows, then holds still", {[](Scene& s) {
                     s.label->GetText()->fontSize = 110;
                     s.disc->localScale = {1.3f, 1.3f};
                 }}};
    settles.steps.resize(RasterSize::kSettleFrames + 2, [](Scene&) {});
    cases.push_back(settles);
    ASSERT_TRUE(SamePixels());
    for (const Case& c : cases)
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i](s);
            EXPECT_TRUE(SamePixels()) << c.what << ", step " << i + 1;
        }
}

// A row of discs and tiles in turn draws as two runs, one per texture; a disc
// laid over a tile keeps its place after it, and the picture stays the same.
TEST_P(PartialRedrawTest, PiecesApartDrawInRunsOfOneTexture) {
    std::vector<Element*> row;
    for (int i = 0; i < 6; ++i) {
        Element& e = engine.ScreenRoot().CreateChild("piece");
        e.SetSize({60, 60});
        e.SetAnchoredPosition({-240.f + 64 * i, -650});
        e.AddImage(i % 2 ? &kTile : &kDisc).color = {0.3f + 0.1f * i, 0.9f, 0.4f, 1};
        row.push_back(&e);
    }
    Element& over = engine.ScreenRoot().CreateChild("over");
    over.SetSize({60, 60});
    over.SetAnchoredPosition({-240.f + 64 * 5 + 20, -650});
    over.AddImage(&kDisc).color = {1, 0.2f, 0.6f, 1};
    ASSERT_TRUE(SamePixels());
    std::vector<TreeRenderer::Copy> copies;
    ASSERT_TRUE(RecordFrame(copies, true));
    // Each run is where the texture changes from the copy before.
    const float piecePx = 60 * (engine.RootToScreen({1, 0}).x - engine.RootToScreen({0, 0}).x);
    std::vector<const SDL_Texture*> runs;
    for (const auto& c : copies)
        if (std::abs(c.w - piecePx) < 0.5f && (runs.empty() || runs.back() != c.texture))
            runs.push_back(c.texture);
    ASSERT_EQ(runs.size(), 3u);  // the discs, the tiles, then the disc over the last tile
    EXPECT_EQ(runs[0], runs[2]);
    over.SetAnchoredPosition({-240.f + 64 * 5 - 20, -650});
    EXPECT_TRUE(SamePixels());
}

// Changes all round a still middle (a board's cats falling round a few that
// stay) redraw as one region: no two of them share a pass cheaply, all do.
TEST_P(PartialRedrawTest, ChangesRoundAStillMiddleRedrawAsOneRegion) {
    const float px = engine.RootToScreen({1, 0}).x - engine.RootToScreen({0, 0}).x;
    ASSERT_NEAR(px, 0.25f, 0.01f);  // the bars' sizes below are for this scale
    struct Bar {
        float x, y, w, h;
    };
    std::vector<Element*> ring;
    for (const Bar& b :
         {Bar{0, 400, 960, 160}, Bar{0, -400, 960, 160}, Bar{-400, 0, 160, 640}, Bar{400, 0, 160, 640}}) {
        Element& e = engine.ScreenRoot().CreateChild("bar");
        e.SetSize({b.w, b.h});
        e.SetAnchoredPosition({b.x, b.y});
        e.AddImage().color = {0.2f, 0.8f, 0.3f, 1};
        ring.push_back(&e);
    }
    ASSERT_TRUE(SamePixels());
    for (Element* e : ring) e->GetImage()->color = {0.9f, 0.5f, 0.1f, 1};
    std::vector<TreeRenderer::Copy> copies;
    ASSERT_TRUE(RecordFrame(copies, false));
    // The backdrop is copied once for each region redrawn.
    const auto passes = std::count_if(copies.begin(), copies.end(), [](const TreeRenderer::Copy& c) {
        return c.w > kW - 0.5f && c.h > kH - 0.5f;
    });
    EXPECT_EQ(passes, 1);
}

// Prices down a list, each beside its icon: every digit of every price draws
// from one texture, so the kept picture draws the icons in one run and all
// the prices in another.
TEST_P(PartialRedrawTest, NumbersOfOneLookDrawInOneRun) {
    for (Element* e : {s.back, s.disc, s.box, s.label}) e->SetActive(false);
    const char* prices[] = {"250", "200", "1350"};
    for (int i = 0; i < 3; ++i) {
        const float y = 500.f - 400.f * float(i);
        Element& icon = engine.ScreenRoot().CreateChild("icon");
        icon.SetSize({120, 120});
        icon.SetAnchoredPosition({-300, y});
        icon.AddImage(&kDisc).color = {1, 0.8f, 0.2f, 1};
        Element& label = engine.ScreenRoot().CreateChild("price");
        label.SetSize({500, 140});
        label.SetAnchoredPosition({150, y});
        label.AddText(prices[i], 100).outline = 6;
    }
    ASSERT_TRUE(SamePixels());
    std::vector<TreeRenderer::Copy> copies;
    ASSERT_TRUE(RecordFrame(copies, true));
    int runs = 0;
    for (std::size_t i = 0; i < copies.size(); ++i)
        runs += i == 0 || copies[i].texture != copies[i - 1].texture;
    EXPECT_EQ(runs, 2);
}

// A number popping in is drawn from its sheet made at rest, scaled up and
// filtered: each digit shows what its own raster would there, with nothing
// taken from the digits beside it in the sheet, at its own width.
TEST_P(PartialRedrawTest, DigitsFromTheSheetShowTheirOwnRasters) {
    for (Element* e : {s.back, s.disc, s.box, s.label}) e->SetActive(false);
    Element& number = engine.ScreenRoot().CreateChild("number");
    number.SetSize({1000, 300});
    number.localScale = {2.3f, 2.3f, 1};
    const std::string digits = "4719";
    Text& t = number.AddText(digits, 160);  // 40 px at rest in this window
    t.outline = 8;                          // 2 px
    t.color = Color::Rgb(0xffe040);
    t.outlineColor = Color::Rgb(0x402080);
    whole.tree->SetBackgroundRasters(true);
    std::vector<TreeRenderer::Copy> copies;
    whole.tree->RecordCopies(&copies);
    const std::vector<Uint32> drawn = Frame(whole);
    whole.tree->RecordCopies(nullptr);
    ASSERT_EQ(copies.size(), 2 * digits.size());  // the outlines, then the fills
    ASSERT_GT(copies[0].w, 1.5f * float(copies[0].texW)) << "drawn scaled";

    // The same copies, each from the raster its digit has on its own.
    TextCache own(whole.renderer, FontFiles::InFolder(std::string(WP_BINARY_DIR) + "/assets/fonts"), true);
    SDL_SetRenderDrawColor(whole.renderer, 0, 0, 0, 255);
    SDL_RenderClear(whole.renderer);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const bool outline = i < digits.size();
        const TextCache::Request digit{
            std::string_view(&digits[i % digits.size()], 1), 40, 0, 2, t.bold, TextAlign::Left};
        own.Make(digit);  // at exactly this size, not a ladder's
        const TextCache::Rendered* r = own.Get(digit, this);
        ASSERT_TRUE(r && r->outline);
        SDL_Texture* tex = outline ? r->outline : r->fill;
        const TreeRenderer::Copy& c = copies[i];
        EXPECT_EQ(c.texW, r->w + (outline ? 4 : 0)) << i;
        EXPECT_EQ(c.texH, r->h + (outline ? 4 : 0)) << i;
        const Color tint = outline ? t.outlineColor : t.color;
        SDL_SetTextureColorMod(tex, Uint8(tint.r * 255 + 0.5f), Uint8(tint.g * 255 + 0.5f),
                               Uint8(tint.b * 255 + 0.5f));
        SDL_SetTextureAlphaMod(tex, 255);
        const SDL_FRect dst{c.x, c.y, c.w, c.h};
        SDL_RenderCopyExF(whole.renderer, tex, nullptr, &dst, c.angle, nullptr, SDL_FLIP_NONE);
    }
    std::vector<Uint32> alone(drawn.size());
    SDL_RenderReadPixels(whole.renderer, nullptr, SDL_PIXELFORMAT_RGB888, alone.data(), kW * 4);
    SDL_RenderPresent(whole.renderer);
    int worst = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i)
        for (int shift : {0, 8, 16})
            worst = std::max(worst, std::abs(int(drawn[i] >> shift & 0xff) - int(alone[i] >> shift & 0xff)));
    EXPECT_LE(worst, 24);  // a digit one texel off its cell differs by over 150
}

TEST_P(PartialRedrawTest, RedrawsOnlyWhatChanged) {
    ASSERT_TRUE(SamePixels());
    EXPECT_EQ(Redrawn(), kW * kH);  // the first picture is drawn whole
    ASSERT_TRUE(SamePixels());
    EXPECT_EQ(Redrawn(), 0);
    s.box->SetAnchoredPosition({-240, -400});
    ASSERT_TRUE(SamePixels());
    // The box's old and new places, a few pixels wider: a small part of the screen.
    EXPECT_GT(Redrawn(), 0);
    EXPECT_LT(Redrawn(), kW * kH / 20);
    kept.tree->DamageAll();
    ASSERT_TRUE(SamePixels());
    EXPECT_EQ(Redrawn(), kW * kH);
}

INSTANTIATE_TEST_SUITE_P(Kept, PartialRedrawTest,
                         ::testing::Values(TreeRenderer::Keep::Texture, TreeRenderer::Keep::Target),
                         [](const auto& info) {
                             return info.param == TreeRenderer::Keep::Texture ? "InATexture" : "OnTheWindow";
                         });

}  // namespace
}  // namespace wp

// Draws small trees with the software renderer and reads the pixels back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "content/art/SpriteLibrary.h"
#include "engine/Engine.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/RasterSize.h"

namespace wp {
namespace {

FontFiles TestFonts() {
    return FontFiles::InFolder(std::string(WP_BINARY_DIR) + "/assets/fonts");
}

const Sprite kDisc{"disc", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
<circle cx="50" cy="50" r="48" fill="#ffffff"/></svg>)svg",
                   1.f};
const Sprite kSquare{"square", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
<rect width="100" height="100" fill="#ffffff"/></svg>)svg",
                     1.f};

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

class TreeRendererTest : public ::testing::Test {
  protected:
    void Screen(int w, int h) {
        engine.SetScreen(w, h);
        canvas = std::make_unique<Offscreen>(w, h, TestFonts());
        ASSERT_TRUE(canvas->Ok()) << canvas->Error();
    }
    void SetUp() override { Screen(1080, 1920); }

    Element& Box(Vec2 at, Vec2 size, Color color, const Sprite* sprite = nullptr) {
        Element& e = engine.ScreenRoot().CreateChild("box");
        e.SetSize(size);
        e.SetAnchoredPosition(at);
        e.AddImage(sprite).color = color;
        return e;
    }
    // The pixel drawn where the root-frame point lands.
    Rgb At(Vec2 root) {
        Vec2 p = engine.RootToScreen(root);
        SDL_Surface* s = canvas->Surface();
        auto* row = static_cast<const Uint8*>(s->pixels) + int(p.y) * s->pitch;
        Uint8 r, g, b, a;
        SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[int(p.x)], s->format, &r, &g, &b, &a);
        return {r, g, b};
    }
    void Draw() { canvas->Draw(engine); }
    // A hidden panel: a blue square with an outlined title, a score and a disc.
    struct Panel {
        Element& root;
        Text& title;
    };
    Panel HiddenPanel() {
        Element& panel = engine.ScreenRoot().CreateChild("panel");
        panel.SetSize({800, 800});
        panel.AddImage(&kSquare).color = Color::Rgb(0x3366ff);
        Element& title = panel.CreateChild("title");
        title.SetSize({600, 120});
        title.SetAnchoredPosition({0, 250});
        Text& words = title.AddText("Well done \u2605", 72);
        words.outline = 4;
        Element& score = panel.CreateChild("score");
        score.SetSize({400, 100});
        score.AddText("1250", 80);
        Box({0, -250}, {200, 200}, Color::White(), &kDisc).SetParent(&panel);
        panel.SetActive(false);
        return {panel, words};
    }

    Engine engine;
    std::unique_ptr<Offscreen> canvas;
};

constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0};

TEST_F(TreeRendererTest, ImagesLandWhereTheTreeSays) {
    struct Case {
        const char* what;
        void (*setup)(Element&);
        Vec2 probe;
        Rgb expected;
    };
    // A 200x200 red box at the centre of the root frame.
    const Case cases[] = {
        {"inside", [](Element&) {}, {0, 0}, kRed},
        {"outside", [](Element&) {}, {0, 150}, kBlack},
        {"alpha zero draws nothing", [](Element& e) { e.GetImage()->color.a = 0; }, {0, 0}, kBlack},
        {"disabled image draws nothing", [](Element& e) { e.GetImage()->enabled = false; }, {0, 0}, kBlack},
        {"inactive element draws nothing", [](Element& e) { e.SetActive(false); }, {0, 0}, kBlack},
        {"horizontal fill keeps the left",
         [](Element& e) { e.GetImage()->fillAmount = 0.5f; },
         {-50, 0},
         kRed},
        {"horizontal fill drops the right",
         [](Element& e) { e.GetImage()->fillAmount = 0.5f; },
         {50, 0},
         kBlack},
        {"vertical fill keeps the bottom",
         [](Element& e) {
             e.GetImage()->fillMethod = FillMethod::Vertical;
             e.GetImage()->fillAmount = 0.5f;
         },
         {0, -50},
         kRed},
        {"vertical fill drops the top",
         [](Element& e) {
             e.GetImage()->fillMethod = FillMethod::Vertical;
             e.GetImage()->fillAmount = 0.5f;
         },
         {0, 50},
         kBlack},
        {"radial fill starts at the bottom, clockwise",
         [](Element& e) {
             e.GetImage()->fillMethod = FillMethod::Radial360;
             e.GetImage()->fillAmount = 0.25f;
         },
         {-60, -30},
         kRed},
        {"radial fill not yet past the left",
         [](Element& e) {
             e.GetImage()->fillMethod = FillMethod::Radial360;
             e.GetImage()->fillAmount = 0.25f;
         },
         {60, -30},
         kBlack},
        {"rotation turns the box", [](Element& e) { e.rotation = 45; }, {0, 130}, kRed},
        {"a scaled parent scales the child",
         [](Element& e) {
             e.localScale = {2, 2, 1};
         },
         {0, 150},
         kRed},
        {"pivot moves the box",
         [](Element& e) {
             e.pivot = {0, 0};
         },
         {150, 150},
         kRed},
    };
    for (const Case& c : cases) {
        Element& e = Box({0, 0}, {200, 200}, Color::Rgb(0xff0000));
        c.setup(e);
        Draw();
        EXPECT_EQ(At(c.probe), c.expected) << c.what;
        engine.DestroyNow(e);
    }
}

TEST_F(TreeRendererTest, LaterSiblingsDrawOverEarlierOnes) {
    Box({0, 0}, {200, 200}, Color::Rgb(0xff0000));
    Box({50, 0}, {200, 200}, Color::Rgb(0x0000ff));
    Draw();
    EXPECT_EQ(At({-80, 0}), kRed);
    EXPECT_EQ(At({0, 0}), (Rgb{0, 0, 255}));
}

TEST_F(TreeRendererTest, SpritesAreTintedAndRasterisedAtTheSizeOnScreen) {
    Screen(540, 960);  // half the reference: one canvas unit is half a pixel
    Element& e = Box({0, 0}, {200, 100}, Color::Rgb(0x00ff00), &kSquare);
    Draw();
    EXPECT_TRUE(canvas->Tree().Sprites().Has(kSquare, 100, 50));
    EXPECT_EQ(At({0, 0}), (Rgb{0, 255, 0}));
    e.GetImage()->color = Color::Rgb(0x0000ff, 0.5f);  // straight alpha over black
    Draw();
    Rgb half = At({0, 0});
    EXPECT_EQ(half.r, 0);
    EXPECT_NEAR(half.b, 128, 2);
}

TEST_F(TreeRendererTest, MirroredAndTurnedSpritesShowTheRightSide) {
    // Red on the left half, blue at the top right: every flip and turn tells.
    const Sprite halves{"halves", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
<rect width="5" height="10" fill="#ff0000"/><rect x="5" width="5" height="5" fill="#0000ff"/></svg>)svg",
                        1.f};
    constexpr Rgb kBlue{0, 0, 255};
    struct Case {
        const char* what;
        Vec3 scale;
        float rotation;
        Vec2 redAt, blueAt, emptyAt;
    };
    const Case cases[] = {
        {"as drawn", {1, 1, 1}, 0, {-50, 0}, {50, 50}, {50, -50}},
        {"mirrored left to right", {-1, 1, 1}, 0, {50, 0}, {-50, 50}, {-50, -50}},
        {"upside down", {1, -1, 1}, 0, {-50, 0}, {50, -50}, {50, 50}},
        {"turned a quarter anticlockwise", {1, 1, 1}, 90, {0, -50}, {-50, 50}, {50, 50}},
        {"mirrored and turned", {-1, 1, 1}, 90, {0, 50}, {-50, -50}, {50, -50}},
    };
    for (const Case& c : cases) {
        Element& e = Box({0, 0}, {200, 200}, Color::White(), &halves);
        e.localScale = c.scale;
        e.rotation = c.rotation;
        Draw();
        EXPECT_EQ(At(c.redAt), kRed) << c.what;
        EXPECT_EQ(At(c.blueAt), kBlue) << c.what;
        EXPECT_EQ(At(c.emptyAt), kBlack) << c.what;
        engine.DestroyNow(e);
    }
}

TEST_F(TreeRendererTest, ASpriteReplacedInPlaceIsDrawnAnew) {
    Sprite art{"swatch", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
<rect width="10" height="10" fill="#ff0000"/></svg>)svg",
               1.f};
    Box({0, 0}, {200, 200}, Color::White(), &art);
    Draw();
    EXPECT_EQ(At({0, 0}), kRed);
    art = Sprite{"swatch", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
<rect width="10" height="10" fill="#0000ff"/></svg>)svg",
                 1.f};  // as the sprite library's Add does
    Draw();
    EXPECT_EQ(At({0, 0}), (Rgb{0, 0, 255}));
}

TEST_F(TreeRendererTest, TextShowsAndShrinksToItsWidth) {
    Element& label = engine.ScreenRoot().CreateChild("label");
    label.SetSize({300, 120});
    label.AddText("A line far too long for this small box", 60).color = Color::Rgb(0xffffff);
    Draw();
    ASSERT_TRUE(canvas->Tree().Texts().HasFonts());
    TextCache::Request req{"A line far too long for this small box", 60, 300, 0, true, TextAlign::Center};
    const TextCache::Rendered* r = canvas->Tree().Texts().Get(req, &label);
    ASSERT_NE(r, nullptr);
    EXPECT_LE(r->w, 300);
    EXPECT_GT(r->w, 200);
    int lit = 0;
    for (float x = -150; x < 150; x += 3)
        lit += At({x, 0}).r > 128 || At({x, 8}).r > 128 || At({x, -8}).r > 128;
    EXPECT_GT(lit, 10);
    EXPECT_EQ(At({0, 100}), kBlack);
}

TEST_F(TreeRendererTest, SymbolsFallBackToAFaceThatHasThem) {
    TextCache& texts = canvas->Tree().Texts();
    ASSERT_TRUE(texts.HasFonts());
    // Comfortaa has neither stars nor notes: without the fallback both would come
    // out as its same missing-glyph box, so they would measure the same.
    const TextCache::Rendered* stars =
        texts.Get({"\u2605\u2605\u2605\u2605", 80, 0, 0, true, TextAlign::Center}, this);
    ASSERT_NE(stars, nullptr);
    int starWidth = stars->w;
    const TextCache::Rendered* notes =
        texts.Get({"\u266a\u266a\u266a\u266a", 80, 0, 0, true, TextAlign::Center}, this);
    ASSERT_NE(notes, nullptr);
    EXPECT_NE(starWidth, notes->w);
}

// Everything a screen does at rest and in its loops, drawn frame after frame:
// once every size the loops pass through has been seen, no frame makes a texture.
TEST_F(TreeRendererTest, SteadyStateCreatesNoTextures) {
    Screen(540, 960);
    Element& spinner = Box({-200, 0}, {220, 220}, Color::White(), &kDisc);
    engine.Tweens().Rotate(spinner, -360, 2).SetEase(Ease::Linear).SetLoops(-1);
    Element& pulser = Box({200, 0}, {220, 220}, Color::Rgb(0xff8800), &kDisc);
    engine.Tweens().Scale(pulser, 1.3f, 1).SetEase(Ease::InOutSine).SetLoops(-1);
    Element& label = engine.ScreenRoot().CreateChild("label");
    label.SetSize({600, 100});
    label.SetAnchoredPosition({0, 300});
    label.AddText("Score 12600 \u2605", 64).outline = 4;
    engine.Tweens().Scale(label, 1.15f, 0.5f).SetLoops(-1);
    Box({0, -300}, {800, 60}, Color::Rgb(0x3366ff));  // no sprite: a tinted rect

    auto runFrames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            engine.Frame(1.0f / 60.0f);
            Draw();
        }
    };
    runFrames(600);
    std::uint64_t warmed = canvas->Tree().TextureCreations();
    EXPECT_GT(warmed, 3u);
    runFrames(300);
    EXPECT_EQ(canvas->Tree().TextureCreations(), warmed);
    // Bounded while warming up too: a handful of sizes, not one per frame.
    EXPECT_LT(warmed, 200u);
}

// Pooled pieces pop in one after another on the same scale tween, each first
// seen at whatever size its first frame has: once the first has played, the
// next finds its rasters made and makes none of its own.
TEST_F(TreeRendererTest, APooledPieceThatPopsInLikeTheLastMakesNoTextures) {
    Screen(540, 960);
    auto popIn = [&](Element& piece, float delay) {
        piece.localScale = {0, 0, 1};
        engine.Tweens().Delay(piece, delay).OnComplete([this, &piece] {
            engine.Tweens().Scale(piece, 1.5f, 1.0f).SetEase(Ease::OutQuad);
        });
        for (int i = 0; i < 90; ++i) {
            engine.Frame(1.0f / 60.0f);
            Draw();
        }
    };
    Element& first = Box({0, 0}, {120, 160}, Color::White(), &kDisc);
    popIn(first, 0);
    first.SetActive(false);
    std::uint64_t made = canvas->Tree().TextureCreations();
    // The next one starts a frame and a half later than the first did, so its
    // first frames fall on other sizes.
    Element& second = Box({0, 0}, {120, 160}, Color::White(), &kDisc);
    popIn(second, 0.025f);
    EXPECT_EQ(canvas->Tree().TextureCreations(), made);
}

// A number is drawn digit by digit; laid out as a run, it must stand where the
// whole line's texture would: as wide, and centred in its box the same way.
TEST_F(TreeRendererTest, ADigitRunStandsWhereTheWholeNumberWould) {
    ASSERT_TRUE(canvas->Tree().Texts().HasFonts());
    Element& label = engine.ScreenRoot().CreateChild("label");
    label.SetSize({700, 160});
    label.SetAnchoredPosition({100, 0});
    Text& t = label.AddText("3141592", 110);
    t.color = Color::White();
    Draw();
    // The lit columns and rows of the run.
    SDL_Surface* s = canvas->Surface();
    int left = s->w, right = -1, top = s->h, bottom = -1;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            if (r < 128) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, left) << "the number drew";
    TextCache::Request whole{"3141592", 110, 700, 0, t.bold, t.align};
    const TextCache::Rendered* r = canvas->Tree().Texts().Get(whole, this);
    ASSERT_NE(r, nullptr);
    Vec2 centre = engine.RootToScreen({100, 0});
    EXPECT_NEAR(right - left + 1, r->w, 0.06 * r->w) << "as wide as the whole line, up to kerning";
    EXPECT_LE(right - left + 1, r->w + 2) << "never wider than its line";
    EXPECT_NEAR((left + right) / 2.0, centre.x, 3.0) << "centred as the line is";
    EXPECT_LT(bottom - top + 1, r->h) << "within the line's height";
    EXPECT_NEAR((top + bottom) / 2.0, centre.y, r->h * 0.25);
}

// A number too wide for its box shrinks until it fits, so it asks for two
// sizes each frame; still it settles on rasters of the size it is drawn at.
TEST_F(TreeRendererTest, ANumberShrunkToItsBoxSettlesOnItsOwnSize) {
    ASSERT_TRUE(canvas->Tree().Texts().HasFonts());
    Element& label = engine.ScreenRoot().CreateChild("label");
    label.SetSize({300, 120});
    label.AddText("2147483647", 80).outline = 4;
    for (int i = 0; i < 3 * int(RasterSize::kSettleFrames); ++i) {
        engine.Frame(1.0f / 60.0f);
        Draw();
    }
    EXPECT_FALSE(canvas->Tree().Texts().Settling());
    int left = canvas->Surface()->w, right = -1;
    for (float x = -300; x < 300; x += 1)
        if (At({x, 0}).r > 128 || At({x, 10}).r > 128)
            left = std::min(left, int(x)), right = std::max(right, int(x));
    EXPECT_GE(left, -150);
    EXPECT_LE(right, 150);
}

// The first screen's sprites and texts are made on worker threads before the
// renderer exists; drawn with them, the frame is the one drawn without.
TEST_F(TreeRendererTest, AFramePreparedBeforeItsRendererDrawsTheSame) {
    static const SpriteLibrary library;
    const Sprite& tray = library.Get("board_tray");  // large enough to be banded
    Box({0, 0}, {1080, 1080}, Color::White(), &tray);
    Box({-200, 300}, {220, 220}, Color::Rgb(0xff8800), &kDisc);
    Element& label = engine.ScreenRoot().CreateChild("label");
    label.SetSize({600, 100});
    label.AddText("Score \u2605", 64).outline = 4;
    Element& number = engine.ScreenRoot().CreateChild("number");
    number.SetSize({400, 100});
    number.SetAnchoredPosition({0, -300});
    number.AddText("12600", 80);

    TreeRenderer::Prepared early = TreeRenderer::Prepare(engine, TestFonts());
    ASSERT_TRUE(early.sprites && early.texts);
    Offscreen prepared(1080, 1920, TestFonts());
    prepared.Tree().Adopt(std::move(early));
    prepared.Draw(engine);
    Draw();

    SDL_Surface *a = prepared.Surface(), *b = canvas->Surface();
    ASSERT_EQ(a->pitch, b->pitch);
    long differ = 0;
    for (int y = 0; y < a->h; ++y)
        differ += std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                              static_cast<Uint8*>(b->pixels) + y * b->pitch, a->w * 4) != 0;
    EXPECT_EQ(differ, 0);
    // Nothing was made twice: the prepared renderer holds no more than the other made at its draw.
    EXPECT_EQ(prepared.Tree().Sprites().Count(), canvas->Tree().Sprites().Count());
    EXPECT_EQ(prepared.Tree().Texts().Count(), canvas->Tree().Texts().Count());
    EXPECT_LE(prepared.Tree().TextureCreations(), canvas->Tree().TextureCreations());
}

// After a screen loads and the background has made its rasters, a panel that
// waited hidden (faded out, its label switched off) shows without a raster made
// on the main loop; without the background it would have made them on showing.
TEST_F(TreeRendererTest, APanelShownAfterTheBackgroundRastersMakesNone) {
    ASSERT_TRUE(canvas->Tree().Texts().HasFonts());
    Box({0, 600}, {300, 300}, Color::White(), &kDisc);
    // Its disc is another size of a shown sprite.
    auto [panel, words] = HiddenPanel();
    words.color.a = 0;  // fades in with the panel

    canvas->Tree().SetBackgroundRasters(true);
    Draw();
    const std::uint64_t beforeWarm = canvas->Tree().TextureCreations();
    for (int frame = 0; canvas->Tree().Warm(engine); ++frame) {
        ASSERT_LT(frame, 2000) << "the background finishes";
        SDL_Delay(1);
    }
    EXPECT_GT(canvas->Tree().TextureCreations(), beforeWarm) << "the hidden panel was made in the background";

    const std::uint64_t warmed = canvas->Tree().TextureCreations();
    panel.SetActive(true);
    words.color.a = 1;
    engine.Frame(1.0f / 60.0f);
    Draw();
    EXPECT_EQ(canvas->Tree().TextureCreations(), warmed);
}

// A panel pops in on a scale tween that overshoots, its picture, label and
// number drawn at a new size every frame: with the background on, those frames
// draw the rest rasters scaled and make none on the main loop, and a size held
// still afterwards gets its own raster from the background.
TEST_F(TreeRendererTest, APanelPoppingInOnAScaleTweenMakesNoRasterWhileDrawn) {
    ASSERT_TRUE(canvas->Tree().Texts().HasFonts());
    Element& panel = HiddenPanel().root;

    TreeRenderer& tree = canvas->Tree();
    tree.SetBackgroundRasters(true);
    Draw();
    for (int frame = 0; tree.Warm(engine); ++frame) {
        ASSERT_LT(frame, 2000) << "the background finishes";
        SDL_Delay(1);
    }
    panel.localScale = {0.3f, 0.3f, 1};
    panel.SetActive(true);
    engine.Tweens().Scale(panel, 1.f, 0.5f).SetEase(Ease::OutBack);
    std::uint64_t onMainLoop = 0;
    for (int i = 0; i < 40; ++i) {  // the tween and a while after it, overshoot included
        engine.Frame(1.0f / 60.0f);
        const std::uint64_t before = tree.TextureCreations();
        Draw();
        onMainLoop += tree.TextureCreations() - before;
        tree.Warm(engine);
    }
    EXPECT_EQ(onMainLoop, 0u);

    // Left at another size, the panel is made sharp at it by the background.
    panel.localScale = {1.25f, 1.25f, 1};
    for (int frame = 0; frame < 60 || tree.Warm(engine); ++frame) {
        ASSERT_LT(frame, 2000) << "the background finishes";
        engine.Frame(1.0f / 60.0f);
        const std::uint64_t before = tree.TextureCreations();
        Draw();
        onMainLoop += tree.TextureCreations() - before;
        SDL_Delay(1);
    }
    EXPECT_EQ(onMainLoop, 0u);
    EXPECT_TRUE(tree.Sprites().Has(kSquare, 1000, 1000)) << "the panel's size held still";
    Draw();
    EXPECT_FALSE(tree.Settling());
}

// The change to a new screen keeps the last picture up while the new screen's
// rasters are made on worker threads, at their rest sizes; its first drawn frame then makes none.
TEST_F(TreeRendererTest, ANewScreenWaitsBehindTheLastPictureForItsRasters) {
    ASSERT_TRUE(canvas->Tree().Texts().HasFonts());
    static const SpriteLibrary library;
    const Sprite& tray = library.Get("board_tray");
    engine.RegisterScreen(0, [](Engine&, Element& root) {
        Element& e = root.CreateChild("home");
        e.SetSize({300, 300});
        e.AddImage(&kDisc);
    });
    engine.RegisterScreen(1, [&tray](Engine&, Element& root) {
        Element& board = root.CreateChild("board");
        board.SetSize({1080, 1080});
        board.AddImage(&tray);
        Element& label = root.CreateChild("label");
        label.SetSize({600, 100});
        label.SetAnchoredPosition({0, 700});
        label.AddText("Level 12 \u2605", 64).outline = 4;
        Element& cat = root.CreateChild("cat");  // pops in on a scale tween: drawn from its rest raster
        cat.SetSize({160, 160});
        cat.SetAnchoredPosition({0, -700});
        cat.AddImage(&kSquare);
        cat.localScale = {0.2f, 0.2f, 1};
    });
    TreeRenderer& tree = canvas->Tree();
    tree.SetBackgroundRasters(true);
    engine.LoadScreenNow(0);
    ASSERT_TRUE(tree.Ready(engine)) << "the first screen is not held back";
    Draw();
    while (tree.Warm(engine)) SDL_Delay(1);

    engine.LoadScreenNow(1);
    int held = 0;
    while (!tree.Ready(engine)) {
        ++held;
        SDL_Delay(16);  // a frame apart, as the loop calls it
    }
    EXPECT_GT(held, 0) << "the new screen waited for its rasters";
    const std::uint64_t sprites = tree.Sprites().Creations();
    Draw();
    EXPECT_EQ(tree.Sprites().Creations(), sprites) << "its first frame rasterised nothing";
    EXPECT_TRUE(tree.Ready(engine));
}

}  // namespace
}  // namespace wp

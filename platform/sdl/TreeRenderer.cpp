#include "platform/sdl/TreeRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "engine/Log.h"
#include "engine/PictureDigest.h"

namespace wp {

namespace {

constexpr float kPi = 3.14159265358979f;

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// The root frame (y up, centred) to screen pixels (y down), read off the engine.
Affine RootToScreen(const Engine& engine) {
    Vec2 o = engine.RootToScreen({0, 0});
    Vec2 ex = engine.RootToScreen({1, 0}) - o, ey = engine.RootToScreen({0, 1}) - o;
    return {ex.x, ex.y, ey.x, ey.y, o.x, o.y};
}

// How a local axis-aligned box lands on screen: the screen-space lengths of
// its axes, the clockwise angle of its x axis, and whether it is mirrored.
struct Placement {
    float pxPerUnitX, pxPerUnitY, angle;
    bool mirrored;
};

Placement Place(const Affine& m) {
    // Texture rows run down the box: local +y is the texture's -v.
    float ux = m.a, uy = m.b, vx = -m.c, vy = -m.d;
    return {Length(ux, uy), Length(vx, vy), std::atan2(uy, ux) * 180.f / kPi, ux * vy - uy * vx < 0};
}

void Tint(SDL_Texture* tex, Color c) {
    SDL_SetTextureColorMod(tex, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(tex, Byte(c.a));
}

int Px(float v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

// Copies a texture (or a part of it) onto the local box [x0,x1] x [y0,y1].
void TreeRenderer::CopyBox(SDL_Texture* tex, const SDL_Rect* src, const Affine& m, float x0, float y0,
                           float x1, float y1) {
    if (dry_) {
        NoteDryTexture(tex);
        if (src)
            for (int v : {src->x, src->y, src->w, src->h}) dryDigest_->Add(std::uint64_t(v));
        return Extend(m, x0, y0, x1, y1);
    }
    if (region_ && !Lands(m, x0, y0, x1, y1, *region_)) return;  // a draw of its own, for no pixel
    Placement p = Place(m);
    Vec2 c = m.Apply({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f});
    float w = (x1 - x0) * p.pxPerUnitX, h = (y1 - y0) * p.pxPerUnitY;
    SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    SDL_RenderCopyExF(renderer_, tex, src, &dst, p.angle, nullptr,
                      p.mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    if (record_) {
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        Uint8 alpha = 255;
        SDL_GetTextureAlphaMod(tex, &alpha);
        record_->push_back(
            {src ? src->w : tw, src ? src->h : th, dst.x, dst.y, dst.w, dst.h, p.angle, alpha, tex});
    }
}

void TreeRenderer::NoteDryTexture(SDL_Texture* tex) {
    // The rasters drawn are part of the look: a passing ladder size replaced by the exact one.
    dryDigest_->Add(reinterpret_cast<std::uintptr_t>(tex));
    if (!dryTexture_) dryTexture_ = tex;
    dryMixed_ = dryMixed_ || dryTexture_ != tex;
}

bool TreeRenderer::Lands(const Affine& m, float x0, float y0, float x1, float y1, const Box& region) {
    float lx = std::numeric_limits<float>::max(), ly = lx, hx = std::numeric_limits<float>::lowest(), hy = hx;
    for (Vec2 corner : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x0, y1}, Vec2{x1, y1}}) {
        Vec2 p = m.Apply(corner);
        lx = std::min(lx, p.x), ly = std::min(ly, p.y), hx = std::max(hx, p.x), hy = std::max(hy, p.y);
    }
    // A pixel more on each side, as the element's own box has.
    return Box{int(std::floor(lx)) - 1, int(std::floor(ly)) - 1, int(std::ceil(hx)) + 1,
               int(std::ceil(hy)) + 1}
        .Overlaps(region);
}

// Widens the box being measured by where a local box lands, turned or not.
void TreeRenderer::Extend(const Affine& m, float x0, float y0, float x1, float y1) {
    for (Vec2 corner : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x0, y1}, Vec2{x1, y1}}) {
        Vec2 p = m.Apply(corner);
        boxX0_ = std::min(boxX0_, p.x);
        boxY0_ = std::min(boxY0_, p.y);
        boxX1_ = std::max(boxX1_, p.x);
        boxY1_ = std::max(boxY1_, p.y);
    }
}

TreeRenderer::TreeRenderer(SDL_Renderer* renderer, const FontFiles& fonts, bool smooth)
    : renderer_(renderer), fonts_(fonts), sprites_(renderer, smooth), texts_(renderer, fonts, smooth) {}

TreeRenderer::~TreeRenderer() {
    if (canvas_) SDL_DestroyTexture(canvas_);
}

void TreeRenderer::SetKeepPicture(Keep where) {
    // The software renderer's scaled copies sample differently when clipped, so
    // a region redrawn there would not match the picture around it.
    SDL_RendererInfo info{};
    const bool clipsExactly =
        SDL_GetRendererInfo(renderer_, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
    keep_ = clipsExactly && (where != Keep::Texture || (info.flags & SDL_RENDERER_TARGETTEXTURE))
                ? where
                : Keep::None;
    damageAll_ = true;
    if (keep_ != Keep::Texture && canvas_) SDL_DestroyTexture(std::exchange(canvas_, nullptr));
}

Affine TreeRenderer::Screen(const Engine& engine, const Affine& output) {
    return RootToScreen(engine).Then(output);
}

void TreeRenderer::SetOutput(float scale, Vec2 offset) {
    Affine next{scale, 0, 0, scale, offset.x, offset.y};
    if (next.a == output_.a && next.tx == output_.tx && next.ty == output_.ty) return;
    output_ = next;
    outputChanged_ = true;
}

void TreeRenderer::Draw(Engine& engine) {
    Affine screen = Screen(engine, output_);
    canvasPx_ = Place(screen).pxPerUnitY;
    PrepareScreen(engine, screen);
    if (keep_ != Keep::None)
        DrawKept(engine, screen);
    else
        DrawWhole(engine, screen);
    sprites_.EndFrame();
    texts_.EndFrame();
}

void TreeRenderer::DrawWhole(Engine& engine, const Affine& screen) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    engine.ForEachVisible([&](Element& e) { DrawElement(e, e.LocalToRoot().Then(screen)); });
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    redrawnPixels_ = std::int64_t(w) * h;
}

void TreeRenderer::PrepareScreen(Engine& engine, const Affine& screen) {
    if (engine.CurrentScreen() == lastScreen_ && !std::exchange(outputChanged_, false)) return;
    // A new screen (or a new window size): its sprites rasterised side by side before the first draw.
    lastScreen_ = engine.CurrentScreen();
    damageAll_ = true;
    std::vector<SpriteCache::Request> wanted;
    std::vector<TextCache::Request> texts;
    if (background_) {
        planWarm_ = true;
        ShownAtRest(engine, wanted, texts);
        texts.clear();  // made as they are drawn
    } else {
        wanted = SpritesShown(engine, screen);
        AddKeptAtRest(engine, screen, wanted, texts);
    }
    if (!texts.empty())
        if (auto batch = TextCache::StartBatch(fonts_, texts)) texts_.Adopt(std::move(batch));
    sprites_.Prefetch(wanted);
}

void TreeRenderer::DrawElement(Element& e, const Affine& m) {
    if (e.GetImage()) DrawImage(e, m);
    if (e.GetText()) DrawText(e, m);
    for (auto& c : e.Components())
        if (auto* fx = dynamic_cast<const ParticleEffect*>(c.get());
            fx && fx->Enabled() && fx->AliveCount() > 0)
            DrawParticles(*fx, m);
}

void TreeRenderer::Collect(Engine& engine, const Affine& screen) {
    drawn_.clear();
    dry_ = true;
    engine.ForEachVisible([&](Element& e) {
        const Affine m = e.LocalToRoot().Then(screen);
        boxX0_ = boxY0_ = std::numeric_limits<float>::max();
        boxX1_ = boxY1_ = std::numeric_limits<float>::lowest();
        PictureDigest d;
        dryDigest_ = &d;
        dryTexture_ = nullptr;
        dryMixed_ = false;
        dryCover_ = {};
        // Measured as drawn, so the caches also see it used this frame.
        DrawElement(e, m);
        if (boxX0_ > boxX1_) return;  // draws nothing
        d.AddOwn(e);
        for (float f : {m.a, m.b, m.c, m.d, m.tx, m.ty, e.RectSize().x, e.RectSize().y}) d.AddFloat(f);
        // A pixel more on each side, against rounding where a corner falls on a pixel's edge.
        Box box{int(std::floor(boxX0_)) - 1, int(std::floor(boxY0_)) - 1, int(std::ceil(boxX1_)) + 1,
                int(std::ceil(boxY1_)) + 1};
        box = {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, canvasW_),
               std::min(box.y1, canvasH_)};
        // A hair wider, against the copies' own rounding where an edge falls on a centre.
        constexpr float kIn = 0.5f + 1e-2f, kOut = 0.5f - 1e-2f;
        const Box pixels{int(std::ceil(boxX0_ - kIn)), int(std::ceil(boxY0_ - kIn)),
                         int(std::floor(boxX1_ - kOut)) + 1, int(std::floor(boxY1_ - kOut)) + 1};
        if (!box.Empty())
            drawn_.push_back(
                {&e, m, d.Value(), box, -1, dryMixed_ ? nullptr : dryTexture_, dryCover_, pixels, -1});
    });
    dry_ = false;
    byElement_.resize(drawn_.size());
    for (std::size_t i = 0; i < byElement_.size(); ++i) byElement_[i] = int(i);
    std::sort(byElement_.begin(), byElement_.end(),
              [&](int a, int b) { return std::less<>{}(drawn_[a].element, drawn_[b].element); });
}

bool TreeRenderer::FindDamage() {
    damage_.clear();
    // Matched by address through both pictures' sorted indices.
    std::size_t i = 0, j = 0;
    while (i < byElement_.size() || j < lastByElement_.size()) {
        Drawn* now = i < byElement_.size() ? &drawn_[byElement_[i]] : nullptr;
        const Drawn* before = j < lastByElement_.size() ? &lastDrawn_[lastByElement_[j]] : nullptr;
        if (now && (!before || std::less<>{}(now->element, before->element))) {
            AddDamage(now->box);  // shown anew
            ++i;
        } else if (!now || std::less<>{}(before->element, now->element)) {
            AddDamage(before->box);  // gone
            ++j;
        } else {
            now->was = lastByElement_[j];
            if (now->digest != before->digest) {
                AddDamage(before->box);
                AddDamage(now->box);
            }
            ++i, ++j;
        }
    }
    // Elements that changed places in the drawing order cover each other anew.
    int last = -1;
    for (const Drawn& d : drawn_) {
        if (d.was < 0) continue;
        if (d.was < last) return false;
        last = d.was;
    }
    MergeDamage();
    return true;
}

void TreeRenderer::AddDamage(const Box& b) {
    if (!b.Empty()) damage_.push_back(b);
}

void TreeRenderer::MergeDamage() {
    // Two regions become one where their union costs no more than both with a
    // pass of its own (an element's old and new place, a row of bobbing cats);
    // past the cap, the cheapest pair merges.
    for (;;) {
        std::size_t bestA = 0, bestB = 0;
        std::int64_t bestGrowth = std::numeric_limits<std::int64_t>::max();
        for (std::size_t a = 0; a < damage_.size(); ++a)
            for (std::size_t b = a + 1; b < damage_.size(); ++b) {
                std::int64_t growth =
                    damage_[a].Union(damage_[b]).Area() - damage_[a].Area() - damage_[b].Area();
                if (growth < bestGrowth) bestGrowth = growth, bestA = a, bestB = b;
            }
        if (bestGrowth > kPassPixels && damage_.size() <= kMaxDamageRects) break;
        if (bestGrowth == std::numeric_limits<std::int64_t>::max()) break;
        damage_[bestA] = damage_[bestA].Union(damage_[bestB]);
        damage_.erase(damage_.begin() + std::ptrdiff_t(bestB));
    }
    // Pairs miss regions that tile a larger box between them (a board whose cats
    // fall round a few still ones): no two merge cheaply, all of them do.
    if (damage_.size() < 2) return;
    Box all = damage_.front();
    std::int64_t areas = 0;
    for (const Box& b : damage_) all = all.Union(b), areas += b.Area();
    if (all.Area() - areas <= kPassPixels * std::int64_t(damage_.size() - 1)) damage_.assign(1, all);
}

void TreeRenderer::DrawKept(Engine& engine, const Affine& screen) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w != canvasW_ || h != canvasH_) {
        canvasW_ = w, canvasH_ = h;
        damageAll_ = true;
        if (canvas_) SDL_DestroyTexture(std::exchange(canvas_, nullptr));
    }
    if (keep_ == Keep::Texture && !canvas_) {
        canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        damageAll_ = true;
        if (!canvas_) {
            // Without a texture to keep it in, the picture is drawn whole every time.
            Log::Error(std::string("Every frame drawn whole: ") + SDL_GetError());
            keep_ = Keep::None;
            return DrawWhole(engine, screen);
        }
        SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    }
    const bool whole = std::exchange(damageAll_, false);
    Collect(engine, screen);
    if (!FindDamage() || whole) damage_.assign(1, Box{0, 0, w, h});
    if (canvas_) SDL_SetRenderTarget(renderer_, canvas_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    redrawnPixels_ = 0;
    for (const Box& b : damage_) {
        DrawRegion(b);
        redrawnPixels_ += b.Area();
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (canvas_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
    }
    drawn_.swap(lastDrawn_);
    byElement_.swap(lastByElement_);
}

void TreeRenderer::DrawRegion(const Box& b) {
    const SDL_Rect clip{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
    SDL_RenderSetClipRect(renderer_, &clip);
    // Under the last element that paints the whole region opaque (a backdrop), nothing shows.
    std::size_t from = drawn_.size();
    while (from > 0 && !drawn_[from - 1].cover.Contains(b)) --from;
    if (from == 0)
        SDL_RenderFillRect(renderer_, &clip);
    else
        --from;
    runs_.clear();
    for (std::size_t i = from; i < drawn_.size(); ++i)
        if (drawn_[i].box.Overlaps(b)) JoinRun(int(i));
    region_ = &b;
    for (const Run& r : runs_)
        for (int i = r.first; i >= 0; i = drawn_[i].next) DrawElement(*drawn_[i].element, drawn_[i].toScreen);
    region_ = nullptr;
}

// An element moves back to the last run of its texture when it overlaps
// nothing drawn after that run: pixels apart, the order does not show.
void TreeRenderer::JoinRun(int index) {
    Drawn& d = drawn_[index];
    d.next = -1;
    auto overlaps = [&](const Run& r) {
        if (!r.bounds.Overlaps(d.pixels)) return false;
        for (int i = r.first; i >= 0; i = drawn_[i].next)
            if (drawn_[i].pixels.Overlaps(d.pixels)) return true;
        return false;
    };
    std::size_t k = d.texture ? runs_.size() : 0;
    while (k > 0 && runs_[k - 1].texture != d.texture && !overlaps(runs_[k - 1])) --k;
    if (k == 0 || runs_[k - 1].texture != d.texture)
        return runs_.push_back({d.texture, index, index, d.pixels});
    Run& r = runs_[k - 1];
    drawn_[r.last].next = index;
    r.last = index;
    r.bounds = r.bounds.Union(d.pixels);
}

std::vector<SpriteCache::Request> TreeRenderer::SpritesShown(Engine& engine, const Affine& screen) {
    std::vector<SpriteCache::Request> wanted;
    engine.ForEachVisible([&](Element& e) {
        int w = 0, h = 0;
        if (e.GetImage() && e.GetImage()->sprite && ImagePixels(e, e.LocalToRoot().Then(screen), w, h))
            wanted.push_back({e.GetImage()->sprite, w, h});
    });
    return wanted;
}

std::vector<TextCache::Request> TreeRenderer::TextsShown(Engine& engine, const Affine& screen) {
    std::vector<TextCache::Request> wanted;
    engine.ForEachVisible([&](Element& e) {
        TextCache::Request req{};
        if (e.GetText() && TextRequest(e, e.LocalToRoot().Then(screen), req)) wanted.push_back(AsAsked(req));
    });
    return wanted;
}

namespace {
// The pixel size of an element at its layout size, as kept-at-rest sprites are made.
bool RestPixels(const Element& e, float canvasPx, int& w, int& h) {
    const Vec2 size = e.RectSize();
    w = Px(size.x * canvasPx);
    h = Px(size.y * canvasPx);
    return w > 0 && h > 0;
}

template <typename F>
void WalkAll(Element& e, F& f) {
    f(e);
    for (auto& c : e.Children()) WalkAll(*c, f);
}
}  // namespace

void TreeRenderer::AddKeptAtRest(Engine& engine, const Affine& screen,
                                 std::vector<SpriteCache::Request>& sprites,
                                 std::vector<TextCache::Request>& texts) {
    const float canvasPx = Place(screen).pxPerUnitY;
    // Under a kept picture, at rest its pieces draw at their layout size.
    auto underKept = [&](Element& e) {
        int w = 0, h = 0;
        if (e.GetImage() && e.GetImage()->sprite && RestPixels(e, canvasPx, w, h))
            sprites.push_back({e.GetImage()->sprite, w, h});
        TextCache::Request req{};
        if (e.GetText() && TextRequest(e, e.LocalToRoot().Then(screen), req)) texts.push_back(AsAsked(req));
    };
    std::function<void(Element&)> walk = [&](Element& e) {
        // Pooled effects wait hidden too; their particles are small and drawn at one size.
        for (auto& c : e.Components())
            if (auto* fx = dynamic_cast<const ParticleEffect*>(c.get()); fx && fx->sprite)
                if (const int px = Px(fx->size * canvasPx); px > 0) sprites.push_back({fx->sprite, px, px});
        const Image* img = e.GetImage();
        if (img && img->sprite && img->sprite->rasterAtRest) return WalkAll(e, underKept);
        for (auto& c : e.Children()) walk(*c);
    };
    walk(engine.ScreenRoot());
    walk(engine.PersistentRoot());
}

void TreeRenderer::PlanWarm(Engine& engine) {
    const float canvasPx = Place(Screen(engine, output_)).pxPerUnitY;
    const Affine atRest{canvasPx, 0, 0, canvasPx, 0, 0};
    warmSprites_.clear();
    warmTexts_.clear();
    auto add = [&](Element& e) {
        int w = 0, h = 0;
        if (e.GetImage() && e.GetImage()->sprite && RestPixels(e, canvasPx, w, h))
            warmSprites_.push_back({e.GetImage()->sprite, w, h});
        for (auto& c : e.Components())
            if (auto* fx = dynamic_cast<const ParticleEffect*>(c.get()); fx && fx->sprite)
                if (const int px = Px(fx->size * canvasPx); px > 0)
                    warmSprites_.push_back({fx->sprite, px, px});
        TextCache::Request req{};
        if (!e.GetText() || !TextRequest(e, atRest, req, false)) return;
        req = AsAsked(req);
        warmTexts_.push_back({std::string(req.text), req});
    };
    WalkAll(engine.ScreenRoot(), add);
    WalkAll(engine.PersistentRoot(), add);
    // Taken from the back: the first in tree order (the screen's own panels) go first.
    std::reverse(warmSprites_.begin(), warmSprites_.end());
    std::reverse(warmTexts_.begin(), warmTexts_.end());
}

bool TreeRenderer::Warm(Engine& engine) {
    if (!background_) return false;
    if (holding_) return true;  // Ready has the workers
    if (std::exchange(planWarm_, false)) PlanWarm(engine);
    if (!sprites_.BackgroundBusy()) {
        // Sizes held still on screen first: they are what the picture waits for.
        std::vector<SpriteCache::Request> batch = sprites_.TakeHeld();
        TakeBatch(warmSprites_, batch);
        if (!batch.empty()) sprites_.Background(batch);
    }
    const std::uint64_t start = SDL_GetPerformanceCounter(), freq = SDL_GetPerformanceFrequency();
    auto inBudget = [&] {
        return double(SDL_GetPerformanceCounter() - start) < kWarmTextSeconds * double(freq);
    };
    while (inBudget() && texts_.MakeHeld()) {
    }
    while (!warmTexts_.empty() && inBudget()) {
        WarmText& t = warmTexts_.back();
        t.request.text = t.text;  // the vector may have moved the string's storage
        texts_.Make(t.request);
        warmTexts_.pop_back();
    }
    return !warmSprites_.empty() || !warmTexts_.empty() || sprites_.BackgroundBusy() || sprites_.HasHeld() ||
           texts_.HasHeld();
}

void TreeRenderer::TakeBatch(std::vector<SpriteCache::Request>& from,
                             std::vector<SpriteCache::Request>& batch) {
    std::int64_t pixels = 0;
    for (const auto& r : batch) pixels += std::int64_t(r.w) * r.h;
    while (!from.empty() && pixels < kWarmBatchPixels) {
        batch.push_back(from.back());
        pixels += std::int64_t(batch.back().w) * batch.back().h;
        from.pop_back();
    }
}

void TreeRenderer::ShownAtRest(Engine& engine, std::vector<SpriteCache::Request>& sprites,
                               std::vector<TextCache::Request>& texts) const {
    // What pops in on a tween is drawn from its rest rasters, so those are what the first frame needs.
    const Affine atRest{canvasPx_, 0, 0, canvasPx_, 0, 0};
    engine.ForEachVisible([&](Element& e) {
        int w = 0, h = 0;
        if (e.GetImage() && e.GetImage()->sprite && RestPixels(e, canvasPx_, w, h))
            sprites.push_back({e.GetImage()->sprite, w, h});
        for (auto& c : e.Components())
            if (auto* fx = dynamic_cast<const ParticleEffect*>(c.get()); fx && fx->sprite)
                if (const int px = Px(fx->size * canvasPx_); px > 0) sprites.push_back({fx->sprite, px, px});
        TextCache::Request req{};
        if (e.GetText() && TextRequest(e, atRest, req)) texts.push_back(AsAsked(req));
    });
    std::erase_if(texts, [&](const TextCache::Request& r) { return texts_.Has(r); });
}

bool TreeRenderer::Ready(Engine& engine) {
    if (!background_ || lastScreen_ == kNoScreen || engine.CurrentScreen() == lastScreen_) return true;
    if (!holding_) {
        holding_ = true;
        heldSince_ = SDL_GetPerformanceCounter();
        canvasPx_ = Place(Screen(engine, output_)).pxPerUnitY;
        std::vector<TextCache::Request> texts;
        ShownAtRest(engine, heldSprites_, texts);
        std::reverse(heldSprites_.begin(), heldSprites_.end());
        if (!texts.empty()) heldTexts_ = TextCache::StartBatch(fonts_, texts);
    }
    // Each batch's uploads get a frame of their own, the first drawn frame included.
    const bool wasBusy = heldBusy_;
    heldBusy_ = sprites_.BackgroundBusy();
    bool uploaded = wasBusy && !heldBusy_;
    if (!heldBusy_ && !heldSprites_.empty()) {
        std::vector<SpriteCache::Request> batch;
        TakeBatch(heldSprites_, batch);
        heldBusy_ = sprites_.Background(batch);
    }
    if (heldTexts_ && heldTexts_->Done()) {
        texts_.Adopt(std::move(heldTexts_));
        texts_.TakeAdopted();
        uploaded = true;
    }
    const bool waiting = heldBusy_ || uploaded || !heldSprites_.empty() || heldTexts_;
    // A stalled worker must not freeze the picture: past the cap, Draw makes what is left.
    const double held =
        double(SDL_GetPerformanceCounter() - heldSince_) / double(SDL_GetPerformanceFrequency());
    if (waiting && held < kMaxHeldSeconds) return false;
    if (heldTexts_) texts_.Adopt(std::move(heldTexts_));
    heldSprites_.clear();
    holding_ = heldBusy_ = false;
    return true;
}

TreeRenderer::Prepared TreeRenderer::Prepare(Engine& engine, const FontFiles& fonts, float scale) {
    const Affine screen = Screen(engine, Affine{scale, 0, 0, scale, 0, 0});
    std::vector<SpriteCache::Request> sprites = SpritesShown(engine, screen);
    std::vector<TextCache::Request> texts = TextsShown(engine, screen);
    AddKeptAtRest(engine, screen, sprites, texts);
    return {SpriteCache::StartRasters(sprites), TextCache::StartBatch(fonts, texts)};
}

void TreeRenderer::Adopt(Prepared prepared) {
    if (prepared.sprites) sprites_.Adopt(std::move(prepared.sprites));
    if (prepared.texts) texts_.Adopt(std::move(prepared.texts));
}

namespace {
bool IsScaled(const Placement& p, float canvasPx) {
    return std::abs(p.pxPerUnitX - canvasPx) > 1e-3f * canvasPx ||
           std::abs(p.pxPerUnitY - canvasPx) > 1e-3f * canvasPx;
}
}  // namespace

// The pixel size an image is drawn at, or false when it does not draw.
bool TreeRenderer::ImagePixels(const Element& e, const Affine& m, int& w, int& h) {
    const Image& img = *e.GetImage();
    if (!img.enabled || img.color.a <= 0 || img.fillAmount <= 0) return false;
    Vec2 size = e.RectSize();
    Placement p = Place(m);
    w = Px(size.x * p.pxPerUnitX);
    h = Px(size.y * p.pxPerUnitY);
    return w > 0 && h > 0;
}

void TreeRenderer::DrawImage(const Element& e, const Affine& m) {
    const Image& img = *e.GetImage();
    int w = 0, h = 0;
    if (!ImagePixels(e, m, w, h)) return;
    Vec2 size = e.RectSize();
    Placement p = Place(m);
    bool scaled = IsScaled(p, canvasPx_);
    int restW = 0, restH = 0;
    if (img.sprite && img.sprite->rasterAtRest && RestPixels(e, canvasPx_, w, h)) scaled = false;
    SDL_Texture* tex = !img.sprite ? sprites_.White()
                       : scaled && background_ && RestPixels(e, canvasPx_, restW, restH)
                           ? sprites_.GetScaled(*img.sprite, w, h, restW, restH, &e)
                           : sprites_.Get(*img.sprite, w, h, &e, scaled);
    if (!tex) return;
    float x0 = -e.pivot.x * size.x, y0 = -e.pivot.y * size.y;
    float x1 = x0 + size.x, y1 = y0 + size.y;
    float fill = std::min(img.fillAmount, 1.f);
    if (dry_) {
        NoteDryTexture(tex);
        // Axis-aligned and opaque, it covers the pixels whose centres it contains.
        if (fill >= 1.f && Byte(img.color.a) == 255 && m.b == 0 && m.c == 0 && SpriteCache::Opaque(tex)) {
            const Vec2 p = m.Apply({x0, y0}), q = m.Apply({x1, y1});
            dryCover_ = {int(std::ceil(std::min(p.x, q.x))), int(std::ceil(std::min(p.y, q.y))),
                         int(std::floor(std::max(p.x, q.x))), int(std::floor(std::max(p.y, q.y)))};
        }
        return Extend(m, x0, y0, x1, y1);  // every fill stays inside the box
    }
    Tint(tex, img.color);

    if (fill >= 1.f) return CopyBox(tex, nullptr, m, x0, y0, x1, y1);
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    switch (img.fillMethod) {
        case FillMethod::Horizontal: {  // filled from the left
            SDL_Rect src{0, 0, std::max(1, Px(tw * fill)), th};
            return CopyBox(tex, &src, m, x0, y0, x0 + size.x * fill, y1);
        }
        case FillMethod::Vertical: {  // filled from the bottom
            int sh = std::max(1, Px(th * fill));
            SDL_Rect src{0, th - sh, tw, sh};
            return CopyBox(tex, &src, m, x0, y0, x1, y0 + size.y * fill);
        }
        case FillMethod::Radial360:
            return DrawRadial(e, img, tex, m);
    }
}

// A clockwise sweep from the bottom centre, as a triangle fan over the box.
void TreeRenderer::DrawRadial(const Element& e, const Image& img, SDL_Texture* tex, const Affine& m) {
    Vec2 size = e.RectSize();
    float x0 = -e.pivot.x * size.x, y0 = -e.pivot.y * size.y;
    float hw = size.x * 0.5f, hh = size.y * 0.5f;
    Vec2 centre{x0 + hw, y0 + hh};
    // Angles in the box's local frame, counter-clockwise from +x; the sweep starts
    // at straight down and runs clockwise (decreasing angle).
    float start = -90.f, end = -90.f - 360.f * std::min(img.fillAmount, 1.f);
    std::array<float, 8> cuts{};
    int n = 0;
    cuts[n++] = start;
    // Corner angles of the actual box (it need not be square), in sweep order.
    float ca = std::atan2(hh, hw) * 180.f / kPi;  // angle of the upper-right corner
    for (float corner : {-180.f + ca, -180.f - ca, -360.f + ca, -360.f - ca})
        if (corner < start && corner > end) cuts[n++] = corner;
    cuts[n++] = end;

    auto boundary = [&](float deg) {
        float r = deg * kPi / 180.f, dx = std::cos(r), dy = std::sin(r);
        float t = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f,
                           std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f);
        return Vec2{centre.x + dx * t, centre.y + dy * t};
    };
    SDL_Color col{Byte(img.color.r), Byte(img.color.g), Byte(img.color.b), Byte(img.color.a)};
    auto vertex = [&](Vec2 local) {
        Vec2 s = m.Apply(local);
        return SDL_Vertex{{s.x, s.y}, col, {(local.x - x0) / size.x, 1.f - (local.y - y0) / size.y}};
    };
    std::array<SDL_Vertex, 3 * 7> verts{};
    int count = 0;
    for (int i = 0; i + 1 < n; ++i) {
        verts[count++] = vertex(centre);
        verts[count++] = vertex(boundary(cuts[i]));
        verts[count++] = vertex(boundary(cuts[i + 1]));
    }
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderGeometry(renderer_, tex, verts.data(), count, nullptr, 0);
}

bool TreeRenderer::TextRequest(const Element& e, const Affine& m, TextCache::Request& req, bool drawnOnly) {
    const Text& t = *e.GetText();
    if ((drawnOnly && (!t.enabled || t.color.a <= 0)) || t.text.empty()) return false;
    Vec2 size = e.RectSize();
    Placement p = Place(m);
    if (p.pxPerUnitY <= 0 || p.pxPerUnitX <= 0) return false;
    req = {t.text,
           Px(t.fontSize * p.pxPerUnitY),
           Px(size.x * p.pxPerUnitX),
           t.outline > 0 ? std::max(1, Px(t.outline * p.pxPerUnitY)) : 0,
           t.bold,
           t.align,
           t.fontSize > 0 ? size.x / t.fontSize : 0.f,
           t.fontSize > 0 ? t.outline / t.fontSize : 0.f};
    return true;
}

bool TreeRenderer::IsNumber(std::string_view text) {
    if (text.empty() || text.size() > kMaxDigits) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

TextCache::Request TreeRenderer::DigitsRequest(const TextCache::Request& number) {
    return {"0123456789", number.px,           0,   number.outlinePx, number.bold, TextAlign::Left,
            0.f,          number.outlinePerPx, true};
}

void TreeRenderer::DrawText(const Element& e, const Affine& m) {
    const Text& t = *e.GetText();
    TextCache::Request req{}, rest{};
    if (!TextRequest(e, m, req)) return;
    Vec2 size = e.RectSize();
    Placement p = Place(m);
    const bool scaled = background_ && IsScaled(p, canvasPx_) &&
                        TextRequest(e, Affine{canvasPx_, 0, 0, canvasPx_, 0, 0}, rest);
    if (DrawDigits(e, m, req, scaled ? &rest : nullptr)) return;
    const TextCache::Rendered* r = scaled ? texts_.GetScaled(req, rest, &e) : texts_.Get(req, &e);
    if (!r) return;
    // Into local units; a ladder raster is scaled back to the size asked for.
    float k = float(req.px) / float(r->px);
    float w = r->w * k / p.pxPerUnitX, h = r->h * k / p.pxPerUnitY;
    float ox = r->outlinePx * k / p.pxPerUnitX, oy = r->outlinePx * k / p.pxPerUnitY;
    float align = t.align == TextAlign::Left ? 0.f : t.align == TextAlign::Center ? 0.5f : 1.f;
    float left = -e.pivot.x * size.x + ox + (size.x - w - 2 * ox) * align;
    float bottom = -e.pivot.y * size.y + (size.y - h) * 0.5f;
    if (r->outline && t.outlineColor.a > 0) {
        Tint(r->outline,
             {t.outlineColor.r, t.outlineColor.g, t.outlineColor.b, t.outlineColor.a * t.color.a});
        CopyBox(r->outline, nullptr, m, left - ox, bottom - oy, left + w + ox, bottom + h + oy);
    }
    Tint(r->fill, t.color);
    CopyBox(r->fill, nullptr, m, left, bottom, left + w, bottom + h);
}

// A running counter shows a new number nearly every frame; drawn as a whole it
// made a texture per value. A number is drawn digit by digit instead, from one
// sheet of the ten digits per size, laid out as the whole line would be (digits
// do not kern): one texture, so a number, or a row of them, is one draw.
bool TreeRenderer::DrawDigits(const Element& e, const Affine& m, TextCache::Request req,
                              const TextCache::Request* rest) {
    const std::string_view text = req.text;
    if (!IsNumber(text)) return false;
    const Text& t = *e.GetText();
    Placement p = Place(m);
    const TextCache::Rendered* sheet = nullptr;
    const int maxW = req.maxWidthPx;
    float k = 1, widthPx = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Each attempt's size is known apart (by an address inside the element,
        // which no other owner has): asked in turn under one, neither would ever
        // hold still, and a number shrunk to fit stayed on passing ladder rasters.
        const void* owner = reinterpret_cast<const char*>(&e) + attempt;
        sheet = rest ? texts_.GetScaled(DigitsRequest(req), DigitsRequest(*rest), owner)
                     : texts_.Get(DigitsRequest(req), owner);
        if (!sheet) return false;
        widthPx = 0;
        for (char digit : text) widthPx += float(sheet->cells[digit - '0'].fill.w);
        k = float(req.px) / float(sheet->px);
        float full = widthPx * k + 2.f * float(req.outlinePx);
        if (maxW <= 0 || full <= float(maxW) || req.px <= 1) break;
        // Shrink until the line fits, as a whole line would.
        req.px = std::max(1, std::min(req.px - 1, int(float(req.px) * float(maxW) / full)));
    }
    Vec2 size = e.RectSize();
    const std::vector<TextCache::Cell>& cells = sheet->cells;
    float w = widthPx * k / p.pxPerUnitX, h = float(cells[0].fill.h) * k / p.pxPerUnitY;
    float ox = float(sheet->outlinePx) * k / p.pxPerUnitX, oy = float(sheet->outlinePx) * k / p.pxPerUnitY;
    float align = t.align == TextAlign::Left ? 0.f : t.align == TextAlign::Center ? 0.5f : 1.f;
    float left = -e.pivot.x * size.x + ox + (size.x - w - 2 * ox) * align;
    float bottom = -e.pivot.y * size.y + (size.y - h) * 0.5f;
    auto drawPass = [&](bool outline) {
        const float dx = outline ? ox : 0, dy = outline ? oy : 0;
        float x = left;
        for (char digit : text) {
            const TextCache::Cell& c = cells[digit - '0'];
            const TextCache::Area& a = outline ? c.outline : c.fill;
            const SDL_Rect src{a.x, a.y, a.w, a.h};
            const float gw = float(c.fill.w) * k / p.pxPerUnitX;
            CopyBox(sheet->fill, &src, m, x - dx, bottom - dy, x + gw + dx, bottom + h + dy);
            x += gw;
        }
    };
    // Outlines first, under every digit's fill.
    if (sheet->outline && t.outlineColor.a > 0) {
        Tint(sheet->outline,
             {t.outlineColor.r, t.outlineColor.g, t.outlineColor.b, t.outlineColor.a * t.color.a});
        drawPass(true);
    }
    Tint(sheet->fill, t.color);
    drawPass(false);
    return true;
}

void TreeRenderer::DrawParticles(const ParticleEffect& fx, const Affine& m) {
    Placement p = Place(m);
    int px = Px(fx.size * p.pxPerUnitY);
    if (px <= 0) return;
    const int restPx = Px(fx.size * canvasPx_);
    SDL_Texture* tex = !fx.sprite ? sprites_.White()
                       : background_ && px != restPx && restPx > 0
                           ? sprites_.GetScaled(*fx.sprite, px, px, restPx, restPx, &fx)
                           : sprites_.Get(*fx.sprite, px, px, &fx);
    if (!tex) return;
    for (const auto& q : fx.Particles()) {
        if (q.life <= 0 || q.maxLife <= 0) continue;
        float alpha = std::clamp(q.life / q.maxLife, 0.f, 1.f);
        Tint(tex, {fx.material.r, fx.material.g, fx.material.b, fx.material.a * alpha});
        float half = q.size * 0.5f * (1 + fx.growth * (1 - alpha));
        Affine local = Affine::Trs(q.pos, q.angle, {1, 1}).Then(m);
        CopyBox(tex, nullptr, local, -half, -half, half, half);
    }
}

}  // namespace wp

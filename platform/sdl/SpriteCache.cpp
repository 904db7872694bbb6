#include "platform/sdl/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/Log.h"

namespace wp {

std::size_t SpriteCache::KeyHash::operator()(const Key& k) const {
    return HashMix(HashMix(reinterpret_cast<std::uintptr_t>(k.sprite), static_cast<std::uint64_t>(k.w)),
                   static_cast<std::uint64_t>(k.h));
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, bool smooth) : renderer_(renderer), smooth_(smooth) {}

SpriteCache::~SpriteCache() {
    background_.reset();
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    if (white_) SDL_DestroyTexture(white_);
}

namespace {

// The loader keeps the artwork's proportions whatever box it is asked for (it
// fits the picture inside), so a box of another shape (a cat squashed by a
// landing, a one-axis shake) is the fitted size's raster under another name:
// the cache asks for the fitted size, one raster for all such boxes.
void FitAspect(const Sprite& s, int& w, int& h) {
    if (s.aspect <= 0) return;
    if (float(w) > float(h) * s.aspect)
        w = std::max(1, static_cast<int>(std::lround(float(h) * s.aspect)));
    else
        h = std::max(1, static_cast<int>(std::lround(float(w) / s.aspect)));
}

// The raster for a box drawn at w x h pixels.
void FitToArtwork(const Sprite& s, int& w, int& h) {
    if (s.rasterScale > 0 && s.rasterScale < 1) {
        w = std::max(1, static_cast<int>(std::lround(float(w) * s.rasterScale)));
        h = std::max(1, static_cast<int>(std::lround(float(h) * s.rasterScale)));
    }
    FitAspect(s, w, h);
}

// The ladder raster for a box of w x h fitted to the artwork: the artwork's
// longer side rounded up to a rung and the other following its aspect. Rounded
// each on its own, the two sides took turns setting the size, and every
// animated picture had rungs on two ladders.
void OnLadder(const Sprite& s, int& w, int& h) {
    if (s.aspect <= 0) {
        w = RasterSize::Rung(w), h = RasterSize::Rung(h);
        return;
    }
    if (s.aspect >= 1) {
        w = RasterSize::Rung(w);
        h = std::max(1, static_cast<int>(std::lround(float(w) / s.aspect)));
    } else {
        h = RasterSize::Rung(h);
        w = std::max(1, static_cast<int>(std::lround(float(h) * s.aspect)));
    }
    FitAspect(s, w, h);
}

// What a texture is marked with when every pixel of its raster is opaque.
char opaqueMark;

bool AllOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w && opaque; ++x) opaque = (row[x] & s->format->Amask) == s->format->Amask;
    }
    SDL_UnlockSurface(s);
    return opaque;
}

}  // namespace

bool SpriteCache::Opaque(SDL_Texture* texture) {
    return texture && SDL_GetTextureUserData(texture) == &opaqueMark;
}

bool SpriteCache::Has(const Sprite& sprite, int w, int h) const {
    FitToArtwork(sprite, w, h);
    auto it = entries_.find(Key{&sprite, w, h});
    return it != entries_.end() && it->second.texture;
}

SpriteCache::Entry* SpriteCache::Cached(const Sprite& sprite, const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    if (it->second.svgData != sprite.svg.data() || it->second.svgSize != sprite.svg.size()) {
        Drop(it);
        return nullptr;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

SDL_Texture* SpriteCache::Get(const Sprite& sprite, int w, int h, const void* owner, bool scaled) {
    if (w <= 0 || h <= 0 || sprite.svg.empty()) return nullptr;
    if (adopted_) Take(*std::exchange(adopted_, nullptr));
    FitToArtwork(sprite, w, h);
    if (Entry* e = Cached(sprite, Key{&sprite, w, h})) return e->texture;
    auto size = sizes_.Choose(owner, w, h, frame_);
    if (size.newcomer && scaled) {
        int lw = w, lh = h;
        OnLadder(sprite, lw, lh);
        if (Entry* e = Cached(sprite, Key{&sprite, lw, lh})) return e->texture;
    }
    if (!size.exact) {  // w and h are fitted already; a rung is fitted on its longer side
        settling_ = true;
        size.w = w;
        size.h = h;
        OnLadder(sprite, size.w, size.h);
    }
    Key key{&sprite, size.w, size.h};
    if (Entry* e = Cached(sprite, key)) return e->texture;
    SDL_Texture* tex = Rasterise(sprite, size.w, size.h);
    Insert(sprite, size.w, size.h, tex, !size.exact);
    return tex;
}

SDL_Texture* SpriteCache::GetScaled(const Sprite& sprite, int w, int h, int restW, int restH,
                                    const void* owner) {
    if (w <= 0 || h <= 0 || restW <= 0 || restH <= 0 || sprite.svg.empty()) return nullptr;
    if (adopted_) Take(*std::exchange(adopted_, nullptr));
    const Request asked{&sprite, w, h};  // requests are fitted where they are made
    FitToArtwork(sprite, w, h);
    if (Entry* e = Cached(sprite, Key{&sprite, w, h})) return e->texture;
    if (auto size = sizes_.Choose(owner, w, h, frame_); size.exact && !size.newcomer) {
        auto same = [&](const Request& r) { return r.sprite == &sprite && r.w == asked.w && r.h == asked.h; };
        if (std::none_of(held_.begin(), held_.end(), same)) held_.push_back(asked);
    }
    settling_ = true;  // sharper once the background has made the size it holds
    FitToArtwork(sprite, restW, restH);
    if (Entry* e = Cached(sprite, Key{&sprite, restW, restH})) return e->texture;
    SDL_Texture* tex = Rasterise(sprite, restW, restH);
    Insert(sprite, restW, restH, tex);
    return tex;
}

void SpriteCache::Insert(const Sprite& sprite, int w, int h, SDL_Texture* tex, bool rung) {
    std::int64_t px = std::int64_t(w) * h;
    entries_.emplace(Key{&sprite, w, h}, Entry{tex, frame_, px, sprite.svg.data(), sprite.svg.size(), rung});
    pixels_ += px;
    if (pixels_ > budget_) KeepToBudget();
}

std::vector<SpriteCache::Request> SpriteCache::Missing(const std::vector<Request>& requests) const {
    std::vector<Request> todo;
    for (Request r : requests) {
        if (r.w <= 0 || r.h <= 0 || !r.sprite || r.sprite->svg.empty()) continue;
        FitToArtwork(*r.sprite, r.w, r.h);
        if (entries_.count(Key{r.sprite, r.w, r.h}) || (adopted_ && adopted_->Has(*r.sprite, r.w, r.h)) ||
            (background_ && background_->Has(*r.sprite, r.w, r.h)))
            continue;
        todo.push_back(r);
    }
    return todo;
}

std::unique_ptr<RasterBatch> SpriteCache::StartRasters(const std::vector<Request>& requests) {
    std::vector<Request> fitted;
    for (Request r : requests)
        if (r.sprite) FitToArtwork(*r.sprite, r.w, r.h), fitted.push_back(r);
    return std::make_unique<RasterBatch>(fitted);
}

void SpriteCache::Adopt(std::unique_ptr<RasterBatch> batch) {
    if (adopted_) Take(*adopted_);
    adopted_ = std::move(batch);
}

void SpriteCache::Prefetch(const std::vector<Request>& requests) {
    std::vector<Request> todo = Missing(requests);
    std::unique_ptr<RasterBatch> early = std::move(adopted_);
    // What the early batch lacks starts before its rasters are taken, so both run at once.
    std::unique_ptr<RasterBatch> rest = todo.empty() ? nullptr : std::make_unique<RasterBatch>(todo);
    if (early) Take(*early);
    if (rest) Take(*rest);
}

bool SpriteCache::Background(const std::vector<Request>& requests) {
    if (BackgroundBusy()) return false;
    std::vector<Request> todo = Missing(requests);
    if (todo.empty()) return false;
    background_ = std::make_unique<RasterBatch>(todo);
    return true;
}

bool SpriteCache::BackgroundBusy() {
    if (!background_) return false;
    if (!background_->Done()) return true;
    Take(*std::exchange(background_, nullptr));
    return false;
}

// Textures belong to the renderer's thread. A failure is left to Get, which tries again and says why.
void SpriteCache::Take(RasterBatch& batch) {
    batch.Collect([this](const Request& r, SDL_Surface* surface) {
        if (surface && !entries_.count(Key{r.sprite, r.w, r.h}))
            Insert(*r.sprite, r.w, r.h, Upload(*r.sprite, surface));
        else if (surface)
            SDL_FreeSurface(surface);
    });
}

SDL_Texture* SpriteCache::Rasterise(const Sprite& sprite, int w, int h) {
    SDL_Surface* surface = RasterBatch::Rasterise(sprite.svg, w, h);
    if (!surface) {
        Log::Error("Sprite " + sprite.name + " could not be drawn: " + SDL_GetError());
        return nullptr;
    }
    return Upload(sprite, surface);
}

SDL_Texture* SpriteCache::Upload(const Sprite& sprite, SDL_Surface* surface) {
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    if (tex && AllOpaque(surface)) SDL_SetTextureUserData(tex, &opaqueMark);
    SDL_FreeSurface(surface);
    if (!tex) {
        Log::Error("Sprite " + sprite.name + " texture failed: " + SDL_GetError());
        return nullptr;
    }
    ++creations_;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return tex;
}

SDL_Texture* SpriteCache::White() {
    if (!white_) {
        white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
        if (!white_) return nullptr;
        const Uint32 pixel = 0xffffffffu;
        SDL_UpdateTexture(white_, nullptr, &pixel, 4);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureUserData(white_, &opaqueMark);
        ++creations_;
    }
    return white_;
}

void SpriteCache::EndFrame() {
    ++frame_;
    settled_ = !std::exchange(settling_, false);
    if (frame_ % kSweepFrames == 0) Sweep();
}

SpriteCache::Entries::iterator SpriteCache::Drop(Entries::iterator it) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    pixels_ -= it->second.pixels;
    return entries_.erase(it);
}

void SpriteCache::Sweep() {
    if (frame_ > kUnusedFrames) sizes_.Forget(frame_ - kUnusedFrames);
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed + (it->second.rung ? kRungFrames : kUnusedFrames) < frame_)
            it = Drop(it);
        else
            ++it;
    }
}

void SpriteCache::KeepToBudget() {
    std::vector<Entries::iterator> old;
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->second.lastUsed + 1 < frame_) old.push_back(it);
    std::sort(old.begin(), old.end(), [](Entries::iterator a, Entries::iterator b) {
        return a->second.lastUsed < b->second.lastUsed;
    });
    for (std::size_t i = 0; i < old.size() && pixels_ > budget_; ++i) Drop(old[i]);
}

}  // namespace wp

#include "platform/sdl/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/Log.h"

namespace wp {

std::size_t SpriteCache::KeyHash::operator()(const Key& k) const {
    return HashMix(HashMix(reinterpret_cast<std::uintptr_t>(k.sprite), static_cast<std::uint64_t>(k.w)),
                   static_cast<std::uint64_t>(k.h));
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, bool smooth) : renderer_(renderer), smooth_(smooth) {}

SpriteCache::~SpriteCache() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    if (white_) SDL_DestroyTexture(white_);
}

bool SpriteCache::Has(const Sprite& sprite, int w, int h) const {
    auto it = entries_.find(Key{&sprite, w, h});
    return it != entries_.end() && it->second.texture;
}

SDL_Texture* SpriteCache::Get(const Sprite& sprite, int w, int h, const void* owner) {
    if (w <= 0 || h <= 0 || sprite.svg.empty()) return nullptr;
    auto cached = [&](const Key& key) -> Entry* {
        auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        if (it->second.svgData != sprite.svg.data() || it->second.svgSize != sprite.svg.size()) {
            Drop(it);
            return nullptr;
        }
        it->second.lastUsed = frame_;
        return &it->second;
    };
    if (Entry* e = cached(Key{&sprite, w, h})) return e->texture;
    auto size = sizes_.Choose(owner, reinterpret_cast<std::uintptr_t>(&sprite), w, h, frame_);
    Key key{&sprite, size.w, size.h};
    if (Entry* e = cached(key)) return e->texture;
    SDL_Texture* tex = Rasterise(sprite, size.w, size.h);
    std::int64_t px = std::int64_t(size.w) * size.h;
    entries_.emplace(key, Entry{tex, frame_, px, sprite.svg.data(), sprite.svg.size()});
    pixels_ += px;
    return tex;
}

SDL_Texture* SpriteCache::Rasterise(const Sprite& sprite, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(sprite.svg.data(), static_cast<int>(sprite.svg.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!surface) {
        Log::Error("Sprite " + sprite.name + " could not be drawn: " + SDL_GetError());
        return nullptr;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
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
        ++creations_;
    }
    return white_;
}

void SpriteCache::EndFrame() {
    ++frame_;
    if (frame_ % 120 == 0) Sweep();
}

SpriteCache::Entries::iterator SpriteCache::Drop(Entries::iterator it) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    pixels_ -= it->second.pixels;
    return entries_.erase(it);
}

void SpriteCache::Sweep() {
    if (frame_ > kUnusedFrames) sizes_.Forget(frame_ - kUnusedFrames);
    if (pixels_ <= kPixelBudget) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed + kUnusedFrames < frame_)
            it = Drop(it);
        else
            ++it;
    }
}

}  // namespace wp

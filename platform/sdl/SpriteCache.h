#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Sprite.h"
#include "platform/sdl/RasterBatch.h"
#include "platform/sdl/RasterSize.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace wp {

// Textures rasterised from sprites' SVG at the pixel size the element needs,
// kept by sprite and size. Sprites are owned by content for the whole run, so
// the sprite's address is its identity. A texture not drawn for a while is
// dropped, an animation's ladder rungs sooner; past the pixel budget the least
// recently drawn go first, never one the last frame drew.
class SpriteCache {
  public:
    using Request = RasterBatch::Request;
    explicit SpriteCache(SDL_Renderer* renderer, bool smooth);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The texture for the sprite at w x h pixels (or a near ladder size while the
    // owner's size is animating), or null when it cannot be drawn. scaled: the
    // owner is drawn at another size than its layout's, as a scale tween does; seen
    // for the first time so, a raster on the ladder already made serves it.
    SDL_Texture* Get(const Sprite& sprite, int w, int h, const void* owner, bool scaled = false);
    // For an owner drawn away from its size at rest (a panel popping in on a scale
    // tween) where the background makes rasters: the rest raster, scaled when drawn,
    // so a passing size costs no raster on the main loop. A size held still is
    // handed to the background (TakeHeld) and drawn from its own raster once made.
    SDL_Texture* GetScaled(const Sprite& sprite, int w, int h, int restW, int restH, const void* owner);
    // The sizes held still that GetScaled served from a rest raster, for the background.
    std::vector<Request> TakeHeld() { return std::exchange(held_, {}); }
    bool HasHeld() const { return !held_.empty(); }
    // Rasterises at once, spread over worker threads, every request not cached
    // yet; the first frame of a screen asks for dozens of sprites, and one
    // after another they are most of the start-up.
    void Prefetch(const std::vector<Request>& requests);
    // Starts rasterising before there is a cache (or a renderer) to take the
    // rasters; Adopt hands the batch to the cache, which takes its rasters at
    // the next Prefetch or Get. The sprites must stay as they are until then.
    static std::unique_ptr<RasterBatch> StartRasters(const std::vector<Request>& requests);
    void Adopt(std::unique_ptr<RasterBatch> batch);
    // Starts rasterising on worker threads what is not cached yet, without
    // waiting for it: false when there was nothing to make. Only one at a time.
    bool Background(const std::vector<Request>& requests);
    // Takes the background rasters once all are done; true while some are still being made.
    bool BackgroundBusy();
    // One plain white pixel, tinted to draw images that have no sprite.
    SDL_Texture* White();
    // Every pixel of the texture is opaque: drawn untinted in alpha, it hides what lies under it.
    static bool Opaque(SDL_Texture* texture);
    // Called once per drawn frame.
    void EndFrame();
    // The last frame drew a ladder size that becomes exact in a few more
    // frames of the same picture: the picture is not final yet.
    bool Settling() const { return !settled_; }

    std::uint64_t Creations() const { return creations_; }
    int Count() const { return static_cast<int>(entries_.size()); }
    std::int64_t Pixels() const { return pixels_; }
    bool Has(const Sprite& sprite, int w, int h) const;

    // A screen at its fullest (the game screen under an end panel and an ad
    // card, the home screen under the wheel) draws 5 to 6M pixels of sprites.
    // Beyond that, room for what play keeps coming back to (cats, digits and
    // banners at their animation sizes) so that it is not rasterised again.
    // Lower, returning to a screen is rasterising it again: at 6M, ten levels
    // had four times as many frames over 33 ms, for 1 MB less at the peak.
    static constexpr std::int64_t kPixelBudget = 8'000'000;  // about 32 MB of RGBA
    // The same share of a screen of another size: about four screens' pixels.
    void SetPixelBudget(std::int64_t pixels) { budget_ = pixels; }
    std::int64_t PixelBudget() const { return budget_; }
    // In drawn frames. A rung is only wanted while the same animation plays again.
    static constexpr std::uint64_t kUnusedFrames = 3600;
    static constexpr std::uint64_t kRungFrames = 1200;
    static constexpr std::uint64_t kSweepFrames = 30;

  private:
    struct Key {
        const Sprite* sprite;
        int w, h;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        SDL_Texture* texture;  // null: the SVG failed once, do not retry every frame
        std::uint64_t lastUsed;
        std::int64_t pixels;
        // The artwork it was made from: a sprite replaced in place gets a new string.
        const char* svgData;
        std::size_t svgSize;
        bool rung;  // a ladder size made while the owner's size was changing
    };
    using Entries = std::unordered_map<Key, Entry, KeyHash>;
    SDL_Texture* Rasterise(const Sprite& sprite, int w, int h);
    // The entry for the key, marked used; null when missing or made from other artwork.
    Entry* Cached(const Sprite& sprite, const Key& key);
    // Fitted to the artwork, not cached yet and not in the adopted batch.
    std::vector<Request> Missing(const std::vector<Request>& requests) const;
    void Take(RasterBatch& batch);
    SDL_Texture* Upload(const Sprite& sprite, SDL_Surface* surface);
    void Insert(const Sprite& sprite, int w, int h, SDL_Texture* tex, bool rung = false);
    Entries::iterator Drop(Entries::iterator it);
    void Sweep();
    void KeepToBudget();

    SDL_Renderer* renderer_;
    bool smooth_;
    Entries entries_;
    RasterSize sizes_;
    std::unique_ptr<RasterBatch> adopted_, background_;
    std::vector<Request> held_;
    SDL_Texture* white_ = nullptr;
    std::uint64_t frame_ = 0, creations_ = 0;
    std::int64_t pixels_ = 0;
    bool settling_ = false, settled_ = true;
    std::int64_t budget_ = kPixelBudget;
};

}  // namespace wp

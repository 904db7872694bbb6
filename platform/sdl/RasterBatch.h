#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Sprite.h"

struct SDL_PixelFormat;
struct SDL_Surface;

namespace wp {

// Sprites rasterised to surfaces on worker threads, from the moment the batch
// is made; the surfaces are collected later on the renderer's thread. The
// first screen's batch starts before the window exists, so rasterising runs
// beside the renderer's set-up instead of after it. A large raster is cut into
// horizontal bands, each rasterised from a cropped copy of the artwork and
// stitched back, so one picture does not hold up the whole batch.
class RasterBatch {
  public:
    struct Request {
        const Sprite* sprite;
        int w, h;
    };
    // Each request once; requests with an empty box or artwork are left out.
    explicit RasterBatch(const std::vector<Request>& requests);
    ~RasterBatch();  // waits for the workers, frees what nobody took
    RasterBatch(const RasterBatch&) = delete;
    RasterBatch& operator=(const RasterBatch&) = delete;

    bool Has(const Sprite& sprite, int w, int h) const;
    // How many bands a request is cut into: 1 when it is rasterised whole, 0 when it is not in the batch.
    int Bands(const Sprite& sprite, int w, int h) const;
    // Hands over every raster (null: it failed) as it is finished, on the calling
    // thread, which also rasterises while it waits. Returns when all are handed over.
    void Collect(const std::function<void(const Request&, SDL_Surface*)>& take);
    // Every raster is finished: Collect would not wait.
    bool Done();

    // One raster of the artwork at w x h, on any thread; null (SDL_GetError says why) on failure.
    static SDL_Surface* Rasterise(std::string_view svg, int w, int h);

    // Pictures of at least this many pixels are cut into bands of about this size.
    static constexpr long kBandPixels = 1l << 19;
    static constexpr unsigned kMaxThreads = 8;

  private:
    struct Item;
    struct Job {
        std::size_t item;
        int top, bottom;  // rows of the whole raster it delivers; both 0: the whole picture at once
        int above = 0;    // rows drawn above `top` and dropped
        int drawn = 0;    // rows the band's raster has
        std::string svg;  // the band's own artwork, or empty for the sprite's
    };
    void Plan(std::size_t item);
    void Work();
    bool RunNext();  // false once no job is left to start
    void Run(const Job& job);
    void Finish(std::size_t item);

    std::vector<Item> items_;
    std::vector<Job> jobs_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t nextJob_ = 0;
    std::vector<std::size_t> done_;  // finished items not yet handed over
    std::size_t handedOver_ = 0;
    SDL_PixelFormat* rasterFormat_ = nullptr;  // held while the workers run, see the constructor
    std::vector<std::thread> workers_;
};

// The rows [top, bottom) of the artwork's w x h raster as an artwork of its own,
// rasterised at w x (bottom - top) by the same loader. Empty when the artwork's
// root element is not one this can crop, or the scale cannot be kept exactly.
std::string CropRows(std::string_view svg, int w, int h, int top, int bottom);
// The size the loader gives the artwork asked at w x h: the largest that fits
// with the artwork's proportions. Nullopt when CropRows could not crop it.
std::optional<std::pair<int, int>> FittedRaster(std::string_view svg, int w, int h);

}  // namespace wp

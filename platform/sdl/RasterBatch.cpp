#include "platform/sdl/RasterBatch.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace wp {

namespace {

// The root element of an artwork as our documents write it: a size and a
// viewBox of the same size, nothing else that changes how it is drawn.
struct Root {
    std::size_t begin = 0, end = 0;  // the open tag, '<' to '>' inclusive
    float width = 0, height = 0, viewX = 0, viewY = 0;
};

bool Number(std::string_view text, float& out) {
    std::string s(text);
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && end != s.c_str() && *end == '\0' && std::isfinite(out);
}

std::optional<Root> ReadRoot(std::string_view svg) {
    Root root;
    root.begin = svg.find("<svg");
    if (root.begin == std::string_view::npos) return std::nullopt;
    root.end = svg.find('>', root.begin);
    if (root.end == std::string_view::npos || svg[root.end - 1] == '/') return std::nullopt;
    std::string_view attrs = svg.substr(root.begin + 4, root.end - root.begin - 4);
    bool hasWidth = false, hasHeight = false, hasView = false;
    float viewW = 0, viewH = 0;
    while (true) {
        std::size_t name = attrs.find_first_not_of(" \t\r\n");
        if (name == std::string_view::npos) break;
        std::size_t eq = attrs.find('=', name);
        if (eq == std::string_view::npos || eq + 1 >= attrs.size()) return std::nullopt;
        const char quote = attrs[eq + 1];
        std::size_t close = attrs.find(quote, eq + 2);
        if ((quote != '"' && quote != '\'') || close == std::string_view::npos) return std::nullopt;
        std::string_view key = attrs.substr(name, eq - name), value = attrs.substr(eq + 2, close - eq - 2);
        attrs.remove_prefix(close + 1);
        if (key == "xmlns" || key == "version") continue;
        if (key == "width") {
            hasWidth = Number(value, root.width);
        } else if (key == "height") {
            hasHeight = Number(value, root.height);
        } else if (key == "viewBox") {
            std::string v(value);
            hasView = std::sscanf(v.c_str(), "%f %f %f %f", &root.viewX, &root.viewY, &viewW, &viewH) == 4;
        } else {
            return std::nullopt;  // anything else may change the picture's frame
        }
    }
    if (!hasWidth || !hasHeight || !hasView || root.width <= 0 || root.height <= 0) return std::nullopt;
    // A viewBox of another size would scale the picture, and the crop could not keep that exactly.
    if (viewW != root.width || viewH != root.height) return std::nullopt;
    return root;
}

// The loader's own arithmetic for the scale and size of a raster asked at w x h.
float Scale(const Root& r, int w, int h) {
    return std::min(float(w) / r.width, float(h) / r.height);
}

// A height in artwork units for which the loader's scale of `rows` pixels is
// exactly s. Where no float near the obvious one gives it, the obvious one is
// off by a rounding step, a ten-thousandth of a pixel across the picture.
// The raster may come out a row taller; the extra row is dropped.
float BandHeight(int rows, float s) {
    float up = float(rows) / s, down = up;
    for (int step = 0; step < 16; ++step) {
        if (float(rows) / up == s) return up;
        if (float(rows) / down == s) return down;
        up = std::nextafter(up, INFINITY);
        down = std::nextafter(down, 0.f);
    }
    return float(rows) / s;
}

}  // namespace

std::optional<std::pair<int, int>> FittedRaster(std::string_view svg, int w, int h) {
    std::optional<Root> root = ReadRoot(svg);
    if (!root || w <= 0 || h <= 0) return std::nullopt;
    const float s = Scale(*root, w, h);
    return std::pair{int(std::ceil(root->width * s)), int(std::ceil(root->height * s))};
}

std::string CropRows(std::string_view svg, int w, int h, int top, int bottom) {
    std::optional<Root> root = ReadRoot(svg);
    if (!root || w <= 0 || h <= 0 || top < 0 || bottom <= top) return {};
    const float s = Scale(*root, w, h);
    const int rows = bottom - top;
    // The band is asked at w x rows; its height in artwork units must make the
    // loader choose the whole picture's scale exactly, or the bands would not
    // meet. Where the width sets the scale, a height a little short of the rows keeps it.
    const float bandH = s == float(w) / root->width ? (float(rows) - 0.25f) / s : BandHeight(rows, s);
    char head[256];
    std::snprintf(head, sizeof head,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.9g\" height=\"%.9g\" "
                  "viewBox=\"%.9g %.9g %.9g %.9g\">",
                  root->width, bandH, root->viewX, root->viewY + float(top) / s, root->width, bandH);
    std::string out;
    out.reserve(svg.size() + 64);
    out.append(svg.substr(0, root->begin)).append(head).append(svg.substr(root->end + 1));
    return out;
}

struct RasterBatch::Item {
    Request request;
    SDL_Surface* surface = nullptr;  // the whole raster, or the one the bands are stitched into
    int bands = 1;      // set before the workers start
    int bandsLeft = 0;  // under the lock
    int fittedW = 0, fittedH = 0;  // the whole raster's size, when it is made in bands
    bool bandFailed = false;  // then the last band's worker rasterises it whole
};

SDL_Surface* RasterBatch::Rasterise(std::string_view svg, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    return surface;
}

RasterBatch::RasterBatch(const std::vector<Request>& requests) {
    for (const Request& r : requests) {
        if (r.w <= 0 || r.h <= 0 || !r.sprite || r.sprite->svg.empty() || Has(*r.sprite, r.w, r.h)) continue;
        items_.push_back(Item{r});
    }
    for (std::size_t i = 0; i < items_.size(); ++i) Plan(i);
    // Largest first, so the long ones start at once and the small ones fill in.
    auto pixels = [this](const Job& j) {
        const Request& r = items_[j.item].request;
        return long(r.w) * (j.bottom > j.top ? j.bottom - j.top : r.h);
    };
    std::stable_sort(jobs_.begin(), jobs_.end(), [&](const Job& a, const Job& b) { return pixels(a) > pixels(b); });
    const unsigned n = std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), kMaxThreads,
                                              jobs_.size()});
    // SDL keeps one shared description of each pixel format behind a spin lock
    // that ThreadSanitizer cannot see. Made here, before the workers start, the
    // rasters' format is visibly older than all of them, and stays while they run.
    if (n > 0) rasterFormat_ = SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32);
    for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { Work(); });
}

RasterBatch::~RasterBatch() {
    {
        std::lock_guard lock(mutex_);
        nextJob_ = jobs_.size();  // nobody waits for the rest
    }
    for (auto& t : workers_) t.join();
    for (Item& item : items_)
        if (item.surface) SDL_FreeSurface(item.surface);
    if (rasterFormat_) SDL_FreeFormat(rasterFormat_);
}

bool RasterBatch::Has(const Sprite& sprite, int w, int h) const {
    return Bands(sprite, w, h) > 0;
}

void RasterBatch::Plan(std::size_t i) {
    Item& item = items_[i];
    const Request& r = item.request;
    const long bands = long(r.w) * r.h / kBandPixels;
    auto size = bands >= 2 ? FittedRaster(r.sprite->svg, r.w, r.h) : std::nullopt;
    if (size && size->second >= 4 * bands) {
        const int height = size->second;
        std::vector<Job> cut;
        for (long b = 0; b < bands; ++b) {
            Job j{i, int(height * b / bands), int(height * (b + 1) / bands), 0, 0, {}};
            // The loader gives a clear pixel the colour of its opaque neighbours (from
            // the row above only below the second row), so each band is drawn with the
            // rows those come from and they are dropped after: the seams match too.
            j.above = std::min(j.top, 2);
            const int below = j.bottom < height ? 1 : 0;
            j.svg = CropRows(r.sprite->svg, r.w, r.h, j.top - j.above, j.bottom + below);
            j.drawn = j.bottom - j.top + j.above + below;
            if (j.svg.empty()) break;
            cut.push_back(std::move(j));
        }
        if (cut.size() == std::size_t(bands)) {
            item.bands = item.bandsLeft = int(bands);
            item.fittedW = size->first;
            item.fittedH = height;
            for (Job& j : cut) jobs_.push_back(std::move(j));
            return;
        }
    }
    jobs_.push_back(Job{i, 0, 0, 0, 0, {}});
}

int RasterBatch::Bands(const Sprite& sprite, int w, int h) const {
    for (const Item& item : items_)
        if (item.request.sprite == &sprite && item.request.w == w && item.request.h == h)
            return item.bands;
    return 0;
}

void RasterBatch::Work() {
    while (RunNext()) {
    }
    // A picture that failed left its error in SDL's storage for this thread,
    // which SDL frees only for threads it made itself.
    SDL_TLSCleanup();
}

bool RasterBatch::RunNext() {
    std::size_t j;
    {
        std::lock_guard lock(mutex_);
        if (nextJob_ >= jobs_.size()) return false;
        j = nextJob_++;
    }
    Run(jobs_[j]);
    return true;
}

void RasterBatch::Run(const Job& job) {
    Item& item = items_[job.item];
    const Request& r = item.request;
    if (job.bottom == job.top) {
        SDL_Surface* whole = Rasterise(r.sprite->svg, r.w, r.h);
        std::lock_guard lock(mutex_);
        item.surface = whole;
        return Finish(job.item);
    }
    const int rows = job.bottom - job.top;
    SDL_Surface* band = Rasterise(job.svg, r.w, job.drawn);
    SDL_Surface* into;
    {
        // Made by the first band done rather than up front: clearing a screenful
        // takes a few milliseconds that the thread starting the batch cannot spare.
        std::lock_guard lock(mutex_);
        if (!item.surface)
            item.surface =
                SDL_CreateRGBSurfaceWithFormat(0, item.fittedW, item.fittedH, 32, SDL_PIXELFORMAT_RGBA32);
        into = item.surface;
    }
    const bool fits = band && into && band->w == into->w && band->h >= job.drawn && band->h <= job.drawn + 1 &&
                      band->format->format == into->format->format;
    if (fits)
        for (int y = 0; y < rows; ++y)
            std::memcpy(static_cast<Uint8*>(into->pixels) + std::size_t(job.top + y) * into->pitch,
                        static_cast<const Uint8*>(band->pixels) + std::size_t(job.above + y) * band->pitch,
                        std::size_t(into->w) * 4);
    if (band) SDL_FreeSurface(band);
    bool last, redo;
    {
        std::lock_guard lock(mutex_);
        item.bandFailed = item.bandFailed || !fits;
        last = --item.bandsLeft == 0;
        redo = last && item.bandFailed;
        if (last && !redo) return Finish(job.item);
    }
    if (!redo) return;
    SDL_Surface* whole = Rasterise(r.sprite->svg, r.w, r.h);
    std::lock_guard lock(mutex_);
    if (item.surface) SDL_FreeSurface(item.surface);
    item.surface = whole;
    Finish(job.item);
}

// Called with the lock held.
void RasterBatch::Finish(std::size_t item) {
    done_.push_back(item);
    changed_.notify_all();
}

bool RasterBatch::Done() {
    std::lock_guard lock(mutex_);
    return handedOver_ + done_.size() == items_.size();
}

void RasterBatch::Collect(const std::function<void(const Request&, SDL_Surface*)>& take) {
    while (handedOver_ < items_.size()) {
        std::unique_lock lock(mutex_);
        if (!done_.empty()) {
            const std::size_t i = done_.back();
            done_.pop_back();
            SDL_Surface* surface = std::exchange(items_[i].surface, nullptr);
            ++handedOver_;
            lock.unlock();
            take(items_[i].request, surface);
            continue;
        }
        if (nextJob_ < jobs_.size()) {
            lock.unlock();
            RunNext();
            continue;
        }
        changed_.wait(lock);
    }
}

}  // namespace wp

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Element.h"
#include "platform/sdl/RasterSize.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace wp {

// Where the font files are. The symbol faces fill in glyphs the main faces lack.
struct FontFiles {
    std::string regular, bold, symbol, symbolBold;
    static FontFiles InFolder(const std::string& fontDir);
};

// Text rendered white (tinted when drawn, so colour and fade cost nothing),
// with an optional outline texture beneath, kept by text, size, fitting width
// and outline. Long lines shrink until they fit the width they are given.
class TextCache {
  public:
    struct Area {
        int x, y, w, h;
    };
    // Where one character of a sheet lies in its texture.
    struct Cell {
        Area fill, outline;  // the outline's is empty when the sheet has none
    };
    struct Rendered {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;  // (w + 2*outlinePx) x (h + 2*outlinePx), or null
        int w = 0, h = 0;                // of the fill
        int outlinePx = 0;
        int px = 0;  // the size asked for the raster, before shrinking
        // A sheet's cells, one per character of its text in its order; fill and
        // outline are then one texture of w x h holding them all.
        std::vector<Cell> cells;
    };
    struct Request {
        std::string_view text;
        int px;
        int maxWidthPx;  // 0: no limit
        int outlinePx;
        bool bold;
        TextAlign align;
        // The fitting width and the outline for each pixel of size, as the box is
        // at rest (0: unknown). A label whose size is animating is rendered on the
        // ladder with both taken from the rung, so a wobble that stretches one axis
        // more than the other still lands on the same few rasters.
        float fitPerPx = 0, outlinePerPx = 0;
        // Each character composed on its own as if it were the whole text, and
        // all of them kept side by side in one texture (see Rendered::cells).
        bool sheet = false;
    };

    // A null renderer makes a cache that only lays out and composes (see Batch).
    TextCache(SDL_Renderer* renderer, FontFiles files, bool smooth);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Null when there is nothing to draw (empty text, no font).
    const Rendered* Get(const Request& r, const void* owner);
    // For a label drawn away from its size at rest (see SpriteCache::GetScaled): the
    // raster made for `rest`, scaled when drawn; a size held still is queued for MakeHeld.
    const Rendered* GetScaled(const Request& r, const Request& rest, const void* owner);
    // Renders one of the sizes GetScaled saw held still; false when none waits.
    bool MakeHeld();
    bool HasHeld() const { return !held_.empty(); }
    bool Has(const Request& r) const { return entries_.find(KeyOf(r)) != entries_.end(); }
    // Renders the text at exactly the size asked, ahead of its first Get; false
    // when it was cached already or has nothing to draw.
    bool Make(const Request& r);

    // Texts composed on a worker thread before there is a renderer, so the
    // first screen's labels are ready when the window is: Adopt hands them to
    // the cache that draws them, which uploads them at its first Get.
    class Batch;
    static std::unique_ptr<Batch> StartBatch(const FontFiles& files, const std::vector<Request>& requests);
    void Adopt(std::unique_ptr<Batch> batch);
    // Uploads the adopted batch now rather than at the next Get.
    void TakeAdopted() { TakeBatch(); }
    void EndFrame();
    // The last frame drew a text at a passing ladder size (see SpriteCache).
    bool Settling() const { return !settled_; }
    std::uint64_t Creations() const { return creations_; }
    int Count() const { return static_cast<int>(entries_.size()); }
    bool HasFonts() const { return fontsOk_; }

    // Past this many pixels, labels not drawn for kUnusedFrames are dropped.
    static constexpr std::int64_t kPixelBudget = 3'000'000;  // about 12 MB of RGBA
    static constexpr std::uint64_t kUnusedFrames = 600;
    std::int64_t Pixels() const { return pixels_; }

  private:
    struct KeyView {
        std::string_view text;
        int px, maxW, outline;
        bool bold;
        TextAlign align;
        bool sheet;
    };
    struct Key {
        std::string text;
        int px, maxW, outline;
        bool bold;
        TextAlign align;
        bool sheet;
        KeyView View() const { return {text, px, maxW, outline, bold, align, sheet}; }
        static Key Of(const KeyView& k) {
            return {std::string(k.text), k.px, k.maxW, k.outline, k.bold, k.align, k.sheet};
        }
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& k) const;
        std::size_t operator()(const Key& k) const { return (*this)(k.View()); }
    };
    struct Equal {
        using is_transparent = void;
        static bool Same(const KeyView& a, const KeyView& b) {
            return a.text == b.text && a.px == b.px && a.maxW == b.maxW && a.outline == b.outline &&
                   a.bold == b.bold && a.align == b.align && a.sheet == b.sheet;
        }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return Same(ViewOf(a), ViewOf(b));
        }
        static KeyView ViewOf(const KeyView& k) { return k; }
        static KeyView ViewOf(const Key& k) { return k.View(); }
    };
    struct Entry {
        Rendered r;
        std::uint64_t lastUsed;
        std::int64_t Pixels() const;
    };
    enum Face { Regular, Bold, Symbol, SymbolBold, FaceCount };

    struct Composed {
        SDL_Surface* fill = nullptr;
        SDL_Surface* outline = nullptr;
        int px = 0;
        std::vector<Cell> cells;
    };
    Entry& Insert(const KeyView& k);
    static KeyView KeyOf(const Request& r);
    Entry* Cached(const KeyView& k);
    Composed ComposeAll(const KeyView& k);  // any thread, with this cache's own fonts
    Composed ComposeSheet(const KeyView& k);
    // Transparent pixels round each cell of a sheet: drawn scaled and filtered,
    // no cell takes colour from its neighbour.
    static constexpr int kSheetGap = 2;
    Rendered Upload(const KeyView& k, const Composed& c);
    void TakeBatch();
    SDL_Surface* Compose(const KeyView& k, int px, int outline);
    int Measure(const KeyView& k, int px);  // the widest line's width
    struct Line;
    std::vector<Line> LayoutAt(const KeyView& k, int px);
    TTF_Font* Font(int face, int px, int outline);
    int FaceFor(bool bold, std::uint32_t codepoint, int px);
    SDL_Texture* Upload(SDL_Surface* s);
    void Sweep();
    static void Free(const Rendered& r);

    SDL_Renderer* renderer_;
    std::string files_[FaceCount];
    bool smooth_;
    bool fontsOk_ = false;
    std::unordered_map<Key, Entry, Hash, Equal> entries_;
    struct FontEntry {
        TTF_Font* font;
        std::uint64_t lastUsed;
    };
    std::unordered_map<std::uint64_t, FontEntry> fonts_;  // face, size, outline
    RasterSize sizes_;
    std::uint64_t frame_ = 0, creations_ = 0;
    bool settling_ = false, settled_ = true;
    std::int64_t pixels_ = 0;
    std::unique_ptr<Batch> adopted_;
    std::vector<Key> held_;
    bool logs_ = true;  // the log is the main loop's: a batch's worker keeps quiet
};

// The worker composing a batch, with fonts of its own; the surfaces wait for Take.
class TextCache::Batch {
  public:
    Batch(const FontFiles& files, std::vector<Key> keys);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // Every text is composed: Take would not wait.
    bool Done() const { return done_; }
    // Waits for the worker; the surfaces go to the caller with their keys.
    std::vector<std::pair<Key, Composed>> Take();

  private:
    std::vector<Key> keys_;
    std::vector<Composed> composed_;
    std::atomic<bool> done_ = false;
    std::thread worker_;
};

}  // namespace wp

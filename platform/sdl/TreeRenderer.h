#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace wp {

class PictureDigest;

// Draws the engine's trees onto an SDL renderer whose (logical) size is the
// emulated screen: images, texts and particles in tree order, screen tree
// first, then the persistent root.
class TreeRenderer {
  public:
    // smooth: linear filtering where textures are scaled or turned.
    TreeRenderer(SDL_Renderer* renderer, const FontFiles& fonts, bool smooth);
    ~TreeRenderer();
    TreeRenderer(const TreeRenderer&) = delete;
    TreeRenderer& operator=(const TreeRenderer&) = delete;

    void Draw(Engine& engine);  // clears, then draws every visible element

    // Where the picture stays from one Draw to the next, so that a Draw redraws
    // only the regions where an element changed (its old and new place).
    enum class Keep {
        None,     // every Draw draws everything (the default; always so on the software renderer)
        Texture,  // in a texture of the output's size, copied out whole after each Draw
        Target,   // on the target itself, which keeps its pixels across presents
    };
    void SetKeepPicture(Keep where);
    Keep KeptIn() const { return keep_; }
    // The next Draw redraws everything: the target lost its picture (exposed, resized).
    void DamageAll() { damageAll_ = true; }
    // The output pixels the last Draw redrew (all of them when it drew everything).
    std::int64_t RedrawnPixels() const { return redrawnPixels_; }

    // Where the emulated screen lands in the renderer's pixels: scaled
    // uniformly and offset (a window of another size, a high-density display).
    // Sprites and texts are rasterised at the size they land at.
    void SetOutput(float scale, Vec2 offset);

    // The sprites and texts the engine's trees show now, rasterised and composed
    // on worker threads for a renderer not made yet; Adopt hands them to it.
    struct Prepared {
        std::unique_ptr<RasterBatch> sprites;
        std::unique_ptr<TextCache::Batch> texts;
    };
    // scale: the output's, as SetOutput will have it.
    static Prepared Prepare(Engine& engine, const FontFiles& fonts, float scale = 1);
    void Adopt(Prepared prepared);

    // On, what waits hidden is made after a screen loads, on worker threads over
    // the frames that follow (see Warm), instead of before the screen's first frame.
    void SetBackgroundRasters(bool on) { background_ = on; }
    // Once a frame, drawn or not: plans what a newly loaded screen holds, shown or
    // hidden, at the size it is drawn at rest, hands the next batch to the workers
    // and takes the finished one. True while work is left.
    bool Warm(Engine& engine);

    // Whether this frame can be drawn without stalling on rasters. A newly shown
    // screen's sprites and texts are made on worker threads and uploaded a batch
    // a frame, while the last picture stays up; false until they are done.
    bool Ready(Engine& engine);

    // The last picture had rasters at passing sizes: drawn again unchanged, it gets sharper.
    bool Settling() const { return sprites_.Settling() || texts_.Settling(); }

    SpriteCache& Sprites() { return sprites_; }
    TextCache& Texts() { return texts_; }
    std::uint64_t TextureCreations() const { return sprites_.Creations() + texts_.Creations(); }

    // One texture copy as drawn: what a bare program drawing the same picture would do.
    struct Copy {
        int texW, texH;
        float x, y, w, h, angle;
        std::uint8_t alpha;
        const SDL_Texture* texture;
    };
    // While set, every copy of the next Draw calls is appended here (benchmarks).
    void RecordCopies(std::vector<Copy>* into) { record_ = into; }

  private:
    // Output pixels, half open; empty when x0 >= x1 or y0 >= y1.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x0 >= x1 || y0 >= y1; }
        bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
        bool Contains(const Box& o) const {
            return !Empty() && x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1;
        }
        std::int64_t Area() const { return Empty() ? 0 : std::int64_t(x1 - x0) * (y1 - y0); }
        Box Union(const Box& o) const {
            return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
        }
    };
    // Where one element drew (or would draw), and how it looked.
    struct Drawn {
        Element* element;
        Affine toScreen;
        std::uint64_t digest;
        Box box;
        int was;  // its index in the last picture, or -1
        // The one texture it draws with (null: none, or several), and the
        // pixels it paints opaque, hiding whatever was drawn there before it.
        SDL_Texture* texture;
        Box cover;
        Box pixels;  // those whose centres its copies can reach: apart, two draw in either order
        int next;    // the next element of its run, or -1
    };
    // Elements drawn one after another with one texture: the driver draws each
    // run in one go, and each break between runs costs it allocations of its own.
    struct Run {
        SDL_Texture* texture;
        int first, last;
        Box bounds;
    };
    // Rasters for a new screen or output, before its first draw.
    void PrepareScreen(Engine& engine, const Affine& screen);
    void DrawElement(Element& e, const Affine& toScreen);
    void DrawWhole(Engine& engine, const Affine& screen);
    void DrawKept(Engine& engine, const Affine& screen);
    // The visible elements with their digests and boxes, in tree order.
    void Collect(Engine& engine, const Affine& screen);
    // The regions to redraw, from what changed between the last picture and this one.
    bool FindDamage();
    void AddDamage(const Box& b);
    void MergeDamage();
    // Redraws a region from the last element that covers it, in runs of one texture.
    void DrawRegion(const Box& b);
    void JoinRun(int index);
    void NoteDryTexture(SDL_Texture* tex);
    // Whether a local box drawn through m touches the region's pixels.
    static bool Lands(const Affine& m, float x0, float y0, float x1, float y1, const Box& region);
    void Extend(const Affine& m, float x0, float y0, float x1, float y1);
    // Every visible image's sprite at the pixel size it is drawn at.
    static std::vector<SpriteCache::Request> SpritesShown(Engine& engine, const Affine& screen);
    // What waits hidden under a picture kept at rest size (a panel, a banner),
    // shown or not, at the size it is drawn at rest: made with the screen.
    static void AddKeptAtRest(Engine& engine, const Affine& screen,
                              std::vector<SpriteCache::Request>& sprites,
                              std::vector<TextCache::Request>& texts);
    // Every visible text as the text cache is asked for it (a number: its digits' sheet).
    static std::vector<TextCache::Request> TextsShown(Engine& engine, const Affine& screen);
    // The root frame to the renderer's pixels.
    static Affine Screen(const Engine& engine, const Affine& output);
    // The text cache request for an element's text, or false when it does not draw.
    // drawnOnly false: also a text that is faded out or switched off now.
    static bool TextRequest(const Element& e, const Affine& toScreen, TextCache::Request& req,
                            bool drawnOnly = true);
    void PlanWarm(Engine& engine);
    // Every visible sprite and text at its size at rest; texts already made are left out.
    void ShownAtRest(Engine& engine, std::vector<SpriteCache::Request>& sprites,
                     std::vector<TextCache::Request>& texts) const;
    // Numbers are drawn digit by digit, from one sheet of the ten digits per look.
    static bool IsNumber(std::string_view text);
    static TextCache::Request DigitsRequest(const TextCache::Request& number);
    static TextCache::Request AsAsked(const TextCache::Request& text) {
        return IsNumber(text.text) ? DigitsRequest(text) : text;
    }
    static bool ImagePixels(const Element& e, const Affine& toScreen, int& w, int& h);
    void DrawImage(const Element& e, const Affine& toScreen);
    void DrawText(const Element& e, const Affine& toScreen);
    static constexpr std::size_t kMaxDigits = 12;
    // rest: the request at the element's size at rest, when it is drawn at another.
    bool DrawDigits(const Element& e, const Affine& toScreen, TextCache::Request req,
                    const TextCache::Request* rest = nullptr);
    // Moves requests from the back of `from` into `batch` up to a batch's pixels.
    static void TakeBatch(std::vector<SpriteCache::Request>& from, std::vector<SpriteCache::Request>& batch);
    void DrawParticles(const ParticleEffect& fx, const Affine& toScreen);
    void DrawRadial(const Element& e, const Image& img, SDL_Texture* tex, const Affine& m);
    void CopyBox(SDL_Texture* tex, const SDL_Rect* src, const Affine& m, float x0, float y0, float x1,
                 float y1);

    SDL_Renderer* renderer_;
    FontFiles fonts_;
    SpriteCache sprites_;
    TextCache texts_;
    std::vector<Copy>* record_ = nullptr;
    // While set, draws only widen `box_`: no copies reach the renderer.
    bool dry_ = false;
    PictureDigest* dryDigest_ = nullptr;  // what the element being measured draws with
    SDL_Texture* dryTexture_ = nullptr;
    bool dryMixed_ = false;  // it draws with more than one texture
    Box dryCover_;
    const Box* region_ = nullptr;  // the region being redrawn: copies outside it are left out
    float boxX0_ = 0, boxY0_ = 0, boxX1_ = 0, boxY1_ = 0;
    Keep keep_ = Keep::None;
    bool damageAll_ = true;
    SDL_Texture* canvas_ = nullptr;
    int canvasW_ = 0, canvasH_ = 0;
    std::vector<Drawn> drawn_, lastDrawn_;
    std::vector<int> byElement_, lastByElement_;  // indices sorted by element address
    std::vector<Box> damage_;
    std::vector<Run> runs_;
    std::int64_t redrawnPixels_ = 0;
    // Past this many separate regions, redrawing their union costs less than the passes.
    static constexpr std::size_t kMaxDamageRects = 8;
    // What one more redrawn region costs beside its pixels (a clip, a fill, a draw
    // of each element under it), in pixels: measured on software GL, where each
    // pass is also a round of the rasteriser's threads.
    static constexpr std::int64_t kPassPixels = 20'000;
    static constexpr int kNoScreen = -2;
    int lastScreen_ = kNoScreen;  // the screen index the last frame drew
    float canvasPx_ = 1;          // screen pixels per root unit: an element at its layout size
    Affine output_;               // emulated screen pixels to the renderer's
    bool outputChanged_ = false;
    bool background_ = false, planWarm_ = false;
    // What the background still has to make. Texts are kept by value: the
    // elements may change theirs before they are made.
    std::vector<SpriteCache::Request> warmSprites_;
    struct WarmText {
        std::string text;
        TextCache::Request request;  // its text views `text`
    };
    std::vector<WarmText> warmTexts_;
    // A new screen held back behind the last picture while its rasters are made.
    bool holding_ = false, heldBusy_ = false;
    std::uint64_t heldSince_ = 0;  // performance counter
    std::vector<SpriteCache::Request> heldSprites_;
    std::unique_ptr<TextCache::Batch> heldTexts_;
    static constexpr double kMaxHeldSeconds = 0.5;
    // A batch's rasters are uploaded on one frame: kept small enough not to stall it.
    static constexpr std::int64_t kWarmBatchPixels = 1'500'000;
    // Texts are composed on the main loop (the font library is not shared between threads).
    static constexpr double kWarmTextSeconds = 0.003;
};

}  // namespace wp

/*
 * Turns text requests into white textures and keeps them keyed by text, size, width limit,
 * outline, weight, alignment and sheet flag. A miss runs layout into runs of one face, composition
 * on an SDL surface, then upload to a texture. Composition needs no renderer, so a Batch does it
 * on a worker with a cache of its own, and the drawing cache uploads the surfaces later. EndFrame
 * must follow each drawn frame: its counter dates entries and fonts for the sweep, and it closes
 * the settling flag.
 */
#include "platform/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace wp {

namespace {

// Decodes one UTF-8 code point at s[i], advancing i; bad bytes read as U+FFFD.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The lead byte gives the count of continuation bytes. For C3 A9, extra is 1, the mask 0x3f >>
    // 1 keeps 3, and (3 << 6) | 0x29 gives U+00E9. The caller must pass i below the size; i then
    // moves at least one byte even on bad input, which is what ends the callers' loops.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xfffd;
    }
    std::uint32_t cp = extra == 0 ? c : c & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) {
            // Stops at the offending byte rather than past it, so a valid character after a
            // cut-off sequence is still read.
            i += k;
            return 0xfffd;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3f);
    }
    i += extra + 1;
    return cp;
}

}  // namespace

FontFiles FontFiles::InFolder(const std::string& dir) {
    return {dir + "/Comfortaa-Regular.ttf", dir + "/Comfortaa-Bold.ttf", dir + "/DejaVuSans.ttf",
            dir + "/DejaVuSans-Bold.ttf"};
}

std::size_t TextCache::Hash::operator()(const KeyView& k) const {
    std::uint64_t h = std::hash<std::string_view>{}(k.text);
    h = HashMix(h, static_cast<std::uint64_t>(k.px));
    h = HashMix(h, static_cast<std::uint64_t>(k.maxW));
    // Outline, bold and sheet share one number without colliding: outline 3 in bold without a
    // sheet gives 3 * 4 + 2 = 14. Keys hash through their view, so a lookup by KeyView finds a
    // stored Key without copying its text.
    h = HashMix(h, static_cast<std::uint64_t>(k.outline) * 4 + (k.bold ? 2 : 0) + (k.sheet ? 1 : 0));
    return HashMix(h, static_cast<std::uint64_t>(k.align));
}

TextCache::TextCache(SDL_Renderer* renderer, FontFiles files, bool smooth)
    : renderer_(renderer),
      files_{files.regular, files.bold, files.symbol, files.symbolBold},
      smooth_(smooth) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("Text disabled: ") + TTF_GetError());
        return;
    }
    std::error_code ec;
    // One of the two main faces is enough, as each stands in for the other; symbol faces alone
    // leave fontsOk_ false, and Get, GetScaled and Make then return early.
    for (int f = Regular; f <= Bold; ++f)
        if (std::filesystem::exists(files_[f], ec)) fontsOk_ = true;
    if (!fontsOk_) Log::Error("Text disabled: no font in " + files.regular);
}

TTF_Font* TextCache::Font(int face, int px, int outline) {
    // Face sits in the low 8 bits, size from bit 8, outline from bit 40. The outline is part of
    // the key because it is a setting of the open font: changing it on a shared one would alter
    // the plain measurements.
    std::uint64_t key = std::uint64_t(face) | (std::uint64_t(px) << 8) | (std::uint64_t(outline) << 40);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        TTF_Font* font = nullptr;
        std::error_code ec;
        if (std::filesystem::exists(files_[face], ec)) {
            font = TTF_OpenFont(files_[face].c_str(), px);
            if (!font && logs_)
                Log::Error("Font " + files_[face] + " failed: " + TTF_GetError());
            else if (outline > 0)
                TTF_SetFontOutline(font, outline);
        }
        // A null font is stored too, so a missing or unreadable file is not tried again for each
        // character.
        it = fonts_.emplace(key, FontEntry{font, frame_}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.font;
}

int TextCache::FaceFor(bool bold, std::uint32_t cp, int px) {
    int primary = bold ? Bold : Regular;
    if (!Font(primary, px, 0)) primary = bold ? Regular : Bold;
    TTF_Font* main = Font(primary, px, 0);
    // ASCII skips the glyph check and stays on the main face. Other characters move to a symbol
    // face only if it has the glyph; when neither does, the main face draws its own substitute.
    if (cp < 0x80 || (main && TTF_GlyphIsProvided32(main, cp))) return primary;
    int symbol = bold ? SymbolBold : Symbol;
    TTF_Font* sym = Font(symbol, px, 0);
    if (!sym) sym = Font(symbol = Symbol, px, 0);
    return sym && TTF_GlyphIsProvided32(sym, cp) ? symbol : primary;
}

struct TextCache::Line {
    struct Run {
        std::string text;
        int face;
        int x = 0, w = 0;
    };
    std::vector<Run> runs;
    int w = 0;
};

// Splits the text into lines of runs that share a face, measured at px.
std::vector<TextCache::Line> TextCache::LayoutAt(const KeyView& k, int px) {
    std::vector<Line> lines(1);
    for (std::size_t i = 0; i < k.text.size();) {
        std::size_t start = i;
        std::uint32_t cp = NextCodepoint(k.text, i);
        if (cp == '\n') {
            lines.emplace_back();
            continue;
        }
        // Dropped, so "\r\n" makes one break. Blank lines are kept: "a\n\nb" gives three lines,
        // the middle one without runs.
        if (cp == '\r') continue;
        int face = FaceFor(k.bold, cp, px);
        auto& runs = lines.back().runs;
        if (runs.empty() || runs.back().face != face) runs.push_back({std::string(), face});
        runs.back().text.append(k.text.substr(start, i - start));
    }
    // Measured once the runs are complete, since a run is drawn as one string and its width can
    // differ from the sum of its characters. Widths leave the outline out, so fill and outline
    // share the same run positions.
    for (auto& line : lines) {
        for (auto& run : line.runs) {
            int w = 0, h = 0;
            if (TTF_Font* f = Font(run.face, px, 0)) TTF_SizeUTF8(f, run.text.c_str(), &w, &h);
            run.x = line.w;
            run.w = w;
            line.w += w;
        }
    }
    return lines;
}

int TextCache::Measure(const KeyView& k, int px) {
    int widest = 0;
    for (auto& l : LayoutAt(k, px)) widest = std::max(widest, l.w);
    return widest;
}

// Returns a surface the caller must free, or null when there is no main font or no width, as with
// text made only of line breaks. An outline pass uses the fill's layout on a canvas larger by the
// outline on each side, so it lines up when drawn that much up and left.
SDL_Surface* TextCache::Compose(const KeyView& k, int px, int outline) {
    auto lines = LayoutAt(k, px);
    int primary = k.bold ? Bold : Regular;
    TTF_Font* main = Font(primary, px, 0);
    if (!main) main = Font(primary = k.bold ? Regular : Bold, px, 0);
    if (!main) return nullptr;
    int w = 0;
    for (auto& l : lines) w = std::max(w, l.w);
    int skip = TTF_FontLineSkip(main), height = TTF_FontHeight(main), ascent = TTF_FontAscent(main);
    // The last line takes the font height rather than a full skip: three lines with skip 30 and
    // height 28 need 2 * 30 + 28 = 88.
    int h = skip * static_cast<int>(lines.size() - 1) + height;
    if (w <= 0 || h <= 0) return nullptr;

    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, w + 2 * outline, h + 2 * outline, 32, SDL_PIXELFORMAT_RGBA32);
    if (!canvas) return nullptr;
    // Transparent white, not black: blending soft glyph edges over black would darken them, and
    // the later tint relies on white.
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
    float alignShift = k.align == TextAlign::Left ? 0.f : k.align == TextAlign::Center ? 0.5f : 1.f;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        int lineX = static_cast<int>((w - lines[li].w) * alignShift);
        for (auto& run : lines[li].runs) {
            TTF_Font* f = Font(run.face, px, outline);
            if (!f || run.text.empty()) continue;
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, run.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (!s) continue;
            // Blended rather than copied, because outlined runs reach into their neighbours and a
            // plain copy would erase what is already there.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
            // Runs of another face sit on the same baseline as the main face.
            int y = static_cast<int>(li) * skip + ascent - TTF_FontAscent(Font(run.face, px, 0));
            SDL_Rect at{lineX + run.x, y, s->w, s->h};
            SDL_BlitSurface(s, nullptr, canvas, &at);
            SDL_FreeSurface(s);
        }
    }
    return canvas;
}

// Takes ownership of the surface and frees it whether or not the texture is made, so callers must
// not touch it afterwards.
SDL_Texture* TextCache::Upload(SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (!tex) return nullptr;
    ++creations_;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return tex;
}

TextCache::Composed TextCache::ComposeAll(const KeyView& k) {
    if (k.sheet) return ComposeSheet(k);
    Composed c;
    c.px = k.px;
    // The guess is proportional, then measured again because glyph widths do not scale evenly. At
    // size 40, width 160 and limit 100 it tries 40 * 100 / 160 = 25. Dropping at least one size
    // per pass, with a floor of 1, makes the loop end even when the text can never fit; the
    // outline keeps its thickness.
    if (k.maxW > 0) {
        // Shrink until the widest line, outline included, fits.
        for (int width = Measure(k, c.px) + 2 * k.outline; width > k.maxW && c.px > 1;
             width = Measure(k, c.px) + 2 * k.outline)
            c.px = std::max(1, std::min(c.px - 1, c.px * k.maxW / std::max(width, 1)));
    }
    c.fill = Compose(k, c.px, 0);
    if (c.fill && k.outline > 0) c.outline = Compose(k, c.px, k.outline);
    return c;
}

// Outlines in a row above the fills, each character's two cells in one column.
TextCache::Composed TextCache::ComposeSheet(const KeyView& k) {
    std::vector<Composed> parts;
    bool ok = true;
    int outlineH = 0, fillH = 0;
    for (std::size_t i = 0; i < k.text.size();) {
        const std::size_t start = i;
        NextCodepoint(k.text, i);
        KeyView one = k;
        one.text = k.text.substr(start, i - start);
        one.maxW = 0;
        one.sheet = false;
        const Composed& p = parts.emplace_back(ComposeAll(one));
        // One character without a raster fails the whole sheet, since callers index cells by
        // character position and a gap would shift the rest.
        ok = ok && p.fill && (k.outline <= 0 || p.outline);
        if (p.fill) fillH = std::max(fillH, p.fill->h);
        if (p.outline) outlineH = std::max(outlineH, p.outline->h);
    }
    Composed c;
    c.px = k.px;
    // With outlines 34 high and a gap of 2, fills start at 2 + 34 + 2 = 38; without outlines they
    // start at 2.
    const int fillY = kSheetGap + (outlineH > 0 ? outlineH + kSheetGap : 0);
    int x = kSheetGap;
    for (std::size_t i = 0; ok && i < parts.size(); ++i) {
        const Composed& p = parts[i];
        Cell& cell = c.cells.emplace_back(Cell{{x, fillY, p.fill->w, p.fill->h}, {x, kSheetGap, 0, 0}});
        if (p.outline) cell.outline = {x, kSheetGap, p.outline->w, p.outline->h};
        x += std::max(cell.fill.w, cell.outline.w) + kSheetGap;
    }
    if (!c.cells.empty())
        c.fill = SDL_CreateRGBSurfaceWithFormat(0, x, fillY + fillH + kSheetGap, 32, SDL_PIXELFORMAT_RGBA32);
    if (c.fill) SDL_FillRect(c.fill, nullptr, SDL_MapRGBA(c.fill->format, 255, 255, 255, 0));
    // Copied as they are, alpha and all, so each cell holds the pixels it would alone.
    auto put = [&](SDL_Surface* s, const Area& at) {
        if (!s) return;
        if (c.fill) {
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_Rect to{at.x, at.y, at.w, at.h};
            SDL_BlitSurface(s, nullptr, c.fill, &to);
        }
        SDL_FreeSurface(s);
    };
    // Goes over the parts, not the cells, so the surfaces are freed even when the sheet failed and
    // has no cells.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Cell at = i < c.cells.size() ? c.cells[i] : Cell{};
        put(parts[i].fill, at.fill);
        put(parts[i].outline, at.outline);
    }
    if (!c.fill) c.cells.clear();
    return c;
}

TextCache::Rendered TextCache::Upload(const KeyView& k, const Composed& c) {
    Rendered r;
    // The size asked for, not the shrunk one: the drawing code scales by requested size over px,
    // and the shrunk size here would enlarge fitted text again.
    r.px = k.px;
    if (!c.fill) return r;
    r.w = c.fill->w;
    r.h = c.fill->h;
    r.fill = Upload(c.fill);
    if (k.sheet) r.cells = c.cells;
    if (k.outline > 0) {
        // A sheet's outline is the same texture as its fill. Free and Entry::Pixels compare the
        // two pointers so it is destroyed and counted once.
        r.outline = k.sheet ? r.fill : Upload(c.outline);
        r.outlinePx = r.outline ? k.outline : 0;
    }
    return r;
}

void TextCache::Free(const Rendered& r) {
    if (r.fill) SDL_DestroyTexture(r.fill);
    if (r.outline && r.outline != r.fill) SDL_DestroyTexture(r.outline);
}

TextCache::Batch::Batch(const FontFiles& files, std::vector<Key> keys)
    : keys_(std::move(keys)), composed_(keys_.size()) {
    // The worker writes into vectors sized beforehand, and the owner reads them only after
    // joining. The inner scope closes the worker's fonts before done_ is set.
    worker_ = std::thread([this, files] {
        {
            TextCache fonts(nullptr, files, false);
            fonts.logs_ = false;
            for (std::size_t i = 0; i < keys_.size(); ++i) composed_[i] = fonts.ComposeAll(keys_[i].View());
        }
        done_ = true;
        SDL_TLSCleanup();  // SDL frees a thread's error storage only for threads it made
    });
}

TextCache::Batch::~Batch() {
    if (worker_.joinable()) worker_.join();
    for (Composed& c : composed_) {
        if (c.fill) SDL_FreeSurface(c.fill);
        if (c.outline) SDL_FreeSurface(c.outline);
    }
}

std::vector<std::pair<TextCache::Key, TextCache::Composed>> TextCache::Batch::Take() {
    if (worker_.joinable()) worker_.join();
    std::vector<std::pair<Key, Composed>> out;
    // Leaves null surfaces behind, so the destructor frees nothing that was handed over. A second
    // call would return emptied keys and null surfaces.
    for (std::size_t i = 0; i < keys_.size(); ++i)
        out.emplace_back(std::move(keys_[i]), std::exchange(composed_[i], {}));
    return out;
}

std::unique_ptr<TextCache::Batch> TextCache::StartBatch(const FontFiles& files,
                                                        const std::vector<Request>& requests) {
    // Set up here, on the caller's thread, so no cache made meanwhile sets it up beside the worker.
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    std::error_code ec;
    if (!std::filesystem::exists(files.regular, ec) && !std::filesystem::exists(files.bold, ec))
        return nullptr;
    std::vector<Key> keys;
    for (const Request& r : requests) {
        if (r.px <= 0 || r.text.empty()) continue;
        Key k = Key::Of(KeyOf(r));
        bool dup = false;
        for (const Key& other : keys) dup = dup || Equal::Same(other.View(), k.View());
        if (!dup) keys.push_back(std::move(k));
    }
    return std::make_unique<Batch>(files, std::move(keys));
}

TextCache::~TextCache() {
    adopted_.reset();  // its worker uses the font library too
    for (auto& [k, e] : entries_) Free(e.r);
    for (auto& [k, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
}

void TextCache::Adopt(std::unique_ptr<Batch> batch) {
    // An earlier batch is uploaded first, waiting for its worker if need be, so adopting another
    // does not discard it.
    TakeBatch();
    adopted_ = std::move(batch);
}

void TextCache::TakeBatch() {
    if (!adopted_) return;
    for (auto& [key, composed] : std::exchange(adopted_, nullptr)->Take()) {
        // Already made by a draw or an earlier batch: the existing entry stays, as callers may
        // hold its address, and the spare surfaces are freed here.
        if (entries_.find(key.View()) != entries_.end()) {
            if (composed.fill) SDL_FreeSurface(composed.fill);
            if (composed.outline) SDL_FreeSurface(composed.outline);
            continue;
        }
        Rendered r = Upload(key.View(), composed);
        pixels_ += entries_.emplace(std::move(key), Entry{r, frame_}).first->second.Pixels();
    }
}

// Negative limits count as none, so they share a raster with 0. The view borrows the request's
// text. The per-pixel ratios stay out of the key because they only steer the ladder.
TextCache::KeyView TextCache::KeyOf(const Request& r) {
    return {r.text, r.px, std::max(r.maxWidthPx, 0), std::max(r.outlinePx, 0), r.bold, r.align, r.sheet};
}

// Marks the entry as used this frame. Its address survives later insertions, since unordered_map
// does not move its nodes, but not a sweep that drops it.
TextCache::Entry* TextCache::Cached(const KeyView& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    it->second.lastUsed = frame_;
    return &it->second;
}

const TextCache::Rendered* TextCache::Get(const Request& req, const void* owner) {
    if (!fontsOk_ || req.px <= 0 || req.text.empty()) return nullptr;
    if (adopted_) TakeBatch();
    KeyView k = KeyOf(req);
    Entry* e = Cached(k);
    if (!e) {
        // A size still changing (a punch on a label) renders on a coarse ladder.
        auto size = sizes_.Choose(owner, k.px, k.maxW, frame_);
        // With size 50 on rung 48 and a fitPerPx of 5, the limit becomes 240 whatever the box
        // measures this frame. An outlinePerPx of 0.05 gives 2.4, rounded to 2.
        if (!size.exact) {
            settling_ = true;
            KeyView ladder = k;
            int rung = RasterSize::Rung(k.px);
            float f = float(rung) / float(k.px);
            ladder.px = rung;
            // The fitting width on the ladder too: rounded on its own it wavers by
            // a pixel from frame to frame, and each new width was a new texture.
            if (k.maxW > 0)
                ladder.maxW = req.fitPerPx > 0
                                  ? std::max(1, static_cast<int>(std::lround(rung * req.fitPerPx)))
                                  : RasterSize::Rung(static_cast<int>(k.maxW * f));
            if (k.outline > 0)
                ladder.outline = req.outlinePerPx > 0
                                     ? std::max(1, static_cast<int>(std::lround(rung * req.outlinePerPx)))
                                     : static_cast<int>(k.outline * f + 0.5f);
            k = ladder;
            e = Cached(k);
        }
    }
    if (!e) e = &Insert(k);
    // Text that gave no raster keeps an entry with a null fill, so it is not composed again each
    // frame.
    return e->r.fill ? &e->r : nullptr;
}

const TextCache::Rendered* TextCache::GetScaled(const Request& req, const Request& rest, const void* owner) {
    if (!fontsOk_ || req.px <= 0 || rest.px <= 0 || req.text.empty()) return nullptr;
    if (adopted_) TakeBatch();
    const KeyView k = KeyOf(req);
    if (Entry* e = Cached(k)) return e->r.fill ? &e->r : nullptr;
    // A size is queued once it is exact and not new to this owner, and only once however many
    // frames ask for it. Until MakeHeld renders it, the rest raster is returned with its own px,
    // so a caller wanting 60 from a 40 raster scales by 1.5.
    if (auto size = sizes_.Choose(owner, k.px, k.maxW, frame_); size.exact && !size.newcomer) {
        auto same = [&](const Key& held) { return Equal::Same(held.View(), k); };
        if (std::none_of(held_.begin(), held_.end(), same)) held_.push_back(Key::Of(k));
    }
    settling_ = true;  // sharper once the size it holds is made
    Entry* e = Cached(KeyOf(rest));
    if (!e) e = &Insert(KeyOf(rest));
    return e->r.fill ? &e->r : nullptr;
}

bool TextCache::MakeHeld() {
    if (held_.empty()) return false;
    const Key key = std::move(held_.back());
    held_.pop_back();
    if (!Cached(key.View())) Insert(key.View());
    return true;
}

// The key must not be cached yet: emplace would keep the old entry, leaving the new textures
// without an owner and pixels_ too high.
TextCache::Entry& TextCache::Insert(const KeyView& k) {
    Entry& e = entries_.emplace(Key::Of(k), Entry{Upload(k, ComposeAll(k)), frame_}).first->second;
    pixels_ += e.Pixels();
    return e;
}

bool TextCache::Make(const Request& req) {
    if (!fontsOk_ || req.px <= 0 || req.text.empty()) return false;
    if (adopted_) TakeBatch();
    const KeyView k = KeyOf(req);
    if (entries_.find(k) != entries_.end()) return false;
    Insert(k);
    return true;
}

std::int64_t TextCache::Entry::Pixels() const {
    std::int64_t px = std::int64_t(r.w) * r.h;
    // The outline texture is larger on both sides: a 100 x 20 fill with outline 2 counts 2000 +
    // 104 * 24 = 4496.
    if (r.outline && r.outline != r.fill) px += std::int64_t(r.w + 2 * r.outlinePx) * (r.h + 2 * r.outlinePx);
    return px;
}

void TextCache::EndFrame() {
    ++frame_;
    // settled_ describes the frame just ended, while settling_ starts afresh for the next one.
    settled_ = !std::exchange(settling_, false);
    if (frame_ % 60 == 0) Sweep();
}

void TextCache::Sweep() {
    // Guards the unsigned subtraction below, which would wrap during the first frames.
    if (frame_ <= kUnusedFrames) return;
    std::uint64_t old = frame_ - kUnusedFrames;
    sizes_.Forget(old);
    // Over budget, whatever has gone unused long enough is dropped, not just the excess; recently
    // used entries stay even if the total remains above it.
    if (pixels_ > kPixelBudget) {
        std::erase_if(entries_, [&](auto& kv) {
            if (kv.second.lastUsed >= old) return false;
            pixels_ -= kv.second.Pixels();
            Free(kv.second.r);
            return true;
        });
    }
    // Drawing a cached text does not touch its font, so fonts age while their textures are in use.
    // Closing one leaves those textures intact, and Font opens it again when needed.
    if (fonts_.size() > 32) {
        std::erase_if(fonts_, [&](auto& kv) {
            if (kv.second.lastUsed >= old) return false;
            if (kv.second.font) TTF_CloseFont(kv.second.font);
            return true;
        });
    }
}

}  // namespace wp

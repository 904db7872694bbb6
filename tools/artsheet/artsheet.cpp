// artsheet: draws every sprite of the game's library onto one PNG, the way the
// game rasterises them (SDL2_image's SVG loader at the shown size).
//
//   artsheet OUT.png [--font FILE.ttf]
//
// The sheet shows the cats at 240 px and 60 px, the detailed artworks at
// 240 px, every sprite at 120 px (the longer side, for the non-square ones),
// the banners with their words, and mocks of the game screen, the home screen
// and the wheel panel assembled from the sprites. With a font, each sprite
// gets its name.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "content/art/SpriteLibrary.h"

namespace {

using wp::Sprite;
using wp::SpriteLibrary;

// The caller owns the surface and must free it. A sprite that fails to load is named on stderr and
// gives null, so a bad sprite leaves a gap instead of ending the run.
SDL_Surface* Rasterise(const Sprite& sprite, int w, int h) {
    // SDL reads straight from the sprite's string without copying it, so the string must stay
    // alive until the stream is closed below.
    SDL_RWops* rw = SDL_RWFromConstMem(sprite.svg.data(), static_cast<int>(sprite.svg.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!s)
        std::fprintf(stderr, "artsheet: %s does not rasterise: %s\n", sprite.name.c_str(), IMG_GetError());
    return s;
}

// Size for a sprite whose longer side is `size`.
SDL_Rect Fit(const Sprite& sprite, int size) {
    // The aspect is width over height. For a size of 120, an aspect of 2.2 gives 120 x 55 and one
    // of 0.8 gives 96 x 120. The floor of 1 keeps a very thin sprite from rounding to nothing. The
    // corner stays at 0, 0, since callers use just the width and height.
    if (sprite.aspect >= 1) return {0, 0, size, std::max(1, static_cast<int>(size / sprite.aspect + 0.5f))};
    return {0, 0, std::max(1, static_cast<int>(size * sprite.aspect + 0.5f)), size};
}

// Owns the surface everything is drawn on, but only borrows the font, which main opens and closes.
// A null font is allowed and turns the labels off.
class Sheet {
  public:
    Sheet(int w, int h, TTF_Font* font) : font(font) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0x4a, 0x40, 0x55, 0xff));
    }
    ~Sheet() { SDL_FreeSurface(surface); }

    // Draws a sprite at (x, y) scaled to w x h, on a light checker so edges show.
    void Draw(const Sprite& sprite, int x, int y, int w, int h, bool checker = true) {
        // A prefix test: rfind from position 0 can match at the very start of the name and nowhere
        // else.
        const bool dark = sprite.name.rfind("particle_", 0) == 0;
        if (checker) {
            for (int cy = 0; cy < h; cy += 10)
                for (int cx = 0; cx < w; cx += 10) {
                    // Tiles at the right and bottom edges are cut to the box: at a width of 55 the
                    // last one starts at 50 and is 5 wide.
                    SDL_Rect r{x + cx, y + cy, std::min(10, w - cx), std::min(10, h - cy)};
                    // Both offsets are multiples of 10, so this is tile column plus tile row, and
                    // its parity alternates in both directions.
                    const bool odd = ((cx + cy) / 10) % 2;
                    // White particles are tinted in play; judge them on a dark ground.
                    const Uint8 a = dark ? 0x3a : 0xe8, b = dark ? 0x30 : 0xf6;
                    SDL_FillRect(surface, &r,
                                 odd ? SDL_MapRGB(surface->format, a, a - 4, a + 4)
                                     : SDL_MapRGB(surface->format, b, b - 2, b + 2));
                }
        }
        Blit(sprite, x, y, w, h);
    }

    void Blit(const Sprite& sprite, int x, int y, int w, int h) {
        // Rasterised afresh at the wanted size on each call, so a small cat is drawn from the
        // vector data and not shrunk from a large picture.
        SDL_Surface* s = Rasterise(sprite, w, h);
        if (!s) return;
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        // Placed by the size the surface really has: one of 100 x 40 in a box of 100 x 100 lands
        // 30 px down, centred.
        SDL_Rect dst{x + (w - s->w) / 2, y + (h - s->h) / 2, s->w, s->h};
        SDL_BlitSurface(s, nullptr, surface, &dst);
        SDL_FreeSurface(s);
    }

    void Label(const std::string& text, int x, int y, int maxWidth) {
        if (!font) return;
        SDL_Surface* t = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{0xff, 0xff, 0xff, 0xff});
        if (!t) return;
        // A name too long for its cell is cut off at maxWidth, not squeezed, so it cannot run into
        // its neighbour.
        SDL_Rect src{0, 0, std::min(t->w, maxWidth), t->h};
        SDL_Rect dst{x, y, src.w, src.h};
        SDL_BlitSurface(t, &src, surface, &dst);
        SDL_FreeSurface(t);
    }

    SDL_Surface* surface;
    TTF_Font* font;
};

// Lettering centred on (cx, cy), `h` high.
void WordOn(Sheet& sheet, const Sprite& word, int cx, int cy, int h) {
    // The height leads and the width follows from the aspect, so lettering keeps its proportions
    // whatever it is laid on.
    const int w = static_cast<int>(h * word.aspect);
    sheet.Blit(word, cx - w / 2, cy - h / 2, w, h);
}

// The praise ribbons and the stage-clear banner with their words, as the game shows them.
int Banners(Sheet& sheet, const SpriteLibrary& lib, int x0, int y0) {
    const int w = 360, h = static_cast<int>(w / wp::art::kRibbonAspect);
    int x = x0;
    for (wp::Praise p : wp::kPraises) {
        const std::string name = "praise_" + std::string(wp::PraiseName(p));
        sheet.Blit(lib.Get(name), x, y0, w, h);
        const Sprite& word = lib.Get(name + "_word");
        // The word's height is bound twice: by its share of the ribbon's height, and by its share
        // of the width turned into a height. If the width share were 200 px and the word's aspect
        // 5, it could be at most 40 px high.
        const float fit =
            std::min(h * wp::art::kRibbonWordHeight, w * wp::art::kRibbonWordWidth / word.aspect);
        WordOn(sheet, word, x + w / 2, y0 + h * 50 / 100, static_cast<int>(fit));
        x += w + 24;
    }
    const int sw = 360, sh = static_cast<int>(sw / wp::art::kStageClearAspect);
    sheet.Blit(lib.Get("stage_clear"), x0, y0 + h + 24, sw, sh);
    WordOn(sheet, lib.Get("word_stage_clear"), x0 + sw / 2, y0 + h + 24 + sh * 70 / 100, sh * 30 / 100);
    // The height used, with a gap after each row, so the caller can move on to the next section.
    return h + 24 + sh + 24;
}

// A game screen put together from the sprites, to judge them side by side.
void MockGame(Sheet& sheet, const SpriteLibrary& lib, int x0, int y0, float k) {
    // Positions are given on a 1080 x 1920 screen and scaled by k, dropping fractions: at 0.42 a
    // 130 unit icon becomes 54 px.
    auto px = [&](float v) { return static_cast<int>(v * k); };
    sheet.Draw(lib.Get("background_game"), x0, y0, px(1080), px(1920), false);
    sheet.Blit(lib.Get("icon_pause"), x0 + px(40), y0 + px(60), px(130), px(130));
    sheet.Blit(lib.Get("icon_sound_on"), x0 + px(190), y0 + px(60), px(130), px(130));
    sheet.Blit(lib.Get("plate"), x0 + px(380), y0 + px(70), px(330), px(110));
    sheet.Blit(lib.Get("coin"), x0 + px(740), y0 + px(70), px(110), px(110));
    sheet.Blit(lib.Get("icon_plus"), x0 + px(930), y0 + px(80), px(90), px(90));
    sheet.Blit(lib.Get("time_bar_frame"), x0 + px(140), y0 + px(250), px(800), px(800 / 7.0f));
    sheet.Blit(lib.Get("time_bar_fill"), x0 + px(140), y0 + px(250), px(560), px(800 / 7.0f));
    const int trayX = x0 + px(30), trayY = y0 + px(420), tray = px(1020);
    sheet.Blit(lib.Get("board_tray"), trayX, trayY, tray, tray);
    // The inset is a share of the tray and is taken off both sides before dividing by ten. With a
    // tray of 428 px and an inset of 14, a cell would be 40 px.
    const float inset = tray * wp::art::kBoardTrayInset, cell = (tray - 2 * inset) / 10;
    // The fixed seed deals the same cats on each run, so two sheets can be compared.
    std::mt19937 rng(7);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            // Leaves out columns 7 to 9 of the top two rows. Skipping comes before the random
            // draw, so changing this hole also changes the cats dealt after it.
            if (r < 2 && c > 6) continue;  // a few popped cells
            const auto kind = wp::kCatKinds[rng() % 5];
            const bool smile = (r == 5 && c > 2 && c < 6);
            // Each position is worked out from the unrounded cell size and only then cut to whole
            // pixels, so rounding does not add up across the row.
            sheet.Blit(lib.Get(SpriteLibrary::CatName(kind, smile)),
                       trayX + static_cast<int>(inset + c * cell), trayY + static_cast<int>(inset + r * cell),
                       static_cast<int>(cell), static_cast<int>(cell));
        }
    const char* items[] = {"item_paw", "item_rearrange", "item_bomb", "item_rainbow_cat"};
    for (int i = 0; i < 4; ++i) {
        const int bx = x0 + px(90 + i * 240), by = y0 + px(1530);
        sheet.Blit(lib.Get("item_slot"), bx, by, px(190), px(190));
        // Drawn between the slot and the icon so that it frames the item from behind. At 240 units
        // with an offset of 25 it is centred on the 190 unit slot.
        if (i == 2) sheet.Blit(lib.Get("skill_marker"), bx - px(25), by - px(25), px(240), px(240));
        sheet.Blit(lib.Get(items[i]), bx + px(25), by + px(20), px(140), px(140));
        sheet.Blit(lib.Get("badge"), bx + px(130), by - px(10), px(70), px(70));
    }
    sheet.Blit(lib.Get("praise_excellent"), x0 + px(240), y0 + px(800), px(600), px(600 / 3.2f));
    const Sprite& word = lib.Get("praise_excellent_word");
    // The same two limits as in Banners, for a ribbon 600 units wide. Its centre is at 240 + 300 =
    // 540.
    WordOn(sheet, word, x0 + px(540), y0 + px(800 + 300 / 3.2f),
           std::min(px(600 / 3.2f * wp::art::kRibbonWordHeight),
                    static_cast<int>(px(600 * wp::art::kRibbonWordWidth) / word.aspect)));
    // Together with the zero drawn after the loop this reads +420. The glyphs are 72 units wide
    // and 70 apart, so they overlap slightly.
    for (int d = 0; d < 3; ++d)
        sheet.Blit(lib.Get(d == 0 ? "digit_plus" : SpriteLibrary::DigitName(d == 1 ? 4 : 2)),
                   x0 + px(420 + d * 70), y0 + px(1040), px(72), px(100));
    sheet.Blit(lib.Get("digit_0"), x0 + px(630), y0 + px(1040), px(72), px(100));
    sheet.Blit(lib.Get("particle_sparkle"), x0 + px(700), y0 + px(1000), px(60), px(60));
    sheet.Blit(lib.Get("particle_star"), x0 + px(380), y0 + px(1130), px(50), px(50));
}

void MockHome(Sheet& sheet, const SpriteLibrary& lib, int x0, int y0, float k) {
    auto px = [&](float v) { return static_cast<int>(v * k); };
    sheet.Draw(lib.Get("background_home"), x0, y0, px(1080), px(1920), false);
    sheet.Blit(lib.Get("cat_yellow_smile"), x0 + px(180), y0 + px(260), px(240), px(240));
    sheet.Blit(lib.Get("cat_blue_normal"), x0 + px(420), y0 + px(200), px(260), px(260));
    sheet.Blit(lib.Get("cat_purple_smile"), x0 + px(680), y0 + px(260), px(240), px(240));
    sheet.Blit(lib.Get("title_plate"), x0 + px(140), y0 + px(520), px(800), px(800 / 2.2f));
    // Centred 57% of the way down the title plate, not at its middle.
    WordOn(sheet, lib.Get("word_title"), x0 + px(540), y0 + px(520 + 800 / 2.2f * 0.57f), px(100));
    sheet.Blit(lib.Get("button_play"), x0 + px(200), y0 + px(950), px(680), px(200));
    sheet.Blit(lib.Get("button_continue_pressed"), x0 + px(200), y0 + px(1190), px(680), px(200));
    sheet.Blit(lib.Get("button_blue"), x0 + px(290), y0 + px(1430), px(500), px(500 / 3.0f));
    const char* icons[] = {"icon_sound_off", "wheel", "trophy", "icon_home", "icon_shop"};
    for (int i = 0; i < 5; ++i)
        sheet.Blit(lib.Get(icons[i]), x0 + px(60 + i * 200), y0 + px(1700), px(160), px(160));
}

// Here size is the panel's width in pixels, not a scale. At 420 the panel is 525 high and the
// wheel 336 across, starting 42 px in and 70 px down.
void MockWheel(Sheet& sheet, const SpriteLibrary& lib, int x0, int y0, int size) {
    sheet.Draw(lib.Get("panel"), x0, y0, size, static_cast<int>(size / 0.8f), false);
    const int wx = x0 + size / 10, wy = y0 + size / 6, ws = size * 8 / 10;
    sheet.Blit(lib.Get("wheel"), wx, wy, ws, ws);
    const char* icons[] = {"coin", "item_paw",  "coin", "item_rainbow_cat",
                           "coin", "item_bomb", "coin", "item_rearrange"};
    for (int k = 0; k < 8; ++k) {
        // Minus 90 degrees puts the first icon at the top. As y grows downwards, rising angles go
        // clockwise: k = 2 gives 0 degrees, the right-hand side.
        const float a = (k * 45.0f - 90) * 3.14159265f / 180;
        const int s = static_cast<int>(ws * wp::art::kWheelIconSize);
        const int cx = wx + ws / 2 + static_cast<int>(ws * wp::art::kWheelIconRadius * std::cos(a));
        const int cy = wy + ws / 2 + static_cast<int>(ws * wp::art::kWheelIconRadius * std::sin(a));
        sheet.Blit(lib.Get(icons[k]), cx - s / 2, cy - s / 2, s, s);
    }
    sheet.Blit(lib.Get("wheel_spin_button"), wx + ws / 2 - ws / 8, wy + ws / 2 - ws / 8, ws / 4, ws / 4);
    sheet.Blit(lib.Get("wheel_pointer"), wx + ws / 2 - ws / 14, wy - ws / 20, ws / 7, ws / 7);
    // Sticks out above the panel, by 14 px at a size of 420, so the caller must leave room over
    // y0.
    sheet.Blit(lib.Get("icon_close"), x0 + size - size / 6, y0 - size / 30, size / 7, size / 7);
}

// Detailed artworks shown large as well.
const char* const kZoom[] = {
    "item_paw",    "item_bomb",      "item_rainbow_cat", "item_rearrange",   "coin",        "icon_hand",
    "wheel",       "wheel_pointer",  "gift_box",         "trophy",           "rank_star",   "skill_marker",
    "title_plate", "cat_yellow_sad", "cat_white_sad",    "praise_excellent", "stage_clear", "icon_shop"};

}  // namespace

// The surface is allocated once, so every section's height is added up before anything is drawn.
// The drawing below then moves y on in the same order; a section added or resized must change
// both. Returns 2 for missing arguments, 1 if the PNG cannot be written and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: artsheet OUT.png [--font FILE.ttf]\n");
        return 2;
    }
    const std::string out = argv[1];
    std::string fontPath;
    // Stopping one short of the end guarantees a value after the flag. If it is given twice, the
    // last one wins.
    for (int i = 2; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--font") fontPath = argv[i + 1];

    TTF_Init();
    // A font that does not open leaves null, the same as none given: the sheet is still drawn,
    // without names or the room for them.
    TTF_Font* font = fontPath.empty() ? nullptr : TTF_OpenFont(fontPath.c_str(), 12);
    const SpriteLibrary lib;

    const int cols = 11, tile = 120, pad = 24, labelH = font ? 16 : 0;
    const int cellW = tile + pad, cellH = tile + pad + labelH;
    // Rounds up so a part-filled row gets its space: 99 sprites need 9 rows, 100 need 10.
    const int rows = static_cast<int>((lib.All().size() + cols - 1) / cols);
    const int catsBigH = 2 * (240 + pad), catsSmallH = 60 + 2 * pad;
    const float mockK = 0.42f;
    const int mockH = static_cast<int>(1920 * mockK) + 2 * pad;
    const int width = std::max(cols * cellW + pad, 6 * (240 + pad) + pad);
    const int zoomRows = static_cast<int>((std::size(kZoom) + 5) / 6), zoomH = zoomRows * (240 + pad);
    // Mirrors what Banners returns, which must not exceed it. Banners drops the fraction of each
    // height separately, so its sum can only be equal or smaller.
    const int bannersH =
        static_cast<int>(360 / wp::art::kRibbonAspect + 360 / wp::art::kStageClearAspect) + 48;
    const int height = pad + catsBigH + catsSmallH + zoomH + rows * cellH + bannersH + mockH + pad;
    Sheet sheet(width, height, font);

    int y = pad;
    for (int smile = 0; smile < 2; ++smile) {
        for (int i = 0; i < 5; ++i)
            sheet.Draw(lib.Get(SpriteLibrary::CatName(wp::kCatKinds[i], smile)), pad + i * (240 + pad), y,
                       240, 240);
        y += 240 + pad;
    }
    // Both moods share one row here: the plain cats take places 0 to 4 and the smiling ones 5 to
    // 9.
    for (int smile = 0; smile < 2; ++smile)
        for (int i = 0; i < 5; ++i)
            sheet.Draw(lib.Get(SpriteLibrary::CatName(wp::kCatKinds[i], smile)),
                       pad + (smile * 5 + i) * (60 + pad), y, 60, 60);
    y += catsSmallH;

    for (size_t i = 0; i < std::size(kZoom); ++i) {
        const Sprite& sprite = lib.Get(kZoom[i]);
        const SDL_Rect size = Fit(sprite, 240);
        // Centres the fitted sprite in its 240 px square: one of 240 x 109 is moved 65 px down.
        sheet.Draw(sprite, pad + static_cast<int>(i % 6) * (240 + pad) + (240 - size.w) / 2,
                   y + static_cast<int>(i / 6) * (240 + pad) + (240 - size.h) / 2, size.w, size.h);
    }
    y += zoomH;

    int index = 0;
    for (const Sprite& sprite : lib.All()) {
        // Fills row by row: index 13 falls in column 2 of row 1.
        const int x = pad + (index % cols) * cellW, ty = y + (index / cols) * cellH;
        const SDL_Rect size = Fit(sprite, tile);
        sheet.Draw(sprite, x + (tile - size.w) / 2, ty + (tile - size.h) / 2, size.w, size.h);
        sheet.Label(sprite.name, x, ty + tile + 3, cellW - 4);
        ++index;
    }
    y += rows * cellH;

    y += Banners(sheet, lib, pad, y);
    MockGame(sheet, lib, pad, y, mockK);
    MockHome(sheet, lib, pad * 2 + static_cast<int>(1080 * mockK), y, mockK);
    // The mocks stand side by side from x = 24, 501 and 1003. The extra 40 px down make room for
    // the close button above the panel.
    MockWheel(sheet, lib, pad * 4 + static_cast<int>(2 * 1080 * mockK), y + 40, 420);

    const int rc = IMG_SavePNG(sheet.surface, out.c_str());
    if (rc != 0) std::fprintf(stderr, "artsheet: cannot write %s: %s\n", out.c_str(), IMG_GetError());
    // The font has to be closed while the font library is still running, and no label is drawn
    // after this.
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    std::printf("artsheet: %zu sprites -> %s (%dx%d)\n", lib.All().size(), out.c_str(), width, height);
    return rc == 0 ? 0 : 1;
}

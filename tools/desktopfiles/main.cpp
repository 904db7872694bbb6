// desktopfiles OUTDIR: writes, under OUTDIR,
//   icons/hicolor/scalable/apps/whiskerpop.svg
//   icons/hicolor/<N>x<N>/apps/whiskerpop.png   (N = 32, 48, 64, 128, 256, 512)
//   man/man6/whiskerpop.6
// The icon is the smiling yellow cat of the game's art, rasterised the way the
// game draws its sprites.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ManPage.h"
#include "content/art/Art.h"

namespace fs = std::filesystem;

namespace {

bool WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

// Returns false when the SVG cannot be rendered or the PNG cannot be saved; main then reads the
// reason from IMG_GetError.
bool WritePng(const fs::path& file, const std::string& svg, int size) {
    fs::create_directories(file.parent_path());
    // The stream reads svg's own memory without copying it, so svg must live until the load is
    // done.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, size, size);
    // Closed before the null check so that the stream is released on both paths; the surface holds
    // its own pixels by then.
    SDL_RWclose(rw);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: desktopfiles OUTDIR\n");
        return 2;
    }
    fs::path out = argv[1];
    std::string icon = wp::art::Cat(wp::CatKind::Yellow, true);
    fs::path hicolor = out / "icons" / "hicolor";
    bool ok = WriteText(hicolor / "scalable" / "apps" / "whiskerpop.svg", icon);
    // Each size is rendered anew from the vector source, not scaled from another bitmap. A failed
    // size is reported and remembered in ok, and the loop goes on with the others.
    for (int size : {32, 48, 64, 128, 256, 512}) {
        std::string dir = std::to_string(size) + "x" + std::to_string(size);
        if (!WritePng(hicolor / dir / "apps" / "whiskerpop.png", icon, size)) {
            std::fprintf(stderr, "desktopfiles: icon %s: %s\n", dir.c_str(), IMG_GetError());
            ok = false;
        }
    }
    // WriteText stands left of && so that the man page is written even when an icon has failed;
    // the other way round, a false ok would skip it.
    ok = WriteText(out / "man" / "man6" / "whiskerpop.6", wp::ManPage(WP_VERSION)) && ok;
    if (!ok) std::fprintf(stderr, "desktopfiles: could not write everything under %s\n", argv[1]);
    return ok ? 0 : 1;
}

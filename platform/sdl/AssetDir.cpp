#include "platform/sdl/AssetDir.h"

#include <SDL.h>

#include <filesystem>

namespace wp {

std::string FindAssetDir() {
    namespace fs = std::filesystem;
    char* base = SDL_GetBasePath();
    if (!base) return {};
    fs::path exeDir(base);
    SDL_free(base);
    std::error_code ec;
    // The build tree, a `cmake --install` prefix, and the Debian package (its binary in games/).
    for (const char* rel :
         {"assets", "../assets", "../share/whiskerpop/assets", "../share/games/whiskerpop/assets"}) {
        fs::path dir = (exeDir / rel).lexically_normal();
        if (fs::is_directory(dir / "fonts", ec) || fs::exists(dir / "settings.json", ec)) return dir.string();
    }
    return {};
}

}  // namespace wp

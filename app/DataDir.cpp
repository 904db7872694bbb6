/*
 * Chooses the folder for saved data from the environment and creates folders on request, reporting
 * a failed creation as text.
 */
#include "app/DataDir.h"

#include <cstdlib>
#include <filesystem>

namespace wp {

std::string DefaultDataDir() {
    namespace fs = std::filesystem;
    // XDG says a relative XDG_DATA_HOME is invalid and is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        return (fs::path(xdg) / "whiskerpop").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "whiskerpop").string();
    // With neither variable usable the name is relative, so it lands in the working directory.
    return "whiskerpop-data";
}

std::string EnsureDir(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return {};
    // The return value is false for an existing folder too, so ec decides.
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) return "cannot create data folder '" + dir + "': " + ec.message();
    return {};
}

}  // namespace wp

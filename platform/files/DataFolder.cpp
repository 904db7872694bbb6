#include "platform/files/DataFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace wp {

std::string DataFolder::Default() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return Normalise(xdg) + "whiskerpop/";
    if (const char* home = std::getenv("HOME"); home && *home)
        return Normalise(home) + ".local/share/whiskerpop/";
    return "./";
}

std::string DataFolder::Normalise(std::string folder) {
    if (folder.empty()) return "./";
    if (folder.back() != '/') folder.push_back('/');
    return folder;
}

bool DataFolder::Ensure(const std::string& folder, std::string* error) {
    std::string path = Normalise(folder);
    // Create each component in turn; existing ones are fine. Made by us, a
    // folder is the player's alone: it holds their ids and their log.
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (path[i] != '/') continue;
        std::string part = path.substr(0, i);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            if (error) *error = part + ": " + std::strerror(errno);
            return false;
        }
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (error) *error = path + ": not a folder";
        return false;
    }
    return true;
}

}  // namespace wp

#include "platform/files/FolderResources.h"

#include <fstream>
#include <iterator>

namespace wp {

std::optional<std::string> FolderResources::LoadText(std::string_view name) {
    // Names are ours, never outside input; still, refuse anything that leaves the folder.
    if (name.empty() || name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos)
        return std::nullopt;
    std::ifstream in(folder_ / std::string(name), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace wp

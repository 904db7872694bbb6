#include "platform/files/CatalogFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace wp {

namespace {

// Our catalogs are a few kilobytes; anything this large is not one of them.
constexpr std::uintmax_t kMaxCatalog = 4u << 20;

}  // namespace

CatalogReader CatalogFolders(std::vector<std::string> folders) {
    return [folders = std::move(folders)](std::string_view code) -> std::optional<std::string> {
        namespace fs = std::filesystem;
        for (const std::string& folder : folders) {
            const fs::path file = fs::path(folder) / std::string(code) / "LC_MESSAGES" / "whiskerpop.mo";
            std::error_code ec;
            const std::uintmax_t size = fs::file_size(file, ec);
            if (ec) continue;
            if (size > kMaxCatalog) return std::string();  // read as damaged, with its own log line
            std::ifstream in(file, std::ios::binary);
            if (!in) continue;
            return std::string(std::istreambuf_iterator<char>(in), {});
        }
        return std::nullopt;
    };
}

std::vector<std::string> CatalogFoldersNear(const std::string& assetDir) {
    std::vector<std::string> folders;
    if (!assetDir.empty()) {
        folders.push_back(assetDir + "/../locale");
        folders.push_back(assetDir + "/../../locale");
        folders.push_back(assetDir + "/../../../locale");  // the package's share/games/whiskerpop/assets
    }
#ifdef WP_LOCALE_DIR
    folders.push_back(WP_LOCALE_DIR);
#endif
    return folders;
}

}  // namespace wp

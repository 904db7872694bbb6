#pragma once

#include <string>
#include <vector>

#include "engine/Translations.h"

namespace wp {

// Reads <folder>/<code>/LC_MESSAGES/whiskerpop.mo from the first folder that has it.
CatalogReader CatalogFolders(std::vector<std::string> folders);
// Where the catalogs lie beside an asset folder: the build tree's locale/, or
// share/locale of an install prefix or of the package; then the prefix the game was built for.
std::vector<std::string> CatalogFoldersNear(const std::string& assetDir);

}  // namespace wp

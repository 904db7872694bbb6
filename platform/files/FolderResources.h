#pragma once

#include <filesystem>

#include "ads/TextResources.h"

namespace wp {

// Packaged text resources: files of the asset folder, by name.
class FolderResources : public TextResources {
  public:
    explicit FolderResources(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::optional<std::string> LoadText(std::string_view name) override;

  private:
    std::filesystem::path folder_;
};

}  // namespace wp

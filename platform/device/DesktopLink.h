#pragma once

#include <string>

#include "home/ExternalLink.h"

namespace wp {

// Opens links with the desktop's opener (xdg-open). The link travels as one
// argument of its own, never through a shell, so no character in it can turn
// into a command.
class DesktopLink : public ExternalLink {
  public:
    explicit DesktopLink(std::string opener = "xdg-open") : opener_(std::move(opener)) {}
    bool Open(const std::string& url) override;

  private:
    std::string opener_;
};

}  // namespace wp

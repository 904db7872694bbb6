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
    // A desktop has no app store: its store links open the game's web page
    // (the setting store_web_url). Only an http or https address is taken.
    bool SetStorePage(const std::string& webUrl);

  private:
    std::string opener_;
    std::string storePage_;
};

}  // namespace wp

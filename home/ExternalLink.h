#pragma once

#include <string>

namespace wp {

// Hands a link to whatever the platform opens links with (the app store on a
// phone, the desktop's opener here).
class ExternalLink {
  public:
    virtual ~ExternalLink() = default;
    // False when the link could not be handed on.
    virtual bool Open(const std::string& url) = 0;

    // None until the platform installs one.
    static ExternalLink* Current();
    static void Install(ExternalLink* link);
};

}  // namespace wp

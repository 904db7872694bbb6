/*
 * Holds the installed link opener, null at first; Install replaces it without deleting.
 */
#include "home/ExternalLink.h"

namespace wp {

namespace {
ExternalLink* installed = nullptr;
}

ExternalLink* ExternalLink::Current() {
    return installed;
}
void ExternalLink::Install(ExternalLink* link) {
    installed = link;
}

}  // namespace wp

#pragma once

#include <string>
#include <string_view>

namespace wp {

// The manual page whiskerpop(6) in troff, built from the same flag table as
// --help so the two never disagree.
std::string ManPage(std::string_view version);

}  // namespace wp

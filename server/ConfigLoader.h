#pragma once

#include <filesystem>
#include <ostream>

#include "server/Redis.h"

namespace wp::server {

// load-config DIR: DIR/<app id>/config.json and DIR/<app id>/apps.json become
// the records the configuration endpoint serves. A file that is not a JSON
// object is refused and stops the load before anything of it is stored.
// Returns the number of records stored, or -1 on failure (said on `out`).
int LoadConfig(const std::filesystem::path& dir, RedisLink& redis, std::ostream& out);

}  // namespace wp::server

#include "server/ConfigLoader.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace wp::server {

int LoadConfig(const std::filesystem::path& dir, RedisLink& redis, std::ostream& out) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        out << "load-config: " << dir.string() << " is not a folder\n";
        return -1;
    }
    std::vector<Command> sets;
    for (const auto& app : std::filesystem::directory_iterator(dir, ec)) {
        if (!app.is_directory()) continue;
        for (const char* action : {"config", "apps"}) {
            std::filesystem::path file = app.path() / (std::string(action) + ".json");
            if (!std::filesystem::exists(file)) continue;
            std::ifstream in(file, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!nlohmann::json::accept(text) || !nlohmann::json::parse(text).is_object()) {
                out << "load-config: " << file.string() << " is not a JSON object; nothing loaded\n";
                return -1;
            }
            sets.push_back({"SET", "wp:cfg:" + app.path().filename().string() + ":" + action, text});
        }
    }
    for (const Reply& r : redis.Pipeline(sets))
        if (r.Error()) {
            out << "load-config: redis refused: " << r.str << "\n";
            return -1;
        }
    out << "load-config: " << sets.size() << " records loaded\n";
    return static_cast<int>(sets.size());
}

}  // namespace wp::server

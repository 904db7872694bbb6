#include "app/WindowMemory.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace wp {

std::optional<WindowMemory> WindowMemory::Read(const std::string& dataFolder) {
    std::ifstream in(dataFolder + kFile);
    if (!in) return std::nullopt;
    std::string line;
    std::getline(in, line);
    WindowMemory m;
    const char* p = line.data();
    const char* end = p + line.size();
    auto [afterW, e1] = std::from_chars(p, end, m.w);
    bool ok = e1 == std::errc() && afterW < end && *afterW == 'x';
    if (ok) {
        auto [afterH, e2] = std::from_chars(afterW + 1, end, m.h);
        ok = e2 == std::errc() && afterH == end;
    }
    if (!ok || m.w < kMin || m.h < kMin || m.w > kMax || m.h > kMax) {
        Log::Error("Ignoring " + std::string(kFile) + ": not a window size '" + line + "'");
        return std::nullopt;
    }
    return m;
}

bool WindowMemory::Write(const std::string& dataFolder) const {
    std::string path = dataFolder + kFile, tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << w << "x" << h << "\n";
        out.flush();
        if (!out) {
            Log::Error("Cannot write " + tmp);
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error("Cannot replace " + path);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace wp

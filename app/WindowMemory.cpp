/*
 * Stores the window size as a short text line and accepts it back only if the whole line parses
 * and both sides lie within kMin and kMax.
 */
#include "app/WindowMemory.h"

#include <charconv>
#include <cstdio>

#include "engine/Log.h"
#include "platform/files/DataFile.h"

namespace wp {

std::optional<WindowMemory> WindowMemory::Read(const std::string& dataFolder) {
    FileRead file = DataFile::ReadAll(dataFolder + kFile, 64);
    // Only a failed read is logged; any other status but Ok returns nothing silently.
    if (file.status == ReadStatus::Failed) Log::Error("Ignoring " + file.error);
    if (file.status != ReadStatus::Ok) return std::nullopt;
    std::string line(file.bytes.begin(), file.bytes.end());
    line = line.substr(0, line.find('\n'));
    WindowMemory m;
    const char* p = line.data();
    const char* end = p + line.size();
    // For "1280x720" the first parse stops at the "x" and the second must end exactly at the
    // line's end, so "1280x720px" is refused.
    auto [afterW, e1] = std::from_chars(p, end, m.w);
    bool ok = e1 == std::errc() && afterW < end && *afterW == 'x';
    if (ok) {
        auto [afterH, e2] = std::from_chars(afterW + 1, end, m.h);
        ok = e2 == std::errc() && afterH == end;
    }
    // Negative numbers parse but fall below kMin; numbers too large for an int already failed in
    // from_chars.
    if (!ok || m.w < kMin || m.h < kMin || m.w > kMax || m.h > kMax) {
        Log::Error("Ignoring " + std::string(kFile) + ": not a window size '" + line + "'");
        return std::nullopt;
    }
    return m;
}

bool WindowMemory::Write(const std::string& dataFolder) const {
    FileWrite written = DataFile::WriteAtomic(
        dataFolder + kFile, std::to_string(w) + "x" + std::to_string(h) + "\n", DataFile::kShared);
    if (!written.ok) Log::Error("Cannot write " + written.error);
    return written.ok;
}

}  // namespace wp

/*
 * Reports a configured dependency status from a worker thread after a delay, and appends events to
 * a file as one JSON object per line. The two paths share only the options; LogEvent takes no
 * lock.
 */
#include "platform/services/LocalAnalytics.h"

#include <chrono>
#include <cstdio>

namespace wp {

namespace {
std::string JsonString(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (b < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", b);
            out += buf;
        } else {
            out.push_back(c);
        }
    }
    return out + "\"";
}
}  // namespace

LocalAnalytics::LocalAnalytics(Options options) : options_(std::move(options)) {}

LocalAnalytics::~LocalAnalytics() {
    // Destroying a joinable std::thread ends the program, so a pending check is waited for.
    if (checker_.joinable()) checker_.join();
}

std::string LocalAnalytics::StatusName(int status) {
    static const char* names[] = {"Available", "Disabled", "Invalid", "Missing", "NoPermission", "Updating"};
    return status >= 0 && status < 6 ? names[status] : "Other";
}

void LocalAnalytics::CheckDependencies(CheckCallback done) {
    if (checker_.joinable()) checker_.join();
    // Copied so the worker does not read the object's members.
    int status = options_.checkStatus, delay = options_.checkDelayMs;
    checker_ = std::thread([status, delay, cb = std::move(done)] {
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        cb(status, StatusName(status));
    });
}

void LocalAnalytics::LogEvent(std::string_view name) {
    // Opened on the first event; if that fails, the event is lost and the next call tries again.
    if (!out_.is_open()) {
        std::error_code ec;
        std::filesystem::create_directories(options_.file.parent_path(), ec);
        out_.open(options_.file, std::ios::binary | std::ios::app);
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    out_ << "{\"event\":" << JsonString(name) << ",\"time_ms\":" << ms << "}\n";
    // Flushed per event, so a later crash of the process does not lose it.
    out_.flush();
}

}  // namespace wp

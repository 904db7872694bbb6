/*
 * Answers questions about the machine from the kernel's uname, the host name, a sysfs file and the
 * interface list, and keeps a random advertising identifier in a file under the data folder. The
 * plain queries are worked out on the caller's thread each time they are asked. The identifier
 * takes a slower path: RequestAdvertisingId posts a job to events_, which sleeps, loads or creates
 * the identifier under idLock_, and then runs the callback on that thread.
 */
#include "platform/device/DesktopDeviceInfo.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "engine/Log.h"
#include "platform/files/DataFile.h"

namespace wp {

namespace {

std::string Trimmed(std::string s) {
    const char* white = " \t\r\n";
    std::size_t from = s.find_first_not_of(white);
    if (from == std::string::npos) return {};
    // The early return above means some character is not white, so the second search cannot fail.
    // " ab\n" gives from 1 and last 2, so a length of 2.
    return s.substr(from, s.find_last_not_of(white) - from + 1);
}

std::string ReadSmallFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return {};
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing file and a blank one both come back empty, so callers need a single test for their
    // fallback.
    return Trimmed(s.substr(0, 256));
}

utsname Uname() {
    // Zeroed first, so every field is an empty string should uname fail.
    utsname u{};
    uname(&u);
    return u;
}

// "6.1.0-18-amd64" -> "6.1.0": the numeric head of the kernel release.
std::string NumericHead(const std::string& release) {
    // With nothing but digits and dots n is npos, and substr then keeps the whole release.
    std::size_t n = release.find_first_not_of("0123456789.");
    return release.substr(0, n);
}

std::string RandomIdentifier() {
    std::random_device rd;
    unsigned char b[16];
    for (auto& x : b) x = static_cast<unsigned char>(rd());
    // The masks keep the random low bits and set the fixed ones: 0xAB becomes 0x4B here, and 0xFF
    // becomes 0xBF in byte 8.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    // 32 hex digits, 4 hyphens and the closing zero.
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return out;
}

}  // namespace

NetworkRoute ParseNetworkRoute(std::string_view text) {
    if (text == "online") return NetworkRoute::Online;
    if (text == "offline") return NetworkRoute::Offline;
    return NetworkRoute::Auto;
}

DesktopDeviceInfo::DesktopDeviceInfo(Options options) : options_(std::move(options)) {}

DesktopDeviceInfo::~DesktopDeviceInfo() = default;

// Shaped like a phone's description, "<system> OS <release> / API-<level> (<build>)",
// so the service sees the same kind of text from every platform.
std::string DesktopDeviceInfo::OperatingSystem() {
    utsname u = Uname();
    std::string release = u.release;
    std::string head = NumericHead(release);
    // The + 1 skips the separator: "6.1.0-18-amd64" leaves "18-amd64". A release with nothing
    // after its head shows the machine type instead.
    std::string build =
        release.size() > head.size() + 1 ? release.substr(head.size() + 1) : std::string(u.machine);
    return std::string(u.sysname) + " OS " + head + " / API-" + std::to_string(ApiLevel()) + " (" + build +
           ")";
}

std::string DesktopDeviceInfo::DeviceName() {
    char host[256] = {};
    // The last byte is held back and stays zero, so a host name cut short still ends properly.
    if (gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return "desktop";
    return host;
}

std::string DesktopDeviceInfo::DeviceModel() {
    std::string model = ReadSmallFile("/sys/devices/virtual/dmi/id/product_name");
    return model.empty() ? std::string(Uname().machine) : model;
}

// The kernel's major and minor version as one number (6.1 gives 61).
int DesktopDeviceInfo::ApiLevel() {
    std::string release = Uname().release;
    int major = 0, minor = 0;
    // A release that does not start with a number leaves both at 0.
    std::sscanf(release.c_str(), "%d.%d", &major, &minor);
    return major * 10 + minor % 10;
}

bool DesktopDeviceInfo::HasNetworkRoute() {
    switch (options_.route) {
        case NetworkRoute::Online:
            return true;
        case NetworkRoute::Offline:
            return false;
        case NetworkRoute::Auto:
            break;
    }
    return InterfacesHaveRoute();
}

bool DesktopDeviceInfo::InterfacesHaveRoute() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
        // An interface may be listed without an address, so the null test has to come before
        // sa_family is read.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP)) continue;
        int family = a->ifa_addr->sa_family;
        // Linux also lists link-level entries for each interface; only an IPv4 or IPv6 address
        // counts.
        found = (a->ifa_flags & IFF_RUNNING) && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return found;
}

std::string DesktopDeviceInfo::LoadOrCreateAdvertisingId() {
    // Held across the read and the write, so two calls cannot both find the file missing and hand
    // out different identifiers.
    std::lock_guard<std::mutex> g(idLock_);
    std::filesystem::path file = options_.dataDir / "advertising_id";
    FileRead stored = DataFile::ReadAll(file.string(), 256);
    if (stored.status == ReadStatus::Ok) {
        std::string id = Trimmed(std::string(stored.bytes.begin(), stored.bytes.end()));
        // A blank file is treated like a missing one and falls through to be replaced.
        if (!id.empty()) return id;
    } else if (stored.status != ReadStatus::Missing) {
        // Not replaced: what is there is the player's; a fresh id serves this run.
        Log::Error("advertising id: cannot read " + stored.error + "; using a new one for this run");
        return RandomIdentifier();
    }
    std::string id = RandomIdentifier();
    std::error_code ec;
    // The error is not checked here: if the folder cannot be made, the write below fails and logs
    // it.
    std::filesystem::create_directories(options_.dataDir, ec);
    if (FileWrite w = DataFile::WriteAtomic(file.string(), id + '\n', DataFile::kPrivate); !w.ok)
        Log::Error("advertising id: cannot write " + w.error + "; it is kept for this run only");
    return id;
}

void DesktopDeviceInfo::RequestAdvertisingId(AdvertisingIdCallback callback) {
    int delay = options_.advertisingIdDelayMs;
    // One thread for every request, in order, rather than one each.
    events_.Post([this, delay, cb = std::move(callback)] {
        // Sleeps on the event thread, so the caller goes on at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        std::string id = LoadOrCreateAdvertisingId();
        cb(id, true, id.empty() ? "no identifier" : "");
    });
}

}  // namespace wp

// Costs of the configuration path: the cipher on a record-sized text, building
// the service address, and one frame's poll of a request in flight.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "ads/APIHelper.h"
#include "ads/Crypt.h"
#include "ads/DeviceInfo.h"
#include "ads/TextResources.h"
#include "platform/http/CurlHttpClient.h"

namespace {

const std::string kKey = "mjnO6RqZoofavjKG65nzrGNcphhTqP0k";

// Builds the same text on each call, so runs are comparable. The ids for i = 0 to 9 end in ten
// digits, and those for 10 and 11 in eleven.
std::string Record() {
    std::string r = R"({"status":"1","app_info":{"app_id":"whiskerpop-desktop-01"},"network":{"reward":[)";
    for (int i = 0; i < 12; ++i)
        r += std::string(i ? "," : "") +
             R"({"network_type":"admob","id":"ca-app-pub-0000000000000000/000000000)" + std::to_string(i) +
             "\"}";
    return r + "]}}";
}

void BM_EncryptRecord(benchmark::State& state) {
    std::string plain = Record();
    for (auto _ : state) benchmark::DoNotOptimize(wp::Crypt::Encrypt(plain, kKey));
    // Throughput counts plain bytes here but sealed bytes in the decrypt run, so the two rates
    // share a base only if both texts have the same length.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(plain.size()));
}
BENCHMARK(BM_EncryptRecord);

void BM_DecryptRecord(benchmark::State& state) {
    // Sealed once before the loop, so the timing covers decryption alone.
    std::string sealed = wp::Crypt::Encrypt(Record(), kKey).text;
    for (auto _ : state) benchmark::DoNotOptimize(wp::Crypt::Decrypt(sealed, kKey));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sealed.size()));
}
BENCHMARK(BM_DecryptRecord);

struct Device : wp::DeviceInfo {
    std::string PackageName() override { return "com.whiskerpop.game"; }
    std::string Version() override { return "0.1.0"; }
    std::string OperatingSystem() override { return "Android OS 8.0.0 / API-26 (OPR6)"; }
    std::string DeviceName() override { return "Pixel"; }
    std::string DeviceModel() override { return "Pixel 2"; }
    bool HasNetworkRoute() override { return true; }
    int ApiLevel() override { return 26; }
    // Drops the callback without calling it, so no advertising id ever arrives.
    void RequestAdvertisingId(AdvertisingIdCallback) override {}
};

struct Resources : wp::TextResources {
    // Encrypted once at construction, outside the timed loop; LoadText ignores the requested name
    // and returns a copy of this text.
    std::string text = wp::Crypt::Encrypt(Record(), kKey).text;
    std::optional<std::string> LoadText(std::string_view) override { return text; }
};

// Reads and decrypts the shipped copy each time, as the address must.
void BM_GetAPILink(benchmark::State& state) {
    Device device;
    Resources resources;
    wp::APIHelper api;
    // Must be the key that sealed Resources::text, or the copy will not decrypt to the record.
    api.keyDescrypt = kKey;
    api.baseAddress = "http://127.0.0.1:8787";
    api.device = &device;
    api.resources = &resources;
    for (auto _ : state) benchmark::DoNotOptimize(api.GetAPILink(true));
}
BENCHMARK(BM_GetAPILink);

// A server that accepts the connection and never answers: every frame polls.
void BM_PollInFlight(benchmark::State& state) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero from the initialiser, so the kernel picks a free one.
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // The kernel completes the handshake from the backlog although accept() is never called, so
    // the client connects and then waits.
    listen(fd, 4);
    socklen_t len = sizeof addr;
    // Overwrites addr with the bound address, whose port the URL below needs.
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    wp::CurlHttpClient http(wp::CurlHttpClient::Options{60000, 600000, 1 << 20});
    auto request = http.Get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/game/?i=x");
    for (auto _ : state) http.Poll();
    // Once the request has ended, the remaining polls would time an idle client, so the result is
    // rejected.
    if (request->Done()) state.SkipWithError("the request ended early");
    close(fd);
}
BENCHMARK(BM_PollInFlight);

}  // namespace

BENCHMARK_MAIN();

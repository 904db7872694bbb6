#include "ads/APIHelper.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "ads/Analytics.h"
#include "ads/ConfigReader.h"
#include "ads/Crypt.h"
#include "ads/DeviceInfo.h"
#include "ads/HttpClient.h"
#include "ads/TextResources.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"

namespace wp {

// The log belongs to the main loop, so worker-thread callbacks leave their
// lines and results here and Update() passes them on.
struct APIHelper::Shared {
    std::mutex lock;
    std::vector<std::pair<LogLevel, std::string>> lines;
    bool analyticsReady = false;
    std::vector<std::string> advertisingIdLines;  // both queries of a start ask; each answer is said once

    void Add(LogLevel level, std::string line) {
        std::lock_guard<std::mutex> g(lock);
        lines.emplace_back(level, std::move(line));
    }
};

namespace {

constexpr std::string_view kFetchFailed = "load data from server faild with error: ";
constexpr std::string_view kFirebaseFailed = "Could not resolve all Firebase dependencies: ";

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string Trim(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// Bytes 0x00-0x10 never occur inside a multi-byte UTF-8 sequence, so dropping
// them byte by byte removes exactly the code points U+0000-U+0010.
std::string RemoveControls(std::string_view s, bool all) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        auto b = static_cast<unsigned char>(c);
        bool drop = all ? b <= 0x10 : b == 0x10;
        if (!drop) out.push_back(c);
    }
    return out;
}

// Fixed slices of the OS description; a text too short gives what there is.
std::string SliceAfter(const std::string& text, std::string_view marker, std::size_t skip,
                       std::size_t count) {
    std::size_t at = text.find(marker);
    if (at == std::string::npos) return {};
    std::size_t from = at + skip;
    return from >= text.size() ? std::string() : text.substr(from, count);
}

// One value the advertising-identifier callback hands over, from any thread.
struct AdIdSlot {
    std::mutex lock;
    std::string value;
};

}  // namespace

APIHelper::APIHelper() : shared_(std::make_shared<Shared>()) {}

APIHelper::~APIHelper() = default;

void APIHelper::Awake() {
    if (device) device->LockPortrait();
    if (Instance == nullptr) {
        Instance = this;
        isInstance_ = true;
        Element& persistent = engine().PersistentRoot();
        if (!element().IsChildOf(&persistent)) element().SetParent(&persistent);
    } else {
        engine().Destroy(element());
    }
    InitFirebase();
}

void APIHelper::Start() {
    if (!isInstance_) return;
    if (!PreferenceStore::HasKey("test")) PreferenceStore::SetInt("test", 0);
    if (device && device->HasNetworkRoute()) {
        StartRoutine(RequestData(false));
    } else if (auto record = ReadShippedCopy(false)) {
        apiInfor = std::move(record);
        InitAds();
    }
    timeShowAds = static_cast<float>(engine().time());
}

void APIHelper::Update() {
    std::vector<std::pair<LogLevel, std::string>> lines;
    bool ready = false;
    {
        std::lock_guard<std::mutex> g(shared_->lock);
        lines.swap(shared_->lines);
        ready = shared_->analyticsReady;
    }
    for (auto& [level, text] : lines) level == LogLevel::Error ? Log::Error(text) : Log::Info(text);
    if (ready) isfirebaseDependencyAvailable = true;
    if (isInstance_ && http) http->Poll();
}

void APIHelper::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    isInstance_ = false;
}

void APIHelper::InitFirebase() {
    isfirebaseDependencyAvailable = false;
    {
        std::lock_guard<std::mutex> g(shared_->lock);
        shared_->analyticsReady = false;
    }
    if (!analytics) return;
    analytics->CheckDependencies([shared = shared_](int status, const std::string& statusName) {
        if (status != 0) {
            shared->Add(LogLevel::Error, std::string(kFirebaseFailed) + statusName);
            return;
        }
        std::lock_guard<std::mutex> g(shared->lock);
        shared->analyticsReady = true;
    });
}

Routine APIHelper::RequestData(bool isEditorLoad) {
    std::unique_ptr<HttpRequest> request;
    if (http) request = http->Get(GetAPILink(true));
    if (request) {
        HttpRequest* r = request.get();
        co_await Until([r] { return r->Done(); });
    }
    std::string error = request ? request->Error() : std::string("no HTTP client");
    std::optional<AdsInfo> record;
    if (error.empty()) {
        record = DecodeRecord(request->Body(), true, true);
    } else {
        Log::Info(std::string(kFetchFailed) + error);
        record = ReadShippedCopy(true);
    }
    if (!record) co_return;
    apiInfor = std::move(record);
    InitAds();
}

std::optional<AdsInfo> APIHelper::DecodeRecord(const std::string& cipherText, bool removeAllControls,
                                               bool trimAfter) {
    CryptResult plain = Crypt::Decrypt(cipherText, keyDescrypt);
    if (!plain.ok()) {
        Log::Error("configuration does not decode: " + std::string(ToString(plain.error)));
        return std::nullopt;
    }
    std::string text = trimAfter ? Trim(plain.text) : std::move(plain.text);
    auto record = ConfigReader::ReadAdsInfo(RemoveControls(text, removeAllControls));
    if (!record) Log::Error("configuration is not a readable record");
    return record;
}

std::optional<AdsInfo> APIHelper::ReadShippedCopy(bool removeAllControls) {
    auto text = resources ? resources->LoadText(configResource) : std::nullopt;
    if (!text) {
        Log::Error("the shipped configuration copy is missing");
        return std::nullopt;
    }
    return DecodeRecord(Trim(*text), removeAllControls, false);
}

void APIHelper::ParseAPI() {
    StartRoutine(RequestData(true));
}

std::string APIHelper::AdvertisingIdNow() {
    auto slot = std::make_shared<AdIdSlot>();
    if (device) {
        device->RequestAdvertisingId(
            [slot, shared = shared_](const std::string& id, bool tracking, const std::string& error) {
                {
                    std::lock_guard<std::mutex> g(slot->lock);
                    slot->value = id;
                }
                std::string line = "advertisingId " + id + " " + (tracking ? "True" : "False") + " " + error;
                std::lock_guard<std::mutex> g(shared->lock);
                auto& said = shared->advertisingIdLines;
                if (std::find(said.begin(), said.end(), line) != said.end()) return;
                said.push_back(line);
                shared->lines.emplace_back(LogLevel::Info, std::move(line));
            });
    }
    std::lock_guard<std::mutex> g(slot->lock);
    return slot->value;
}

std::string APIHelper::GetAPILink(bool isConfig) {
    auto shipped = ReadShippedCopy(true);
    std::string os = device ? device->OperatingSystem() : std::string();
    auto ask = [&](std::string (DeviceInfo::*f)()) { return device ? (device->*f)() : std::string(); };

    std::string q = isConfig ? "action=config&" : "action=apps&";
    q += "platform=android&";
    q += "app_id=" + (shipped ? shipped->app_info.app_id : std::string()) + "&";
    q += "package_name=" + ask(&DeviceInfo::PackageName) + "&";
    q += "app_installed_version_code=" + ask(&DeviceInfo::Version) + "&";
    q += "app_install_version_name=&";
    q += "installer_package_name=&";
    q += "sdk_version=" + std::to_string(sdkVersion) + "&";
    q += "build_version_release=" + SliceAfter(os, "OS", 3, 5) + "&";
    q += "device_id=" + AdvertisingIdNow() + "&";
    q += "build_version_sdk_int=" + SliceAfter(os, "-", 1, 2) + "&";
    q += "build_manufacturer=" + ask(&DeviceInfo::DeviceName) + "&";
    q += "build_model=" + Trim(ask(&DeviceInfo::DeviceModel));

    CryptResult sealed = Crypt::Encrypt(q, keyDescrypt);
    if (!sealed.ok()) Log::Error("configuration query not encrypted: " + std::string(ToString(sealed.error)));
    return baseAddress + "/game/?i=" + EscapeURL(sealed.text);
}

std::string APIHelper::EscapeURL(std::string_view text) {
    static constexpr std::string_view reserved = "@&;:<>=?'/\\!#%+$,{}|^[]\"`";
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 3);
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (c == ' ') {
            out.push_back('+');
        } else if (b < 0x20 || b > 0x7E || reserved.find(c) != std::string_view::npos) {
            out.push_back('%');
            out.push_back(hex[b >> 4]);
            out.push_back(hex[b & 15]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

void APIHelper::GetString() {
    Log::Info(GetAPILink(true));
}

int APIHelper::GetSDKInt() {
    return device ? device->ApiLevel() : 0;
}

void APIHelper::Set1kCoin() {
    PreferenceStore::SetInt("coins", 1000);
}

void APIHelper::DeleteAllPrefs() {
    PreferenceStore::DeleteAll();
}

}  // namespace wp

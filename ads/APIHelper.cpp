/*
 * Brings the ad configuration into the game and keeps the HTTP client running. Awake claims the
 * single instance, then Start either launches a routine that fetches an encrypted record or reads
 * the shipped copy; both paths end in apiInfor and InitAds. The query sent to the service is
 * itself encrypted and carries device facts, among them an advertising identifier delivered by
 * callback. Callbacks write to two mutex-guarded blocks, Shared and AdId, and Update moves log
 * lines and the analytics flag from there to the main loop.
 */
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
    // Guards the fields below. Callbacks hold this block by shared_ptr and never capture the
    // APIHelper, so one that arrives after the helper is destroyed still writes to live memory.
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
    // With `all` set, tab (0x09) and newline (0x0A) go too, while 0x11 to 0x1F stay; without it
    // only 0x10 goes.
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
    // `skip` counts from the start of the marker, not from its end. In "Android OS 9 / API-28",
    // marker "OS" is at 8, so skip 3 and count 5 give "9 / A"; marker "-" is at 18, so skip 1 and
    // count 2 give "28". A missing marker gives empty text.
    std::size_t at = text.find(marker);
    if (at == std::string::npos) return {};
    std::size_t from = at + skip;
    return from >= text.size() ? std::string() : text.substr(from, count);
}

// How long the first fetch waits for the advertising identifier, in seconds.
constexpr double kAdIdWait = 0.5;

}  // namespace

// The advertising identifier, handed over from any thread and kept for the
// run: it is stable for the install, so it is asked for once.
struct APIHelper::AdId {
    std::mutex lock;
    // Set before the request goes out and cleared by an empty answer, so calls made while one is
    // pending send no second request.
    bool asked = false;
    std::string value;  // empty until it has arrived
};

APIHelper::APIHelper() : shared_(std::make_shared<Shared>()), adId_(std::make_shared<AdId>()) {}

APIHelper::~APIHelper() = default;

void APIHelper::Awake() {
    if (device) device->LockPortrait();
    if (Instance == nullptr) {
        Instance = this;
        isInstance_ = true;
        Element& persistent = GetEngine().PersistentRoot();
        if (!GetElement().IsChildOf(&persistent)) GetElement().SetParent(&persistent);
    } else {
        // The duplicate keeps isInstance_ false, which makes its Start return at once and keeps
        // its Update from polling the client a second time per frame.
        GetEngine().Destroy(GetElement());
    }
    InitFirebase();
}

void APIHelper::Start() {
    if (!isInstance_) return;
    if (!PreferenceStore::HasKey("test")) PreferenceStore::SetInt("test", 0);
    // With a route the record arrives later, inside the routine; without one the shipped copy is
    // read and InitAds runs before Start returns.
    if (device && device->HasNetworkRoute()) {
        AskAdvertisingId();
        StartRoutine(RequestData(false));
    } else if (auto record = ReadShippedCopy(false)) {
        apiInfor = std::move(record);
        InitAds();
    }
    // ShowInterstitial measures its interval from here, so the first interstitial also has to wait
    // out the full interval.
    timeShowAds = static_cast<float>(GetEngine().Time());
}

void APIHelper::Update() {
    std::vector<std::pair<LogLevel, std::string>> lines;
    bool ready = false;
    {
        std::lock_guard<std::mutex> g(shared_->lock);
        // Swapping keeps the lock short: callback threads are not held up while the lines are
        // being logged.
        lines.swap(shared_->lines);
        ready = shared_->analyticsReady;
    }
    for (auto& [level, text] : lines) level == LogLevel::Error ? Log::Error(text) : Log::Info(text);
    if (ready) isfirebaseDependencyAvailable = true;
    if (isInstance_ && http) http->Poll();
}

void APIHelper::OnDestroy() {
    // A destroyed duplicate must not clear the pointer to the instance that stays.
    if (Instance == this) Instance = nullptr;
    isInstance_ = false;
}

void APIHelper::InitFirebase() {
    isfirebaseDependencyAvailable = false;
    {
        // The shared flag is lowered as well, or the next Update would raise the public one again
        // from an earlier answer.
        std::lock_guard<std::mutex> g(shared_->lock);
        shared_->analyticsReady = false;
    }
    if (!analytics) return;
    analytics->CheckDependencies([shared = shared_](int status, const std::string& statusName) {
        // Any non-zero status leaves the flag false, and LogEvent then drops its events.
        if (status != 0) {
            shared->Add(LogLevel::Error, std::string(kFirebaseFailed) + statusName);
            return;
        }
        std::lock_guard<std::mutex> g(shared->lock);
        shared->analyticsReady = true;
    });
}

Routine APIHelper::RequestData(bool isEditorLoad) {
    // The identifier comes from another thread a moment after it is asked
    // for; the query waits a little for it rather than go without.
    const double until = GetEngine().Time() + kAdIdWait;
    // Each check also asks for the identifier if no request is pending. Started at clock 2.0, the
    // wait ends at the first check that finds an identifier, or at the first one from 2.5 on.
    co_await Until([this, until] { return !AdvertisingIdNow().empty() || GetEngine().Time() >= until; });
    std::unique_ptr<HttpRequest> request;
    if (http) request = http->Get(GetAPILink(true));
    if (request) {
        // The routine's own frame owns the request across the wait, so the raw pointer stays
        // valid; Poll in Update is what moves the request towards Done.
        HttpRequest* r = request.get();
        co_await Until([r] { return r->Done(); });
    }
    std::string error = request ? request->Error() : std::string("no HTTP client");
    std::optional<AdsInfo> record;
    // An answer that does not decode to a record is no better than no answer.
    if (error.empty() && !(record = DecodeRecord(request->Body(), true, true, true)))
        error = "the answer is not a configuration record";
    if (!error.empty()) {
        Log::Info(std::string(kFetchFailed) + error);
        record = ReadShippedCopy(true);
    }
    // With neither source readable, apiInfor keeps its previous value and no ads are set up.
    if (!record) co_return;
    apiInfor = std::move(record);
    InitAds();
}

std::optional<AdsInfo> APIHelper::DecodeRecord(const std::string& cipherText, bool removeAllControls,
                                               bool trimAfter, bool served) {
    CryptResult plain = Crypt::Decrypt(cipherText, keyDescrypt);
    if (!plain.Ok()) {
        Log::Error("configuration does not decode: " + std::string(ToString(plain.error)));
        return std::nullopt;
    }
    // Trimming comes before the removal of control bytes, so the order shows in the result: for "}
    // " followed by 0x10, Trim stops at the 0x10, and the later removal leaves the space in place.
    std::string text = trimAfter ? Trim(plain.text) : std::move(plain.text);
    const std::string plainText = RemoveControls(text, removeAllControls);
    // A served answer must have the record's shape; the shipped copy is ours.
    auto record = served ? ConfigReader::ReadServedAdsInfo(plainText) : ConfigReader::ReadAdsInfo(plainText);
    if (!record) Log::Error("configuration is not a readable record");
    return record;
}

std::optional<AdsInfo> APIHelper::ReadShippedCopy(bool removeAllControls) {
    auto text = resources ? resources->LoadText(configResource) : std::nullopt;
    if (!text) {
        Log::Error("the shipped configuration copy is missing");
        return std::nullopt;
    }
    // Here white space is cut from the cipher text, such as a newline at the end of the resource;
    // the decoded text is left untrimmed.
    return DecodeRecord(Trim(*text), removeAllControls, false);
}

void APIHelper::ParseAPI() {
    StartRoutine(RequestData(true));
}

void APIHelper::AskAdvertisingId() {
    {
        std::lock_guard<std::mutex> g(adId_->lock);
        // Test and set happen under one lock, which is released before the device is called: a
        // callback run on this same thread would otherwise lock the mutex twice.
        if (adId_->asked || !device) return;
        adId_->asked = true;
    }
    device->RequestAdvertisingId(
        [slot = adId_, shared = shared_](const std::string& id, bool tracking, const std::string& error) {
            {
                std::lock_guard<std::mutex> g(slot->lock);
                slot->value = id;
                if (id.empty()) slot->asked = false;  // none this time: the next query asks again
            }
            std::string line = "advertisingId " + id + " " + (tracking ? "True" : "False") + " " + error;
            // Taken only after the AdId lock has been released; the two are never held together,
            // so no lock order has to be kept.
            std::lock_guard<std::mutex> g(shared->lock);
            auto& said = shared->advertisingIdLines;
            if (std::find(said.begin(), said.end(), line) != said.end()) return;
            said.push_back(line);
            shared->lines.emplace_back(LogLevel::Info, std::move(line));
        });
}

std::string APIHelper::AdvertisingIdNow() {
    // Must come before the lock below, since AskAdvertisingId takes the same mutex.
    AskAdvertisingId();
    std::lock_guard<std::mutex> g(adId_->lock);
    return adId_->value;
}

std::string APIHelper::GetAPILink(bool isConfig) {
    // Read only for its app_id; without a shipped copy that field is sent empty.
    auto shipped = ReadShippedCopy(true);
    std::string os = device ? device->OperatingSystem() : std::string();
    // Calls a DeviceInfo getter through a member pointer and gives empty text when there is no
    // device, so every key stays in the query.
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

    // The whole query is encrypted as one text, and only the result is escaped for the address.
    CryptResult sealed = Crypt::Encrypt(q, keyDescrypt);
    if (!sealed.Ok()) Log::Error("configuration query not encrypted: " + std::string(ToString(sealed.error)));
    return baseAddress + "/game/?i=" + EscapeURL(sealed.text);
}

std::string APIHelper::EscapeURL(std::string_view text) {
    static constexpr std::string_view reserved = "@&;:<>=?'/\\!#%+$,{}|^[]\"`";
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    // Three characters per input byte is the worst case, so the string does not grow again.
    out.reserve(text.size() * 3);
    for (char c : text) {
        // Unsigned, because a negative char shifted right would index outside the hex table.
        auto b = static_cast<unsigned char>(c);
        if (c == ' ') {
            out.push_back('+');
        } else if (b < 0x20 || b > 0x7E || reserved.find(c) != std::string_view::npos) {
            // '+' is 0x2B and becomes "%2b", which keeps it apart from the '+' that stands for a
            // space; '/' becomes "%2f" and '=' becomes "%3d".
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
    // Zero stands for having no device service.
    return device ? device->ApiLevel() : 0;
}

void APIHelper::Set1kCoin() {
    PreferenceStore::SetInt("coins", 1000);
}

void APIHelper::DeleteAllPrefs() {
    PreferenceStore::DeleteAll();
}

}  // namespace wp

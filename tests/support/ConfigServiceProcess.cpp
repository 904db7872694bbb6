#include "support/ConfigServiceProcess.h"

#include <httplib.h>

#include <fstream>
#include <iterator>
#include <mutex>

#include "ads/Crypt.h"

namespace wp::test {

namespace {

std::mutex gStandInLock;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// For the last field find returns npos, and the huge count that follows makes substr run to the
// end: in "id=7&action=apps" the value of action starts at 12 and reads "apps".
std::string Field(const std::string& query, const std::string& name) {
    auto at = query.find(name + "=");
    return at == std::string::npos
               ? ""
               : query.substr(at + name.size() + 1, query.find('&', at) - at - name.size() - 1);
}

// A body of 100 characters becomes lines of 76 and 24, each closed by CR LF.
std::string Wrapped(const std::string& base64) {
    std::string out = "  \r\n";
    for (std::size_t i = 0; i < base64.size(); i += 76) out += base64.substr(i, 76) + "\r\n";
    return out + "\t ";
}

}  // namespace

ConfigServiceProcess::ConfigServiceProcess() : dir_("config_service") {}

ConfigServiceProcess::~ConfigServiceProcess() {
    Stop();
}

bool ConfigServiceProcess::Start(const std::string& key, const std::string& appId,
                                 const std::filesystem::path& configPath,
                                 const std::filesystem::path& appsPath,
                                 const std::vector<std::string>& faults) {
    Stop();
    if (!faults.empty()) return StartStandIn(key, ReadFile(configPath), ReadFile(appsPath), faults);
    if (!Available()) return false;
    std::filesystem::path records = dir_.Path() / "records" / appId;
    std::filesystem::create_directories(records);
    // Overwriting lets the same object be started again, since its folder still holds the records
    // of the run before.
    std::filesystem::copy_file(configPath, records / "config.json",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(appsPath, records / "apps.json",
                               std::filesystem::copy_options::overwrite_existing);
    redis_ = std::make_unique<RedisNode>(dir_.Path() / "redis");
    if (!redis_->Start()) return false;
    std::vector<std::string> link = {"--redis", redis_->Address()};
    if (!ServerNode::LoadConfig(link, dir_.Path() / "records", dir_.Path() / "load.log")) return false;
    server_ = std::make_unique<ServerNode>(dir_.Path() / "server");
    // Added only now, so that the load-config run above goes without it while both runs share the
    // same Redis address.
    link.push_back("--verbose");
    if (!server_->Start(key, link)) return false;
    port_ = server_->Port();
    return true;
}

bool ConfigServiceProcess::StartStandIn(const std::string& key, const std::string& config,
                                        const std::string& apps, const std::vector<std::string>& faults) {
    int status = 200, delayMs = 0;
    long long huge = 0;
    bool garbage = false, wrap = false;
    for (std::size_t i = 0; i < faults.size(); ++i) {
        // Moves i on to the option's value, so the loop does not read that value as an option; a
        // missing value counts as 0.
        auto next = [&] { return i + 1 < faults.size() ? std::stoll(faults[++i]) : 0; };
        if (faults[i] == "--status") status = static_cast<int>(next());
        if (faults[i] == "--delay-ms") delayMs = static_cast<int>(next());
        if (faults[i] == "--huge") huge = next();
        garbage = garbage || faults[i] == "--garbage";
        wrap = wrap || faults[i] == "--wrap";
    }
    std::string sealedConfig = Crypt::Encrypt(config, key).text, sealedApps = Crypt::Encrypt(apps, key).text;
    standIn_ = std::make_unique<httplib::Server>();
    standInLog_ = std::make_shared<std::string>();
    // The handler captures by value, so it shares ownership of the log and keeps its own copies of
    // the key, the faults and both encrypted bodies after this function returns.
    auto log = standInLog_;
    standIn_->Get("/game/", [=](const httplib::Request& req, httplib::Response& res) {
        if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        CryptResult query = Crypt::Decrypt(req.get_param_value("i"), key);
        std::string plain = query.text.substr(0, query.text.find('\0'));
        {
            std::lock_guard<std::mutex> hold(gStandInLock);
            *log += "query:\n  " + plain + "\n";
        }
        if (status != 200) {
            res.status = status;
            res.set_content("failure on request", "text/plain");
        } else if (garbage) {
            res.set_content("<html>this is not the configuration</html>", "text/html");
        } else if (huge > 0) {
            res.set_content(std::string(static_cast<std::size_t>(huge), 'A'), "text/plain");
        } else {
            const std::string& body = Field(plain, "action") == "apps" ? sealedApps : sealedConfig;
            res.set_content(wrap ? Wrapped(body) : body, "text/plain");
        }
    });
    port_ = standIn_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    // Listening blocks, so it gets its own thread; the wait below keeps Start from returning
    // before the server runs.
    standInThread_ = std::thread([this] { standIn_->listen_after_bind(); });
    while (!standIn_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void ConfigServiceProcess::Stop() {
    if (standIn_) {
        standIn_->stop();
        // There is no thread to join when binding the port failed. The join has to come before the
        // reset, because the thread is still inside the server object.
        if (standInThread_.joinable()) standInThread_.join();
        standIn_.reset();
    }
    if (server_) server_->Stop();
    if (redis_) redis_->Stop();
}

std::string ConfigServiceProcess::Output() const {
    if (standInLog_) {
        std::lock_guard<std::mutex> hold(gStandInLock);
        return *standInLog_;
    }
    return server_ ? server_->Output() : "";
}

}  // namespace wp::test

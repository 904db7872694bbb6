#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/HttpClient.h"
#include "engine/Behaviour.h"
#include "home/GameServicesPackage.h"

namespace wp {

class Engine;
class Outbox;

// The game-services package over the game server: the install registers once
// and keeps its id and token in the data folder; reported scores wait in the
// outbox until the server has acknowledged them. All of it runs on the main
// loop over the polled HTTP client: a frame never waits for the network. While
// no server answers, a load gives the player's own best, marked offline.
class RemoteGameServices : public Behaviour, public gameservices::Package {
  public:
    static constexpr const char* kPlayerFile = "player.json";
    static constexpr const char* kUnregisteredId = "local";  // the player before the server has named them
    static constexpr int kQueryLimit = 25;
    static constexpr int kEventBatch = 100;
    static constexpr double kLoadWaitSeconds = 3;  // longest a load waits for the reports before it

    struct Options {
        std::string baseAddress;  // e.g. "http://127.0.0.1:8787"
        std::string dataDir;
        std::string playerName;  // the name setting; empty takes the system's user name
        bool offline = false;    // no network at all (a sandbox's "network_route": "offline")
        double firstRetrySeconds = 1, maxRetrySeconds = 60;
        std::function<double()> clock;  // seconds; the steady clock when empty
    };

    RemoteGameServices(Options options, Outbox& outbox, std::unique_ptr<HttpClient> http);
    ~RemoteGameServices() override;
    static RemoteGameServices& Install(Engine& engine, Options options, Outbox& outbox,
                                       std::unique_ptr<HttpClient> http = nullptr);

    void InitializeInstance(const gameservices::ClientConfiguration&) override {}
    void SetDebugLogEnabled(bool on) override { debugLog_ = on; }
    void Activate() override { active_ = true; }
    void Authenticate(std::function<void(bool)> done) override;
    std::string LocalUserId() const override;
    void ReportScore(std::int64_t value, const std::string& leaderboardId,
                     std::function<void(bool)> done) override;
    std::shared_ptr<gameservices::Leaderboard> CreateLeaderboard(const std::string& leaderboardId) override;
    void LoadScores(std::shared_ptr<gameservices::Leaderboard> query,
                    std::function<void(bool)> done) override;
    void LoadUsers(std::vector<std::string> userIds,
                   std::function<void(gameservices::Profiles)> done) override;

    void Update() override;

    bool Registered() const { return !token_.empty(); }
    const std::string& PlayerName() const { return wantedName_; }
    // Whether the last answer that mattered came from the server.
    bool Online() const { return online_; }
    // Requests sent and answers handled so far: tells a frame that did
    // something from one that only waited.
    std::uint64_t Traffic() const { return traffic_; }

    class Profile;

  private:
    // One kind of background traffic: at most one request in flight, and a
    // time before which it does not try again.
    struct Channel {
        std::unique_ptr<HttpRequest> request;
        double notBefore = 0, backoff = 0;
        std::string sentWith;  // the token of the request in flight
    };
    struct Load {
        std::shared_ptr<gameservices::Leaderboard> query;
        std::function<void(bool)> done;
        double deadline;
    };
    struct Call {
        std::unique_ptr<HttpRequest> request;
        std::function<void(const HttpRequest&)> answered;
    };

    enum class Outcome { Keep, Drop };

    void LoadPlayer();
    void SavePlayer() const;
    void ForgetPlayer(const std::string& why);

    bool Ready(Channel& channel, double now,
               void (RemoteGameServices::*answered)(const HttpRequest&, double));
    void StepRegistration(double now);
    void StepName(double now);
    void StepScores(double now);
    void StepEvents(double now);
    void RegistrationAnswered(const HttpRequest& r, double now);
    void NameAnswered(const HttpRequest& r, double now);
    void ScoreAnswered(const HttpRequest& r, double now);
    void EventsAnswered(const HttpRequest& r, double now);
    // What a failed answer means for what the channel carries.
    Outcome Failed(Channel& channel, const HttpRequest& r, double now, const std::string& what);
    void Retry(Channel& channel, double now, double atLeast = 0);
    void Succeeded(Channel& channel);

    bool ScoresSettled() const;
    void StartLoads(double now);
    void AskForFrames(double now);
    void StartLoad(std::shared_ptr<gameservices::Leaderboard> query, std::function<void(bool)> done);
    bool ReadScores(const HttpRequest& r, gameservices::Leaderboard& query);
    void OfflineScores(gameservices::Leaderboard& query);
    static std::string NameFor(const std::string& id, const std::string& serverName);

    std::unique_ptr<HttpRequest> Send(const char* method, const std::string& path, std::string body,
                                      bool withToken);
    void Ask(std::unique_ptr<HttpRequest> request, std::function<void(const HttpRequest&)> answered);
    void Soon(std::function<void()> fire);
    void AnswerSignIns();
    void WentOffline(const std::string& why);
    void BackOnline();
    double Now() const;
    void Debug(const std::string& line) const;

    Options options_;
    Outbox& outbox_;
    std::unique_ptr<HttpClient> http_;
    std::string playerPath_;
    std::string id_, token_, serverName_, wantedName_;
    bool debugLog_ = false, active_ = false, authenticated_ = false, wantSignIn_ = false;
    bool online_ = false, offlineLogged_ = false, nameRefused_ = false, reRegister_ = false;
    Channel registration_, name_, scores_, events_;
    std::int64_t scoreRow_ = 0;
    std::uint64_t traffic_ = 0;
    std::int64_t eventFirst_ = 0, eventLast_ = 0;
    std::vector<std::function<void(bool)>> signIns_;
    std::vector<Call> calls_;
    std::vector<Load> waitingLoads_;
    std::vector<std::function<void()>> soon_;
    std::map<std::string, std::string> names_;  // the names the server last gave, by id
};

}  // namespace wp

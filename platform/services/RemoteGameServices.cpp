/*
 * Registers the player with a game server over HTTP, sends it the name, scores and events, and
 * fetches leaderboards and player names. Update drives everything: it polls the client, hands out
 * finished answers and deferred callbacks, then steps four channels (registration, name, scores,
 * events), each with one request in flight at most and a back-off of its own. Registration yields
 * the id and token that the other three channels need. Scores and events wait in the outbox until
 * they are answered, and when the server is away a leaderboard falls back to the player's own
 * best. Callers get their answers from Update, not from inside their own call.
 */
#include "platform/services/RemoteGameServices.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/files/DataFile.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/services/AvatarArt.h"
#include "platform/services/Outbox.h"
#include "platform/services/SystemUser.h"

namespace wp {

namespace {

constexpr std::size_t kMaxPlayerBytes = 64 * 1024;  // an id, a token and a name

using nlohmann::json;

constexpr std::size_t kNameLimit = 20;  // code points the server keeps

// Accepts lower-case digits only and the exact length, so a cut-off or upper-case id or token
// counts as unusable.
bool IsHex(const std::string& s, std::size_t length) {
    return s.size() == length && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Ids come from settings and from the server: escaped, they can only ever be
// one path segment or one query value.
std::string Escape(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Reading the bytes as unsigned keeps the shift below in range: a slash, 0x2F, splits into 2
    // and 15 and becomes %2F, and a byte such as 0xC3 becomes %C3 and not a negative index.
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The name as the server would keep it: no control characters, trimmed, at
// most kNameLimit code points.
std::string ServerName(const std::string& wanted) {
    std::string clean;
    for (unsigned char c : wanted)
        if (c >= 0x20 && c != 0x7f) clean += static_cast<char>(c);
    auto first = clean.find_first_not_of(' ');
    // Nothing but spaces is left, or nothing at all; the constructor then falls back to a fixed
    // name.
    if (first == std::string::npos) return {};
    clean = clean.substr(first, clean.find_last_not_of(' ') - first + 1);
    std::size_t points = 0, i = 0;
    for (; i < clean.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx and do not start a code point. The loop
        // stops at the first byte of the 21st code point, so a name of twenty two-byte letters
        // keeps all 40 bytes and no character is cut in half.
        const bool lead = (static_cast<unsigned char>(clean[i]) & 0xc0) != 0x80;
        if (lead && ++points > kNameLimit) break;
    }
    clean.resize(i);
    // The cut may have landed just after a space, so the end is trimmed a second time.
    return clean.substr(0, clean.find_last_not_of(' ') + 1);
}

// What went wrong with an answer, with the server's own reason when it gave one.
std::string Reason(const HttpRequest& r) {
    // A transport error has its own text; otherwise the status stands in for it, giving for
    // example "HTTP 404".
    std::string reason = r.Error().empty() ? "HTTP " + std::to_string(r.Status()) : r.Error();
    // Parsing with exceptions off turns a body that is not JSON into a discarded value, which
    // fails the object test below.
    json body = json::parse(r.Body(), nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_string())
        reason += ": " + body["error"].get<std::string>();
    return reason;
}

// Statuses 400 to 499 mean that sending the same thing again will not help, except 429, which only
// asks for patience. Server errors such as 503 are not refusals and lead to a retry. Failed deals
// with 401 before it asks here.
bool Refused(const HttpRequest& r) {
    return r.Status() >= 400 && r.Status() < 500 && r.Status() != 429;
}

}  // namespace

// A player as the leaderboards show them; the picture is drawn from the id at once.
class RemoteGameServices::Profile : public gameservices::UserProfile {
  public:
    Profile(std::string id, std::string name)
        : id_(std::move(id)),
          name_(std::move(name)),
          image_(std::make_shared<const Sprite>(Sprite{"avatar_" + id_, AvatarSvg(id_), 1.f})) {}
    std::string Id() const override { return id_; }
    std::string UserName() const override { return name_; }
    std::shared_ptr<const Sprite> GetImage() const override { return image_; }

  private:
    // id_ has to stay declared ahead of image_: members are built in this order, and the picture
    // is made from id_ after the constructor's argument has been moved away.
    std::string id_, name_;
    std::shared_ptr<const Sprite> image_;
};

// Brings the options into the form the rest relies on, then reads the saved player. The outbox is
// held by reference and has to outlive this object.
RemoteGameServices::RemoteGameServices(Options options, Outbox& outbox, std::unique_ptr<HttpClient> http)
    : options_(std::move(options)), outbox_(outbox), http_(std::move(http)) {
    if (!options_.dataDir.empty() && options_.dataDir.back() != '/') options_.dataDir += '/';
    // Request paths start with a slash of their own, so trailing ones are removed here.
    while (!options_.baseAddress.empty() && options_.baseAddress.back() == '/')
        options_.baseAddress.pop_back();
    if (!http_) http_ = std::make_unique<CurlHttpClient>(CurlHttpClient::Options{3000, 8000, 256 * 1024});
    playerPath_ = options_.dataDir + kPlayerFile;
    // Cleaned up once here, because StepName compares this text with the saved name to decide
    // whether the server needs to be told.
    wantedName_ = ServerName(options_.playerName.empty() ? SystemUserName() : options_.playerName);
    if (wantedName_.empty()) wantedName_ = "Player";
    LoadPlayer();
}

RemoteGameServices::~RemoteGameServices() = default;

RemoteGameServices& RemoteGameServices::Install(Engine& engine, Options options, Outbox& outbox,
                                                std::unique_ptr<HttpClient> http) {
    Element& e = engine.PersistentRoot().CreateChild("GameServices");
    return e.AddComponent<RemoteGameServices>(std::move(options), outbox, std::move(http));
}

// The player's file

void RemoteGameServices::LoadPlayer() {
    FileRead file = DataFile::ReadAll(playerPath_, kMaxPlayerBytes);
    // A file that is simply not there is the normal first start and is not logged.
    if (file.status == ReadStatus::Failed || file.status == ReadStatus::TooLarge)
        Log::Error("GameServices: cannot read " + file.error + "; registering anew");
    if (file.status != ReadStatus::Ok) return;
    json doc = json::parse(file.bytes.begin(), file.bytes.end(), nullptr, false);
    std::string id = doc.is_object() ? doc.value("id", "") : "";
    std::string token = doc.is_object() ? doc.value("token", "") : "";
    // Id and token count only as a pair. Returning here leaves both empty, so the next sign-in
    // registers a new player.
    if (!IsHex(id, 32) || !IsHex(token, 64)) {
        // A local player's file has no token: this install has not met the server yet.
        if (!doc.is_object()) Log::Error("GameServices: " + playerPath_ + " is damaged; registering anew");
        return;
    }
    id_ = id;
    token_ = token;
    // A saved name equal to the wanted one spares the name request at this start.
    serverName_ = doc.value("name", "");
    // The file holds the token: one left readable by others by an older version is made private.
    struct stat st {};
    // lstat looks at a link itself, so a link is not a regular file here and is left alone. The
    // mask 077 picks the group and other bits: mode 0644 leaves 044 and is tightened, 0600 leaves
    // 0 and is not touched.
    if (::lstat(playerPath_.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) &&
        ::chmod(playerPath_.c_str(), DataFile::kPrivate) != 0)
        Log::Error("GameServices: " + playerPath_ + " is readable by others and cannot be made private");
}

// Called when registration succeeds and when the server has taken the name. If the write fails,
// the id and token in memory still serve for this run. Bytes that are not valid UTF-8 are
// replaced, since dump would otherwise throw.
void RemoteGameServices::SavePlayer() const {
    json doc = {{"id", id_}, {"token", token_}, {"name", serverName_}};
    // Owner-only, since it holds the token.
    const std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    if (FileWrite w = DataFile::WriteAtomic(playerPath_, text, DataFile::kPrivate); !w.ok)
        Log::Error("GameServices: cannot write " + w.error + "; the next start registers anew");
}

// Clearing the id and token stops the name, score and event channels until a new registration
// succeeds. The file keeps the old player until then. reRegister_ makes RegistrationAnswered queue
// the bests again, and the zero lets StepRegistration start without waiting out an earlier
// back-off.
void RemoteGameServices::ForgetPlayer(const std::string& why) {
    Log::Error("GameServices: the server does not know this install (" + why + "); registering again");
    id_.clear();
    token_.clear();
    serverName_.clear();
    reRegister_ = true;
    registration_.notBefore = 0;
}

// The package's calls

void RemoteGameServices::Authenticate(std::function<void(bool)> done) {
    // Activate has to come first; without it a sign-in is answered with false and no registration
    // is asked for.
    if (!active_) {
        Soon([done = std::move(done)] {
            if (done) done(false);
        });
        return;
    }
    // StepRegistration sends nothing until this is set, so a game that never signs in does not
    // create a player.
    wantSignIn_ = true;
    if (Registered() || options_.offline) {
        Soon([this, done = std::move(done)] {
            authenticated_ = true;
            Debug("GameServices: signed in as " + wantedName_ + (options_.offline ? " (offline)" : ""));
            if (done) done(true);
        });
        return;
    }
    // Answered when the first registration attempt ends, whichever way.
    signIns_.push_back(std::move(done));
    GetEngine().KeepAwake();
}

// Signs the player in whether or not the server answered. The list is moved out first, so a
// callback that calls Authenticate again adds to a fresh list and not to the one being walked.
void RemoteGameServices::AnswerSignIns() {
    authenticated_ = true;
    auto waiting = std::move(signIns_);
    signIns_.clear();
    for (auto& done : waiting)
        if (done) done(true);
}

// Empty before sign-in. Afterwards it can change from kUnregisteredId to the real id once a late
// registration succeeds, so callers should not hold on to it.
std::string RemoteGameServices::LocalUserId() const {
    if (!authenticated_) return {};
    return id_.empty() ? kUnregisteredId : id_;
}

void RemoteGameServices::ReportScore(std::int64_t value, const std::string& leaderboardId,
                                     std::function<void(bool)> done) {
    // Zero keeps this true without queuing anything. For other values in range, true means the
    // outbox has the score or a best that covers it, not that the server has taken it.
    bool ok = true;
    if (value < 0 || value > std::numeric_limits<std::int32_t>::max()) {
        Log::Error("GameServices: score " + std::to_string(value) + " for " + leaderboardId +
                   " is out of range; not reported");
        ok = false;
    } else if (value > 0) {  // a best of zero is no score yet
        ok = outbox_.AddScore(leaderboardId, value);
        Debug("GameServices: report " + std::to_string(value) + " to " + leaderboardId +
              (ok ? " queued" : " failed"));
    }
    Soon([ok, done = std::move(done)] {
        if (done) done(ok);
    });
}

// Only the id is filled in; LoadScores fills the entries later.
std::shared_ptr<gameservices::Leaderboard> RemoteGameServices::CreateLeaderboard(
    const std::string& leaderboardId) {
    auto q = std::make_shared<gameservices::Leaderboard>();
    q->id = leaderboardId;
    return q;
}

void RemoteGameServices::LoadScores(std::shared_ptr<gameservices::Leaderboard> query,
                                    std::function<void(bool)> done) {
    if (!query) {
        Soon([done = std::move(done)] {
            if (done) done(false);
        });
        return;
    }
    if (options_.offline) {
        // The lambda shares ownership of the query, so the board is still there when Update runs
        // it.
        Soon([this, query = std::move(query), done = std::move(done)] {
            OfflineScores(*query);
            if (done) done(true);
        });
        return;
    }
    // Waits for the scores just reported, so the player finds their new best on the board.
    waitingLoads_.push_back({std::move(query), std::move(done), Now() + kLoadWaitSeconds});
    GetEngine().KeepAwake();
}

// Tells whether waiting longer could still put a fresh score on the board. Nothing may be in
// flight, and either the queue is known to be empty, the last send failed and is backing off, or
// there is no registered player to send for.
bool RemoteGameServices::ScoresSettled() const {
    return !scores_.request && (!outbox_.MayHaveScores() || scores_.backoff > 0 || !Registered());
}

void RemoteGameServices::StartLoads(double now) {
    // Loads are queued in order with the same wait, so the first has the earliest deadline, and
    // once it passes all of them start. After the last score is acknowledged, the next frame's
    // StepScores finds the queue empty and lowers the flag, and the loads start in that same
    // frame.
    if (waitingLoads_.empty() || (!ScoresSettled() && now < waitingLoads_.front().deadline)) return;
    auto loads = std::move(waitingLoads_);
    waitingLoads_.clear();
    for (auto& load : loads) StartLoad(std::move(load.query), std::move(load.done));
}

void RemoteGameServices::StartLoad(std::shared_ptr<gameservices::Leaderboard> query,
                                   std::function<void(bool)> done) {
    auto request = Send(
        "GET", "/v1/leaderboards/" + Escape(query->id) + "?top=" + std::to_string(kQueryLimit), {}, false);
    Ask(std::move(request), [this, query, done = std::move(done)](const HttpRequest& r) {
        bool ok = ReadScores(r, *query);
        // A refusal, such as an unknown board, is reported as false. With no answer, a server
        // error or an unreadable body, the player's own best is shown and the load counts as
        // successful.
        if (!ok && !Refused(r)) {
            OfflineScores(*query);
            ok = true;
        } else if (!ok) {
            Log::Error("GameServices: loading " + query->id + " failed: " + Reason(r));
        }
        if (done) done(ok);
    });
}

// Fills the query from a good answer and returns true. On false the query's entries are as before,
// and StartLoad decides what to show.
bool RemoteGameServices::ReadScores(const HttpRequest& r, gameservices::Leaderboard& query) {
    if (r.Status() != 200) {
        WentOffline(Reason(r));
        return false;
    }
    json doc = json::parse(r.Body(), nullptr, false);
    const json* entries = doc.is_object() && doc.contains("entries") ? &doc["entries"] : nullptr;
    if (!entries || !entries->is_array()) {
        WentOffline("an answer that is not a leaderboard");
        return false;
    }
    query.scores.clear();
    query.offline = false;
    for (const json& e : *entries) {
        if (!e.is_object() || !e.contains("id") || !e["id"].is_string() || !e.contains("score") ||
            !e["score"].is_number_integer() || !e.contains("rank") || !e["rank"].is_number_integer())
            continue;  // one broken entry costs that entry only
        std::string id = e["id"].get<std::string>();
        // Names that come with the scores are remembered, so a LoadUsers call for the same players
        // can be answered without a request.
        if (e.contains("name") && e["name"].is_string()) names_[id] = e["name"].get<std::string>();
        query.scores.push_back({id, e["score"].get<std::int64_t>(), e["rank"].get<int>()});
    }
    BackOnline();
    Debug("GameServices: loaded " + std::to_string(query.scores.size()) + " scores of " + query.id);
    return true;
}

// Leaves one entry with rank 0, or none when the outbox has no best for this board.
void RemoteGameServices::OfflineScores(gameservices::Leaderboard& query) {
    query.scores.clear();
    query.offline = true;
    if (auto best = outbox_.Best(query.id); best && *best > 0)
        query.scores.push_back({LocalUserId(), *best, 0});
    Debug("GameServices: " + query.id + " offline; showing the player's own best");
}

void RemoteGameServices::LoadUsers(std::vector<std::string> userIds,
                                   std::function<void(gameservices::Profiles)> done) {
    // Keeps the request address to a bounded length; ids past the first hundred are dropped and
    // get no profile.
    if (userIds.size() > 100) userIds.resize(100);
    // Ids with no known name are left out, so the result can be shorter than the list asked for.
    // The local player appears under the wanted name even before the server has taken it.
    auto answer = [this, done = std::move(done)](const std::vector<std::string>& ids) {
        gameservices::Profiles users;
        for (const auto& id : ids) {
            if (id == LocalUserId()) {
                users.push_back(std::make_shared<Profile>(id, wantedName_));
            } else if (auto it = names_.find(id); it != names_.end()) {
                users.push_back(std::make_shared<Profile>(id, NameFor(id, it->second)));
            }
        }
        if (done) done(std::move(users));
    };
    // An empty list counts as known too and is answered with no profiles, without a request.
    const bool known = std::all_of(userIds.begin(), userIds.end(), [this](const std::string& id) {
        return id == LocalUserId() || names_.count(id);
    });
    if (known || options_.offline) {
        Soon([answer = std::move(answer), ids = std::move(userIds)] { answer(ids); });
        return;
    }
    // Each id is escaped on its own, so the commas in the list are separators only; one inside an
    // id would become %2C.
    std::string list;
    for (const auto& id : userIds) {
        if (!list.empty()) list += ',';
        list += Escape(id);
    }
    Ask(Send("GET", "/v1/players?ids=" + list, {}, false),
        [this, answer = std::move(answer), ids = std::move(userIds)](const HttpRequest& r) {
            // Any status but 200 gives a null document, which takes the branch that logs. The
            // callback runs in both cases with whatever names are known by then.
            json doc = r.Status() == 200 ? json::parse(r.Body(), nullptr, false) : json();
            if (doc.is_object() && doc.contains("players") && doc["players"].is_array()) {
                for (const json& p : doc["players"])
                    if (p.is_object() && p.contains("id") && p["id"].is_string() && p.contains("name") &&
                        p["name"].is_string())
                        names_[p["id"].get<std::string>()] = p["name"].get<std::string>();
            } else {
                Log::Info("GameServices: names not loaded (" + Reason(r) + "); showing the ones known");
            }
            answer(ids);
        });
}

// A player without a name is shown by the start of the id: 3fa9c0... becomes "Player 3fa9".
std::string RemoteGameServices::NameFor(const std::string& id, const std::string& serverName) {
    return serverName.empty() ? "Player " + id.substr(0, 4) : serverName;
}

// The frame

void RemoteGameServices::Update() {
    // Polling comes first, so the Done checks below see what has arrived by this frame.
    http_->Poll();
    const double now = Now();
    for (std::size_t i = 0; i < calls_.size();) {
        if (!calls_[i].request->Done()) {
            ++i;
            continue;
        }
        // The call is taken out of the list before its callback runs, because the callback may add
        // to calls_ and move its elements.
        Call call = std::move(calls_[i]);
        calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(i));
        ++traffic_;
        call.answered(*call.request);  // may ask again: the index still holds
    }
    if (!soon_.empty()) {
        // Callbacks that call Soon again fill the emptied list and run in the next frame, so this
        // loop ends.
        auto due = std::move(soon_);
        soon_.clear();
        ++traffic_;
        for (auto& fire : due) fire();
    }
    // Registration goes first, so a new token can be used by the other channels in the same frame.
    // Loads go last, since they depend on what StepScores has just learned.
    StepRegistration(now);
    StepName(now);
    StepScores(now);
    StepEvents(now);
    StartLoads(now);
    AskForFrames(now);
}

// The idle loop sleeps until the engine's next wake: an answer on its way
// would otherwise wait out that sleep, and so would a retry or a load's deadline.
void RemoteGameServices::AskForFrames(double now) {
    bool inFlight = !calls_.empty() || !soon_.empty();
    double due = std::numeric_limits<double>::infinity();
    for (const Channel* c : {&registration_, &name_, &scores_, &events_}) {
        inFlight = inFlight || c->request;
        // A time already past needs no wake: that channel had its chance to start in this very
        // frame.
        if (c->notBefore > now) due = std::min(due, c->notBefore);
    }
    if (!waitingLoads_.empty()) due = std::min(due, waitingLoads_.front().deadline);
    // Now() and the engine's Time() may have different origins, so only the distance is carried
    // over: with now at 100 and a retry due at 102.5, the wake is set 2.5 seconds after the
    // engine's current time.
    if (inFlight)
        GetEngine().KeepAwake();
    else if (std::isfinite(due))
        GetEngine().WakeAt(GetEngine().Time() + (due - now));
}

// True when the channel's request has just been answered (and handed to `answered`),
// or when it may start one now.
bool RemoteGameServices::Ready(Channel& channel, double now,
                               void (RemoteGameServices::*answered)(const HttpRequest&, double)) {
    if (channel.request) {
        if (!channel.request->Done()) return false;
        // The request is moved out first, so the channel is free while the handler runs. False is
        // returned even then, and a follow-up request starts in the next frame at the earliest.
        auto request = std::move(channel.request);
        ++traffic_;
        (this->*answered)(*request, now);
        return false;
    }
    return !options_.offline && now >= channel.notBefore;
}

void RemoteGameServices::Retry(Channel& channel, double now, double atLeast) {
    static std::minstd_rand jitter{std::random_device{}()};
    channel.backoff = channel.backoff <= 0 ? options_.firstRetrySeconds
                                           : std::min(channel.backoff * 2, options_.maxRetrySeconds);
    // A little spread, so installs that lost the server together do not come back together.
    const double spread = 0.8 + 0.4 * std::uniform_real_distribution<double>(0, 1)(jitter);
    channel.notBefore = now + std::max(channel.backoff * spread, atLeast);
}

// The zero back-off also tells ScoresSettled that sending works, so loads wait for queued scores
// again.
void RemoteGameServices::Succeeded(Channel& channel) {
    channel.backoff = 0;
    channel.notBefore = 0;
    BackOnline();
}

// Sorts a failed answer for the caller: Drop means the item should be given up, Keep means it
// stays and is sent again later.
RemoteGameServices::Outcome RemoteGameServices::Failed(Channel& channel, const HttpRequest& r, double now,
                                                       const std::string& what) {
    if (r.Status() == 401) {
        // Only for the token in use: an answer to one already replaced says nothing new.
        if (channel.sentWith == token_ && Registered()) ForgetPlayer(Reason(r));
        // No back-off is needed here: either the player was just forgotten and the channel waits
        // for a registration, or a newer token is in place and the next try uses it.
        return Outcome::Keep;
    }
    if (Refused(r)) {
        Log::Error("GameServices: the server refused " + what + " (" + Reason(r) + ")");
        return Outcome::Drop;
    }
    // 429 and 503 say when to come back; other failures back off.
    Retry(channel, now, r.RetryAfterSeconds() > 0 ? r.RetryAfterSeconds() : 0);
    // A rate limit is an answer from a server that is up, so it does not count as going offline.
    if (r.Status() == 429)
        Debug("GameServices: " + what + " waits " + std::to_string(r.RetryAfterSeconds()) +
              " s (rate limit)");
    else
        WentOffline(Reason(r));
    return Outcome::Keep;
}

void RemoteGameServices::StepRegistration(double now) {
    if (!Ready(registration_, now, &RemoteGameServices::RegistrationAnswered)) return;
    // Once a player is registered this step stays idle until ForgetPlayer clears the id and token.
    if (Registered() || !wantSignIn_) return;
    registration_.request = Send("POST", "/v1/players", "{}", false);
}

void RemoteGameServices::RegistrationAnswered(const HttpRequest& r, double now) {
    // Other statuses leave the document null, so id and token stay empty and the hex check below
    // fails.
    json doc = r.Status() == 201 || r.Status() == 200 ? json::parse(r.Body(), nullptr, false) : json();
    std::string id = doc.is_object() ? doc.value("id", "") : "";
    std::string token = doc.is_object() ? doc.value("token", "") : "";
    if (IsHex(id, 32) && IsHex(token, 64)) {
        id_ = std::move(id);
        token_ = std::move(token);
        // A new player has no name on the server yet; clearing this makes StepName send it.
        serverName_.clear();
        SavePlayer();
        Succeeded(registration_);
        Log::Info("GameServices: registered as " + id_);
        if (reRegister_) outbox_.RequeueBests();  // the server lost the old player's bests with it
        reRegister_ = false;
    } else {
        Retry(registration_, now);
        if (r.Status() == 201 || r.Status() == 200)
            Log::Error("GameServices: the server's registration answer is unreadable; trying again later");
        else
            WentOffline(Reason(r));
    }
    // Runs after each attempt, good or bad. Later retries usually find the list empty, but a
    // sign-in made during the back-off waits for the next attempt.
    AnswerSignIns();  // offline, the player plays on signed in here
}

void RemoteGameServices::StepName(double now) {
    if (!Ready(name_, now, &RemoteGameServices::NameAnswered)) return;
    // A refused name is not offered again in this run.
    if (!Registered() || nameRefused_ || serverName_ == wantedName_) return;
    name_.request = Send("PUT", "/v1/players/me", json{{"name", wantedName_}}.dump(), true);
    // Kept so that Failed can tell a 401 for the current token from one for a token since
    // replaced.
    name_.sentWith = token_;
}

void RemoteGameServices::NameAnswered(const HttpRequest& r, double now) {
    if (r.Status() == 200) {
        serverName_ = wantedName_;
        SavePlayer();
        Succeeded(name_);
        return;
    }
    if (Failed(name_, r, now, "the name \"" + wantedName_ + "\"") == Outcome::Drop) nameRefused_ = true;
}

// Sends one score at a time, oldest first. The row is remembered for the answer, and a retry reads
// the same row again with its submission id unchanged.
void RemoteGameServices::StepScores(double now) {
    if (!Ready(scores_, now, &RemoteGameServices::ScoreAnswered)) return;
    if (!Registered() || !outbox_.MayHaveScores()) return;
    auto next = outbox_.NextScore();
    if (!next) return;
    scoreRow_ = next->row;
    json body = {
        {"leaderboard", next->leaderboard}, {"value", next->value}, {"submission", next->submission}};
    scores_.request = Send("POST", "/v1/scores", body.dump(), true);
    scores_.sentWith = token_;
}

void RemoteGameServices::ScoreAnswered(const HttpRequest& r, double now) {
    if (r.Status() == 200) {
        outbox_.Acknowledge(scoreRow_);  // counted once however often it was sent
        Succeeded(scores_);
        return;
    }
    // On Keep the row stays in the outbox, and StepScores sends it once the channel is ready.
    if (Failed(scores_, r, now, "a score") == Outcome::Drop) outbox_.Drop(scoreRow_);
}

void RemoteGameServices::StepEvents(double now) {
    if (!Ready(events_, now, &RemoteGameServices::EventsAnswered)) return;
    if (!Registered() || !outbox_.MayHaveEvents()) return;
    auto batch = outbox_.NextEvents(kEventBatch);
    if (batch.empty()) return;
    // The first and last rows mark the batch for the answer; events logged while it is on its way
    // get higher rows and are not deleted with it.
    eventFirst_ = batch.front().row;
    eventLast_ = batch.back().row;
    json list = json::array();
    for (const auto& e : batch) list.push_back({{"time", e.time}, {"name", e.name}});
    events_.request =
        Send("POST", "/v1/events",
             json{{"events", std::move(list)}}.dump(-1, ' ', false, json::error_handler_t::replace), true);
    events_.sentWith = token_;
}

void RemoteGameServices::EventsAnswered(const HttpRequest& r, double now) {
    if (r.Status() >= 200 && r.Status() < 300) {
        outbox_.AcknowledgeEvents(eventFirst_, eventLast_);
        Succeeded(events_);
        return;
    }
    // A refused batch is deleted whole, since it would otherwise be read first each time and hold
    // up the events behind it.
    if (Failed(events_, r, now, "a batch of events") == Outcome::Drop)
        outbox_.AcknowledgeEvents(eventFirst_, eventLast_);
}

// Plumbing

std::unique_ptr<HttpRequest> RemoteGameServices::Send(const char* method, const std::string& path,
                                                      std::string body, bool withToken) {
    // The GET calls pass an empty body and so get no content type. The token is read at this
    // moment, which is why callers note sentWith right after sending.
    HttpCall call{method, options_.baseAddress + path, {"Accept: application/json"}, std::move(body)};
    if (!call.body.empty()) call.headers.push_back("Content-Type: application/json");
    if (withToken) call.headers.push_back("Authorization: Bearer " + token_);
    ++traffic_;
    return http_->Send(call);
}

// For one-off requests outside the channels: there is no retry, and answered runs once, from
// Update.
void RemoteGameServices::Ask(std::unique_ptr<HttpRequest> request,
                             std::function<void(const HttpRequest&)> answered) {
    calls_.push_back({std::move(request), std::move(answered)});
    GetEngine().KeepAwake();
}

// Puts a callback off to Update even when the answer is known, so the caller's own call has
// returned before it runs.
void RemoteGameServices::Soon(std::function<void()> fire) {
    soon_.push_back(std::move(fire));
    GetEngine().KeepAwake();
}

void RemoteGameServices::WentOffline(const std::string& why) {
    // The first failure of a spell goes to the normal log and repeats only to the debug log: three
    // in a row give one notice and two debug lines. offlineLogged_ makes sure the first failure of
    // the run is noted.
    if (online_ || !offlineLogged_)
        Log::Info("GameServices: no answer from the server (" + why + "); playing offline");
    else
        Debug("GameServices: still no answer (" + why + ")");
    online_ = false;
    offlineLogged_ = true;
}

void RemoteGameServices::BackOnline() {
    // Logged only when an offline notice came before it, so an ordinary success stays quiet.
    if (!online_ && offlineLogged_) Log::Info("GameServices: the server answers again");
    online_ = true;
}

// The steady clock does not jump when the system time is set, so back-offs and deadlines keep
// their length. A clock given in the options replaces it.
double RemoteGameServices::Now() const {
    if (options_.clock) return options_.clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void RemoteGameServices::Debug(const std::string& line) const {
    if (debugLog_) Log::Info(line);
}

}  // namespace wp

/*
 * Answers game-service requests on this machine, with the player kept in a JSON file and scores
 * and names in SQLite. The constructor loads the player before opening the database, because
 * opening also writes the player's row. Requests do no work when called: each queues a function
 * through Later, and Update counts frames and runs those that are due. Scores can be reported or
 * loaded only after a successful Authenticate, while LoadUsers needs just the database. When the
 * database cannot be opened, db_ stays null and score requests answer false.
 */
#include "platform/services/LocalGameServices.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/files/DataFile.h"
#include "platform/services/AvatarArt.h"
#include "platform/services/SqlStatement.h"
#include "platform/services/SystemUser.h"

namespace wp {

namespace {

struct Rival {
    const char* id;
    const char* name;
    std::int64_t score;
};
// Marked in their names, so no one takes them for other players.
constexpr std::array<Rival, 4> kRivals = {{{"rival-mochi", "Mochi (demo)", 48200},
                                           {"rival-biscuit", "Biscuit (demo)", 36100},
                                           {"rival-pepper", "Pepper (demo)", 25400},
                                           {"rival-tofu", "Tofu (demo)", 14800}}};

// Sixteen separately drawn hex digits give 64 random bits; nothing checks the id against existing
// ones.
std::string NewPlayerId() {
    std::random_device rd;
    std::uniform_int_distribution<unsigned> hex(0, 15);
    std::string id = "player-";
    for (int i = 0; i < 16; ++i) id += "0123456789abcdef"[hex(rd)];
    return id;
}

}  // namespace

// A profile whose picture is handed over later by the package.
class LocalGameServices::Profile : public gameservices::UserProfile {
public:
    Profile(std::string id, std::string name) : id_(std::move(id)), name_(std::move(name)) {}
    std::string Id() const override { return id_; }
    std::string UserName() const override { return name_; }
    std::shared_ptr<const Sprite> GetImage() const override { return image_; }
    // Until this runs GetImage returns null, so holders of the profile must ask again later. The
    // picture depends only on the id.
    void Deliver() { image_ = std::make_shared<const Sprite>(Sprite{"avatar_" + id_, AvatarSvg(id_), 1.f}); }

private:
    std::string id_, name_;
    std::shared_ptr<const Sprite> image_;
};

LocalGameServices::LocalGameServices(std::string dataDir, GameServicesSandbox sandbox, std::string playerName)
    : dataDir_(std::move(dataDir)), sandbox_(sandbox) {
    // Paths are made by plain joining, so "data" must become "data/". An empty folder stays empty
    // and gives paths relative to the working directory; adding a slash would point at the root.
    if (!dataDir_.empty() && dataDir_.back() != '/') dataDir_ += '/';
    LoadPlayer(playerName);
    OpenDatabase();
}

// sqlite3_close accepts null, so a failed open needs no check here.
LocalGameServices::~LocalGameServices() { sqlite3_close(db_); }

LocalGameServices& LocalGameServices::Install(Engine& engine, std::string dataDir, GameServicesSandbox sandbox,
                                              std::string playerName) {
    Element& e = engine.PersistentRoot().CreateChild("GameServices");
    return e.AddComponent<LocalGameServices>(std::move(dataDir), sandbox, std::move(playerName));
}

// The local player

void LocalGameServices::LoadPlayer(const std::string& nameSetting) {
    std::string path = dataDir_ + kPlayerFile;
    // Set only when the id or name differs from what was read, so a normal start does not rewrite
    // the file.
    bool dirty = false;
    FileRead file = DataFile::ReadAll(path, kMaxPlayerBytes);
    // Only these two results are logged; any other result but Ok goes on quietly to a new player.
    if (file.status == ReadStatus::Failed || file.status == ReadStatus::TooLarge)
        Log::Error("game services: cannot read " + file.error + "; making a new local player for this run");
    if (file.status == ReadStatus::Ok) {
        // With exceptions turned off, bad text gives a discarded value, which is not an object and
        // so takes the same branch as a missing or empty id.
        auto doc = nlohmann::json::parse(file.bytes.begin(), file.bytes.end(), nullptr, false);
        if (doc.is_object() && doc.value("id", "").size() > 0) {
            playerId_ = doc.value("id", "");
            playerName_ = doc.value("name", "");
        } else {
            Log::Error("game services: " + path + " is damaged; making a new local player");
        }
    }
    // Reached with an empty id when nothing usable was read.
    if (playerId_.empty()) {
        playerId_ = NewPlayerId();
        dirty = true;
    }
    // The setting wins, then the stored name, then the system user's. With "Ann" stored, an empty
    // setting keeps "Ann", while the setting "Bo" replaces it and marks the file for saving.
    std::string wanted = !nameSetting.empty() ? nameSetting : playerName_.empty() ? SystemUserName() : playerName_;
    if (wanted != playerName_) {
        playerName_ = wanted;
        dirty = true;
    }
    if (dirty) SavePlayer();
}

void LocalGameServices::SavePlayer() const {
    std::string path = dataDir_ + kPlayerFile;
    nlohmann::json doc = {{"id", playerId_}, {"name", playerName_}};
    // The replace handler swaps invalid UTF-8 for a substitute character; the default handler
    // would throw on a name with such bytes.
    std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    if (FileWrite w = DataFile::WriteAtomic(path, text, DataFile::kPrivate); !w.ok)
        Log::Error("game services: cannot write " + w.error + "; the player is kept for this run only");
}

// Scores

void LocalGameServices::OpenDatabase() {
    std::string path = dataDir_ + kDatabaseFile;
    // SQLite would follow a link and block on a FIFO; the file must be ours and plain.
    if (std::string why = DataFile::CheckDatabase(path); !why.empty()) {
        Log::Error("game services: cannot open " + why);
        return;
    }
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        Log::Error("game services: cannot open " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
        // SQLite usually hands back a handle even when opening fails. It carries the error message
        // read above, so it is closed only after that.
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // Waits up to 50 ms for another connection's lock; queries run inside Update, so a longer wait
    // would hold up the frame.
    sqlite3_busy_timeout(db_, 50);
    const char* schema =
        "PRAGMA synchronous=NORMAL;"  // first, so turning a new file to WAL syncs it once
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE IF NOT EXISTS players(id TEXT PRIMARY KEY, name TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS scores(leaderboard TEXT NOT NULL, player TEXT NOT NULL,"
        " value INTEGER NOT NULL, PRIMARY KEY(leaderboard, player));";
    char* error = nullptr;
    if (sqlite3_exec(db_, schema, nullptr, nullptr, &error) != SQLITE_OK) {
        Log::Error(std::string("game services: cannot set up the score table: ") + (error ? error : "?"));
        // sqlite3_exec allocates the message, and the caller must free it with sqlite3_free.
        sqlite3_free(error);
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // Run at each start, so a changed name reaches the row that NameOf reads.
    SqlStatement me(db_,
                    "INSERT INTO players(id, name) VALUES(?1, ?2) ON CONFLICT(id) DO UPDATE SET name = ?2");
    me.Bind(1, playerId_).Bind(2, playerName_).Step();
}

void LocalGameServices::SeedRivals(const std::string& leaderboardId) {
    if (!sandbox_.rivals || !db_) return;
    // Each leaderboard is seeded once per run, at its first store or query.
    for (const auto& s : seeded_)
        if (s == leaderboardId) return;
    seeded_.push_back(leaderboardId);
    for (const Rival& r : kRivals) {
        // Rows left by an earlier run stay as they are, so seeding again neither duplicates nor
        // resets a rival.
        SqlStatement p(db_, "INSERT OR IGNORE INTO players(id, name) VALUES(?1, ?2)");
        p.Bind(1, std::string(r.id)).Bind(2, std::string(r.name)).Step();
        SqlStatement s(db_, "INSERT OR IGNORE INTO scores(leaderboard, player, value) VALUES(?1, ?2, ?3)");
        s.Bind(1, leaderboardId).Bind(2, std::string(r.id)).Bind(3, r.score).Step();
    }
}

// Returns whether the statement ran, not whether the score improved: with 500 stored, reporting
// 300 keeps 500 and still returns true.
bool LocalGameServices::StoreScore(const std::string& leaderboardId, const std::string& player, std::int64_t value) {
    if (!db_) return false;
    SeedRivals(leaderboardId);
    // A leaderboard keeps each player's best.
    SqlStatement s(db_,
                   "INSERT INTO scores(leaderboard, player, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(leaderboard, player) DO UPDATE SET value = max(value, excluded.value)");
    return s.Bind(1, leaderboardId).Bind(2, player).Bind(3, value).Step() == SQLITE_DONE;
}

bool LocalGameServices::QueryScores(gameservices::Leaderboard& query) {
    if (!db_) return false;
    SeedRivals(query.id);
    // Equal scores share a rank and the next rank skips: 900, 900, 700 rank 1, 1, 3. Ordering ties
    // by player id keeps the list stable between queries. The ranks are worked out before LIMIT
    // cuts the rows.
    SqlStatement s(
        db_,
        "SELECT player, value, RANK() OVER (ORDER BY value DESC) FROM scores WHERE leaderboard = ?1 "
        "ORDER BY value DESC, player LIMIT ?2");
    if (!s) return false;
    s.Bind(1, query.id).Bind(2, std::int64_t{kQueryLimit});
    // Cleared only once the statement is prepared, so a query object can be reused without mixing
    // old rows with new.
    query.scores.clear();
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW)
        query.scores.push_back({s.Text(0), s.Int(1), static_cast<int>(s.Int(2))});
    // Anything but SQLITE_DONE means the read broke off; the rows gathered so far stay in the
    // query, but the caller is told false.
    return rc == SQLITE_DONE;
}

// found tells an unknown player from one whose name is empty. The caller checks db_ first, as
// LoadUsers does.
std::string LocalGameServices::NameOf(const std::string& playerId, bool& found) {
    found = false;
    SqlStatement s(db_, "SELECT name FROM players WHERE id = ?1");
    s.Bind(1, playerId);
    if (s.Step() != SQLITE_ROW) return {};
    found = true;
    return s.Text(0);
}

// The package's calls

void LocalGameServices::InitializeInstance(const gameservices::ClientConfiguration&) {}

void LocalGameServices::Authenticate(std::function<void(bool)> done) {
    Later(sandbox_.answerFrames, [this, done = std::move(done)] {
        // Decided when the answer falls due, not when asked. A failed attempt also clears an
        // earlier sign-in.
        authenticated_ = active_ && sandbox_.signIn;
        Debug(authenticated_ ? "GameServices: signed in as " + playerName_ : "GameServices: sign-in failed");
        if (done) done(authenticated_);
    });
}

// Empty until signed in, though the id is already loaded.
std::string LocalGameServices::LocalUserId() const { return authenticated_ ? playerId_ : std::string(); }

void LocalGameServices::ReportScore(std::int64_t value, const std::string& leaderboardId,
                                    std::function<void(bool)> done) {
    Later(sandbox_.answerFrames, [this, value, leaderboardId, done = std::move(done)] {
        // Sign-in is tested when the answer falls due, so a report made just after Authenticate
        // can succeed: with equal delays, the earlier request runs first.
        bool ok = authenticated_ && StoreScore(leaderboardId, playerId_, value);
        Debug("GameServices: report " + std::to_string(value) + " to " + leaderboardId + (ok ? "" : " failed"));
        if (done) done(ok);
    });
}

std::shared_ptr<gameservices::Leaderboard> LocalGameServices::CreateLeaderboard(const std::string& leaderboardId) {
    auto q = std::make_shared<gameservices::Leaderboard>();
    q->id = leaderboardId;
    return q;
}

void LocalGameServices::LoadScores(std::shared_ptr<gameservices::Leaderboard> query, std::function<void(bool)> done) {
    Later(sandbox_.answerFrames, [this, query = std::move(query), done = std::move(done)] {
        // A null query is allowed and answers false.
        bool ok = authenticated_ && query && QueryScores(*query);
        Debug("GameServices: loaded " + std::to_string(ok ? query->scores.size() : 0) + " scores of " +
              (query ? query->id : std::string("?")) + (ok ? "" : " (failed)"));
        if (done) done(ok);
    });
}

void LocalGameServices::LoadUsers(std::vector<std::string> userIds, std::function<void(gameservices::Profiles)> done) {
    Later(sandbox_.answerFrames, [this, ids = std::move(userIds), done = std::move(done)] {
        gameservices::Profiles users;
        std::vector<std::shared_ptr<Profile>> waiting;
        for (const auto& id : ids) {
            bool found = false;
            std::string name = db_ ? NameOf(id, found) : std::string();
            // Unknown ids are left out, so the result can be shorter than the request and must be
            // matched by Id, not by position.
            if (!found) continue;
            auto p = std::make_shared<Profile>(id, name);
            waiting.push_back(p);
            users.push_back(p);
        }
        // The pictures follow the names a few frames later.
        Later(sandbox_.pictureFrames, [waiting] {
            for (auto& p : waiting) p->Deliver();
        });
        if (done) done(std::move(users));
    });
}

void LocalGameServices::Later(int frames, std::function<void()> fire) {
    // A count of 3 fires on the third Update. Zero or less is raised to 1, so an answer never
    // arrives inside the call that asked for it.
    pending_.push_back({std::max(1, frames), std::move(fire)});
}

void LocalGameServices::Update() {
    // Due functions are taken out before any of them runs: they may call Later, and growing
    // pending_ during the walk could invalidate the iterator. What they add is first counted on
    // the next Update.
    std::vector<std::function<void()>> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (--it->frames <= 0) {
            due.push_back(std::move(it->fire));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& f : due) f();
    // answers are due in frames, not seconds
    if (Engine* e = Engine::Instance(); e && !pending_.empty()) e->KeepAwake();
}

void LocalGameServices::Debug(const std::string& line) const {
    if (debugLog_) Log::Info(line);
}

}  // namespace wp

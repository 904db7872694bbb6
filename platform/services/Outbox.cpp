/*
 * Keeps scores, analytics events and the best value per leaderboard in one SQLite database. The
 * Next calls read the oldest rows without removing them, and the Acknowledge calls delete them
 * once the sender is done, so with a file path an interrupted send is picked up again at the next
 * start. Adding raises the Maybe flags; a look that finds nothing lowers them. When the database
 * cannot be opened, db_ stays null and the calls return false, nothing or zero.
 */
#include "platform/services/Outbox.h"

#include <sqlite3.h>

#include <random>

#include "engine/Log.h"
#include "platform/files/DataFile.h"
#include "platform/services/SqlStatement.h"

namespace wp {

namespace {

constexpr const char* kOwner = "outbox";

// Draws 32 hex digits of four random bits each, 128 bits in all; the UNIQUE column would turn down
// a repeat.
std::string NewSubmissionId() {
    static std::random_device rd;
    std::uniform_int_distribution<unsigned> hex(0, 15);
    std::string id;
    for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[hex(rd)];
    return id;
}

}  // namespace

Outbox::Outbox(const std::string& path) {
    // SQLite takes the name :memory: for a private database that vanishes on close.
    const std::string where = path.empty() ? ":memory:" : path;
    // SQLite would follow a link and block on a FIFO; the file must be ours and plain.
    if (std::string why = path.empty() ? "" : DataFile::CheckDatabase(path); !why.empty()) {
        Log::Error("outbox: cannot open " + why + "; scores and events of this run are not kept");
        return;
    }
    if (sqlite3_open_v2(where.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle, which holds the error text and has to be closed;
        // when memory ran out there is no handle to ask.
        Log::Error("outbox: cannot open " + where + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory") +
                   "; scores and events of this run are not kept");
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // Waits up to 50 ms for another connection's lock before a statement fails as busy. In the
    // statements below, the page size has to come before WAL mode, since SQLite cannot change it
    // once WAL is on.
    sqlite3_busy_timeout(db_, 50);
    // As the preference store: a crash of the game loses nothing; the best is
    // in the preferences as well and reported again at every sign-in. Small
    // pages: an event is a short row, and each commit logs whole pages.
    if (!Exec("PRAGMA synchronous=NORMAL;"
              "PRAGMA page_size=1024;"
              "PRAGMA journal_mode=WAL;"
              "CREATE TABLE IF NOT EXISTS scores(row INTEGER PRIMARY KEY, leaderboard TEXT NOT NULL,"
              " value INTEGER NOT NULL, submission TEXT NOT NULL UNIQUE);"
              "CREATE TABLE IF NOT EXISTS events(row INTEGER PRIMARY KEY, time REAL NOT NULL, name TEXT NOT "
              "NULL);"
              "CREATE TABLE IF NOT EXISTS bests(leaderboard TEXT PRIMARY KEY, value INTEGER NOT NULL);")) {
        // Without its tables the database is of no use; a null db_ makes Ok() false and later
        // calls return early.
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

Outbox::~Outbox() {
    sqlite3_close(db_);
}

bool Outbox::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    Log::Error(std::string("outbox: ") + (error ? error : "query failed"));
    // SQLite allocated the message, so it goes back through sqlite3_free, which accepts null too.
    sqlite3_free(error);
    return false;
}

// Raises the best and queues the score in one transaction, so neither is kept without the other.
// With a best of 120, a report of 100 or 120 returns true and queues nothing, while 150 becomes
// the best and gets a row.
bool Outbox::AddScore(const std::string& leaderboard, std::int64_t value) {
    if (!db_) return false;
    if (auto best = Best(leaderboard); best && *best >= value) return true;
    if (!Exec("BEGIN IMMEDIATE")) return false;
    SqlStatement best(db_,
                      "INSERT INTO bests(leaderboard, value) VALUES(?1, ?2) "
                      "ON CONFLICT(leaderboard) DO UPDATE SET value = max(value, excluded.value)",
                      kOwner);
    SqlStatement queue(db_, "INSERT INTO scores(leaderboard, value, submission) VALUES(?1, ?2, ?3)", kOwner);
    // The && skips the queue insert when the best could not be stored; ok then picks the rollback.
    bool ok = best.Bind(1, leaderboard).Bind(2, value).Step() == SQLITE_DONE &&
              queue.Bind(1, leaderboard).Bind(2, value).Bind(3, NewSubmissionId()).Step() == SQLITE_DONE;
    scoresMaybe_ = true;
    return Exec(ok ? "COMMIT" : "ROLLBACK") && ok;
}

bool Outbox::AddEvent(double unixTime, const std::string& name) {
    if (!db_) return false;
    SqlStatement s(db_, "INSERT INTO events(time, name) VALUES(?1, ?2)", kOwner);
    eventsMaybe_ = true;
    if (s.Bind(1, unixTime).Bind(2, name).Step() != SQLITE_DONE) return false;
    // A long time offline keeps the newest events, not a file without end.
    SqlStatement trim(db_, "DELETE FROM events WHERE row <= (SELECT max(row) FROM events) - ?1", kOwner);
    // With 10005 as the highest row, rows up to 5 go and 10000 stay. The new event is already
    // stored, so the trim does not affect the result.
    trim.Bind(1, std::int64_t{kMaxEvents}).Step();
    if (int gone = sqlite3_changes(db_); gone > 0)
        Log::Error("outbox: " + std::to_string(gone) +
                   " old analytics events dropped; the server has not taken them");
    return true;
}

// The row stays in the table, so asking again before Acknowledge gives the same score with the
// same submission id.
std::optional<Outbox::Score> Outbox::NextScore() {
    if (!db_) return std::nullopt;
    SqlStatement s(db_, "SELECT row, leaderboard, value, submission FROM scores ORDER BY row LIMIT 1",
                   kOwner);
    if (s.Step() != SQLITE_ROW) {
        scoresMaybe_ = false;
        return std::nullopt;
    }
    return Score{s.Int(0), s.Text(1), s.Int(2), s.Text(3)};
}

std::vector<Outbox::Event> Outbox::NextEvents(int limit) {
    std::vector<Event> events;
    if (!db_) return events;
    SqlStatement s(db_, "SELECT row, time, name FROM events ORDER BY row LIMIT ?1", kOwner);
    s.Bind(1, std::int64_t{limit});
    while (s.Step() == SQLITE_ROW) events.push_back({s.Int(0), s.Real(1), s.Text(2)});
    eventsMaybe_ = !events.empty();
    return events;
}

void Outbox::Acknowledge(std::int64_t row) {
    if (!db_) return;
    SqlStatement s(db_, "DELETE FROM scores WHERE row = ?1", kOwner);
    s.Bind(1, row).Step();
}

// Both ends are included; events added after the batch was read have higher rows and stay.
void Outbox::AcknowledgeEvents(std::int64_t firstRow, std::int64_t lastRow) {
    if (!db_) return;
    SqlStatement s(db_, "DELETE FROM events WHERE row BETWEEN ?1 AND ?2", kOwner);
    s.Bind(1, firstRow).Bind(2, lastRow).Step();
}

std::optional<std::int64_t> Outbox::Best(const std::string& leaderboard) {
    if (!db_) return std::nullopt;
    SqlStatement s(db_, "SELECT value FROM bests WHERE leaderboard = ?1", kOwner);
    s.Bind(1, leaderboard);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    return s.Int(0);
}

// Each best gets a fresh submission id, so it stands as a new report and not as a retry of an old
// one.
void Outbox::RequeueBests() {
    if (!db_) return;
    std::vector<std::pair<std::string, std::int64_t>> bests;
    {
        // The rows are copied out first, so the SELECT has finished before the inserts change the
        // database.
        SqlStatement s(db_, "SELECT leaderboard, value FROM bests", kOwner);
        while (s.Step() == SQLITE_ROW) bests.emplace_back(s.Text(0), s.Int(1));
    }
    for (const auto& [leaderboard, value] : bests) {
        SqlStatement queue(db_, "INSERT INTO scores(leaderboard, value, submission) VALUES(?1, ?2, ?3)",
                           kOwner);
        queue.Bind(1, leaderboard).Bind(2, value).Bind(3, NewSubmissionId()).Step();
    }
    scoresMaybe_ = true;
}

int Outbox::PendingScores() {
    if (!db_) return 0;
    SqlStatement s(db_, "SELECT count(*) FROM scores", kOwner);
    return s.Step() == SQLITE_ROW ? static_cast<int>(s.Int(0)) : 0;
}

int Outbox::PendingEvents() {
    if (!db_) return 0;
    SqlStatement s(db_, "SELECT count(*) FROM events", kOwner);
    return s.Step() == SQLITE_ROW ? static_cast<int>(s.Int(0)) : 0;
}

}  // namespace wp

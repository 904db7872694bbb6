#include "platform/prefs/SqlitePreferences.h"

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/Log.h"
#include "platform/files/DataFile.h"

namespace wp {

namespace {

constexpr const char* kMemory = ":memory:";
// Long enough for another copy of the game to finish a commit while we open;
// afterwards commits never wait, a busy store is simply retried next frame.
constexpr int kOpenBusyMs = 500;

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// Errors that say the file itself is bad, as opposed to the machine being busy or full.
bool MeansDamage(int rc, const std::string& path) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // a table of the wrong shape
            return true;
        case SQLITE_CANTOPEN: {
            std::error_code ec;
            return std::filesystem::is_regular_file(path, ec);
        }
        default:
            return false;
    }
}

// Runs one statement to completion; the first column of its first row goes to `first`.
int RunOnce(sqlite3* db, const char* sql, std::string* first = nullptr) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool gotFirst = false;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (first && !gotFirst) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            *first = t ? reinterpret_cast<const char*>(t) : "";
            gotFirst = true;
        }
    }
    sqlite3_finalize(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool Step(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

}  // namespace

SqlitePreferences::SqlitePreferences(std::string path) : path_(std::move(path)) {
    dirty_.reserve(64);
    std::string why;
    OpenResult r = TryOpen(path_, why);
    if (r == OpenResult::Ok) {
        persistent_ = path_ != kMemory;
        return;
    }
    if (r == OpenResult::Damaged) {
        damagedCopy_ = MoveAside(path_);
        if (!damagedCopy_.empty()) {
            Log::Error("prefs: " + path_ + " is damaged (" + why + "); kept as " + damagedCopy_ +
                       ", starting a fresh store");
            std::string again;
            if (TryOpen(path_, again) == OpenResult::Ok) {
                persistent_ = path_ != kMemory;
                return;
            }
            why = again;
        }
    }
    Log::Error("prefs: cannot open " + path_ + " (" + why + "); preferences will not be kept after this run");
    OpenInMemory();
}

SqlitePreferences::~SqlitePreferences() {
    Commit();
    Close();
}

// Looks at an existing file through a read-only connection: unlike a writer,
// it leaves a damaged file and its write-ahead log exactly as they were found.
SqlitePreferences::OpenResult SqlitePreferences::Inspect(const std::string& path, std::string& why) {
    if (path == kMemory) return OpenResult::Ok;
    // SQLite would block for ever on a FIFO and follow a link; neither is a store.
    for (const char* side : {"", "-wal", "-shm", "-journal"}) {
        if (std::string bad = DataFile::CheckRegular(path + side); !bad.empty()) {
            why = bad;
            return OpenResult::Unavailable;
        }
    }
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return OpenResult::Ok;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
    std::string check;
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kOpenBusyMs);
        rc = RunOnce(db, "PRAGMA integrity_check", &check);
    }
    if (rc == SQLITE_OK && check != "ok") {
        why = "integrity check: " + check;
        sqlite3_close_v2(db);
        return OpenResult::Damaged;
    }
    std::string tables;
    if (rc == SQLITE_OK) rc = RunOnce(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'", &tables);
    if (rc == SQLITE_OK && tables != "0") {
        for (const char* sql : {kUpsert, "SELECT key, value FROM prefs"}) {
            sqlite3_stmt* s = nullptr;
            rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
            sqlite3_finalize(s);
            if (rc != SQLITE_OK) break;
        }
    }
    OpenResult result = OpenResult::Ok;
    if (rc != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        result = MeansDamage(rc, path) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    sqlite3_close_v2(db);
    return result;
}

SqlitePreferences::OpenResult SqlitePreferences::TryOpen(const std::string& path, std::string& why) {
    if (OpenResult r = Inspect(path, why); r != OpenResult::Ok) return r;
    int rc = sqlite3_open_v2(path.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    auto fail = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        Close();
        return MeansDamage(code, path) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kOpenBusyMs);
    // WAL persists in the file, synchronous does not: both are set on every open,
    // synchronous first, so turning a new file to WAL does not sync it twice over.
    if ((rc = RunOnce(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);
    if ((rc = RunOnce(db_, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc);
    if ((rc = RunOnce(db_, kCreate)) != SQLITE_OK) return fail(rc);
    if (!Prepare() || !LoadAll()) return fail(sqlite3_extended_errcode(db_));
    sqlite3_busy_timeout(db_, 0);
    return OpenResult::Ok;
}

bool SqlitePreferences::Prepare() {
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } const statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},       {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},           {&upsert_, kUpsert},
        {&deleteAll_, "DELETE FROM prefs"}, {&selectAll_, "SELECT key, value FROM prefs"},
    };
    for (const auto& s : statements) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) != SQLITE_OK)
            return false;
    }
    return true;
}

bool SqlitePreferences::LoadAll() {
    cache_.clear();
    int rc;
    while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(selectAll_, 0));
        int bytes = sqlite3_column_bytes(selectAll_, 0);
        cache_[std::string(key ? key : "", bytes)].value = sqlite3_column_int(selectAll_, 1);
    }
    sqlite3_reset(selectAll_);
    return rc == SQLITE_DONE;
}

void SqlitePreferences::Close() {
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &deleteAll_, &selectAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqlitePreferences::OpenInMemory() {
    std::string why;
    if (TryOpen(kMemory, why) != OpenResult::Ok) Log::Error("prefs: no store at all (" + why + ")");
    persistent_ = false;
}

// Keeps the damaged file (and its write-ahead log) under the first free name
// prefs.sqlite3.damaged-<n>, so nothing the player had is thrown away.
std::string SqlitePreferences::MoveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        std::string target = path + ".damaged-" + std::to_string(n);
        if (fs::exists(target, ec) || fs::exists(target + "-wal", ec)) continue;
        fs::rename(path, target, ec);
        if (ec) return {};
        for (const char* side : {"-wal", "-shm"}) {
            if (fs::exists(path + side, ec)) {
                fs::rename(path + side, target + side, ec);
                // A stale log must never be replayed into the fresh store.
                if (ec) fs::remove(path + side, ec);
            }
        }
        return target;
    }
    return {};
}

bool SqlitePreferences::HasKey(std::string_view key) {
    return cache_.find(key) != cache_.end();
}

int SqlitePreferences::GetInt(std::string_view key) {
    auto it = cache_.find(key);
    return it == cache_.end() ? 0 : it->second.value;
}

void SqlitePreferences::SetInt(std::string_view key, int value) {
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.emplace(std::string(key), Entry{}).first;
    it->second.value = value;
    if (!it->second.dirty) {
        it->second.dirty = true;
        dirty_.push_back(&*it);
    }
}

void SqlitePreferences::DeleteAll() {
    cache_.clear();
    dirty_.clear();
    pendingDeleteAll_ = true;
}

void SqlitePreferences::Commit() {
    if (!pendingDeleteAll_ && dirty_.empty()) return;
    if (db_ && !WritePending()) {
        LogCommitFailure();
        return;
    }
    if (failedCommits_ > 0)
        Log::Info("prefs: commit succeeded after " + std::to_string(failedCommits_) + " failed attempts");
    failedCommits_ = 0;
    for (auto* e : dirty_) e->second.dirty = false;
    dirty_.clear();
    pendingDeleteAll_ = false;
}

// One transaction for the whole frame; on any failure nothing of it lands and
// the cache still holds every pending write for the next attempt.
bool SqlitePreferences::WritePending() {
    bool ok = Step(begin_);
    if (ok && pendingDeleteAll_) ok = Step(deleteAll_);
    for (auto* e : dirty_) {
        if (!ok) break;
        const std::string& key = e->first;
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, e->second.value);
        ok = Step(upsert_);
    }
    sqlite3_clear_bindings(upsert_);
    if (ok) ok = Step(commit_);
    if (!ok && !sqlite3_get_autocommit(db_)) {
        int code = sqlite3_extended_errcode(db_);
        std::string msg = sqlite3_errmsg(db_);
        Step(rollback_);
        lastError_ = msg + " [" + std::to_string(code) + "]";
    } else if (!ok) {
        lastError_ =
            std::string(sqlite3_errmsg(db_)) + " [" + std::to_string(sqlite3_extended_errcode(db_)) + "]";
    }
    return ok;
}

// A full disk fails every frame; one line per run of failures keeps the log
// readable (and off the full disk).
void SqlitePreferences::LogCommitFailure() {
    if (failedCommits_++ == 0)
        Log::Error("prefs: commit failed (" + lastError_ + "); keeping " + std::to_string(PendingWrites()) +
                   " writes to retry");
}

}  // namespace wp

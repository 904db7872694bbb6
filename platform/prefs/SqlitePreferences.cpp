#include "platform/prefs/SqlitePreferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <unordered_set>

#include "engine/Log.h"
#include "engine/Translations.h"
#include "platform/files/DataFile.h"

namespace wp {

namespace {

constexpr const char* kMemory = ":memory:";
// Long enough for another program to finish a commit while we open;
// afterwards commits never wait, a busy store is simply retried next frame.
constexpr int kOpenBusyMs = 500;
constexpr const char* kNoticeUnopened = TrNoop("Progress can't be saved this time");
constexpr const char* kNoticeUnstored = TrNoop("Progress isn't being saved right now");

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
// The store's own rows live in its table under keys no game key can have
// (they begin with U+0001), so they sort first and share a page with the
// game's keys: a commit writes no page it would not write anyway.
constexpr char kOwnMark = '\x01';
constexpr const char* kSetGeneration =
    "INSERT INTO prefs (key, value) VALUES (char(1) || 'generation', ?1) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kGetGeneration = "SELECT value FROM prefs WHERE key = char(1) || 'generation'";
// Changed by every commit, so every commit's log carries the page that holds
// the generation (a row rewritten with the same value is not written at all).
constexpr const char* kCountCommit =
    "INSERT INTO prefs (key, value) VALUES (char(1) || 'commits', 1) "
    "ON CONFLICT (key) DO UPDATE SET value = value + 1";

constexpr const char* kPageSize = "PRAGMA page_size=1024";

// Errors that say the file itself is bad, as opposed to the machine being
// busy, full or closed to us.
bool MeansDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // a table of the wrong shape
            return true;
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

// Immutable reads the file alone, with no lock and no index beside it: the
// one way into a store in a folder we may not write.
sqlite3* OpenReadOnly(const std::string& path, bool immutable = false) {
    std::string name = path;
    if (immutable) {
        name = "file:";
        for (char c : path) name += c == '%' ? "%25" : c == '?' ? "%3f" : c == '#' ? "%23" : std::string(1, c);
        name += "?immutable=1";
    }
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW | (immutable ? SQLITE_OPEN_URI : 0);
    if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kOpenBusyMs);
    return db;
}

std::optional<std::int64_t> Generation(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    std::optional<std::int64_t> g;
    if (sqlite3_prepare_v2(db, kGetGeneration, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        g = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return g;
}

// The generation the database file holds on its own, without its log: the
// file is read into memory and marked as not using one.
std::optional<std::int64_t> GenerationInFile(const std::string& path) {
    FileRead file = DataFile::ReadAll(path, std::size_t(256) << 20);
    if (file.status != ReadStatus::Ok || file.bytes.size() < 100) return std::nullopt;
    file.bytes[18] = file.bytes[19] = 1;  // the header's write and read versions: 1 is no log
    sqlite3* mem = nullptr;
    std::optional<std::int64_t> g;
    if (sqlite3_open(kMemory, &mem) == SQLITE_OK &&
        sqlite3_deserialize(mem, "main", file.bytes.data(), sqlite3_int64(file.bytes.size()),
                            sqlite3_int64(file.bytes.size()), SQLITE_DESERIALIZE_READONLY) == SQLITE_OK)
        g = Generation(mem);
    sqlite3_close(mem);
    return g;
}

std::int64_t NewGeneration() {
    std::random_device rd;
    return static_cast<std::int64_t>((std::uint64_t(rd()) << 31) ^ rd()) & INT64_MAX;
}

// The first name "<path><tag><n>" that is free, with room for its side files.
std::string FreeName(const std::string& path, const char* tag) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        std::string target = path + tag + std::to_string(n);
        if (!std::filesystem::exists(std::filesystem::symlink_status(target, ec)) &&
            !std::filesystem::exists(std::filesystem::symlink_status(target + "-wal", ec)))
            return target;
    }
    return {};
}

int Clamped(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

}  // namespace

SqlitePreferences::SqlitePreferences(std::string path, std::vector<std::string> knownKeys) : path_(std::move(path)) {
    dirty_.reserve(64);
    std::string why;
    OpenResult r = TryOpen(path_, why);
    if (r == OpenResult::Ok) {
        persistent_ = path_ != kMemory;
        return;
    }
    if (r == OpenResult::Damaged) {
        // Read before the file moves: every row that still reads is the player's.
        std::vector<Row> rows = ReadRows(path_, knownKeys, lost_);
        damagedCopy_ = MoveAside(path_);
        if (!damagedCopy_.empty()) {
            std::string again;
            if (TryOpen(path_, again) == OpenResult::Ok) {
                persistent_ = true;
                Adopt(rows, true);
                salvaged_ = static_cast<int>(rows.size());
                Log::Error("prefs: " + path_ + " is damaged (" + why + "); kept as " + damagedCopy_ + "; " +
                           std::to_string(salvaged_) + " keys saved into a fresh store, " + std::to_string(lost_) +
                           " lost");
                Commit();
                return;
            }
            why = again;
        }
    }
    Log::Error("prefs: cannot open " + path_ + " (" + why +
               "); the file is left as it is and preferences are kept in memory for this run only");
    OpenInMemory();
    // A file we may read but not write still gives this run its values.
    int ignored = 0;
    if (damagedCopy_.empty()) Adopt(ReadRows(path_, {}, ignored), false);
    notice_ = kNoticeUnopened;
}

SqlitePreferences::~SqlitePreferences() {
    Finish();
    Close();
}

void SqlitePreferences::Finish() {
    if (finished_) return;
    finished_ = true;
    Commit();
    if (PendingWrites() > 0) LogUnstored(true);
}

std::string SqlitePreferences::TakeNotice() {
    if (noticeGiven_ || notice_.empty()) return {};
    noticeGiven_ = true;
    return notice_;
}

// Looks at an existing file through a read-only connection: unlike a writer,
// it leaves a damaged file and its write-ahead log exactly as they were found.
// Only a file that opens and then fails its check is damaged; one we may not
// open is someone else's business and is left alone.
SqlitePreferences::OpenResult SqlitePreferences::Inspect(const std::string& path, std::string& why) {
    if (path == kMemory) return OpenResult::Ok;
    // SQLite would follow a link and block for ever on a FIFO.
    if (why = DataFile::CheckDatabase(path); !why.empty()) return OpenResult::Unavailable;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return OpenResult::Ok;
    if (DataFile::Opened o = DataFile::Open(path, DataFile::Access::Read); o.status != ReadStatus::Ok) {
        why = o.error;
        return OpenResult::Unavailable;
    }
    sqlite3* db = OpenReadOnly(path);
    if (!db) {
        why = "cannot open it for reading";
        return OpenResult::Unavailable;
    }
    std::string check;
    int rc = RunOnce(db, "PRAGMA integrity_check", &check);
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
        why = sqlite3_errmsg(db);
        result = MeansDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    sqlite3_close_v2(db);
    return result;
}

// Every row that reads: a scan from each end gets past one bad page from both
// sides, and the keys the game knows are looked up one by one. `lost` counts
// the rows the table has that none of these reached.
std::vector<SqlitePreferences::Row> SqlitePreferences::ReadRows(const std::string& path,
                                                                const std::vector<std::string>& knownKeys,
                                                                int& lost) {
    std::vector<Row> rows;
    lost = 0;
    if (path == kMemory || !DataFile::CheckDatabase(path).empty() ||
        DataFile::Open(path, DataFile::Access::Read).status != ReadStatus::Ok)
        return rows;
    sqlite3* db = OpenReadOnly(path);
    if (db && RunOnce(db, "SELECT count(*) FROM sqlite_schema") != SQLITE_OK) {
        sqlite3_close_v2(db);
        db = OpenReadOnly(path, true);
    }
    if (!db) return rows;
    std::unordered_set<std::string> seen;
    // A scribbled page can still yield a "row"; no key of ours is anything but a short plain word.
    auto plain = [](const std::string& key) {
        return !key.empty() && key.size() <= 64 &&
               std::all_of(key.begin(), key.end(), [](char c) { return c > ' ' && c < 0x7f; });
    };
    std::unordered_set<std::string> own;  // the store's own rows, not carried over
    auto take = [&](sqlite3_stmt* s, const std::string& key) {
        if (!key.empty() && key[0] == kOwnMark) own.insert(key);
        if (plain(key) && seen.insert(key).second) rows.emplace_back(key, sqlite3_column_int64(s, 1));
    };
    for (const char* sql : {"SELECT key, value FROM prefs", "SELECT key, value FROM prefs ORDER BY key DESC"}) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                const char* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                take(s, std::string(key ? key : "", sqlite3_column_bytes(s, 0)));
            }
        }
        sqlite3_finalize(s);
    }
    sqlite3_stmt* one = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE key = ?1", -1, &one, nullptr) == SQLITE_OK) {
        for (const std::string& key : knownKeys) {
            if (seen.count(key)) continue;
            sqlite3_bind_text(one, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            int rc = sqlite3_step(one);
            if (rc == SQLITE_ROW)
                take(one, key);
            else if (rc != SQLITE_DONE)
                ++lost;
            sqlite3_reset(one);
        }
    }
    sqlite3_finalize(one);
    // The count comes from the pages' headers, not their cells, so it still
    // adds up where a cell no longer reads.
    std::string total;
    if (RunOnce(db, "SELECT count(*) FROM prefs", &total) == SQLITE_OK)
        lost = std::max<long long>(lost, std::atoll(total.c_str()) - static_cast<long long>(rows.size() + own.size()));
    sqlite3_close_v2(db);
    return rows;
}

// A log whose generation is not the file's was not written by this file's
// last run: replayed, it would put another store's pages into this one.
// It is kept aside, unread. A file from before generations trusts its log.
void SqlitePreferences::CheckWriteAheadLog() {
    const std::string wal = path_ + "-wal";
    std::error_code ec;
    if (std::filesystem::file_size(wal, ec) == 0 || ec) return;
    std::optional<std::int64_t> own = GenerationInFile(path_);
    if (!own) return;
    std::optional<std::int64_t> logged;
    if (sqlite3* db = OpenReadOnly(path_)) {
        logged = Generation(db);
        sqlite3_close_v2(db);
    }
    if (logged == own) return;
    std::string target = FreeName(wal, ".foreign-");
    if (target.empty() || std::rename(wal.c_str(), target.c_str()) != 0) target = "nowhere (" + std::string(std::strerror(errno)) + ")";
    std::filesystem::remove(path_ + "-shm", ec);  // its index of the log that went
    Log::Error("prefs: " + wal + " is not this store's own log; kept as " + target + ", not replayed");
}

SqlitePreferences::OpenResult SqlitePreferences::TryOpen(const std::string& path, std::string& why) {
    if (OpenResult r = Inspect(path, why); r != OpenResult::Ok) return r;
    if (path != kMemory) CheckWriteAheadLog();
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    auto fail = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        Close();
        return MeansDamage(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kOpenBusyMs);
    // WAL persists in the file, synchronous does not: both are set on every open,
    // synchronous first, so turning a new file to WAL does not sync it twice over.
    if ((rc = RunOnce(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);
    // Each commit appends every page it changed to the log; the whole store
    // fits one small page, so counting writes a kilobyte a commit, not four.
    // Only a file still empty takes it; an older store keeps its own size.
    if ((rc = RunOnce(db_, kPageSize)) != SQLITE_OK) return fail(rc);
    if ((rc = RunOnce(db_, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc);
    if ((rc = RunOnce(db_, kCreate)) != SQLITE_OK) return fail(rc);
    if (!Prepare() || !LoadAll()) return fail(sqlite3_extended_errcode(db_));
    if (path != kMemory) StartGeneration();
    sqlite3_busy_timeout(db_, 0);
    return OpenResult::Ok;
}

// The log of the last run, now accepted, goes into the file, then the file
// takes this run's generation, which every commit carries into the log.
void SqlitePreferences::StartGeneration() {
    RunOnce(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_bind_int64(generation_, 1, NewGeneration());
    if (Step(begin_) && Step(generation_) && Step(commit_))
        RunOnce(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
    else if (!sqlite3_get_autocommit(db_))
        Step(rollback_);
}

void SqlitePreferences::Adopt(const std::vector<Row>& rows, bool dirty) {
    for (const auto& [key, value] : rows) {
        if (!key.empty() && key[0] == kOwnMark) continue;
        if (value != Clamped(value))
            Log::Error("prefs: " + key + " holds " + std::to_string(value) + ", outside the game's range; read as " +
                       std::to_string(Clamped(value)));
        SetInt(key, Clamped(value));
        if (!dirty) {
            cache_.find(key)->second.dirty = false;
            dirty_.pop_back();
        }
    }
}

bool SqlitePreferences::Prepare() {
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } const statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},       {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},           {&upsert_, kUpsert},
        {&deleteAll_, "DELETE FROM prefs WHERE key NOT LIKE char(1) || '%'"}, {&selectAll_, "SELECT key, value FROM prefs"},
        {&generation_, kSetGeneration},   {&countCommit_, kCountCommit},
    };
    for (const auto& s : statements) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) != SQLITE_OK)
            return false;
    }
    return true;
}

bool SqlitePreferences::LoadAll() {
    cache_.clear();
    std::vector<Row> rows;
    int rc;
    while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(selectAll_, 0));
        int bytes = sqlite3_column_bytes(selectAll_, 0);
        rows.emplace_back(std::string(key ? key : "", bytes), sqlite3_column_int64(selectAll_, 1));
    }
    sqlite3_reset(selectAll_);
    // Read whole and clamped: a value past 32 bits must not wrap to a negative one.
    Adopt(rows, false);
    return rc == SQLITE_DONE;
}

void SqlitePreferences::Close() {
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &deleteAll_, &selectAll_, &generation_, &countCommit_}) {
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
    std::string target = FreeName(path, ".damaged-");
    if (target.empty()) return {};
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
    if (ok && countCommit_) ok = Step(countCommit_);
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

// A full disk fails every frame: the first failure is logged, then a sum at
// most once a minute, and the player is told once.
void SqlitePreferences::LogCommitFailure() {
    const auto now = std::chrono::steady_clock::now();
    if (failedCommits_++ == 0) {
        Log::Error("prefs: commit failed (" + lastError_ + "); keeping " + std::to_string(PendingWrites()) +
                   " writes to retry");
        lastSummary_ = now;
        if (notice_.empty()) notice_ = kNoticeUnstored;
    } else if (now - lastSummary_ >= summaryEvery) {
        LogUnstored(false);
        lastSummary_ = now;
    }
}

void SqlitePreferences::LogUnstored(bool atExit) {
    Log::Error("prefs: " + std::to_string(PendingWrites()) + " preference writes could not be stored" +
               (atExit ? "" : " yet") + " (" + lastError_ + ")");
}

}  // namespace wp

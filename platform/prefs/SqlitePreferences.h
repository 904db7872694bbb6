#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace wp {

// Preferences in one SQLite table. Every key is loaded at open, so reads come
// from memory; writes go to memory at once and are committed together by
// Commit(), which the app calls at the end of each frame: a crash loses at most
// the frame in progress. Nothing here throws or stops the game: a file that
// cannot be opened is left as it is and the store lives in memory; a damaged
// file is kept aside and a fresh store starts with every row that still
// reads; a failed commit keeps its writes and tries again at the next one.
//
// Each run of the store has a generation number, in the file and written
// with every commit, so a write-ahead log that is not this file's own (left
// beside a restored copy, or copied from another store) is recognised and
// kept aside rather than replayed into it.
class SqlitePreferences : public PreferenceBackend {
  public:
    // A file path, or ":memory:" for a store that lives only as long as this object.
    // knownKeys: keys worth looking for one by one when a damaged file is
    // salvaged, past the rows a plain scan reaches.
    explicit SqlitePreferences(std::string path, std::vector<std::string> knownKeys = {});
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    bool HasKey(std::string_view key) override;
    int GetInt(std::string_view key) override;
    void SetInt(std::string_view key, int value) override;
    void DeleteAll() override;
    void Commit() override;

    // False when not even a fresh file could be opened and the store fell
    // back to memory for this run.
    bool IsPersistent() const { return persistent_; }
    // How often a run of failed commits is summed up in the log.
    std::chrono::steady_clock::duration summaryEvery = std::chrono::minutes(1);
    // Writes made since the last successful commit.
    int PendingWrites() const { return static_cast<int>(dirty_.size()) + (pendingDeleteAll_ ? 1 : 0); }
    // The name a damaged file was moved to at open, or empty.
    const std::string& DamagedCopy() const { return damagedCopy_; }
    // Rows of a damaged file carried into the fresh store, and rows known to
    // be lost with it.
    int SalvagedKeys() const { return salvaged_; }
    int LostKeys() const { return lost_; }
    // Once, when the player should hear that their progress is not being
    // kept; empty otherwise.
    std::string TakeNotice();
    // The last commit, and a line for the writes it could not store; the
    // destructor does the same for whoever did not call it.
    void Finish();

  private:
    struct Entry {
        int value = 0;
        bool dirty = false;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Cache = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    // What went wrong while opening, if anything.
    enum class OpenResult { Ok, Damaged, Unavailable };
    using Row = std::pair<std::string, std::int64_t>;
    static OpenResult Inspect(const std::string& path, std::string& why);
    static std::vector<Row> ReadRows(const std::string& path, const std::vector<std::string>& knownKeys,
                                     int& lost);
    void CheckWriteAheadLog();
    void StartGeneration();
    void Adopt(const std::vector<Row>& rows, bool dirty);
    OpenResult TryOpen(const std::string& path, std::string& why);
    bool Prepare();
    bool LoadAll();
    void Close();
    void OpenInMemory();
    std::string MoveAside(const std::string& path);
    bool WritePending();
    void LogCommitFailure();
    void LogUnstored(bool atExit);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
    sqlite3_stmt* generation_ = nullptr;
    sqlite3_stmt* countCommit_ = nullptr;

    Cache cache_;
    std::vector<Cache::value_type*> dirty_;  // entries written since the last commit, in write order
    bool pendingDeleteAll_ = false;
    bool persistent_ = false;
    int failedCommits_ = 0;  // consecutive
    std::chrono::steady_clock::time_point lastSummary_;
    std::string damagedCopy_;
    std::string lastError_;
    std::string notice_;
    bool noticeGiven_ = false;
    bool finished_ = false;
    int salvaged_ = 0, lost_ = 0;
};

}  // namespace wp

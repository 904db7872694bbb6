#pragma once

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
// the frame in progress. Nothing here throws or stops the game: a damaged file
// is kept aside and a fresh store started; a failed commit keeps its writes
// and tries again at the next one.
class SqlitePreferences : public PreferenceBackend {
  public:
    // A file path, or ":memory:" for a store that lives only as long as this object.
    explicit SqlitePreferences(std::string path);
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
    // Writes made since the last successful commit.
    int PendingWrites() const { return static_cast<int>(dirty_.size()) + (pendingDeleteAll_ ? 1 : 0); }
    // The name a damaged file was moved to at open, or empty.
    const std::string& DamagedCopy() const { return damagedCopy_; }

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
    static OpenResult Inspect(const std::string& path, std::string& why);
    OpenResult TryOpen(const std::string& path, std::string& why);
    bool Prepare();
    bool LoadAll();
    void Close();
    void OpenInMemory();
    std::string MoveAside(const std::string& path);
    bool WritePending();
    void LogCommitFailure();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;

    Cache cache_;
    std::vector<Cache::value_type*> dirty_;  // entries written since the last commit, in write order
    bool pendingDeleteAll_ = false;
    bool persistent_ = false;
    int failedCommits_ = 0;  // consecutive; only the first of a run is logged
    std::string damagedCopy_;
    std::string lastError_;
};

}  // namespace wp

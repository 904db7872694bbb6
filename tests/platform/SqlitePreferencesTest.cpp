/*
 * Exercises a store of integer settings kept in a SQLite file, from plain reads and writes to
 * damaged and locked files. Writes wait in a cache that reads already see, Commit moves them into
 * the file, and destroying the store commits what is left. Many tests therefore close a store in
 * an inner block, or open a second one on the same path, to see what really landed. Damage is made
 * by writing files directly, by editing a closed store's bytes or through a raw connection, and
 * the log lines are captured and counted.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "platform/TempDir.h"
#include "platform/prefs/SqlitePreferences.h"

namespace wp {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// A failed ASSERT leaves only this helper: the test is marked as failed, but the caller carries on
// with its next line.
void Exec(sqlite3* db, const char* sql) {
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

// A second connection on the same file, as another copy of the game would hold.
class RawConnection {
  public:
    explicit RawConnection(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~RawConnection() { sqlite3_close(db_); }
    sqlite3* Db() { return db_; }

  private:
    sqlite3* db_ = nullptr;
};

TEST(SqlitePreferences, MissingKeysReadZeroAndKeysAreCaseSensitive) {
    SqlitePreferences prefs(":memory:");
    EXPECT_FALSE(prefs.HasKey("COIN"));
    EXPECT_EQ(prefs.GetInt("COIN"), 0);

    prefs.SetInt("catpaw", 1);
    EXPECT_TRUE(prefs.HasKey("catpaw"));
    EXPECT_FALSE(prefs.HasKey("CATPAW"));
    EXPECT_EQ(prefs.GetInt("CATPAW"), 0);
    prefs.SetInt("CATPAW", 7);
    EXPECT_EQ(prefs.GetInt("catpaw"), 1);
    EXPECT_EQ(prefs.GetInt("CATPAW"), 7);

    prefs.SetInt("COIN", 0);  // written as 0 is not the same as never written
    EXPECT_TRUE(prefs.HasKey("COIN"));
    prefs.Commit();
    EXPECT_EQ(prefs.PendingWrites(), 0);
    // The value must still be readable once it is no longer pending.
    EXPECT_EQ(prefs.GetInt("catpaw"), 1);
}

TEST(SqlitePreferences, ValuesSurviveAReopen) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    {
        SqlitePreferences prefs(path);
        EXPECT_TRUE(prefs.IsPersistent());
        prefs.SetInt("COIN", 500);
        // The two ends of the int range show that nothing is cut off on the way through the file.
        prefs.SetInt("MIN", INT_MIN);
        prefs.SetInt("MAX", INT_MAX);
        prefs.SetInt("catpaw", 1);
        prefs.Commit();
        prefs.SetInt("COIN", 450);  // no commit: the exit commits it
    }
    SqlitePreferences prefs(path);
    EXPECT_EQ(prefs.GetInt("COIN"), 450);
    EXPECT_EQ(prefs.GetInt("MIN"), INT_MIN);
    EXPECT_EQ(prefs.GetInt("MAX"), INT_MAX);
    EXPECT_EQ(prefs.GetInt("catpaw"), 1);
    EXPECT_FALSE(prefs.HasKey("CATPAW"));

    // Write-ahead mode is recorded in the database file itself, so a separate connection can
    // report what the store has set.
    RawConnection raw(path);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw.Db(), "PRAGMA journal_mode", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
    sqlite3_finalize(s);
}

TEST(SqlitePreferences, WritesOfAFrameLandTogetherAtCommit) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    SqlitePreferences prefs(path);
    prefs.SetInt("SCORETARGET", 20);
    prefs.SetInt("SCORETARGET", 40);
    prefs.SetInt("HIGHSCORE", 40);
    EXPECT_EQ(prefs.GetInt("SCORETARGET"), 40);
    EXPECT_EQ(prefs.PendingWrites(), 2);  // one per key, however often it was written
    {
        // Another store on the same path has its own cache, so it sees only what has been
        // committed.
        SqlitePreferences other(path);
        EXPECT_FALSE(other.HasKey("SCORETARGET"));
    }
    prefs.Commit();
    EXPECT_EQ(prefs.PendingWrites(), 0);
    SqlitePreferences other(path);
    EXPECT_EQ(other.GetInt("SCORETARGET"), 40);
    EXPECT_EQ(other.GetInt("HIGHSCORE"), 40);
}

TEST(SqlitePreferences, DeleteAllRemovesEveryKeyButNotLaterWrites) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    {
        SqlitePreferences prefs(path);
        prefs.SetInt("COIN", 10);
        prefs.SetInt("MODE", 1);
        prefs.Commit();
        prefs.SetInt("SOUND", 1);  // pending when the store is emptied
        prefs.DeleteAll();
        EXPECT_FALSE(prefs.HasKey("COIN"));
        EXPECT_FALSE(prefs.HasKey("SOUND"));
        EXPECT_EQ(prefs.GetInt("MODE"), 0);
        // The emptying and this later write go out in the same commit. The emptying must be
        // applied first, or BOMBITEM would vanish with the rest.
        prefs.SetInt("BOMBITEM", 3);  // same frame, after the delete
        prefs.Commit();
    }
    SqlitePreferences prefs(path);
    EXPECT_FALSE(prefs.HasKey("COIN"));
    EXPECT_FALSE(prefs.HasKey("MODE"));
    EXPECT_FALSE(prefs.HasKey("SOUND"));
    EXPECT_EQ(prefs.GetInt("BOMBITEM"), 3);
}

// A file that is not a healthy store of ours is kept aside under a new name and a
// fresh store takes its place.
struct Damage {
    const char* name;
    std::string (*make)(const std::string& path);  // writes the damaged file, returns its bytes
};

// GoogleTest finds this function by argument lookup and prints the name where it would otherwise
// dump the struct's bytes.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

std::string WriteGarbage(const std::string& path) {
    std::string bytes;
    // 300 copies of 26 characters give 7800 bytes, well beyond the 100 bytes of a SQLite header,
    // with no database signature at the start.
    for (int i = 0; i < 300; ++i) bytes += "not a database, just cats ";
    WriteFile(path, bytes);
    return bytes;
}

// A real store with enough keys to span several pages.
void WriteRealStore(const std::string& path) {
    SqlitePreferences prefs(path);
    for (int i = 0; i < 400; ++i) prefs.SetInt("KEY_WITH_A_LONG_NAME_" + std::to_string(i), i);
}

std::string WriteTruncated(const std::string& path) {
    WriteRealStore(path);
    // The front half keeps its valid header, so the file still looks like a database although the
    // later pages are gone.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    return ReadFile(path);
}

std::string WriteScribbledPage(const std::string& path) {
    WriteRealStore(path);
    std::string bytes = ReadFile(path);
    // Overwrites the 584 bytes from offset 4112 to 4695. With pages of 1024 bytes, offset 4096
    // begins the fifth page, so the file's header and the first 16 bytes of that page stay as they
    // were.
    for (size_t i = 4096 + 16; i < 4096 + 600 && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0xA5 ^ i);
    WriteFile(path, bytes);
    return bytes;
}

std::string WriteWrongTable(const std::string& path) {
    {
        // The database itself is sound, but its prefs table lacks the columns the store works
        // with. The block closes the connection before the bytes are read.
        RawConnection raw(path);
        Exec(raw.Db(), "CREATE TABLE prefs (name TEXT)");
    }
    return ReadFile(path);
}

class DamagedStore : public testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsKeptAsideAndAFreshStoreStarts) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    // The damage is made before the log is captured, so the lines counted below come from opening
    // the damaged store and not from building it.
    const std::string bytes = GetParam().make(path);
    CaptureSink log;
    {
        SqlitePreferences prefs(path);
        EXPECT_TRUE(prefs.IsPersistent());
        EXPECT_EQ(prefs.DamagedCopy(), path + ".damaged-1");
        // Whatever still read came along, each with its own value.
        int carried = 0;
        // Only the truncated and the scribbled store ever held these keys. For the other two kinds
        // nothing is found, and SalvagedKeys must then be 0 as well.
        for (int i = 0; i < 400; ++i) {
            const std::string key = "KEY_WITH_A_LONG_NAME_" + std::to_string(i);
            if (prefs.HasKey(key)) EXPECT_EQ(prefs.GetInt(key), i) << key;
            carried += prefs.HasKey(key);
        }
        EXPECT_EQ(carried, prefs.SalvagedKeys());
        prefs.SetInt("COIN", 5);
    }
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files' binary contents.
    EXPECT_TRUE(ReadFile(path + ".damaged-1") == bytes) << "the damaged copy differs from what was found";
    ASSERT_EQ(log.Count("damaged"), 1);
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);

    // The second open must meet a healthy store: no new copy, no further log line, and the value
    // written after the rescue.
    SqlitePreferences prefs(path);
    EXPECT_TRUE(prefs.DamagedCopy().empty());
    EXPECT_EQ(prefs.GetInt("COIN"), 5);
    EXPECT_EQ(log.Count("damaged"), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStore,
                         testing::Values(Damage{"Garbage", WriteGarbage}, Damage{"Truncated", WriteTruncated},
                                         Damage{"ScribbledPage", WriteScribbledPage},
                                         Damage{"WrongTable", WriteWrongTable}),
                         [](const auto& info) { return std::string(info.param.name); });

// Number 1 is taken, so the search for a name moves on to 2 and leaves the earlier copy alone. The
// -wal file has to move along with its database, or it would lie beside the fresh store as if it
// were that store's log.
TEST(SqlitePreferences, DamagedFileTakesTheNextFreeNameWithItsLog) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    WriteFile(path + ".damaged-1", "an earlier one");
    WriteGarbage(path);
    WriteFile(path + "-wal", "a log that belongs to the damaged file");

    SqlitePreferences prefs(path);
    EXPECT_EQ(prefs.DamagedCopy(), path + ".damaged-2");
    EXPECT_EQ(ReadFile(path + ".damaged-1"), "an earlier one");
    EXPECT_EQ(ReadFile(path + ".damaged-2-wal"), "a log that belongs to the damaged file");
    prefs.SetInt("COIN", 1);
    prefs.Commit();
    EXPECT_EQ(prefs.PendingWrites(), 0);
}

TEST(SqlitePreferences, UnopenablePathFallsBackToMemory) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("prefs.sqlite3"));
    // Two ways to be unopenable: the folder above the file does not exist, or a folder stands
    // where the file should be.
    for (const std::string& path : {dir.File("no/such/folder/prefs.sqlite3"), dir.File("prefs.sqlite3")}) {
        SCOPED_TRACE(path);
        CaptureSink log;
        SqlitePreferences prefs(path);
        EXPECT_FALSE(prefs.IsPersistent());
        // A path that cannot be opened is not treated as damage, so nothing is renamed; the folder
        // is checked to be still there at the end.
        EXPECT_TRUE(prefs.DamagedCopy().empty());
        ASSERT_EQ(log.Count("cannot open"), 1);
        EXPECT_EQ(log.lines[0].level, LogLevel::Error);
        prefs.SetInt("COIN", 3);
        prefs.Commit();
        EXPECT_EQ(prefs.GetInt("COIN"), 3);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("prefs.sqlite3")));
}

// Another connection holding the write lock makes commits fail the way a full
// disk or a read-only folder would: the frame's writes stay in the cache, the
// file keeps its last good state, and the next commit that can write lands them.
TEST(SqlitePreferences, FailedCommitKeepsWritesAndRetries) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    SqlitePreferences prefs(path);
    prefs.SetInt("COIN", 1);
    prefs.SetInt("MODE", 1);
    prefs.Commit();

    RawConnection locker(path);
    // In write-ahead mode an exclusive transaction keeps other writers out but still lets readers
    // in, which is why the view store below can open and read.
    Exec(locker.Db(), "BEGIN EXCLUSIVE");
    CaptureSink log;
    prefs.DeleteAll();
    prefs.SetInt("COIN", 2);
    prefs.Commit();
    EXPECT_EQ(log.Count("commit failed"), 1);
    EXPECT_EQ(log.lines.at(0).level, LogLevel::Error);
    // COIN is one pending write and the emptying that has not reached the file is the other;
    // BOMBITEM then makes three.
    EXPECT_EQ(prefs.PendingWrites(), 2);
    EXPECT_EQ(prefs.GetInt("COIN"), 2);
    EXPECT_FALSE(prefs.HasKey("MODE"));

    prefs.SetInt("BOMBITEM", 4);
    prefs.Commit();
    EXPECT_EQ(log.Count("commit failed"), 1);  // a run of failures is one line
    EXPECT_EQ(prefs.PendingWrites(), 3);
    {
        SqlitePreferences view(path);  // nothing of the failed frames reached the file
        EXPECT_EQ(view.GetInt("COIN"), 1);
        EXPECT_EQ(view.GetInt("MODE"), 1);
        EXPECT_FALSE(view.HasKey("BOMBITEM"));
    }

    Exec(locker.Db(), "ROLLBACK");
    // With the lock gone one commit lands everything kept so far: the emptying, which removes
    // MODE, and then COIN and BOMBITEM.
    prefs.Commit();
    EXPECT_EQ(prefs.PendingWrites(), 0);
    EXPECT_TRUE(log.Contains("commit succeeded after 2 failed attempts"));
    SqlitePreferences view(path);
    EXPECT_EQ(view.GetInt("COIN"), 2);
    EXPECT_FALSE(view.HasKey("MODE"));
    EXPECT_EQ(view.GetInt("BOMBITEM"), 4);
}

// The game's keys, one page of them, as a real store holds them.
const std::vector<std::string> kGameKeys = {
    "BOMBITEM", "COIN",      "CURRENT",       "PAWITEM",     "RAINBOWITEM", "RERANGEITEM",      "SOUND",
    "MODE",     "SCORETARGET", "HIGHSCORE",   "CONTINUE",    "HIGHSCORETIME", "NEXT",           "bomtutorial",
    "exchangetutorial", "catpaw", "catrainbow", "SCOREUSETIME", "DAY",      "WHEEL"};

void WriteGameStore(const std::string& path) {
    SqlitePreferences prefs(path);
    // The values run from 1000 for the first key to 1019 for the twentieth, so a value that came
    // back under the wrong key would show.
    for (std::size_t i = 0; i < kGameKeys.size(); ++i) prefs.SetInt(kGameKeys[i], 1000 + int(i));
}

// Looks up in the schema the page on which the table begins. SQLite counts pages from 1, so 0 can
// stand for a table that was not found.
std::int64_t RootPage(const std::string& path, const char* table) {
    RawConnection raw(path);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(raw.Db(), "SELECT rootpage FROM sqlite_schema WHERE name = ?1", -1, &s, nullptr);
    // SQLITE_STATIC makes SQLite use the caller's text without a copy, so it must stay alive until
    // the statement is done with.
    sqlite3_bind_text(s, 1, table, -1, SQLITE_STATIC);
    std::int64_t page = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
    sqlite3_finalize(s);
    return page;
}

// From the file's header, where a 1 stands for 65536.
std::size_t PageSize(const std::string& bytes) {
    // Two bytes with the high one first: 0x04 0x00 gives 4 << 8, which is 1024. The casts keep a
    // byte above 0x7f from turning negative where char is signed.
    const std::size_t size =
        std::size_t(static_cast<unsigned char>(bytes.at(16))) << 8 | static_cast<unsigned char>(bytes.at(17));
    return size == 1 ? 65536 : size;
}

// The score counting up commits several times a second for as long as play
// lasts: each commit must add one small page to the log, and an older store
// made with the library's default page size must still open with its values.
TEST(SqlitePreferences, ACommitLogsOneSmallPageAndOlderStoresStillOpen) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    WriteGameStore(path);
    {
        SqlitePreferences prefs(path);
        std::error_code ec;
        // For a missing file this overload returns its error value, not 0, so the check also shows
        // that the log exists.
        ASSERT_EQ(std::filesystem::file_size(path + "-wal", ec), 0u)
            << "the open checkpoints the last run's log";
        for (int n = 1; n <= 3; ++n) {
            prefs.SetInt("HIGHSCORE", 5000 + 20 * n);
            prefs.Commit();
            // The log is a 32-byte header and then, for each page written, a 24-byte frame header
            // and the page. One commit gives 1080 bytes and three give 3176; a second page in any
            // commit would break the sum.
            EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 32u + n * (24u + 1024u)) << "commit " << n;
        }
    }
    EXPECT_EQ(PageSize(ReadFile(path)), 1024u);

    const std::string older = dir.File("older.sqlite3");
    {
        RawConnection raw(older);
        // Has to come before the first table, because a database that already has pages keeps
        // their size.
        Exec(raw.Db(), "PRAGMA page_size=4096");
        Exec(raw.Db(),
             "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID");
        Exec(raw.Db(), "INSERT INTO prefs VALUES ('COIN', 250)");
    }
    {
        SqlitePreferences prefs(older);
        EXPECT_TRUE(prefs.IsPersistent());
        EXPECT_EQ(prefs.GetInt("COIN"), 250);
        prefs.SetInt("COIN", 300);
    }
    EXPECT_EQ(SqlitePreferences(older).GetInt("COIN"), 300);
    // Opening and writing must leave the older page size as it is, so the store is used in place.
    EXPECT_EQ(PageSize(ReadFile(older)), 4096u);
}

TEST(SqlitePreferences, OneBadCellPointerLosesOnlyThatRow) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    WriteGameStore(path);
    // The table's one page: cell pointer 7 of 20 now points past the page's end.
    std::string bytes = ReadFile(path);
    // Pages count from 1, so a table rooted on page 2 would begin at offset 1024.
    const std::size_t page = std::size_t(RootPage(path, "prefs") - 1) * PageSize(bytes);
    ASSERT_EQ(static_cast<unsigned char>(bytes[page]), 0x0a) << "a leaf page of a WITHOUT ROWID table";
    // A leaf page has an 8-byte header and then cell pointers of two bytes, high byte first.
    // Counting from 0, pointer 7 lies at 8 + 14 = 22, and 0x0ffe is 4094, far outside a page of
    // 1024 bytes.
    bytes[page + 8 + 2 * 7] = char(0x0f);
    bytes[page + 8 + 2 * 7 + 1] = char(0xfe);
    WriteFile(path, bytes);

    CaptureSink log;
    {
        SqlitePreferences prefs(path, kGameKeys);
        EXPECT_EQ(prefs.DamagedCopy(), path + ".damaged-1");
        // 19 saved and 1 lost account for all 20 keys; a bad pointer must not cost the rows after
        // it.
        EXPECT_EQ(prefs.SalvagedKeys(), 19);
        EXPECT_EQ(prefs.LostKeys(), 1);
        EXPECT_TRUE(log.Contains("19 keys saved into a fresh store, 1 lost")) << log.lines.at(0).text;
    }
    SqlitePreferences again(path);
    EXPECT_TRUE(again.DamagedCopy().empty());
    // Which key is lost is left open. What counts is that exactly one is missing and that the
    // others kept their own values.
    int kept = 0;
    for (std::size_t i = 0; i < kGameKeys.size(); ++i) {
        if (!again.HasKey(kGameKeys[i])) continue;
        EXPECT_EQ(again.GetInt(kGameKeys[i]), 1000 + int(i)) << kGameKeys[i];
        ++kept;
    }
    EXPECT_EQ(kept, 19);
    EXPECT_EQ(ReadFile(path + ".damaged-1"), bytes);
}

// A run that commits and then dies without closing: its log stays beside the file.
void CommitAndDie(const std::string& path, int coins) {
    // The run needs a process of its own: _exit skips destructors, so the store is not closed and
    // its log is not folded into the file and removed. The exit status tells the parent whether a
    // log with content was there.
    pid_t pid = ::fork();
    if (pid == 0) {
        SqlitePreferences prefs(path);
        prefs.SetInt("COIN", coins);
        prefs.Commit();
        ::_exit(std::filesystem::file_size(path + "-wal") > 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "no log was left behind";
}

void StoreWithCoins(const std::string& path, int coins) {
    // There is no Commit here: the destructor commits the value and closes the store when the
    // helper returns.
    SqlitePreferences prefs(path);
    prefs.SetInt("COIN", coins);
}

TEST(SqlitePreferences, OnlyTheFilesOwnWriteAheadLogIsReplayed) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        void (*make)(const std::string& path, const std::string& other);
        int coins;  // what the store reads afterwards
        // Whether the log is expected under the name -wal.foreign-1 instead of being replayed.
        bool keptAside;
    };
    const Case cases[] = {
        {"its own log, after a crash", [](const std::string& path, const std::string&) { CommitAndDie(path, 7); }, 7,
         false},
        {"another store's log, copied in",
         [](const std::string& path, const std::string& other) {
             // The other store's log holds 999. Replayed into this store it would replace the 5,
             // so reading 5 shows that it was left out.
             StoreWithCoins(other, 1);
             CommitAndDie(other, 999);
             fs::copy_file(other + "-wal", path + "-wal");
         },
         5, true},
        {"a later run's log beside a restored copy",
         [](const std::string& path, const std::string& other) {
             // The copy is taken while COIN is 5, the next run logs 7, and then the copy goes back
             // under that newer log. The log has the right name but continues a different state of
             // the file.
             fs::copy_file(path, other);
             CommitAndDie(path, 7);
             fs::copy_file(other, path, fs::copy_options::overwrite_existing);
         },
         5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.File("prefs.sqlite3"), other = dir.File("other.sqlite3");
        StoreWithCoins(path, 5);
        c.make(path, other);
        // Without a log in place before the open, the case would pass without testing anything.
        ASSERT_TRUE(fs::exists(path + "-wal"));
        CaptureSink log;
        {
            SqlitePreferences prefs(path);
            EXPECT_EQ(prefs.GetInt("COIN"), c.coins);
            EXPECT_TRUE(prefs.DamagedCopy().empty());
        }
        EXPECT_EQ(log.Count("not this store's own log"), c.keptAside ? 1 : 0);
        EXPECT_EQ(fs::exists(path + "-wal.foreign-1"), c.keptAside);
        SqlitePreferences reopened(path);
        EXPECT_EQ(reopened.GetInt("COIN"), c.coins);
    }
}

TEST(SqlitePreferences, ValuesPast32BitsAreClampedNotWrapped) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    // Creates the file and its table, then closes the store, so that the raw insert below has
    // somewhere to go.
    StoreWithCoins(path, 0);
    {
        RawConnection raw(path);
        Exec(raw.Db(),
             "INSERT OR REPLACE INTO prefs VALUES ('COIN', 9223372036854775807), ('HIGHSCORE', 2147483648),"
             " ('BOMBITEM', -9223372036854775808), ('PAWITEM', 2147483647)");
    }
    CaptureSink log;
    SqlitePreferences prefs(path);
    EXPECT_EQ(prefs.GetInt("COIN"), INT_MAX);
    EXPECT_EQ(prefs.GetInt("HIGHSCORE"), INT_MAX);
    EXPECT_EQ(prefs.GetInt("BOMBITEM"), INT_MIN);
    EXPECT_EQ(prefs.GetInt("PAWITEM"), INT_MAX);
    // Three of the four values are out of range. 2147483648 is one more than INT_MAX and is
    // clamped, while 2147483647 is INT_MAX itself and draws no line.
    EXPECT_EQ(log.Count("outside the game's range"), 3);
}

// Commits that keep failing say so once, then at exit with the count, and
// give the player one notice.
TEST(SqlitePreferences, WritesThatNeverLandAreCountedAtExit) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    RawConnection locker(path);
    CaptureSink log;
    {
        SqlitePreferences prefs(path);
        EXPECT_EQ(prefs.TakeNotice(), "");
        // The lock is taken after the store has opened, so it is the commits that run into it and
        // not the opening.
        Exec(locker.Db(), "BEGIN EXCLUSIVE");
        // Fifty frames write the same two keys, and pending writes count once per key, so the
        // totals below say 2 and not 100.
        for (int frame = 0; frame < 50; ++frame) {
            prefs.SetInt("SCORETARGET", frame * 20);
            prefs.SetInt("COIN", frame);
            prefs.Commit();
        }
        EXPECT_EQ(log.Count("commit failed"), 1);
        EXPECT_EQ(log.Count("could not be stored yet"), 0) << "a minute has not passed";
        EXPECT_NE(prefs.TakeNotice(), "");
        // Taking the notice uses it up, so the player is not told twice about the same run of
        // failures.
        EXPECT_EQ(prefs.TakeNotice(), "");
        prefs.summaryEvery = {};  // every failure from now on is a minute later
        prefs.SetInt("COIN", 99);
        prefs.Commit();
        EXPECT_TRUE(log.Contains("2 preference writes could not be stored yet (database is locked"))
            << log.lines.back().text;
    }
    // The store was destroyed while the lock was still held, so its last commit failed as well.
    // This line lacks the word yet, which sets it apart from the summary above; the lock must not
    // be released before this point.
    EXPECT_TRUE(log.Contains("2 preference writes could not be stored (")) << log.lines.back().text;
    Exec(locker.Db(), "ROLLBACK");
}

}  // namespace
}  // namespace wp

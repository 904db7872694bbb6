/*
 * Checks how the data-file code behaves when a path holds something other than a plain file, and
 * which permissions it gives what it creates. Links, FIFOs and leftover temporaries are planted in
 * a temporary directory of the test's own, then reads, appends and atomic writes are tried on
 * them. A separate file with known content stands at the far end of the links, and finding it
 * unchanged shows that no write went through.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/LogSinks.h"
#include "platform/TempDir.h"
#include "platform/files/DataFile.h"
#include "platform/files/DataFolder.h"
#include "platform/files/RotatingFile.h"

namespace wp {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

mode_t ModeOf(const std::string& path) {
    // Zeroed so that a failed lstat yields mode 0, which matches none of the expected values.
    struct stat st {};
    ::lstat(path.c_str(), &st);
    // lstat describes a link itself, not its target. The mask drops the file type and keeps the
    // permission bits with setuid, setgid and sticky.
    return st.st_mode & 07777;
}

// What a curious or unlucky user leaves where a data file should be.
struct Planted {
    const char* what;
    void (*plant)(const std::string& at, const std::string& victim);
    // Text that the read error must contain, so a failure for some other reason does not pass.
    const char* refusal;
};
// A plain blocking open of a FIFO waits until the other end is opened, so code that did not refuse
// it would hang here instead of failing.
const Planted kPlanted[] = {
    {"a link to another file",
     [](const std::string& at, const std::string& victim) { fs::create_symlink(victim, at); },
     "symbolic link"},
    {"a FIFO", [](const std::string& at, const std::string&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
     "FIFO"},
};

TEST(DataFile, ReadsAndAppendsRefuseLinksAndFifosWithoutBlocking) {
    for (const Planted& p : kPlanted) {
        SCOPED_TRACE(p.what);
        test::TempDir dir;
        const std::string victim = dir.File("system-file"), at = dir.File("log.txt");
        WriteFile(victim, "precious\n");
        p.plant(at, victim);

        FileRead r = DataFile::ReadAll(at, 1024);
        EXPECT_EQ(r.status, ReadStatus::Failed);
        EXPECT_NE(r.error.find(p.refusal), std::string::npos) << r.error;

        RotatingFile log(at, DataFile::kPrivate);
        EXPECT_FALSE(log.Append("[info] line\n"));
        EXPECT_NE(log.LastError().find("refused"), std::string::npos) << log.LastError();
        EXPECT_EQ(ReadFile(victim), "precious\n");
    }
}

TEST(DataFile, ReplacingNeverWritesThroughALink) {
    test::TempDir dir;
    const std::string victim = dir.File("system-file"), board = dir.File("SaveGame1");
    WriteFile(victim, "precious\n");

    // A link at the temporary name is taken for a leftover: removed, not followed.
    fs::create_symlink(victim, DataFile::TempPathFor(board));
    ASSERT_TRUE(DataFile::WriteAtomic(board, "board", DataFile::kShared).ok);
    EXPECT_EQ(ReadFile(board), "board");
    // symlink_status looks at the link itself. A plain exists would follow it and report on the
    // target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(DataFile::TempPathFor(board))));

    // A link at the file itself is refused and left as the player made it.
    fs::remove(board);
    fs::create_symlink(victim, board);
    FileWrite w = DataFile::WriteAtomic(board, "board", DataFile::kShared);
    EXPECT_FALSE(w.ok);
    EXPECT_NE(w.error.find("symbolic link"), std::string::npos) << w.error;
    // Renaming the temporary over the link would leave the victim intact too, so only this check
    // shows that the link was not replaced.
    EXPECT_TRUE(fs::is_symlink(board));
    EXPECT_EQ(ReadFile(victim), "precious\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(DataFile::TempPathFor(board))));
}

TEST(DataFile, ModesAreFixedWhateverTheUmask) {
    test::TempDir dir;
    // With a umask of 0 the system removes no permission bits, so the modes below are exactly
    // those the code asked for. The setting belongs to the whole process and is put back before
    // the checks.
    const mode_t old = ::umask(0);
    DataFile::WriteAtomic(dir.File("player.json"), "{}", DataFile::kPrivate);
    DataFile::WriteAtomic(dir.File("SaveGame1"), "b", DataFile::kShared);
    RotatingFile(dir.File("log.txt"), DataFile::kPrivate).Append("x\n");
    std::string error;
    // Both missing levels are created, and the outer one must be as private as the inner one.
    DataFolder::Ensure(dir.File("data/deeper"), &error);
    ::umask(old);
    EXPECT_EQ(ModeOf(dir.File("player.json")), 0600u);
    EXPECT_EQ(ModeOf(dir.File("SaveGame1")), 0644u);
    EXPECT_EQ(ModeOf(dir.File("log.txt")), 0600u);
    EXPECT_EQ(ModeOf(dir.File("data")), 0700u);
    EXPECT_EQ(ModeOf(dir.File("data/deeper")), 0700u);
}

TEST(DataFile, StaleTemporariesGoAndNothingElse) {
    test::TempDir dir;
    for (const char* name : {"SaveGame1.tmp-4242", "player.json.tmp", "SaveGame1", "log.txt"})
        WriteFile(dir.File(name), "x");
    // The link has a temporary's name but points at a file to keep, so removal must take the link
    // and leave log.txt.
    fs::create_symlink(dir.File("log.txt"), dir.File("advertising_id.tmp-7"));
    DataFile::RemoveStaleTemporaries(dir.Path().string());
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(dir.Path())) left.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before comparing.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"SaveGame1", "log.txt"}));
}

}  // namespace
}  // namespace wp

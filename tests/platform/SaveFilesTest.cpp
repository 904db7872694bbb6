#include <gtest/gtest.h>

#include <filesystem>

#include "persistence/PersistenceSupport.h"
#include "platform/files/DataFolder.h"
#include "platform/files/PosixSaveFiles.h"

namespace wp {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

std::vector<std::uint8_t> B(std::initializer_list<int> v) {
    return {v.begin(), v.end()};
}

TEST(DataFolder, AlwaysEndsWithASeparator) {
    EXPECT_EQ(DataFolder::Normalise("/data/files"), "/data/files/");
    EXPECT_EQ(DataFolder::Normalise("/data/files/"), "/data/files/");
    EXPECT_EQ(DataFolder::Normalise(""), "./");
    EXPECT_EQ(PosixSaveFiles("/data/files").DataPath(), "/data/files/");
}

TEST(DataFolder, EnsureCreatesNestedFolders) {
    TempFolder tmp;
    std::string error;
    ASSERT_TRUE(DataFolder::Ensure(tmp.Path() + "/a/b/c", &error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(tmp.Path() + "/a/b/c"));
    WriteBytes(tmp.Path() + "/file", B({1}));
    EXPECT_FALSE(DataFolder::Ensure(tmp.Path() + "/file", &error));
    EXPECT_FALSE(error.empty());
}

TEST(PosixSaveFiles, WritesReadsAndReplacesWholeFiles) {
    TempFolder tmp;
    PosixSaveFiles files(tmp.Path());
    const std::string path = files.DataPath() + "board";
    EXPECT_EQ(files.ReadAll(path, 1024).status, ReadStatus::Missing);
    EXPECT_FALSE(files.Exists(path));

    ASSERT_TRUE(files.WriteAtomic(path, B({1, 2, 3, 4, 5})).ok);
    ASSERT_TRUE(files.WriteAtomic(path, B({9, 8})).ok);
    FileRead r = files.ReadAll(path, 1024);
    EXPECT_EQ(r.status, ReadStatus::Ok);
    EXPECT_EQ(r.bytes, B({9, 8}));
    EXPECT_FALSE(files.Exists(PosixSaveFiles::TempPathFor(path)));

    EXPECT_EQ(files.ReadAll(path, 1).status, ReadStatus::TooLarge);
    EXPECT_TRUE(files.Remove(path));
    EXPECT_FALSE(files.Exists(path));
    EXPECT_TRUE(files.Remove(path));  // already gone is fine
}

TEST(PosixSaveFiles, FolderInPlaceOfAFileIsAFailedRead) {
    TempFolder tmp;
    PosixSaveFiles files(tmp.Path());
    std::filesystem::create_directory(tmp.Slash() + "board");
    EXPECT_EQ(files.ReadAll(tmp.Slash() + "board", 1024).status, ReadStatus::Failed);
}

TEST(PosixSaveFiles, CrashBeforeTheRenameLeavesTheOldFile) {
    // What a crash between writing the temporary file and renaming it leaves
    // behind: the old file and a half-written temporary beside it.
    TempFolder tmp;
    PosixSaveFiles files(tmp.Path());
    const std::string path = tmp.Slash() + "board";
    ASSERT_TRUE(files.WriteAtomic(path, B({1, 2, 3})).ok);
    WriteBytes(PosixSaveFiles::TempPathFor(path), B({7}));

    EXPECT_EQ(files.ReadAll(path, 1024).bytes, B({1, 2, 3}));
    ASSERT_TRUE(files.WriteAtomic(path, B({4, 5})).ok);  // the leftover is simply overwritten
    EXPECT_EQ(files.ReadAll(path, 1024).bytes, B({4, 5}));
    EXPECT_FALSE(files.Exists(PosixSaveFiles::TempPathFor(path)));
}

TEST(PosixSaveFiles, FailedWriteLeavesTheOldFileWhole) {
    TempFolder tmp;
    PosixSaveFiles files(tmp.Path());
    const std::string path = tmp.Slash() + "board";
    ASSERT_TRUE(files.WriteAtomic(path, B({1, 2, 3})).ok);
    // A folder where the temporary file must go makes the write fail before it touches the target.
    std::filesystem::create_directory(PosixSaveFiles::TempPathFor(path));
    FileWrite w = files.WriteAtomic(path, B({4, 5}));
    EXPECT_FALSE(w.ok);
    EXPECT_NE(w.error.find("board.tmp"), std::string::npos) << w.error;
    EXPECT_EQ(ReadBytes(path), B({1, 2, 3}));

    // A folder where the board should be is left alone.
    std::filesystem::create_directory(tmp.Slash() + "folder");
    EXPECT_FALSE(files.WriteAtomic(tmp.Slash() + "folder", B({1})).ok);
    EXPECT_TRUE(std::filesystem::is_directory(tmp.Slash() + "folder"));
    EXPECT_FALSE(files.Exists(tmp.Slash() + "folder.tmp"));

    // A target folder that does not exist fails the same way.
    EXPECT_FALSE(files.WriteAtomic(tmp.Slash() + "missing/board", B({1})).ok);
}

}  // namespace
}  // namespace wp

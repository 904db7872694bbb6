#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/Log.h"
#include "persistence/Data.h"
#include "persistence/Nrbf.h"
#include "persistence/PersistenceSupport.h"
#include "persistence/SaveLoad.h"
#include "persistence/StringData.h"
#include "platform/files/BackgroundSaveFiles.h"
#include "platform/files/PosixSaveFiles.h"

namespace wp {
namespace {

using test::ReadBytes;
using test::TempFolder;

// Files on the disk whose writes can be held at the door: what a slow flash
// chip looks like to the game, on demand.
class HeldFiles : public PosixSaveFiles {
  public:
    using PosixSaveFiles::PosixSaveFiles;

    FileWrite WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes) override {
        {
            std::unique_lock lock(m_);
            ++started_;
            cv_.notify_all();
            cv_.wait(lock, [this] { return !held_; });
        }
        return PosixSaveFiles::WriteAtomic(path, bytes);
    }
    void Hold() {
        std::lock_guard lock(m_);
        held_ = true;
    }
    void Release() {
        std::lock_guard lock(m_);
        held_ = false;
        cv_.notify_all();
    }
    // Blocks until the writer has begun its n-th write.
    void AwaitStarted(int n) {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return started_ >= n; });
    }
    int Started() {
        std::lock_guard lock(m_);
        return started_;
    }

  private:
    std::mutex m_;
    std::condition_variable cv_;
    bool held_ = false;
    int started_ = 0;
};

// Lets the held writes go a little later, from another thread, while the
// main thread is inside whatever must wait for them.
class LateRelease {
  public:
    explicit LateRelease(HeldFiles& files)
        : t_([&files] {
              std::this_thread::sleep_for(std::chrono::milliseconds(30));
              files.Release();
          }) {}
    ~LateRelease() { t_.join(); }

  private:
    std::thread t_;
};

// Log lines with the thread that wrote them.
class ThreadedCapture : public LogSink {
  public:
    ThreadedCapture() { Log::AddSink(this); }
    ~ThreadedCapture() override { Log::RemoveSink(this); }
    void Write(LogLevel, std::string_view line) override {
        lines.emplace_back(std::string(line), std::this_thread::get_id());
    }
    std::vector<std::pair<std::string, std::thread::id>> lines;
};

class Background : public testing::Test {
  protected:
    void SetUp() override { SaveFiles::Install(&*files); }
    void TearDown() override {
        files.reset();
        SaveFiles::Install(nullptr);
    }

    // A board of one code, with the clock as a tag.
    void Save(int code, float time) {
        board.CatType.fill(code);
        board.time = time;
        EXPECT_TRUE(SaveLoad::SaveGame(board, StringData::Path));
    }
    std::string Path() const { return disk.DataPath() + std::string(StringData::Path); }
    std::optional<DataInfo> OnDisk() const { return Nrbf::Read(ReadBytes(Path())).info; }

    TempFolder tmp;
    HeldFiles disk{tmp.Path(), PosixSaveFiles::Sync::None};
    std::optional<BackgroundSaveFiles> files{std::in_place, disk};
    Data board;
};

TEST_F(Background, ALoadAfterASaveSeesTheNewBoard) {
    Save(1, 1);
    SaveLoad::FinishWrites();
    disk.Hold();
    Save(2, 2);
    disk.AwaitStarted(2);
    Save(3, 3);  // waiting behind the write in progress
    EXPECT_EQ(OnDisk()->time, 1) << "the disk still has the old board";
    {
        LateRelease later(disk);
        auto loaded = SaveLoad::LoadGame(StringData::Path);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->time, 3);
        EXPECT_EQ(loaded->CatType[99], 3);
    }
    // Exists and Remove wait the same way: a write still on its way would bring the file back.
    disk.Hold();
    Save(4, 4);
    {
        LateRelease later(disk);
        EXPECT_TRUE(files->Remove(Path()));
    }
    EXPECT_FALSE(files->Exists(Path()));
    EXPECT_FALSE(std::filesystem::exists(Path()));
}

TEST_F(Background, ManySavesInARowEndWithTheLastOnDisk) {
    disk.Hold();
    Save(0, 0);
    disk.AwaitStarted(1);
    for (int i = 1; i <= 200; ++i) Save(i % 5, float(i));
    disk.Release();
    SaveLoad::FinishWrites();
    EXPECT_EQ(OnDisk()->time, 200);
    EXPECT_EQ(disk.Started(), 2) << "saves made while one was written wait as one";
    EXPECT_FALSE(std::filesystem::exists(PosixSaveFiles::TempPathFor(Path())));

    // Unheld, every save of a run is written or replaced by a later one; the last always lands.
    for (int i = 201; i <= 400; ++i) Save(i % 5, float(i));
    SaveLoad::FinishWrites();
    EXPECT_EQ(OnDisk()->time, 400);
}

TEST_F(Background, AFailedWriteIsLoggedOnTheMainLoopAndKeepsTheOldFile) {
    struct Case {
        const char* what;
        const char* folder;  // the data folder, inside the test's own
        bool oldBoard;       // a first save lands before the trouble starts
        void (*breakIt)(const std::string& boardPath);
        const char* reason;
    };
    const Case cases[] = {
        {"the temporary name taken by a folder", "data/", true,
         [](const std::string& boardPath) {
             std::filesystem::create_directory(PosixSaveFiles::TempPathFor(boardPath));
         },
         "Is a directory"},
        {"a data folder that cannot be made, under a file", "file/data/", false, [](const std::string&) {},
         "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder top;
        test::WriteBytes(top.Slash() + "file", {1});
        std::filesystem::create_directory(top.Slash() + "data");
        PosixSaveFiles plain(top.Slash() + c.folder);
        BackgroundSaveFiles writer(plain);
        SaveFiles::Install(&writer);
        const std::string path = top.Slash() + c.folder + std::string(StringData::Path);
        if (c.oldBoard) {
            Save(1, 1);
            SaveLoad::FinishWrites();
        }
        const auto before = ReadBytes(path);
        EXPECT_EQ(before.empty(), !c.oldBoard);

        c.breakIt(path);
        ThreadedCapture log;
        Save(2, 2);  // taken: the failure is the writer's to find
        SaveLoad::FinishWrites();
        ASSERT_EQ(log.lines.size(), 1u);
        const std::string& line = log.lines[0].first;
        EXPECT_EQ(line.rfind("Could not save the board to " + path + ": ", 0), 0u) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_EQ(log.lines[0].second, std::this_thread::get_id()) << "logged off the main loop";
        EXPECT_EQ(ReadBytes(path), before);
        SaveLoad::FinishWrites();
        EXPECT_EQ(log.lines.size(), 1u) << "a failure is told once";
        SaveFiles::Install(nullptr);
    }
}

TEST_F(Background, DestructionFinishesTheWritesHandedOver) {
    disk.Hold();
    Save(1, 1);
    disk.AwaitStarted(1);
    Save(2, 2);
    {
        LateRelease later(disk);
        SaveFiles::Install(nullptr);
        files.reset();
    }
    EXPECT_EQ(OnDisk()->time, 2);
    EXPECT_EQ(disk.Started(), 2);
}

}  // namespace
}  // namespace wp

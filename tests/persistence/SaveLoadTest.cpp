/*
 * Follows a board from the Data component to a file and back. SaveLoad writes the cells and clock
 * of Data through whichever SaveFiles is installed and reads them back into it, while
 * SaveLoadControll makes sure at start-up that both mode files are there and readable, and deals
 * new boards on a reset. The Boards fixture supplies a temporary folder, real disk files, an
 * awakened engine holding Data, and a log capture. Tests compare the live Data, the decoded file
 * and sometimes its raw bytes, so memory and disk are checked separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "HeapUse.h"
#include "PersistenceSupport.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "persistence/Data.h"
#include "persistence/Nrbf.h"
#include "persistence/SaveLoad.h"
#include "persistence/SaveLoadControll.h"
#include "persistence/StringData.h"
#include "platform/files/BackgroundSaveFiles.h"
#include "platform/files/PosixSaveFiles.h"

namespace wp {
namespace {

using test::CycleBoard;
using test::Fixture;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

class Boards : public testing::Test {
  protected:
    void SetUp() override {
        // A fixed seed makes the dealt boards the same on every run, which the checks on random
        // boards rely on to be repeatable.
        Random::Seed(1234);
        SaveFiles::Install(&files);
        engine = std::make_unique<Engine>();
        data = &engine->PersistentRoot().CreateChild("Data").AddComponent<Data>();
        engine->Awaken();
    }
    void TearDown() override {
        // The engine goes first, so its components are torn down while a SaveFiles is still
        // installed.
        engine.reset();
        SaveFiles::Install(nullptr);
    }

    // Creates the start-up component, as a scene start would.
    SaveLoadControll& StartUp() {
        auto& c = engine->PersistentRoot().CreateChild("SaveLoadControll").AddComponent<SaveLoadControll>();
        // SetUp awakened the engine before this component existed, so it has to be awakened again
        // for the start-up work to run.
        engine->Awaken();
        return c;
    }
    std::string PathOf(std::string_view name) { return tmp.Slash() + std::string(name); }
    // Decodes the file itself, without touching the live Data. The result is empty when the bytes
    // do not hold a readable DataInfo.
    std::optional<DataInfo> Stored(std::string_view name) { return Nrbf::Read(ReadBytes(PathOf(name))).info; }
    // The board has 100 cells and the copy has no bound of its own, so cells must not hold more
    // than that. A shorter list leaves the remaining cells as they were.
    void Fill(const std::vector<std::int32_t>& cells, float time) {
        std::copy(cells.begin(), cells.end(), data->CatType.begin());
        data->time = time;
    }

    // Declared before files, which is built from its path. Members are destroyed in reverse order,
    // so the folder also outlasts the writer.
    TempFolder tmp;
    PosixSaveFiles files{tmp.Path()};
    std::unique_ptr<Engine> engine;
    Data* data = nullptr;
    CaptureSink log;
};

// A dealt board has exactly 100 cells with codes 0 to 3. Tests fill Data with 5 beforehand so that
// a board which was not dealt anew fails this check.
bool FreshBoard(const DataInfo& d) {
    return d.CatType.size() == 100 &&
           std::all_of(d.CatType.begin(), d.CatType.end(), [](int c) { return c >= 0 && c <= 3; });
}

TEST_F(Boards, DataIsUniqueAndStartsEmpty) {
    EXPECT_EQ(Data::Instance, data);
    EXPECT_EQ(data->time, 0);
    EXPECT_TRUE(std::all_of(data->CatType.begin(), data->CatType.end(), [](int c) { return c == 0; }));
    auto& second = engine->PersistentRoot().CreateChild("Data2").AddComponent<Data>();
    engine->Awaken();
    // Running a frame gives a deferred removal time to happen before the child is looked up.
    engine->Frame(0.016f);
    EXPECT_EQ(Data::Instance, data);
    EXPECT_EQ(engine->PersistentRoot().Find("Data2"), nullptr);
    (void)second;
}

TEST_F(Boards, FirstStartUpCreatesBothFilesWithFreshBoards) {
    SaveLoadControll& c = StartUp();
    EXPECT_EQ(SaveLoadControll::Instance, &c);
    for (std::string_view name : {StringData::Path, StringData::PathTime}) {
        auto d = Stored(name);
        ASSERT_TRUE(d) << name;
        EXPECT_EQ(d->time, 0) << name;
        EXPECT_TRUE(FreshBoard(*d)) << name;
    }
    // The two modes each get their own deal, not one board saved twice.
    EXPECT_NE(Stored(StringData::Path)->CatType, Stored(StringData::PathTime)->CatType);
    // Over many boards all four colours appear and white never does.
    std::array<int, 6> seen{};
    // Twenty boards give 2000 cells, about 500 for each of four colours, so the bound of 300
    // leaves wide room for chance.
    for (int i = 0; i < 20; ++i) {
        SaveLoadControll::FreshBoard(*data);
        // The clamp keeps the index inside the array; a code above 5 is counted under 5 and so
        // still fails the last check.
        for (int code : data->CatType) ++seen[std::clamp(code, 0, 5)];
    }
    for (int colour = 0; colour < 4; ++colour) EXPECT_GT(seen[colour], 300) << colour;
    EXPECT_EQ(seen[4] + seen[5], 0);
}

TEST_F(Boards, SaveThenLoadReproducesCodesAndTime) {
    // These cells together with the clock of 42.5 are what the mono-plain fixture holds. Changing
    // either one breaks the byte comparison at the end.
    const auto cells = CycleBoard(100);  // 0, 5, 3, 1, 4, 2, ...
    Fill(cells, 42.5f);
    ASSERT_TRUE(SaveLoad::SaveGame(*data, StringData::Path));
    // Overwrites every cell and the clock, so what is compared below can only have come from the
    // file.
    Fill(std::vector<std::int32_t>(100, 9), -1);
    EXPECT_EQ(SaveLoad::LoadData(*data, StringData::Path), data);
    EXPECT_TRUE(std::equal(cells.begin(), cells.end(), data->CatType.begin()));
    EXPECT_EQ(data->time, 42.5f);
    // What went to disk is exactly what BinaryFormatter writes for that board.
    EXPECT_EQ(ReadBytes(PathOf(StringData::Path)), ReadBytes(Fixture("mono-plain.nrbf")));
}

TEST_F(Boards, FilesLandInsideTheDataFolder) {
    // Handed without a separator, the folder still gets one: the board goes
    // to <folder>/SaveGame1, not to a sibling named <folder>SaveGame1.
    PosixSaveFiles bare(tmp.Path() + "/files");
    std::filesystem::create_directory(tmp.Path() + "/files");
    SaveFiles::Install(&bare);
    // The separator is added by the file layer, so SaveLoad can simply join folder and name.
    EXPECT_EQ(SaveLoad::FilePath(StringData::Path), tmp.Path() + "/files/SaveGame1");
    ASSERT_TRUE(SaveLoad::SaveGame(*data, StringData::Path));
    EXPECT_TRUE(std::filesystem::exists(tmp.Path() + "/files/SaveGame1"));
    EXPECT_FALSE(std::filesystem::exists(tmp.Path() + "/filesSaveGame1"));
}

TEST_F(Boards, NothingToLoadLeavesDataAlone) {
    Fill(CycleBoard(100), 5);
    // Three kinds of unusable input are covered: a name with no file, four bytes that end too
    // early, and a complete record of another class.
    WriteBytes(PathOf(StringData::PathTime), {0, 1, 2, 3});
    WriteBytes(PathOf(StringData::Path), ReadBytes(Fixture("mono-other-class.nrbf")));
    // data() gives the list one element type, const char*, which a literal mixed with string_view
    // would not. It relies on the constants being zero-terminated.
    for (std::string_view name : {"NoSuchFile", StringData::PathTime.data(), StringData::Path.data()}) {
        EXPECT_FALSE(SaveLoad::LoadGame(name)) << name;
        EXPECT_EQ(SaveLoad::LoadData(*data, name), nullptr) << name;
    }
    // A failed load must not leave a half-filled board, so Data may be written only once the whole
    // record has been accepted.
    EXPECT_TRUE(std::equal(data->CatType.begin(), data->CatType.end(), CycleBoard(100).begin()));
    EXPECT_EQ(data->time, 5);
    EXPECT_TRUE(log.Contains("is not a readable board (cut short)"));
    EXPECT_TRUE(log.Contains("holds BoardInfo, not a DataInfo"));
}

TEST_F(Boards, LoadsWhatMonoWroteIncludingOddLengths) {
    // A short record fills only its own cells; a long one gives its first 100 and says so.
    Fill(std::vector<std::int32_t>(100, 9), 0);
    WriteBytes(PathOf("short"), ReadBytes(Fixture("mono-short.nrbf")));
    ASSERT_TRUE(SaveLoad::LoadData(*data, "short"));
    EXPECT_EQ(data->time, 1.25f);
    EXPECT_TRUE(std::equal(data->CatType.begin(), data->CatType.begin() + 7, CycleBoard(7).begin()));
    // The record has seven cells, so indices 0 to 6 are replaced and index 7 still shows the 9
    // filled in above.
    EXPECT_EQ(data->CatType[7], 9);

    WriteBytes(PathOf("long"), ReadBytes(Fixture("mono-long.nrbf")));
    ASSERT_TRUE(SaveLoad::LoadData(*data, "long"));
    EXPECT_TRUE(std::equal(data->CatType.begin(), data->CatType.end(), CycleBoard(100).begin()));
    EXPECT_TRUE(log.Contains("has 150 cells; the first 100 are used"));
}

TEST_F(Boards, StartUpRecreatesOnlyTheMissingOrBrokenFile) {
    StartUp();
    const auto scoreBytes = ReadBytes(PathOf(StringData::Path));
    // The assignment destroys the old engine before the next line adds a new Data, so the new one
    // is not treated as a duplicate of the old.
    engine = std::make_unique<Engine>();  // the next run of the app
    data = &engine->PersistentRoot().CreateChild("Data").AddComponent<Data>();
    engine->Awaken();

    std::filesystem::remove(PathOf(StringData::PathTime));
    StartUp();
    EXPECT_EQ(ReadBytes(PathOf(StringData::Path)), scoreBytes);
    auto t = Stored(StringData::PathTime);
    ASSERT_TRUE(t);
    EXPECT_TRUE(FreshBoard(*t));

    // A damaged score file is replaced at the next start the same way.
    auto cut = scoreBytes;
    // The 100 cells alone take 400 bytes at four bytes each, so 200 bytes cannot hold a whole
    // board.
    cut.resize(200);
    WriteBytes(PathOf(StringData::Path), cut);
    // Taken after the time file was recreated, to show that repairing one file leaves the other
    // byte for byte the same.
    const auto timeBytes = ReadBytes(PathOf(StringData::PathTime));
    engine = std::make_unique<Engine>();
    data = &engine->PersistentRoot().CreateChild("Data").AddComponent<Data>();
    engine->Awaken();
    StartUp();
    ASSERT_TRUE(Stored(StringData::Path));
    EXPECT_TRUE(FreshBoard(*Stored(StringData::Path)));
    EXPECT_EQ(ReadBytes(PathOf(StringData::PathTime)), timeBytes);
}

TEST_F(Boards, ResetsDealFreshBoardsAndOnlyTheScoreResetClearsTheClock) {
    SaveLoadControll& c = StartUp();
    Fill(std::vector<std::int32_t>(100, 5), 187.25f);  // the clock of the last time-mode save
    // Deals into Data and saves the result with the clock Data has at that moment, so 187.25 ends
    // up in the file and also stays in memory.
    c.ResetDataTime();
    auto t = Stored(StringData::PathTime);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->time, 187.25f);
    EXPECT_TRUE(FreshBoard(*t));
    EXPECT_EQ(data->time, 187.25f);
    EXPECT_TRUE(std::equal(data->CatType.begin(), data->CatType.end(), t->CatType.begin()));

    Fill(std::vector<std::int32_t>(100, 5), 99);
    // Unlike the time reset, this one sets the clock to 0 before saving, so the 99 reaches neither
    // the file nor Data afterwards.
    c.ResetDataScore();
    auto s = Stored(StringData::Path);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->time, 0);
    EXPECT_TRUE(FreshBoard(*s));
    EXPECT_EQ(data->time, 0);
    EXPECT_EQ(Stored(StringData::PathTime)->CatType, t->CatType);  // the other mode's file is untouched
}

TEST_F(Boards, FailedSaveLogsAndKeepsThePreviousBoard) {
    Fill(CycleBoard(100), 42.5f);
    ASSERT_TRUE(SaveLoad::SaveGame(*data, StringData::Path));
    const auto before = ReadBytes(PathOf(StringData::Path));
    // A folder sitting on the temporary name stops the write before the real file is replaced,
    // which is why the earlier bytes survive.
    std::filesystem::create_directory(PosixSaveFiles::TempPathFor(PathOf(StringData::Path)));
    Fill(std::vector<std::int32_t>(100, 1), 3);
    EXPECT_FALSE(SaveLoad::SaveGame(*data, StringData::Path));
    EXPECT_EQ(ReadBytes(PathOf(StringData::Path)), before);
    // Has to be an ASSERT: it guarantees at least one log line before back() is used.
    ASSERT_EQ(log.Count("Could not save the board to "), 1);
    EXPECT_EQ(log.lines.back().level, LogLevel::Error);
}

TEST_F(Boards, SavingAfterTheFirstSaveTakesNothingFromTheHeap) {
    // Written at once, and handed to the writer thread as the game does.
    BackgroundSaveFiles background(files);
    // The casts give the list a single element type; without them the two pointer types would not
    // deduce.
    for (SaveFiles* writer : {static_cast<SaveFiles*>(&files), static_cast<SaveFiles*>(&background)}) {
        SaveFiles::Install(writer);
        // FinishWrites ends every round with the write done, so no save arrives while an earlier
        // one is still under way and each round does the same work.
        auto save = [&](int i) {
            data->CatType.fill(i % 5);
            data->time = float(i);
            EXPECT_TRUE(SaveLoad::SaveGame(*data, StringData::Path));
            SaveLoad::FinishWrites();
        };
        for (int i = 0; i < 2; ++i) save(i);  // the file's path and buffers, once
        // Rounds 2 to 7 are measured. The last one saves a clock of 7, which is the value read
        // back from disk below.
        test::HeapUse used = test::HeapUseOf([&] {
            for (int i = 2; i < 8; ++i) save(i);
        });
        EXPECT_EQ(used.calls, 0u) << used.bytes << " bytes";
        EXPECT_EQ(Stored(StringData::Path)->time, 7);
    }
    // background is local to this test. Putting the fixture's files back keeps the installed
    // pointer from outliving it into TearDown.
    SaveFiles::Install(&files);
}

TEST_F(Boards, SecondControllerDestroysItself) {
    SaveLoadControll& first = StartUp();
    engine->PersistentRoot().CreateChild("Second").AddComponent<SaveLoadControll>();
    engine->Awaken();
    engine->Frame(0.016f);
    // The first controller keeps its place; a later one gives way instead of taking over Instance.
    EXPECT_EQ(SaveLoadControll::Instance, &first);
    EXPECT_EQ(engine->PersistentRoot().Find("Second"), nullptr);
}

}  // namespace
}  // namespace wp

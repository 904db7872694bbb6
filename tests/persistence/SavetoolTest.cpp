/*
 * Runs the built savetool program through a shell and judges it by its exit code, its output and
 * the files it leaves. The Savetool helper builds the command line and collects the result, and
 * written boards are decoded with Nrbf so that the check does not rest on the tool's own dump. The
 * exit codes expected are 0 for success, 1 for dumping a record of another class, 2 for bad
 * arguments and 4 for a folder that is locked.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "PersistenceSupport.h"
#include "persistence/Nrbf.h"

namespace wp {
namespace {

using test::Fixture;
using test::ReadBytes;
using test::TempFolder;

struct ToolRun {
    int code;
    std::string out;
};

// Runs the tool through the shell; stderr goes where err says.
ToolRun Savetool(const std::string& args, const std::string& err = "/dev/null") {
    // args reaches the shell as written, so a caller must quote values holding spaces or newlines.
    std::string cmd = std::string(WP_BINARY_DIR) + "/tools/savetool/savetool " + args + " 2>" + err;
    // -1 lies outside the 0 to 255 of real exit codes, so a tool that could not be run is not
    // mistaken for one that failed.
    ToolRun r{-1, {}};
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    // Output is read to its end first, so the tool cannot stall on a full pipe while pclose waits
    // for it.
    int status = ::pclose(p);
    // A tool ended by a signal has no exit code and is reported as -1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Single quotes keep newlines within one shell argument. The text must not contain a single quote
// itself.
std::string Q(const std::string& s) {
    return "'" + s + "'";
}

TEST(Savetool, DumpsAMonoFileAsLetters) {
    ToolRun r = Savetool("dump " + Fixture("mono-plain.nrbf"));
    EXPECT_EQ(r.code, 0);
    // Codes 0 to 5 print as Y, P, B, G, W and a dot, ten to a row. The cycle 0, 5, 3, 1, 4, 2 thus
    // reads Y.GPWB, and the second row starts at cell 10, the fifth of the cycle, with W.
    EXPECT_EQ(r.out,
              "time 42.5\n"
              "Y.GPWBY.GP\nWBY.GPWBY.\nGPWBY.GPWB\nY.GPWBY.GP\nWBY.GPWBY.\n"
              "GPWBY.GPWB\nY.GPWBY.GP\nWBY.GPWBY.\nGPWBY.GPWB\nY.GPWBY.GP\n");
    EXPECT_EQ(Savetool("dump " + Fixture("mono-other-class.nrbf")).code, 1);
}

// A game holding the folder would save over the board: the tool waits its turn
// (exit 4) in a game's folder, and reading needs no lock.
TEST(Savetool, WritingIntoAFolderAGameHoldsIsRefused) {
    TempFolder tmp;
    const std::string file = tmp.Slash() + "SaveGame1";
    const std::string board = " --time 1 --board " + std::string(100, 'G');
    ASSERT_EQ(Savetool("write " + file + board).code, 0);
    const auto before = ReadBytes(file);
    int held = ::open((tmp.Slash() + "game.lock").c_str(), O_RDWR | O_CREAT, 0600);
    // LOCK_NB makes a lock that cannot be had fail at once instead of hanging the test. The lock
    // lasts until held is closed, after which the same write succeeds.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(Savetool("write " + file + " --time 2 --board " + std::string(100, 'Y')).code, 4);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(Savetool("dump " + file).code, 0);
    ::close(held);
    EXPECT_EQ(Savetool("write " + file + board).code, 0);
}

TEST(Savetool, WritesWhatItIsGiven) {
    TempFolder tmp;
    const std::string file = tmp.Slash() + "SaveGame1";
    std::string rows;
    // Each row is the ten symbols turned by r % 3: YPBGW.6789, then PBGW.6789Y, then BGW.6789YP.
    // Cell 10 is therefore P and cell 14 the dot, so swapped rows and columns would be noticed.
    for (int r = 0; r < 10; ++r)
        rows += std::string("YPBGW.6789").substr(r % 3) + std::string("YPBGW.6789").substr(0, r % 3) + "\n";
    ASSERT_EQ(Savetool("write " + file + " --time 187.25 --board " + Q(rows)).code, 0);
    NrbfRead back = Nrbf::Read(ReadBytes(file));
    ASSERT_TRUE(back.info) << back.error;
    EXPECT_EQ(back.info->time, 187.25f);
    ASSERT_EQ(back.info->CatType.size(), 100u);
    EXPECT_EQ(back.info->CatType[0], 0);   // 'Y'
    EXPECT_EQ(back.info->CatType[9], 9);   // '9'
    EXPECT_EQ(back.info->CatType[10], 1);  // 'P', second row
    EXPECT_EQ(back.info->CatType[14], 5);  // '.'
    ToolRun dump = Savetool("dump " + file);
    EXPECT_EQ(dump.out, "time 187.25\n" + rows);

    // One line of 100 does the same.
    std::string flat(100, 'G');
    // The options come in the other order here, and the file already exists, so this also covers
    // replacing a board.
    ASSERT_EQ(Savetool("write " + file + " --board " + flat + " --time 0").code, 0);
    EXPECT_EQ(Nrbf::Read(ReadBytes(file)).info->CatType, std::vector<std::int32_t>(100, 3));
}

TEST(Savetool, BadArgumentsGiveOneLineAndExitTwo) {
    TempFolder tmp;
    const std::string err = tmp.Slash() + "err";
    const std::string f = tmp.Slash() + "f";
    const std::string board(100, 'Y');
    // Besides missing or unknown words, the cases include boards of the wrong size (3 and 14
    // cells) and one of 100 cells whose last letter has no code.
    const std::vector<std::string> cases = {"",
                                            "frobnicate",
                                            "dump",
                                            "dump a b",
                                            "write",
                                            "write " + f + " --time 1",
                                            "write " + f + " --board " + board,
                                            "write " + f + " --time x --board " + board,
                                            "write " + f + " --time 1 --board YYY",
                                            "write " + f + " --time 1 --board " + std::string(99, 'Y') + "Q",
                                            "write " + f + " --time 1 --board " + Q("YYYYYYYYYY\nYYYY\n"),
                                            "write " + f + " --time 1 --board " + board + " --extra 3"};
    for (const std::string& args : cases) {
        ToolRun r = Savetool(args, err);
        EXPECT_EQ(r.code, 2) << args;
        // The shell empties the file on each redirect, so the count covers this run alone.
        auto text = ReadBytes(err);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << args;
    }
    EXPECT_FALSE(std::filesystem::exists(f));
}

}  // namespace
}  // namespace wp

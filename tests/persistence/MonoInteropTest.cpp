// Our board files against the independent peer: Mono's BinaryFormatter must
// read what we write and we must read what it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "PersistenceSupport.h"
#include "persistence/Nrbf.h"

namespace wp {
namespace {

using test::CycleBoard;
using test::Fixture;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// The shell's own lookup decides: exit status 0 means the tool is on the path. Its output is
// discarded.
bool Have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Returns what the command prints to standard output; errors are included only if the command
// redirects them. If the pipe cannot be opened, code is left untouched, which is why callers start
// it at -1. A command ended by a signal also gives -1.
std::string Capture(const std::string& cmd, int* code) {
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = ::pclose(p);
    *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string Join(const std::vector<std::int32_t>& v) {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
    return s;
}

// What the peer prints for a DataInfo it read.
std::optional<DataInfo> ParsePeerLine(const std::string& line) {
    // A refused file is reported on a line that starts differently, and it comes back as nullopt.
    if (line.rfind("time=", 0) != 0) return std::nullopt;
    DataInfo d;
    std::istringstream in(line);
    std::string time, bits, cells, codes;
    in >> time >> bits >> cells >> codes;
    // The time is taken from its hex bits after a five-character label, not from the decimal text,
    // so that -0.0 and a NaN's payload survive. 42.5 arrives as 422a0000.
    d.time = std::bit_cast<float>(static_cast<std::uint32_t>(std::stoul(bits.substr(5), nullptr, 16)));
    std::istringstream list(codes.substr(6));
    // With nothing after the label, getline fails at once and CatType stays empty, as the board
    // without cells needs.
    for (std::string c; std::getline(list, c, ',');) d.CatType.push_back(std::stoi(c));
    return d;
}

// Plain == would call 0.0 and -0.0 equal and a NaN different from itself.
bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Compiles the C# peer once for the whole suite and runs it as a separate process for each
// request. The tests exchange files with it through their own temp folder.
class Mono : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!Have("mcs") || !Have("mono")) return;
        peerDir = new TempFolder();
        // The assembly's name is the code module our files name, so no binder is involved.
        int code = -1;
        Capture("mcs -nologo -out:" + peerDir->Slash() + "WhiskerPop.exe " + Fixture("NrbfPeer.cs") + " 2>&1",
                &code);
        // Stays empty when compilation fails, and SetUp turns that into a failure.
        if (code == 0) peer = "mono " + peerDir->Slash() + "WhiskerPop.exe";
    }
    static void TearDownTestSuite() {
        delete peerDir;
        peerDir = nullptr;
    }
    void SetUp() override {
        // Missing tools skip the test, but tools that cannot build the peer fail it. The order
        // matters, because peer is empty in both cases.
        if (!Have("mcs") || !Have("mono")) GTEST_SKIP() << "mcs and mono are not installed";
        ASSERT_FALSE(peer.empty()) << "the peer did not compile";
    }

    // Reads all files in one run, since starting mono for each would be slow. The tests expect one
    // line per file, in the order given, and exit code 0 even when a file is refused.
    std::vector<std::string> PeerRead(const std::vector<std::string>& files) {
        std::string cmd = peer + " read";
        for (auto& f : files) cmd += " " + f;
        int code = -1;
        std::istringstream out(Capture(cmd, &code));
        EXPECT_EQ(code, 0);
        std::vector<std::string> lines;
        for (std::string l; std::getline(out, l);) lines.push_back(l);
        return lines;
    }
    // For commands where only the exit code counts; the output is dropped.
    int Peer(const std::string& args) {
        int code = -1;
        Capture(peer + " " + args + " 2>&1", &code);
        return code;
    }

    static inline TempFolder* peerDir = nullptr;
    static inline std::string peer;
    TempFolder tmp;
};

TEST_F(Mono, ReadsEveryBoardWeWrite) {
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<DataInfo> boards;
    auto add = [&](std::vector<std::int32_t> cells, float time) {
        DataInfo d;
        d.CatType = std::move(cells);
        d.time = time;
        boards.push_back(std::move(d));
    };
    add(CycleBoard(100), 42.5f);
    add(std::vector<std::int32_t>(100, 0), 0.0f);
    add(std::vector<std::int32_t>(100, 5), 300.0f);
    // Codes outside 0 to 5, up to both ends of the 32-bit range, and only seven cells: the format
    // has to carry them unchanged.
    add({std::numeric_limits<std::int32_t>::min(), -1, 0, 4, 5, 6, std::numeric_limits<std::int32_t>::max()},
        -0.0f);
    add({}, 1e-45f);  // the smallest subnormal
    add(CycleBoard(100), inf);
    add(CycleBoard(100), 0.1f);
    add(CycleBoard(100), std::bit_cast<float>(0x7fc01234u));  // a NaN with a payload
    std::vector<std::string> files;
    for (std::size_t i = 0; i < boards.size(); ++i) {
        files.push_back(tmp.Slash() + "board" + std::to_string(i));
        WriteBytes(files.back(), Nrbf::Write(boards[i]));
    }
    auto lines = PeerRead(files);
    // Has to stop the test on a mismatch, as the loop indexes lines by board number.
    ASSERT_EQ(lines.size(), boards.size());
    for (std::size_t i = 0; i < boards.size(); ++i) {
        auto got = ParsePeerLine(lines[i]);
        ASSERT_TRUE(got) << lines[i];
        EXPECT_EQ(got->CatType, boards[i].CatType) << i;
        EXPECT_TRUE(SameBits(got->time, boards[i].time)) << i << ": " << lines[i].substr(0, 40);
    }
}

TEST_F(Mono, WeReadWhatItWrites) {
    struct Case {
        std::vector<std::int32_t> cells;
        // Text, because it goes onto the peer's command line; expected is the float it must parse
        // to. The last case is the largest finite float.
        const char* time;
        float expected;
    };
    const std::vector<Case> cases = {
        {CycleBoard(100), "42.5", 42.5f},
        {std::vector<std::int32_t>(100, 3), "-17.125", -17.125f},
        {{-2147483648, 2147483647, 9}, "3.4028235E+38", 3.4028235e38f},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string file = tmp.Slash() + "mono" + std::to_string(i);
        ASSERT_EQ(Peer("write " + file + " " + cases[i].time + " " + Join(cases[i].cells)), 0);
        NrbfRead r = Nrbf::Read(ReadBytes(file));
        ASSERT_TRUE(r.info) << r.error;
        EXPECT_EQ(r.info->CatType, cases[i].cells);
        EXPECT_EQ(r.info->time, cases[i].expected);
        // And for the game's own shape the bytes are ours exactly.
        EXPECT_EQ(ReadBytes(file), Nrbf::Write(*r.info));
    }
}

TEST_F(Mono, FixturesAreWhatItWritesToday) {
    for (const char* v : {"plain", "long", "short", "null-cells", "other-module", "reordered-extra",
                          "other-class", "untyped"}) {
        // The variant's name gives both file names: "long" is written to the temp folder and
        // compared with mono-long.nrbf. Comparing whole files means that a change in the peer or
        // in Mono's formatter shows up here.
        const std::string file = tmp.Slash() + v;
        ASSERT_EQ(Peer(std::string("variant ") + v + " " + file), 0) << v;
        EXPECT_EQ(ReadBytes(file), ReadBytes(Fixture(std::string("mono-") + v + ".nrbf"))) << v;
    }
}

TEST_F(Mono, RefusesWhatWeRefuse) {
    // The peer and our reader agree on the foreign class and on a damaged file.
    const std::string cut = tmp.Slash() + "cut";
    auto bytes = Nrbf::Write(DataInfo{});
    // Takes off the one-byte end record and the two bytes before it, so the stream stops inside a
    // record.
    bytes.resize(bytes.size() - 3);
    WriteBytes(cut, bytes);
    auto lines = PeerRead({Fixture("mono-other-class.nrbf"), cut});
    ASSERT_EQ(lines.size(), 2u);
    // Searching backwards from position 0 can match only at the start of the line, so this means
    // "begins with error".
    for (auto& l : lines) EXPECT_EQ(l.rfind("error", 0), 0u) << l;
    EXPECT_FALSE(Nrbf::Read(ReadBytes(Fixture("mono-other-class.nrbf"))).info);
    EXPECT_FALSE(Nrbf::Read(bytes).info);
}

}  // namespace
}  // namespace wp

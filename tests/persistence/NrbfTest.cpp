#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "HeapUse.h"
#include "PersistenceSupport.h"
#include "persistence/Nrbf.h"

namespace wp {
namespace {

// What the reader asks the heap for, to hold it to the size of its input.
std::size_t HeapBytesToRead(const std::vector<std::uint8_t>& bytes) {
    return test::HeapUseOf([&] { NrbfRead r = Nrbf::Read(bytes); }).bytes;
}

using test::CycleBoard;
using test::Fixture;
using test::ReadBytes;

// Little-endian stream builder for hand-made records.
struct Bytes {
    std::vector<std::uint8_t> b;
    Bytes& U8(int v) {
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Bytes& I32(std::int64_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(std::uint32_t(v) >> (8 * i)));
        return *this;
    }
    Bytes& F32(float f) { return I32(std::bit_cast<std::int32_t>(f)); }
    Bytes& Str(const std::string& s) {
        U8(static_cast<int>(s.size()));  // short strings only
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Header(std::int32_t root, int major = 1) { return U8(0).I32(root).I32(-1).I32(major).I32(0); }
    Bytes& Library(std::int32_t id, const std::string& name) { return U8(12).I32(id).Str(name); }
    // ClassWithMembersAndTypes "DataInfo" with CatType then time.
    Bytes& Class(std::int32_t id, std::int32_t lib, const std::string& name = "DataInfo") {
        return U8(5).I32(id).Str(name).I32(2).Str("CatType").Str("time").U8(7).U8(0).U8(8).U8(11).I32(lib);
    }
    // The stated length, when given, need not match the elements.
    Bytes& IntArray(std::int32_t id, const std::vector<std::int32_t>& v,
                    std::optional<std::int64_t> length = {}) {
        U8(15).I32(id).I32(length.value_or(std::int64_t(v.size()))).U8(8);
        for (auto x : v) I32(x);
        return *this;
    }
};

DataInfo Info(std::vector<std::int32_t> cells, float time) {
    DataInfo d;
    d.CatType = std::move(cells);
    d.time = time;
    return d;
}

TEST(Nrbf, WritesTheRecordsBinaryFormatterWrites) {
    // Same class, module and values as the peer's fixture: the bytes must be identical.
    auto ours = Nrbf::Write(Info(CycleBoard(100), 42.5f));
    EXPECT_EQ(ours, ReadBytes(Fixture("mono-plain.nrbf")));
    EXPECT_EQ(ours.size(), 547u);
}

TEST(Nrbf, RoundTripsCodesAndTime) {
    std::vector<std::int32_t> cells = CycleBoard(100);
    cells[10] = -7;
    cells[99] = 123456;
    NrbfRead r = Nrbf::Read(Nrbf::Write(Info(cells, 42.5f)));
    ASSERT_TRUE(r.info) << r.error;
    EXPECT_EQ(r.info->CatType, cells);
    EXPECT_EQ(r.info->time, 42.5f);
    EXPECT_EQ(r.storedCells, 100);
}

struct PeerCase {
    const char* file;
    bool accepted;
    int cells;  // kept
    std::int64_t stored;
    float time;
};
// The file's name as a test name: "mono-long.nrbf" is mono_long.
void PrintTo(const PeerCase& c, std::ostream* os) {
    std::string name(c.file, std::string_view(c.file).find('.'));
    std::replace(name.begin(), name.end(), '-', '_');
    *os << name;
}

class PeerFiles : public testing::TestWithParam<PeerCase> {};

TEST_P(PeerFiles, ReadAsBinaryFormatterWould) {
    const PeerCase& c = GetParam();
    NrbfRead r = Nrbf::Read(ReadBytes(Fixture(c.file)));
    ASSERT_EQ(r.info.has_value(), c.accepted) << r.error;
    if (!c.accepted) {
        EXPECT_FALSE(r.error.empty());
        return;
    }
    EXPECT_EQ(r.info->CatType, CycleBoard(c.cells));
    EXPECT_EQ(r.storedCells, c.stored);
    EXPECT_EQ(r.info->time, c.time);
}

INSTANTIATE_TEST_SUITE_P(Mono, PeerFiles,
                         testing::Values(PeerCase{"mono-plain.nrbf", true, 100, 100, 42.5f},
                                         // longer arrays keep their first 100 cells
                                         PeerCase{"mono-long.nrbf", true, 100, 150, 7.0f},
                                         PeerCase{"mono-short.nrbf", true, 7, 7, 1.25f},
                                         PeerCase{"mono-other-module.nrbf", true, 100, 100, 42.5f},
                                         // members by name, extra ones (string, int, string array) skipped
                                         PeerCase{"mono-reordered-extra.nrbf", true, 100, 100, 42.5f},
                                         // class record without member types, the float raw
                                         PeerCase{"mono-untyped.nrbf", true, 100, 100, 42.5f},
                                         PeerCase{"mono-null-cells.nrbf", false, 0, 0, 0},
                                         PeerCase{"mono-other-class.nrbf", false, 0, 0, 0}),
                         testing::PrintToStringParamName());

TEST(Nrbf, ResolvesReferencesByIdWhateverTheIds) {
    auto cells = CycleBoard(100);
    Bytes s;
    s.Header(7).Library(42, "Anything").Class(7, 42).U8(9).I32(1000).F32(9.75f).IntArray(1000, cells).U8(11);
    NrbfRead r = Nrbf::Read(s.b);
    ASSERT_TRUE(r.info) << r.error;
    EXPECT_EQ(r.info->CatType, cells);
    EXPECT_EQ(r.info->time, 9.75f);
}

TEST(Nrbf, AcceptsTheArrayInlineAndRepeatedClassMetadata) {
    // A second DataInfo reusing the first one's metadata (ClassWithId) is the root.
    Bytes s;
    s.Header(5).Library(2, "M").Class(1, 2).IntArray(3, {1, 1}).F32(1);
    s.U8(1).I32(5).I32(1).IntArray(6, {2, 2, 2}).F32(2.5f).U8(11);
    NrbfRead r = Nrbf::Read(s.b);
    ASSERT_TRUE(r.info) << r.error;
    EXPECT_EQ(r.info->CatType, (std::vector<std::int32_t>{2, 2, 2}));
    EXPECT_EQ(r.info->time, 2.5f);
}

// Classes defined inside a member value grow the class table while the
// member loop of the outer class still runs (found by fuzzing: the loop read
// its class through a reference the growth had freed).
TEST(Nrbf, ReadsClassesWrittenInPlaceOfMemberValues) {
    NrbfRead r = Nrbf::Read(ReadBytes(Fixture("nested-class-in-member.nrbf")));
    ASSERT_TRUE(r.info) << r.error;
    EXPECT_EQ(r.info->CatType, CycleBoard(100));
    EXPECT_EQ(r.info->time, 42.5f);

    // Many of them, so the table moves several times with the loop halfway through.
    constexpr int kExtras = 40;
    Bytes s;
    s.Header(1).Library(2, "M").U8(5).I32(1).Str("DataInfo").I32(kExtras + 2);
    for (int i = 0; i < kExtras; ++i) s.Str("extra" + std::to_string(i));
    s.Str("CatType").Str("time");
    for (int i = 0; i < kExtras; ++i) s.U8(2);
    s.U8(7).U8(0).U8(8).U8(11).I32(2);
    for (int i = 0; i < kExtras; ++i) s.U8(5).I32(100 + i).Str("Extra" + std::to_string(i)).I32(0).I32(2);
    s.U8(9).I32(3).F32(3.5f).IntArray(3, {4, 4}).U8(11);
    r = Nrbf::Read(s.b);
    ASSERT_TRUE(r.info) << r.error;
    EXPECT_EQ(r.info->CatType, (std::vector<std::int32_t>{4, 4}));
    EXPECT_EQ(r.info->time, 3.5f);
}

TEST(Nrbf, IgnoresBytesAfterTheMessageEnd) {
    auto bytes = ReadBytes(Fixture("mono-plain.nrbf"));
    bytes.insert(bytes.end(), {0xde, 0xad, 0xbe, 0xef});
    EXPECT_TRUE(Nrbf::Read(bytes).info);
}

TEST(Nrbf, EveryCutOfAValidFileIsRefused) {
    const auto whole = ReadBytes(Fixture("mono-reordered-extra.nrbf"));
    for (std::size_t n = 0; n < whole.size(); ++n) {
        std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + n);
        EXPECT_FALSE(Nrbf::Read(cut).info) << "cut at " << n;
    }
}

TEST(Nrbf, DamagedBytesNeverCrash) {
    // Each byte replaced by a few telling values: whatever comes out, it is a
    // record or nothing (the sanitizer build checks the "never crash" half).
    const auto whole = ReadBytes(Fixture("mono-reordered-extra.nrbf"));
    int accepted = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        for (std::uint8_t v : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
            auto bytes = whole;
            bytes[i] = v;
            NrbfRead r = Nrbf::Read(bytes);
            if (r.info) {
                ++accepted;
                EXPECT_LE(r.info->CatType.size(), Nrbf::kMaxCells);
            } else {
                EXPECT_FALSE(r.error.empty());
            }
        }
    }
    EXPECT_GT(accepted, 0);  // changed cell values and strings still read
}

struct Damaged {
    const char* what;
    std::vector<std::uint8_t> bytes;
};

std::vector<Damaged> DamagedCases() {
    auto cells = CycleBoard(100);
    auto valid = [&](Bytes s) { return s.Class(1, 2).U8(9).I32(3).F32(1).IntArray(3, cells).U8(11).b; };
    auto head = [] { return Bytes().Header(1).Library(2, "M"); };
    std::string text = "CatType=0,5,3\ntime=42.5\n";
    return {
        {"empty", {}},
        {"text", std::vector<std::uint8_t>(text.begin(), text.end())},
        {"header only", Bytes().Header(1).b},
        {"version 2.0", valid(Bytes().Header(1, 2).Library(2, "M"))},
        {"no message end",
         [&] {
             auto b = valid(head());
             b.pop_back();
             return b;
         }()},
        {"array longer than its bytes",
         head().Class(1, 2).U8(9).I32(3).F32(1).IntArray(3, cells, 101).U8(11).b},
        {"array claims 2^31-1 cells", head().Class(1, 2).U8(9).I32(3).F32(1).IntArray(3, {}, 0x7fffffff).b},
        {"negative array length", head().Class(1, 2).U8(9).I32(3).F32(1).IntArray(3, {}, -1).U8(11).b},
        // found by fuzzing: the element count overflowed and came out negative, so no element was read
        {"array dimensions multiplying past 64 bits", ReadBytes(Fixture("array-size-overflow.nrbf"))},
        {"library name longer than the file", Bytes().Header(1).U8(12).I32(2).U8(0xff).U8(0xff).U8(0x7f).b},
        {"string length over five bytes",
         Bytes().Header(1).U8(12).I32(2).U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(0x7f).b},
        {"member count 2^31-1", head().U8(5).I32(1).Str("DataInfo").I32(0x7fffffff).Str("CatType").b},
        {"class of an unknown library", valid(Bytes().Header(1).Library(9, "M"))},
        {"reference to a missing object", head().Class(1, 2).U8(9).I32(4).F32(1).IntArray(3, cells).U8(11).b},
        {"cells of the wrong type", head()
                                        .Class(1, 2)
                                        .U8(9)
                                        .I32(3)
                                        .F32(1)
                                        .U8(15)
                                        .I32(3)
                                        .I32(2)
                                        .U8(9)
                                        .I32(0)
                                        .I32(0)
                                        .I32(0)
                                        .I32(0)
                                        .U8(11)
                                        .b},
        {"root is the array", valid(Bytes().Header(3).Library(2, "M"))},
        {"root missing", valid(Bytes().Header(8).Library(2, "M"))},
        {"object id used twice", head().Class(1, 2).U8(9).I32(1).F32(1).IntArray(1, cells).U8(11).b},
        {"another class", head().Class(1, 2, "DataInfoV2").U8(9).I32(3).F32(1).IntArray(3, cells).U8(11).b},
        {"untyped members of another class",
         head().U8(3).I32(1).Str("Other").I32(1).Str("time").I32(2).F32(1).U8(11).b},
        {"untyped DataInfo with a member it does not have",
         head().U8(3).I32(1).Str("DataInfo").I32(1).Str("level").I32(2).I32(3).U8(11).b},
        {"unknown record type", head().U8(0x2a).U8(11).b},
        {"method call record", head().U8(21).I32(0).U8(11).b},
        {"null run past the array", head().U8(16).I32(4).I32(2).U8(13).U8(3).U8(11).b},
        {"objects nested past the limit",
         [&] {
             Bytes s = head();
             // Each object's only member holds the next one inline.
             s.U8(5).I32(1).Str("Box").I32(1).Str("next").U8(2).I32(2);
             for (int id = 2; id < 200; ++id) s.U8(1).I32(id).I32(1);
             return s.U8(10).U8(11).b;
         }()},
    };
}

TEST(Nrbf, RefusesDamagedAndForeignStreams) {
    for (const Damaged& c : DamagedCases()) {
        NrbfRead r = Nrbf::Read(c.bytes);
        EXPECT_FALSE(r.info) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
}

TEST(Nrbf, AsksTheHeapForNoMoreThanTheBytesJustify) {
    // Lengths that claim gigabytes must not be believed: what the reader
    // allocates stays within a small multiple of what it was given.
    auto budget = [](std::size_t n) { return 4096 + 64 * n; };
    for (const Damaged& c : DamagedCases()) EXPECT_LE(HeapBytesToRead(c.bytes), budget(c.bytes.size())) << c.what;
    for (const char* f : {"mono-plain.nrbf", "mono-long.nrbf", "mono-reordered-extra.nrbf"}) {
        auto bytes = ReadBytes(Fixture(f));
        std::size_t used = HeapBytesToRead(bytes);
        EXPECT_GT(used, 0u) << f;  // the count does see the reader
        EXPECT_LE(used, budget(bytes.size())) << f;
    }
}

}  // namespace
}  // namespace wp

/*
 * Checks that a process-wide integer store works in memory with no backend installed, forwards to
 * a backend when one is, and stops its counters at the int limits. The store's state is static and
 * outlives a test, so each test first installs what it needs, and at the end clears the values or
 * takes its backend out again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "engine/PreferenceStore.h"

namespace wp {
namespace {

class RecordingBackend : public PreferenceBackend {
  public:
    bool HasKey(std::string_view key) override { return values.count(std::string(key)) > 0; }
    // The HasKey test comes first because operator[] on a map inserts a missing key, so a mere
    // read would make HasKey true afterwards.
    int GetInt(std::string_view key) override { return HasKey(key) ? values[std::string(key)] : 0; }
    void SetInt(std::string_view key, int value) override { values[std::string(key)] = value; }
    void DeleteAll() override { values.clear(); }
    void Commit() override { ++commits; }
    std::map<std::string, int> values;
    int commits = 0;
};

TEST(PreferenceStore, WithoutABackendKeepsValuesInProcess) {
    PreferenceStore::Install(nullptr);
    PreferenceStore::DeleteAll();
    EXPECT_EQ(PreferenceStore::GetInt("COIN"), 0);
    PreferenceStore::SetInt("COIN", 12);
    PreferenceStore::SetInt("catpaw", 1);
    PreferenceStore::Commit();
    EXPECT_EQ(PreferenceStore::GetInt("COIN"), 12);
    EXPECT_FALSE(PreferenceStore::HasKey("CATPAW"));
    PreferenceStore::DeleteAll();
    EXPECT_FALSE(PreferenceStore::HasKey("COIN"));
}

TEST(PreferenceStore, ForwardsEverythingToTheInstalledBackend) {
    RecordingBackend backend;
    backend.values["MODE"] = 1;
    PreferenceStore::Install(&backend);
    EXPECT_EQ(PreferenceStore::Backend(), &backend);
    EXPECT_TRUE(PreferenceStore::HasKey("MODE"));
    PreferenceStore::SetInt("COIN", 3);
    PreferenceStore::Commit();
    EXPECT_EQ(backend.values["COIN"], 3);
    EXPECT_EQ(backend.commits, 1);
    PreferenceStore::DeleteAll();
    EXPECT_TRUE(backend.values.empty());
    // The backend is a local of this test, so the store must drop its pointer before the test
    // returns.
    PreferenceStore::Install(nullptr);
    EXPECT_EQ(PreferenceStore::Backend(), nullptr);
    EXPECT_FALSE(PreferenceStore::HasKey("MODE"));
}

TEST(PreferenceStore, CountersStopAtTheEndsInsteadOfWrapping) {
    PreferenceStore::Install(nullptr);
    struct Case {
        int start, delta, expected;
    };
    // 2147483640 + 20 would be 13 past INT_MAX, and INT_MIN + 1 - 5 would be 4 below INT_MIN; both
    // stop at the limit.
    for (const Case& c : {Case{2147483640, 20, INT_MAX}, Case{INT_MAX, 1, INT_MAX}, Case{100, 20, 120},
                          Case{INT_MIN + 1, -5, INT_MIN}, Case{-3, 5, 2}}) {
        PreferenceStore::SetInt("SCORETARGET", c.start);
        EXPECT_EQ(PreferenceStore::AddInt("SCORETARGET", c.delta), c.expected) << c.start << " + " << c.delta;
        EXPECT_EQ(PreferenceStore::GetInt("SCORETARGET"), c.expected);
    }
    PreferenceStore::DeleteAll();
}

}  // namespace
}  // namespace wp

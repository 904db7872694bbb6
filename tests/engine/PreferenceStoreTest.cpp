#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "engine/PreferenceStore.h"

namespace wp {
namespace {

class RecordingBackend : public PreferenceBackend {
  public:
    bool HasKey(std::string_view key) override { return values.count(std::string(key)) > 0; }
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
    PreferenceStore::Install(nullptr);
    EXPECT_EQ(PreferenceStore::Backend(), nullptr);
    EXPECT_FALSE(PreferenceStore::HasKey("MODE"));
}

// Frames at 60 a second; each writes some keys, then the loop's end of frame.
struct Frame {
    std::vector<const char*> writes;
    bool urgent = false;
};

int CommitsOver(const std::vector<Frame>& frames) {
    PreferenceStore::EndFrame(-1, false);  // what earlier tests wrote goes to the in-process store
    RecordingBackend backend;
    PreferenceStore::Install(&backend);
    double t = 0;
    for (const Frame& f : frames) {
        for (const char* key : f.writes) PreferenceStore::SetInt(key, 1);
        PreferenceStore::EndFrame(t += 1.0 / 60, f.urgent);
    }
    PreferenceStore::Install(nullptr);
    return backend.commits;
}

std::vector<Frame> Counting(int frames) {
    return std::vector<Frame>(frames, Frame{{"SCORE", "HIGHSCORE"}});
}

TEST(PreferenceStore, CountingCommitsEveryTenthOfASecondAndEverythingElseAtOnce) {
    auto then = [](std::vector<Frame> a, const std::vector<Frame>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        int commits;
    } cases[] = {
        {"nothing written", std::vector<Frame>(30), 0},
        // the first frame of a run, then every sixth frame (0.1 s)
        {"a second of counting", Counting(60), 1 + 9},
        {"the run's end commits at once", then(Counting(3), {Frame{}}), 2},
        {"a purchase mid-run", then(Counting(2), {Frame{{"SCORE", "HIGHSCORE", "COIN"}}}), 2},
        {"an urgent frame mid-run", then(Counting(2), {Frame{{"SCORE"}, true}}), 2},
        {"one write a frame, key after key", {Frame{{"COIN"}}, Frame{{"PAWITEM"}}, Frame{{"BOMBITEM"}}}, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(CommitsOver(c.frames), c.commits) << c.what;
}

TEST(PreferenceStore, CountersStopAtTheEndsInsteadOfWrapping) {
    PreferenceStore::Install(nullptr);
    struct Case {
        int start, delta, expected;
    };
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

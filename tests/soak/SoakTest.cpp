// The game played for many levels in each mode by the autoplay player, every
// frame checked by the SoakChecker, resident memory watched level by level.
//
// WP_SOAK_LEVELS sets the boards per mode (default 20; scripts/soak.sh runs 1000).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/SoakRun.h"

namespace wp {
namespace {

int Levels() {
    const char* v = std::getenv("WP_SOAK_LEVELS");
    int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 20;
}

// Resident memory may still move a little after the warm-up: allocator arenas,
// SQLite's page cache filling up to its bound. A leak of a cell's worth per
// level shows well above this over a long run.
constexpr std::uint64_t kRssSlack = 4u << 20;

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, PlaysLevelAfterLevelWithEveryInvariantHolding) {
    SoakOptions o;
    o.mode = GetParam();
    o.levels = Levels();
    o.seed = 11 + static_cast<std::uint64_t>(o.mode);
    SoakResult r = RunSoak(o);
    std::printf("soak %s mode: %s\n", o.mode ? "time" : "score", r.Summary().c_str());
    for (const auto& [line, count] : r.errorLines) std::printf("  error line x%d: %s\n", count, line.c_str());
    std::fflush(stdout);

    EXPECT_FALSE(r.stuck);
    EXPECT_EQ(r.levels, o.levels);
    EXPECT_EQ(r.tally.wins + r.tally.losses, o.levels);
    EXPECT_LE(r.tally.revives, r.tally.losses);
    EXPECT_EQ(r.violationCount, 0u) << r.violations;
    EXPECT_GT(r.rssWarm, 0u);
    EXPECT_LE(r.rssPeak, r.rssWarm + kRssSlack) << "resident memory grew after the warm-up: " << r.Summary();
}

INSTANTIATE_TEST_SUITE_P(Modes, Soak, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param ? "Time" : "Score"; });

}  // namespace
}  // namespace wp

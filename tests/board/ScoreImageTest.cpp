/*
 * Checks how a number is split into the digits that a score picture shows, including zero,
 * negative numbers and both ends of the int range.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "board/ScoreImage.h"

namespace wp {
namespace {

// Zero gives no digits at all, not a single 0. INT_MIN has no positive counterpart in an int, so
// it is a case that negating first could not handle.
TEST(ScoreImage, CheckNumberGivesTheDigitsLowestFirst) {
    const std::pair<int, std::vector<int>> cases[] = {
        {0, {}},
        {7, {7}},
        {420, {0, 2, 4}},
        {-35, {-5, -3}},  // truncating division keeps the sign on every digit
        {INT_MAX, {7, 4, 6, 3, 8, 4, 7, 4, 1, 2}},
        {INT_MIN, {-8, -4, -6, -3, -8, -4, -7, -4, -1, -2}},
    };
    for (const auto& [number, digits] : cases) EXPECT_EQ(ScoreImage::CheckNumber(number), digits) << number;
}

}  // namespace
}  // namespace wp

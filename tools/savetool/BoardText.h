#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

// Boards as text, one character per cell: Y P B G W for the five colours
// (codes 0 to 4), '.' for an empty cell (5), other codes 6 to 9 as digits.
class BoardText {
  public:
    static constexpr int kColumns = 10;
    static constexpr int kRows = 10;

    static char CellChar(std::int32_t code);  // '?' for a code no single character shows
    // 100 characters, or 10 lines of 10; nothing (with a reason) for anything else.
    static std::optional<std::vector<std::int32_t>> Parse(std::string_view text, std::string* error);
    // Rows of 10, each ending in a newline; codes shown as '?' are listed after the grid.
    static std::string Grid(const std::vector<std::int32_t>& codes);
};

}  // namespace wp

/*
 * Converts boards between text and lists of cell codes. Parsing first reduces either accepted
 * layout to one row-by-row string and then turns each character into a code, while printing maps
 * each code back to a character. Both directions share one letter table in which a letter's
 * position is its code, so reordering it changes what existing texts mean.
 */
#include "BoardText.h"

#include "board/BoardLetters.h"

namespace wp {

namespace {
constexpr std::string_view kLetters = kCellLetters;

// Digits are taken as the code itself, so '0' and 'Y' both give 0. Lower case is raised first: 'w'
// becomes 'W' and gives 4.
std::optional<std::int32_t> CodeOf(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    auto at = kLetters.find(ch);
    if (at == std::string_view::npos) return std::nullopt;
    return static_cast<std::int32_t>(at);
}
}  // namespace

char BoardText::CellChar(std::int32_t code) {
    // Letters go before digits: 3 gives 'G', 7 lies past the table and gives '7', and 12 or -1
    // gives '?'.
    if (code >= 0 && code < static_cast<std::int32_t>(kLetters.size())) return kLetters[code];
    if (code >= 0 && code <= 9) return static_cast<char>('0' + code);
    return '?';
}

std::optional<std::vector<std::int32_t>> BoardText::Parse(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::string cells;
    if (text.find('\n') != std::string_view::npos) {
        // Only one final newline is dropped; otherwise it would count as an empty eleventh line.
        if (text.back() == '\n') text.remove_suffix(1);
        int lines = 0;
        for (std::size_t start = 0; start <= text.size(); ++lines) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            // Accepts text with Windows line ends, whose '\r' would otherwise count as an eleventh
            // cell.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (line.size() != kColumns)
                return fail("line " + std::to_string(lines + 1) + " has " + std::to_string(line.size()) +
                            " cells, not " + std::to_string(kColumns));
            cells.append(line);
            start = end + 1;
        }
        if (lines != kRows) return fail(std::to_string(lines) + " lines, not " + std::to_string(kRows));
    } else {
        cells = text;
        if (cells.size() != kRows * kColumns)
            return fail(std::to_string(cells.size()) + " cells, not " + std::to_string(kRows * kColumns));
    }
    std::vector<std::int32_t> codes;
    codes.reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        auto code = CodeOf(cells[i]);
        if (!code)
            return fail(std::string("cell ") + std::to_string(i) + " is '" + cells[i] +
                        "', not one of YPBGW. or 0-9");
        codes.push_back(*code);
    }
    return codes;
}

std::string BoardText::Grid(const std::vector<std::int32_t>& codes) {
    std::string out, odd;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        out.push_back(CellChar(codes[i]));
        // The second condition closes a short last row: 15 codes print as rows of 10 and 5.
        if (i % kColumns == kColumns - 1 || i + 1 == codes.size()) out.push_back('\n');
        if (CellChar(codes[i]) == '?')
            odd += "cell " + std::to_string(i) + ": " + std::to_string(codes[i]) + "\n";
    }
    return out + odd;
}

}  // namespace wp

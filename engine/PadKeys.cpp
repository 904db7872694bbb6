/*
 * Translates device key names into PadKey values through two fixed tables, and direction keys into
 * grid steps. An unknown name, or a key that is no direction, gives nullopt, so callers must check
 * before using the result.
 */
#include "engine/PadKeys.h"

#include <algorithm>
#include <cctype>

namespace wp {

namespace {

struct Name {
    std::string_view name;
    PadKey key;
};

// Names here and in the controller table must be lower case, since Look lowers only the name it is
// given.
constexpr Name kKeyboard[] = {
    {"up", PadKey::Up},
    {"down", PadKey::Down},
    {"left", PadKey::Left},
    {"right", PadKey::Right},
    {"return", PadKey::Confirm},
    {"enter", PadKey::Confirm},
    {"keypad enter", PadKey::Confirm},
    {"space", PadKey::Confirm},
    {"escape", PadKey::Back},
    {"1", PadKey::Item1},
    {"2", PadKey::Item2},
    {"3", PadKey::Item3},
    {"4", PadKey::Item4},
};

constexpr Name kController[] = {
    {"dpup", PadKey::Up},
    {"dpdown", PadKey::Down},
    {"dpleft", PadKey::Left},
    {"dpright", PadKey::Right},
    {"a", PadKey::Confirm},
    {"b", PadKey::Back},
    {"start", PadKey::Pause},
    {"leftshoulder", PadKey::PrevItem},
    {"rightshoulder", PadKey::NextItem},
};

template <std::size_t N>
std::optional<PadKey> Look(const Name (&table)[N], std::string_view name) {
    auto same = [name](const Name& n) {
        // Given both ends, std::equal also compares lengths, so "upper" does not match "up". The
        // cast matters because tolower is undefined for negative char values.
        return std::equal(name.begin(), name.end(), n.name.begin(), n.name.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    const Name* hit = std::find_if(std::begin(table), std::end(table), same);
    if (hit == std::end(table)) return std::nullopt;
    return hit->key;
}

}  // namespace

std::optional<PadKey> KeyboardKey(std::string_view name) {
    return Look(kKeyboard, name);
}

std::optional<PadKey> ControllerButton(std::string_view name) {
    return Look(kController, name);
}

std::optional<GridStep> StepOf(PadKey key) {
    switch (key) {
        case PadKey::Up:
            // Rows grow downwards, so up is row -1, the opposite sign to the y-up directions
            // FocusRing::Move takes.
            return GridStep{-1, 0};
        case PadKey::Down:
            return GridStep{1, 0};
        case PadKey::Left:
            return GridStep{0, -1};
        case PadKey::Right:
            return GridStep{0, 1};
        default:
            return std::nullopt;
    }
}

}  // namespace wp

#pragma once

#include <string_view>

namespace wp {

// Every preference key, pool name and board file name the game uses. Code
// elsewhere takes names from here and never spells them out itself.
struct StringData {
    static constexpr std::string_view SOUND = "SOUND";
    static constexpr std::string_view COIN = "COIN";
    static constexpr std::string_view CURRENT = "CURRENT";
    static constexpr std::string_view SCOREUSE = "SCORETARGET";  // the key predates the field's name
    static constexpr std::string_view SCOREUSETIME = "SCOREUSETIME";
    static constexpr std::string_view PAWITEM = "PAWITEM";
    static constexpr std::string_view RERANGEITEM = "RERANGEITEM";
    static constexpr std::string_view RAINBOWITEM = "RAINBOWITEM";
    static constexpr std::string_view BOMBITEM = "BOMBITEM";
    static constexpr std::string_view MODE = "MODE";
    static constexpr std::string_view HIGHSCORE = "HIGHSCORE";
    static constexpr std::string_view HIGHSCORETIME = "HIGHSCORETIME";
    // A best score reported to its leaderboard and not yet taken by the game
    // services (0 when none waits); sent again at the next sign-in.
    static constexpr std::string_view POSTSCORE = "POSTSCORE";
    static constexpr std::string_view POSTSCORETIME = "POSTSCORETIME";
    // Pool and effect names, not keys.
    static constexpr std::string_view CAT = "CAT";
    static constexpr std::string_view BOMB = "BOMB";
    static constexpr std::string_view CATRAINBOW = "CATRAINBOW";
    static constexpr std::string_view CATRAINBOWBUTTON = "CATSKILLBUTTON";
    static constexpr std::string_view CATPAW = "CATPAW";
    static constexpr std::string_view CONTINUE = "CONTINUE";
    // Saved board files, one per mode.
    static constexpr std::string_view Path = "SaveGame1";
    static constexpr std::string_view PathTime = "SaveGameTime1";
    static constexpr std::string_view DAY = "DAY";
    static constexpr std::string_view WHEEL = "WHEEL";
    static constexpr std::string_view NEXT = "NEXT";
};

}  // namespace wp

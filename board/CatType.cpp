/*
 * Maps a cat type to its enumerator's name as a view of a string literal, so the result never
 * dangles. A value outside the enumeration gives an empty view.
 */
#include "board/CatType.h"

namespace wp {

std::string_view TypeName(CatType::Type type) {
    switch (type) {
        case CatType::CATYELLOW:
            return "CATYELLOW";
        case CatType::CATPURPLE:
            return "CATPURPLE";
        case CatType::CATRAINBOW:
            return "CATRAINBOW";
        case CatType::CATBLUE:
            return "CATBLUE";
        case CatType::CATGREEN:
            return "CATGREEN";
        case CatType::CATWHITE:
            return "CATWHITE";
        case CatType::CATEMPTY:
            return "CATEMPTY";
    }
    return "";
}

}  // namespace wp

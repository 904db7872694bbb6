#include "board/ScoreImage.h"

#include <array>

#include "engine/Element.h"

namespace wp {

std::vector<int> ScoreImage::CheckNumber(int number) {
    std::vector<int> digits;
    if (number == 0) return digits;
    for (;;) {
        digits.push_back(number % 10);
        if (number >= -9 && number <= 9) break;
        number /= 10;
    }
    return digits;
}

const Sprite* ScoreImage::GetSprite(int number) const {
    return (number >= 1 && number <= 9) ? SpNumber[number] : SpNumber[0];
}

void ScoreImage::ScoreInIt(int number) {
    // CheckNumber's digits, without a list from the heap for every floating number.
    std::array<int, 12> d{};
    std::size_t count = 0;
    for (int n = number; n != 0 && count < d.size(); n /= 10) {
        d[count++] = n % 10;
        if (n >= -9 && n <= 9) break;
    }
    for (std::size_t i = 0; i < imgScore.size(); ++i) {
        Element* place = imgScore[i];
        if (!place) continue;
        if (i < count) {
            if (auto* img = place->image()) img->sprite = GetSprite(d[i]);
            place->SetActive(true);
        } else {
            place->SetActive(false);
        }
    }
}

}  // namespace wp

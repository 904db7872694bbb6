#include "board/ScoreImage.h"

#include <array>

#include "engine/Element.h"

namespace wp {

namespace {

// The digits in place: a floating number takes no list from the heap. An int
// has at most ten decimal digits.
struct Digits {
    std::array<int, 10> d{};
    std::size_t count = 0;
};

Digits DigitsOf(int number) {
    Digits out;
    if (number == 0) return out;
    for (;;) {
        out.d[out.count++] = number % 10;
        if (number >= -9 && number <= 9) break;
        number /= 10;
    }
    return out;
}

}  // namespace

std::vector<int> ScoreImage::CheckNumber(int number) {
    const Digits digits = DigitsOf(number);
    return {digits.d.begin(), digits.d.begin() + digits.count};
}

const Sprite* ScoreImage::GetSprite(int number) const {
    return (number >= 1 && number <= 9) ? SpNumber[number] : SpNumber[0];
}

void ScoreImage::ScoreInIt(int number) {
    const Digits digits = DigitsOf(number);
    for (std::size_t i = 0; i < imgScore.size(); ++i) {
        Element* place = imgScore[i];
        if (!place) continue;
        if (i < digits.count) {
            if (auto* img = place->GetImage()) img->sprite = GetSprite(digits.d[i]);
            place->SetActive(true);
        } else {
            place->SetActive(false);
        }
    }
}

}  // namespace wp

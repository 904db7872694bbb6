#include "board/ScoreImage.h"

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
    std::vector<int> d = CheckNumber(number);
    for (std::size_t i = 0; i < imgScore.size(); ++i) {
        Element* place = imgScore[i];
        if (!place) continue;
        if (i < d.size()) {
            if (auto* img = place->image()) img->sprite = GetSprite(d[i]);
            place->SetActive(true);
        } else {
            place->SetActive(false);
        }
    }
}

}  // namespace wp

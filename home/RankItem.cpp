/*
 * Copies one leaderboard entry into its row's labels and image, skipping whatever the scene left
 * unwired.
 */
#include "home/RankItem.h"

#include "engine/Element.h"
#include "engine/Log.h"

namespace wp {

void RankItem::GetRankItem(std::int32_t rank, std::int64_t score, std::string name,
                           std::shared_ptr<const Sprite> picture) {
    Log::Info("====================" + (picture ? picture->name : std::string("Texture null")));
    if (txtScoreUse && txtScoreUse->GetText()) txtScoreUse->GetText()->text = std::to_string(score);
    if (txtNameUse && txtNameUse->GetText()) txtNameUse->GetText()->text = std::move(name);
    // Stored first, since the image takes only a raw pointer: picture_ is what keeps that sprite
    // alive until the next call.
    picture_ = std::move(picture);
    if (Image* img = imgProfile ? imgProfile->GetImage() : nullptr) {
        img->sprite = picture_.get();
        img->enabled = picture_ != nullptr;  // an empty image, not a blank square
    }
}

}  // namespace wp

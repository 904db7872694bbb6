#include "home/RankItem.h"

#include "engine/Element.h"
#include "engine/Log.h"

namespace wp {

void RankItem::GetRankItem(std::int32_t rank, std::int64_t score, std::string name,
                           std::shared_ptr<const Sprite> picture) {
    Log::Info("====================" + (picture ? picture->name : std::string("Texture null")));
    if (txtScoreUse && txtScoreUse->text()) txtScoreUse->text()->text = std::to_string(score);
    if (txtNameUse && txtNameUse->text()) txtNameUse->text()->text = std::move(name);
    picture_ = std::move(picture);
    if (imgProfile && imgProfile->image()) imgProfile->image()->sprite = picture_.get();
}

}  // namespace wp

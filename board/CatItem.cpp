/*
 * Changes a cell's kind, face and colour, and plays its two short animations. Setting a kind and
 * drawing it are separate steps: TakeKind leaves the shown sprite alone until CatNomarl or
 * CatSmile runs, and Vacate leaves the colour.
 */
#include "board/CatItem.h"

#include "board/BoardPace.h"
#include "engine/Element.h"
#include "engine/Engine.h"

namespace wp {

void CatItem::CatSmile() {
    if (auto* img = GetElement().GetImage()) img->sprite = cat.CatSmile;
}

void CatItem::CatNomarl() {
    if (auto* img = GetElement().GetImage()) img->sprite = cat.CatNormal;
}

void CatItem::TakeKind(const CatType& kind) {
    cat.typeCat = kind.typeCat;
    cat.CatNormal = kind.CatNormal;
    cat.CatSmile = kind.CatSmile;
}

void CatItem::Vacate() {
    cat.typeCat = CatType::CATEMPTY;
    checkCat = false;
}

void CatItem::BecomeEmpty() {
    if (auto* img = GetElement().GetImage()) img->color = Color::Clear();
    Vacate();
}

void CatItem::Squash() {
    if (GetEngine().ReducedMotion()) return;
    Element& e = GetElement();
    auto& tw = GetEngine().Tweens();
    // One half lasts 0.05 s, or about 0.033 s in fast play, so the whole squash takes 0.1 or 0.067
    // s.
    const float half = BoardPace::Of(0.05f);  // the squash fits in its cat's pop
    tw.Scale(e, Vec3{1.22f, 0.8f, 1}, half).SetEase(Ease::OutQuad).OnComplete([&e, half] {
        e.GetEngine().Tweens().Scale(e, Vec3{1, 1, 1}, half).SetEase(Ease::OutQuad);
    });
}

void CatItem::Wiggle() {
    if (GetEngine().ReducedMotion()) return;  // the no-match sound is answer enough
    Element& e = GetElement();
    // A second wiggle would set rival tweens on the same rotation.
    if (e.rotation != 0) return;  // still wiggling from the last tap
    auto& tw = GetEngine().Tweens();
    tw.Rotate(e, 12, 0.05f).SetEase(Ease::OutQuad).OnComplete([&e] {
        e.GetEngine().Tweens().Rotate(e, -12, 0.1f).SetEase(Ease::OutQuad).OnComplete([&e] {
            e.GetEngine().Tweens().Rotate(e, 0, 0.05f).SetEase(Ease::OutQuad);
        });
    });
}

}  // namespace wp

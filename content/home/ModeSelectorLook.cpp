/*
 * Polls the animator's OPEN flag, refreshing label and tints every time but starting scale tweens
 * only when the flag changes. A MODE preference of zero means classic, any other value time mode.
 */
#include "content/home/ModeSelectorLook.h"

#include "engine/Components.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Translations.h"
#include "persistence/StringData.h"

namespace wp {

void ModeSelectorLook::Update() {
    if (!animator) return;
    const bool open = animator->GetBool("OPEN");
    RefreshLabel();
    MarkCurrent();
    // shown_ lets the first pass through even when closed matches open_'s initial value, so the
    // starting state is applied too.
    if (shown_ && open == open_) return;
    shown_ = true;
    open_ = open;
    TweenManager& tw = GetEngine().Tweens();
    tw.Kill(*button);
    tw.Kill(*choices);
    if (open) {
        choices->SetActive(true);
        tw.Scale(*choices, 1.0f, 0.28f).SetEase(Ease::OutBack);
        tw.Scale(*button, 0.0f, 0.15f).SetEase(Ease::OutQuad);
    } else {
        Element* c = choices;
        // The choices are deactivated only once folded, or the shrinking would not be seen.
        tw.Scale(*choices, 0.0f, 0.18f).SetEase(Ease::OutQuad).OnComplete([c] { c->SetActive(false); });
        tw.Scale(*button, 1.0f, 0.28f).SetEase(Ease::OutBack);
    }
}

void ModeSelectorLook::MarkCurrent() {
    const bool timeMode = PreferenceStore::GetInt(StringData::MODE) != 0;
    if (score && score->GetImage()) score->GetImage()->color = timeMode ? kOtherChoice : Color::White();
    if (time && time->GetImage()) time->GetImage()->color = timeMode ? Color::White() : kOtherChoice;
}

void ModeSelectorLook::RefreshLabel() {
    const bool timeMode = PreferenceStore::GetInt(StringData::MODE) != 0;
    if (label && label->GetText())
        label->GetText()->text = TrView(timeMode ? TrNoop("TIME MODE") : TrNoop("CLASSIC MODE"));
}

}  // namespace wp

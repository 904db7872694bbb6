/*
 * Polls a callback for a message and shows it in a banner that is built on first need and then
 * reused. Each frame either counts down the visible banner or asks for the next text.
 */
#include "app/StorageNotice.h"

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Translations.h"

namespace wp {

StorageNotice& StorageNotice::Install(Engine& engine, std::function<std::string()> take) {
    Element& layer = engine.PersistentRoot().CreateChild("StorageNotice");
    layer.SetSize(engine.CanvasSize());
    auto& notice = layer.AddComponent<StorageNotice>();
    notice.take_ = std::move(take);
    return notice;
}

// While a banner shows, take_ is not called, so a new text waits at its source until the frame
// after the banner hides.
void StorageNotice::Update() {
    if (banner_ && banner_->ActiveSelf()) {
        left_ -= GetEngine().DeltaTime();
        if (left_ <= 0) banner_->SetActive(false);
        return;
    }
    std::string text = take_ ? take_() : std::string();
    if (text.empty()) return;
    const Vec2 canvas = GetEngine().CanvasSize();
    if (!banner_) {
        banner_ = &GetElement().CreateChild("StorageNoticeBanner");
        banner_->SetSize({canvas.x - 120, 110});
        banner_->SetAnchoredPosition({0, canvas.y / 2 - 100});
        banner_->AddImage().color = Color::Rgb(0x3a2a4a, 0.9f);
        banner_->GetImage()->raycastTarget = false;
        Element& label = banner_->CreateChild("StorageNoticeText");
        label.SetSize({canvas.x - 160, 90});
        label.AddText({}, 48);
    }
    // The label is the banner's only child; translating here picks up the language in use at each
    // showing.
    banner_->Children().front()->GetText()->text = Tr(text);
    banner_->SetActive(true);
    GetElement().SetAsLastSibling();  // over whatever opened since
    left_ = kSeconds;
}

}  // namespace wp

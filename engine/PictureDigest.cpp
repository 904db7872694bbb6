/*
 * Folds what an element tree draws into one running 64-bit value, parents before children. Each
 * word is mixed with the value so far, so order counts and the same tree must be walked the same
 * way each time. Elements and sprites go in by address, which makes digests comparable only within
 * one run of the program.
 */
#include "engine/PictureDigest.h"

#include <bit>
#include <functional>
#include <string_view>

#include "engine/Components.h"
#include "engine/Element.h"

namespace wp {

void PictureDigest::Add(std::uint64_t v) {
    // splitmix64 of the running value and the next word
    std::uint64_t z = h_ ^ (v + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2));
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    h_ = z ^ (z >> 31);
}

void PictureDigest::AddFloat(float f) {
    // The bits are hashed, not the number, so 0 and -0 differ although they compare equal.
    Add(std::bit_cast<std::uint32_t>(f));
}

void PictureDigest::Add(const Element& e) {
    // An inactive element adds nothing, nor does its subtree, though it still counts in its
    // parent's number of children.
    if (!e.ActiveSelf()) return;
    AddOwn(e);
    // the shape: where one element's children end
    Add(e.Children().size());
    for (const auto& c : e.Children()) Add(*c);
}

void PictureDigest::AddOwn(const Element& e) {
    Add(reinterpret_cast<std::uintptr_t>(&e));
    for (float f : {e.AnchoredPosition().x, e.AnchoredPosition().y, e.localScale.x, e.localScale.y,
                    e.rotation, e.sizeDelta.x, e.sizeDelta.y, e.anchorMin.x, e.anchorMin.y, e.anchorMax.x,
                    e.anchorMax.y, e.pivot.x, e.pivot.y})
        AddFloat(f);
    auto addColor = [this](const Color& c) {
        for (float f : {c.r, c.g, c.b, c.a}) AddFloat(f);
    };
    if (const Image* img = e.GetImage(); img && img->enabled) {
        Add(reinterpret_cast<std::uintptr_t>(img->sprite));
        // a sprite replaced in place draws anew
        if (img->sprite)
            Add(reinterpret_cast<std::uintptr_t>(img->sprite->svg.data()) ^ img->sprite->svg.size());
        addColor(img->color);
        AddFloat(img->fillAmount);
        Add(static_cast<std::uint64_t>(img->fillMethod));
    }
    if (const Text* t = e.GetText(); t && t->enabled) {
        Add(std::hash<std::string_view>{}(t->text));
        AddFloat(t->fontSize);
        addColor(t->color);
        addColor(t->outlineColor);
        AddFloat(t->outline);
        // The shift leaves the lowest bit free for bold: an align value of 2 gives 4 plain and 5
        // bold.
        Add(static_cast<std::uint64_t>(t->align) << 1 | (t->bold ? 1 : 0));
    }
    for (const auto& c : e.Components()) {
        const auto* fx = dynamic_cast<const ParticleEffect*>(c.get());
        // An effect with no live particles is skipped, so an idle one leaves the digest unchanged.
        if (!fx || !fx->Enabled() || fx->AliveCount() == 0) continue;
        for (const auto& p : fx->Particles()) {
            if (p.life <= 0) continue;
            for (float f : {p.pos.x, p.pos.y, p.angle, p.life}) AddFloat(f);
        }
    }
}

}  // namespace wp

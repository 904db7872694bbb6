// Every word of the shop, the tutorial card and the item row fits its box at
// its own size, on the real fonts: the renderer would otherwise shrink it.
#include <gtest/gtest.h>

#include <functional>

#include "platform/sdl/Offscreen.h"
#include "tests/board/ItemTestUtil.h"

namespace wp {
namespace {

struct Overflow {
    std::string where;
    int w, h;
    Vec2 box;
};

// Measures a label at its font size with no width limit.
std::vector<Overflow> Overflows(TextCache& texts, Element& root) {
    std::vector<Overflow> out;
    std::function<void(Element&, std::string)> walk = [&](Element& e, std::string path) {
        path += "/" + e.name;
        if (const Text* t = e.GetText(); t && !t->text.empty()) {
            const int outline = t->outline > 0 ? static_cast<int>(t->outline + 0.5f) : 0;
            const TextCache::Rendered* r =
                texts.Get({t->text, static_cast<int>(t->fontSize + 0.5f), 0, outline, t->bold, t->align}, &e);
            const Vec2 box = e.RectSize();
            if (r && (r->w + 2 * outline > box.x || r->h > box.y))
                out.push_back({path + " \"" + t->text + "\"", r->w + 2 * outline, r->h, box});
        }
        for (auto& child : e.Children()) walk(*child, path);
    };
    walk(root, "");
    return out;
}

std::string Describe(const std::vector<Overflow>& overflows) {
    std::string s;
    for (const Overflow& o : overflows)
        s += o.where + ": " + std::to_string(o.w) + "x" + std::to_string(o.h) + " in " +
             std::to_string(static_cast<int>(o.box.x)) + "x" + std::to_string(static_cast<int>(o.box.y)) +
             "\n";
    return s;
}

TEST(ShopTextFit, ShopCardsAndItemRowAtTheLargestValues) {
    GameHarness h;  // 1080 x 1920: one canvas unit is one pixel
    Offscreen canvas(1080, 1920, FontFiles::InFolder(std::string(WP_BINARY_DIR) + "/assets/fonts"));
    ASSERT_TRUE(canvas.Ok()) << canvas.Error();
    TextCache& texts = canvas.Tree().Texts();
    ASSERT_TRUE(texts.HasFonts());
    UIGame& ui = h.Screen();

    PreferenceStore::SetInt(StringData::COIN, 9999999);
    for (std::string_view key :
         {StringData::PAWITEM, StringData::RERANGEITEM, StringData::BOMBITEM, StringData::RAINBOWITEM})
        PreferenceStore::SetInt(key, 99);
    ui.checkTextSkill();
    ui.OnClickButtonShop();
    h.RunFor(0.3f);
    EXPECT_EQ(Describe(Overflows(texts, *ui.Shop)), "");
    EXPECT_EQ(Describe(Overflows(texts, *ui.PanelSkill)), "");

    for (const Tutorials* card : {&ui.ItemBomb, &ui.ItemClaw, &ui.ItemRechange, &ui.ItemCatRainBow}) {
        ui.SetUpTutorials(*card);
        EXPECT_EQ(Describe(Overflows(texts, *ui.posTutorials)), "") << card->nameItem;
        EXPECT_NE(card->spItem, nullptr);
    }
}

}  // namespace
}  // namespace wp

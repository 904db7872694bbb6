/*
 * Pins down what the two JSON readers accept. ConfigReader turns text into fixed records and is
 * lenient inside a document, where a missing or mistyped member reads as empty, but it returns
 * nothing when the text as a whole is not a JSON object. Settings answers by dotted path, with a
 * fallback from the caller. Both must also refuse extreme nesting.
 */
#include <gtest/gtest.h>

#include "ads/ConfigReader.h"
#include "ads/Settings.h"

namespace wp {
namespace {

TEST(ConfigReader, MissingAndMistypedMembersReadEmpty) {
    // A string where a list belongs gives an empty list. The bare 7 in reward still takes a place
    // as an empty entry, so the list keeps three entries and indexes do not shift.
    auto info =
        ConfigReader::ReadAdsInfo(R"({"app_info":{"app_id":42,"app_name":"Cats"},"network":{"banner":"none",)"
                                  R"("reward":[{"network_type":"unity"},{"id":"x"},7]}})");
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->status, "");
    EXPECT_EQ(info->app_info.app_id, "");
    EXPECT_EQ(info->app_info.app_name, "Cats");
    EXPECT_TRUE(info->network.banner.empty());
    EXPECT_TRUE(info->network.fullscreen.empty());
    ASSERT_EQ(info->network.reward.size(), 3u);
    EXPECT_EQ(info->network.reward[0].network_type, "unity");
    EXPECT_EQ(info->network.reward[0].id, "");
    EXPECT_EQ(info->network.reward[1].id, "x");
    EXPECT_EQ(info->network.reward[2].network_type, "");

    auto bare = ConfigReader::ReadAdsInfo("{}");
    ASSERT_TRUE(bare.has_value());
    EXPECT_TRUE(bare->network.reward.empty());
}

TEST(ConfigReader, DocumentEndsAtTheFirstU0000) {
    // Zeros like these are what Crypt::Decrypt leaves behind a text as fill; nothing after the
    // first one is parsed.
    std::string text = std::string(R"({"status":"1"})") + std::string(5, '\0') + "garbage";
    auto info = ConfigReader::ReadAdsInfo(text);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->status, "1");
    // The explicit length 15 carries the zero into the string. Reading stops there and leaves the
    // unfinished {"sta, which is no record.
    EXPECT_FALSE(ConfigReader::ReadAdsInfo(std::string("{\"sta\0tus\":\"1\"}", 15)).has_value());
}

TEST(ConfigReader, TextsThatAreNotARecord) {
    for (const char* text : {"", "[]", "\"text\"", "{\"status\":", "{'status':'1'}", "{\"a\":\"\xFF\"}"})
        EXPECT_FALSE(ConfigReader::ReadAdsInfo(text).has_value()) << text;
    EXPECT_FALSE(ConfigReader::ReadCrossPromotion("[]").has_value());
}

TEST(ConfigReader, CrossPromotionList) {
    auto list = ConfigReader::ReadCrossPromotion(
        R"({"status":"ok","apps":[{"link":"l","title":"t","icon":"i","package_name":"p","rate":"4.5","install":"1000+"},{}]})");
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->status, "ok");
    ASSERT_EQ(list->apps.size(), 2u);
    const PromotionContent& a = list->apps[0];
    // The values all differ, so one joined comparison also catches two members read into each
    // other's place.
    EXPECT_EQ(a.link + a.title + a.icon + a.package_name + a.rate + a.install, "ltip4.51000+");
    EXPECT_EQ(list->apps[1].title, "");
}

TEST(Settings, NestedMembersNumbersAndFallbacks) {
    auto s = Settings::FromText(
        R"({"config_key":"k","sdk_version":3,"sandbox":{"network_route":"offline","on":true}})");
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->Get("config_key"), "k");
    EXPECT_EQ(s->GetInt("sdk_version", 1), 3);
    EXPECT_EQ(s->Get("sandbox.network_route"), "offline");
    EXPECT_EQ(s->Get("sandbox.on"), "true");
    EXPECT_EQ(s->Get("missing", "auto"), "auto");
    // The member exists, but "k" is not a number, so the caller's 9 comes back.
    EXPECT_EQ(s->GetInt("config_key", 9), 9);
    EXPECT_FALSE(Settings::FromText("not json").has_value());
    EXPECT_FALSE(Settings::Load("/nonexistent/settings.json").has_value());
}

// Reading a nested member recurses once per level, so a hostile depth must be
// refused, not followed until the stack runs out; a sane one still reads.
TEST(Settings, DeepNestingIsRefusedNotFollowed) {
    // Depth 2 with objects gives {"k":"v","a":{"x":{"x":1}}}.
    auto nested = [](int depth, const std::string& open, const std::string& close) {
        std::string t = "{\"k\":\"v\",\"a\":";
        for (int i = 0; i < depth; ++i) t += open;
        t += "1";
        for (int i = 0; i < depth; ++i) t += close;
        return t + "}";
    };
    const std::string objects = "{\"x\":", arrays = "[";
    EXPECT_FALSE(Settings::FromText(nested(400000, objects, "}")).has_value());
    EXPECT_FALSE(Settings::FromText(nested(400000, arrays, "]")).has_value());
    EXPECT_FALSE(ConfigReader::ReadAdsInfo(nested(400000, arrays, "]")).has_value());
    auto sane = Settings::FromText(nested(20, objects, "}"));
    ASSERT_TRUE(sane.has_value());
    EXPECT_EQ(sane->Get("k"), "v");
}

}  // namespace
}  // namespace wp

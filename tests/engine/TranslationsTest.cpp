// The catalog parser, the placeholders, the choice of language from the locale,
// and a missing or damaged catalog leaving the game in English with a log line.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Translations.h"
#include "platform/files/CatalogFiles.h"

namespace wp {
namespace {

// A compiled catalog as msgfmt lays it out: header, the two tables, then the strings.
std::string MoFile(const std::vector<std::pair<std::string, std::string>>& entries, bool bigEndian = false) {
    std::string out;
    // Appends one 32-bit word byte by byte, so the result does not depend on the machine's own
    // byte order. The shifts are 0, 8, 16, 24 for little endian and 24, 16, 8, 0 for big endian.
    auto word = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (bigEndian ? 24 - 8 * i : 8 * i));
    };
    const auto n = static_cast<std::uint32_t>(entries.size());
    // The strings begin after seven header words and two tables of 8 bytes per entry. For a single
    // entry the tables lie at 28 and 36 and the strings start at 44.
    std::uint32_t at = 28 + 16 * n;
    word(0x950412de), word(0), word(n), word(28), word(28 + 8 * n), word(0), word(0);
    std::string strings;
    // The first pass writes the table of English texts and the second that of the translations; at
    // runs on through both, since all the strings follow in one block.
    for (int side = 0; side < 2; ++side)
        for (const auto& e : entries) {
            const std::string& s = side == 0 ? e.first : e.second;
            // The stored length leaves out the closing NUL, but the offset steps over it. For the
            // pair A and B that gives length 1 at 44 and length 1 at 46, in a file of 48 bytes.
            word(static_cast<std::uint32_t>(s.size())), word(at);
            strings += s + '\0';
            at += static_cast<std::uint32_t>(s.size()) + 1;
        }
    return out + strings;
}

// Collects error lines for as long as it lives. The destructor takes it out of the log, which
// would otherwise keep a pointer to a dead object.
struct Lines : LogSink {
    std::vector<std::string> errors;
    Lines() { Log::AddSink(this); }
    ~Lines() override { Log::RemoveSink(this); }
    void Write(LogLevel level, std::string_view line) override {
        if (level == LogLevel::Error) errors.emplace_back(line);
    }
};

// Each test leaves the game in English, whatever it switched to.
struct Translated : ::testing::Test {
    void TearDown() override {
        // The current language and the reader are static, so without this a test's catalog would
        // leak into the next one.
        Translations::Use("en");
        Translations::InstallReader(nullptr);
    }
    void Serve(std::map<std::string, std::string> files) {
        // The map is moved into the reader because Serve returns long before Use asks for a
        // catalog. A code that is not in the map gives nullopt, which stands for a missing file.
        Translations::InstallReader(
            [files = std::move(files)](std::string_view code) -> std::optional<std::string> {
                auto it = files.find(std::string(code));
                if (it == files.end()) return std::nullopt;
                return it->second;
            });
    }
};

TEST_F(Translated, BothByteOrdersParseAndThePluralsFirstFormStands) {
    // The plural entry needs its explicit lengths, 6 + 1 + 7 = 14 and 8 + 1 + 9 = 18; built from a
    // plain literal, the string would end at the inner NUL and lose the plural.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"", "Content-Type: text/plain; charset=UTF-8\n"},
        {"GAME OVER", "SPIEL VORBEI"},
        {std::string("%d cat\0%d cats", 14), std::string("%d Katze\0%d Katzen", 18)},
        {"Skip", ""},  // untranslated: the English stays
    };
    for (bool big : {false, true}) {
        std::string error;
        std::string bytes = MoFile(entries);
        if (big)  // the same file with every header and table word swapped
            for (std::size_t i = 0; i + 4 <= 28 + 16 * entries.size(); i += 4)
                std::swap(bytes[i], bytes[i + 3]), std::swap(bytes[i + 1], bytes[i + 2]);
        std::optional<Catalog> c = Catalog::Parse(bytes, error);
        ASSERT_TRUE(c) << error;
        // Four entries go in and two count: the header with its empty key and the untranslated
        // Skip are left out.
        EXPECT_EQ(c->Size(), 2u);
        EXPECT_EQ(c->Find("GAME OVER"), "SPIEL VORBEI");
        EXPECT_EQ(c->Find("%d cat"), "%d Katze");
        EXPECT_EQ(c->Find("Skip"), "");
        EXPECT_EQ(c->MsgidOf("SPIEL VORBEI"), "GAME OVER");
    }
}

TEST_F(Translated, DamagedCatalogsAreRefusedWithTheirReason) {
    // The patches below rely on this 48-byte layout: revision at 4, entry count at 8, offset of
    // the first table at 12, and the length and offset of A at 28 and 32.
    const std::string good = MoFile({{"A", "B"}});
    auto patched = [&](std::size_t at, std::uint32_t v) {
        std::string s = good;
        for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
        return s;
    };
    // The length 0xfffffffe is chosen because adding the offset 44 in 32 bits wraps to 42, which
    // looks as if it were inside the file. With a count of 1000 entry 0 still reads well, but
    // entry 1's translation record would start at 44 and run past the end at 48. Cutting 3 bytes
    // leaves 45, so B at 46 is gone.
    const std::pair<std::string, std::string> cases[] = {
        {"", "not a catalog"},
        {"hello world, not a catalog at all", "not a catalog"},
        {good.substr(0, 20), "its header is cut short"},
        {patched(4, 2u << 16), "revision 2 is unknown"},
        {patched(8, 1000), "entry 1 lies outside the file"},         // more entries than tables
        {patched(12, 0xfffffff0), "entry 0 lies outside the file"},  // the table far past the end
        {patched(32, 0xffffffff), "entry 0 lies outside the file"},  // a string's offset past the end
        {patched(28, 0xfffffffe), "entry 0 lies outside the file"},  // a length that wraps around
        {good.substr(0, good.size() - 3), "entry 0 lies outside the file"},
    };
    for (const auto& [bytes, reason] : cases) {
        std::string error;
        EXPECT_FALSE(Catalog::Parse(bytes, error)) << reason;
        EXPECT_EQ(error, reason);
    }
}

TEST_F(Translated, NumbersFillTheirPlacesAndNothingElseIsFormatted) {
    // The second entry swaps its numbers by position: 2 and 5 come out as "5, davon 2". In the
    // third only the doubled percent sign shrinks to one, and the 7 is used nowhere.
    Serve({{"de", MoFile({{"LEVEL %d \u2014 reach %d", "LEVEL %d \u2014 schaffe %d"},
                          {"%d of %d", "%2$d, davon %1$d"},
                          {"odd", "%s %x %n 100%% %"}})}});
    Translations::Use("de");
    EXPECT_EQ(Tr("LEVEL %d \u2014 reach %d", 3, 48000), "LEVEL 3 \u2014 schaffe 48000");
    EXPECT_EQ(Tr("%d of %d", 2, 5), "5, davon 2");
    EXPECT_EQ(Tr("odd", 7), "%s %x %n 100% %")
        << "a damaged translation shows as it is, never read as a format";
    EXPECT_EQ(Tr("CONTINUE(%d)", 4), "CONTINUE(4)") << "a text with no translation is the English";
}

TEST_F(Translated, ASwitchGivesShownWordsTheirNewLanguageEvenWhereTwoTextsShareThem) {
    Serve({{"de", MoFile({{"CONTINUE", "WEITER"}, {"RESUME", "WEITER"}, {"GAME OVER", "SPIEL VORBEI"}})},
           {"fr", MoFile({{"CONTINUE", "CONTINUER"}, {"RESUME", "REPRENDRE"}})}});
    Translations::Use("de");
    // Use returns the catalog it replaces. Retranslate needs it to tell which English text the
    // words now on screen came from.
    const Catalog german = Translations::Use("fr");
    // WEITER stands for two English texts, so the second argument decides which one is meant.
    // Where it is empty, as for SPIEL VORBEI, the text is looked up backwards in the old catalog.
    EXPECT_EQ(Translations::Retranslate("WEITER", "RESUME", german), "REPRENDRE");
    EXPECT_EQ(Translations::Retranslate("WEITER", "CONTINUE", german), "CONTINUER");
    EXPECT_EQ(Translations::Retranslate("SPIEL VORBEI", "", german), "GAME OVER") << "no French: the English";
    // The shown text is not the old translation of RESUME, so it must have been set by other code
    // and is kept.
    EXPECT_EQ(Translations::Retranslate("12345", "RESUME", german), "12345") << "a number set over the label";
    EXPECT_EQ(Translations::Retranslate("Whiskers", "", german), "Whiskers");
}

TEST_F(Translated, AMissingOrDamagedCatalogLeavesEnglishAndSaysSo) {
    Serve({{"de", MoFile({{"GAME OVER", "SPIEL VORBEI"}})}, {"fr", "garbage"}});
    Lines log;
    Translations::Use("de");
    EXPECT_EQ(Translations::Current(), "de");
    EXPECT_EQ(Tr("GAME OVER"), "SPIEL VORBEI");
    // A failed switch falls back to English and does not stay with the German that was in use.
    Translations::Use("fr");
    EXPECT_EQ(Translations::Current(), "en");
    EXPECT_EQ(Tr("GAME OVER"), "GAME OVER");
    Translations::Use("es");
    EXPECT_EQ(log.errors, (std::vector<std::string>{
                              "The translation for fr is damaged (not a catalog); the texts stay in English",
                              "No translation for es; the texts stay in English"}));
}

TEST(Language, TheLocaleVariablesPickOneWeShipInGettextsOrder) {
    using Env = std::map<std::string, std::string>;
    // LC_ALL beats LC_MESSAGES, which beats LANG. LANGUAGE is a list tried before them: in
    // ja:es_MX:de the first entry is not shipped, and es_MX matches es. If nothing in the list
    // fits, as with "ja::", LANG decides. Any Portuguese in the table ends at pt_BR, the one
    // variant there is.
    const std::pair<Env, std::string> cases[] = {
        {{}, "en"},
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "de_AT"}}, "de"},
        {{{"LANG", "pt_BR.UTF-8"}}, "pt_BR"},
        {{{"LANG", "pt_PT.UTF-8"}}, "pt_BR"},
        {{{"LANG", "pt"}}, "pt_BR"},
        {{{"LANG", "fr_CA@euro"}}, "fr"},
        {{{"LANG", "ja_JP.UTF-8"}}, "en"},
        {{{"LANG", "C"}}, "en"},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}, "en"},  // gettext ignores LANGUAGE under the C locale
        {{{"LANG", "POSIX"}}, "en"},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "es_ES"}}, "es"},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "es_ES"}, {"LC_ALL", "fr_FR"}}, "fr"},
        {{{"LANG", "en_GB"}, {"LANGUAGE", "ja:es_MX:de"}}, "es"},
        {{{"LANG", "de_DE"}, {"LANGUAGE", "ja::"}}, "de"},
        {{{"LANG", "en_US.UTF-8"}}, "en"},
    };
    for (const auto& [env, want] : cases) {
        // An unset variable reads as an empty string, so SystemLanguage can be tested without
        // touching the real environment.
        const auto get = [&env](std::string_view name) {
            auto it = env.find(std::string(name));
            return it == env.end() ? std::string() : it->second;
        };
        std::string shown;
        for (const auto& [k, v] : env) shown += k + "=" + v + " ";
        EXPECT_EQ(SystemLanguage(get), want) << shown;
    }
}

// What the build compiled from po/ is what the game reads: each catalog holds
// the same texts, and their words keep the letters the fonts must draw.
TEST_F(Translated, TheBuiltCatalogsAreCompleteAndRead) {
    // Reads from the build folder, so the catalogs must have been compiled before this test runs.
    Translations::InstallReader(CatalogFolders({WP_BINARY_DIR "/locale"}));
    const std::pair<const char*, const char*> gameOver[] = {
        {"de", "SPIEL VORBEI"}, {"fr", "PARTIE FINIE"}, {"es", "FIN DEL JUEGO"}, {"pt_BR", "FIM DE JOGO"}};
    for (auto [code, words] : gameOver) {
        Translations::Use(code);
        // A missing or damaged catalog would show up here as "en".
        EXPECT_EQ(Translations::Current(), code);
        EXPECT_EQ(Tr("GAME OVER"), words);
        // Only a difference from the English is asked for, which is enough to show that the
        // catalog has an entry under exactly this text.
        EXPECT_NE(Tr("Tap 2+ touching cats of one colour!"), "Tap 2+ touching cats of one colour!") << code;
    }
}

}  // namespace
}  // namespace wp

#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace wp {

// The translations of one language, read from a compiled gettext catalog
// (.mo). Parsing is our own, bounds-checked: the C library's gettext would
// need the player's system to have each locale installed.
class Catalog {
  public:
    // Nothing, and the reason in error, when the bytes are not a whole catalog.
    static std::optional<Catalog> Parse(std::string_view bytes, std::string& error);
    // The translation of msgid; empty when the catalog has none.
    std::string_view Find(std::string_view msgid) const;
    // The msgid a translation came from; empty when it is none of ours.
    std::string_view MsgidOf(std::string_view translation) const;
    std::size_t Size() const { return byId_.size(); }

  private:
    std::map<std::string, std::string, std::less<>> byId_;
    std::map<std::string, std::string, std::less<>> byText_;
};

// A language the game ships, with its name in its own words.
struct Language {
    std::string_view code;  // "de", "pt_BR"; "en" for the English the code is written in
    std::string_view name;
};
std::span<const Language> Languages();
// The shipped language a locale name asks for ("de_AT.UTF-8" -> "de", "pt" -> "pt_BR"); empty for none.
std::string_view MatchLanguage(std::string_view locale);
// The language the locale variables ask for, in gettext's order: LANGUAGE's
// list, unless the locale (LC_ALL, LC_MESSAGES, then LANG) is "C" or "POSIX";
// then the locale itself. "en" when none names a shipped language.
std::string_view SystemLanguage(const std::function<std::string(std::string_view)>& env);

// The bytes of a language's catalog, or nothing when it has none.
using CatalogReader = std::function<std::optional<std::string>(std::string_view code)>;

namespace Translations {
void InstallReader(CatalogReader reader);
// Switches every text from now on to the language; English for "en" or one
// without a readable catalog (that is a log line). Gives the catalog it replaced.
Catalog Use(std::string_view code);
std::string_view Current();
// A text the player saw before a switch, in the current language: from the
// msgid it was made from while it still shows that; else found by its words.
std::string Retranslate(std::string_view shown, std::string_view msgid, const Catalog& before);
}  // namespace Translations

// A translated text that remembers its English, so a label showing it can
// take the new words when the language changes.
struct TrText : std::string {
    std::string_view msgid;
};
// The words of a label: a translation with its msgid, or a number or a name.
struct Words {
    std::string_view text, msgid;
    Words(const char* t) : text(t) {}
    Words(std::string_view t) : text(t) {}
    Words(const std::string& t) : text(t) {}
    Words(const TrText& t) : text(t), msgid(t.msgid) {}
};

// The player's words for an English text of the game.
TrText Tr(std::string_view msgid);
// The same for a sentence with numbers: each "%d" takes the next one, "%2$d" the second.
std::string Tr(std::string_view msgid, int n);
std::string Tr(std::string_view msgid, int n, int m);
// The same without a copy, for labels set every frame; it lasts until the
// language changes, and msgid must outlive it.
std::string_view TrView(std::string_view msgid);
// Marks a text for the catalog where it is kept in a table; Tr translates it where it is shown.
constexpr const char* TrNoop(const char* msgid) {
    return msgid;
}

}  // namespace wp

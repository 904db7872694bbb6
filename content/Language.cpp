/*
 * Turns the stored language choice into a code or a display name, and switches a running game over
 * to it. ApplyLanguage changes the catalog first, then walks the engine's screen and persistent
 * trees with the old one, since the texts on show are still in its words.
 */
#include "content/Language.h"

#include <algorithm>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Translations.h"
#include "persistence/PlayerSettings.h"

namespace wp {

namespace {

std::string systemLanguage = "en";

void Relabel(Element& e, const Catalog& before) {
    if (Text* t = e.GetText(); t && !t->text.empty()) {
        std::string words = Translations::Retranslate(t->text, t->msgid, before);
        if (words != Tr(t->msgid)) t->msgid.clear();  // it showed other words than its msgid's
        t->text = std::move(words);
    }
    if (TitleText* title = e.GetComponent<TitleText>()) title->Refresh();
    for (const auto& child : e.Children()) Relabel(*child, before);
}

}  // namespace

void SetSystemLanguage(std::string_view code) {
    systemLanguage = std::string(code);
}

std::string_view ChosenLanguage() {
    const int choice = PlayerSettings::Load().language;
    // Choices count from 1 in Languages(), so 2 reads entry 1; 0, a negative value or one past the
    // list gives the system's language instead of indexing outside it.
    if (choice <= 0 || choice > static_cast<int>(Languages().size())) return systemLanguage;
    return Languages()[choice - 1].code;
}

std::string LanguageName(int choice) {
    if (choice <= 0 || choice > static_cast<int>(Languages().size())) return Tr("System");
    return std::string(Languages()[choice - 1].name);
}

void ApplyLanguage(Engine& engine) {
    if (ChosenLanguage() == Translations::Current()) return;
    const Catalog before = Translations::Use(ChosenLanguage());
    Relabel(engine.ScreenRoot(), before);
    Relabel(engine.PersistentRoot(), before);
}

void TitleText::Refresh() {
    const std::string words = Tr(msgid);
    // Tr giving the msgid back means there are no other words to show, so the drawn lettering
    // stays.
    const bool lettering = words == msgid;
    if (Image* img = GetElement().GetImage()) img->enabled = lettering;
    if (text && text->GetText()) {
        text->GetText()->text = lettering ? "" : words;
        text->SetActive(!lettering);
    }
}

}  // namespace wp

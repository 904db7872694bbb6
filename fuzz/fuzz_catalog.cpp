// The translation catalog reader on arbitrary bytes, then the same bytes as the
// game's catalog: its translations fill their numbers the way the labels do.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Translations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wp;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (std::optional<Catalog> c = Catalog::Parse(bytes, error)) {
        (void)c->Find("GAME OVER");
        (void)c->MsgidOf("SPIEL VORBEI");
    }
    Translations::InstallReader([&bytes](std::string_view) { return std::optional<std::string>(bytes); });
    const Catalog before = Translations::Use("de");
    (void)Tr("LEVEL %d \u2014 reach %d", 3, 48000);
    (void)Tr("CONTINUE(%d)", 5);
    (void)Translations::Retranslate("WEITER", "RESUME", before);
    Translations::Use("en");
    Translations::InstallReader(nullptr);
    return 0;
}

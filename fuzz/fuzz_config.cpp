// The configuration path on arbitrary text: the shipped copy through the
// cipher, the control stripping and the record reader (as the game reads it),
// the same text sealed first so the JSON reader sees it through the real
// cipher, the readers straight, and the codecs on their own.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "ads/APIHelper.h"
#include "ads/ConfigReader.h"
#include "ads/Crypt.h"
#include "ads/Settings.h"
#include "ads/TextResources.h"

namespace {

using namespace wp;

class FuzzResources : public TextResources {
  public:
    std::optional<std::string> LoadText(std::string_view) override { return text; }
    std::optional<std::string> text;
};

FuzzResources* resources = nullptr;
APIHelper* helper = nullptr;

[[noreturn]] void Fault(const char* what) {
    std::fprintf(stderr, "fuzz_config: %s\n", what);
    std::abort();
}

void CheckBase64(std::string_view in) {
    std::string bytes;
    if (!Crypt::Base64Decode(in, bytes)) return;
    std::string again;
    if (!Crypt::Base64Decode(Crypt::Base64Encode(bytes), again) || again != bytes)
        Fault("Base64 does not survive an encode and decode");
}

// The key the shipped copy is sealed with, from the game's own settings.
std::string ConfigKey() {
    auto settings = Settings::Load(std::string(WP_SOURCE_DIR) + "/assets/settings.json");
    if (!settings || !settings->Has("config_key")) Fault("assets/settings.json has no config_key");
    return settings->Get("config_key");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    resources = new FuzzResources;
    helper = new APIHelper;
    helper->keyDescrypt = ConfigKey();
    helper->resources = resources;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    const std::string& key = helper->keyDescrypt;

    // As the shipped copy: start-up offline strips U+0010 only, the address U+0000-U+0010.
    resources->text = std::string(in);
    helper->ReadShippedCopy(false);
    helper->ReadShippedCopy(true);

    // As the plain document: sealed under the key, it must open to itself plus the zero fill.
    CryptResult sealed = Crypt::Encrypt(in, key);
    if (!sealed.Ok()) Fault("encrypting under the settings key failed");
    CryptResult opened = Crypt::Decrypt(sealed.text, key);
    if (!opened.Ok()) Fault("what was sealed does not open");
    std::string expect = Crypt::Utf8Text(in);
    expect.resize(expect.size() + (16 - size % 16) % 16, '\0');
    if (opened.text != expect) Fault("sealing and opening changed the text");
    resources->text = sealed.text;
    helper->ReadShippedCopy(true);

    ConfigReader::ReadAdsInfo(in);
    ConfigReader::ReadCrossPromotion(in);
    ConfigReader::ReadSettings(in);
    Settings::FromText(in);

    CheckBase64(in);
    for (std::string_view k : {std::string_view(key), std::string_view(key).substr(0, 16),
                               std::string_view(key).substr(0, 24), std::string_view(key).substr(0, 5)})
        Crypt::Decrypt(in, k);
    return 0;
}

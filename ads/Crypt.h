#pragma once

#include <string>
#include <string_view>

namespace wp {

enum class CryptError { None, BadBase64, PartialBlock, BadKeyLength };

struct CryptResult {
    std::string text;
    CryptError error = CryptError::None;
    bool Ok() const { return error == CryptError::None; }
};

// The cipher shared with the configuration service: AES-ECB under the key's
// UTF-8 bytes (16, 24 or 32 of them), zero fill, Base64 on one line. Every
// detail is wire format, so none of it may change on our side alone.
class Crypt {
  public:
    static CryptResult Encrypt(std::string_view plainText, std::string_view key);
    // The fill comes back as trailing U+0000 characters; callers strip them.
    static CryptResult Decrypt(std::string_view cipherText, std::string_view key);

    // The codecs underneath, exposed for tools and tests.
    static std::string Base64Encode(std::string_view bytes);
    static bool Base64Decode(std::string_view text, std::string& bytes);  // skips white space
    static std::string Utf8Text(std::string_view bytes);  // drops a BOM, replaces bad sequences
};

std::string_view ToString(CryptError e);

}  // namespace wp

/*
 * Converts between plain text and the Base64 cipher text exchanged with the service. Encrypt pads
 * with zeros, runs the cipher and encodes; Decrypt decodes, checks the length, runs the cipher and
 * repairs the result into valid UTF-8. Both pick the AES variant by key length and share
 * RunCipher, which expects whole blocks. Failures come back as a CryptError with empty text, and
 * no state is kept between calls.
 */
#include "ads/Crypt.h"

#include <openssl/evp.h>

#include <memory>

namespace wp {

namespace {

constexpr std::size_t kBlock = 16;

// The key's byte count alone selects the variant. Null means an unsupported length, which callers
// must refuse before RunCipher.
const EVP_CIPHER* CipherFor(std::size_t keyBytes) {
    switch (keyBytes) {
        case 16:
            return EVP_aes_128_ecb();
        case 24:
            return EVP_aes_192_ecb();
        case 32:
            return EVP_aes_256_ecb();
        default:
            return nullptr;
    }
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Whole blocks in, the same number of bytes out; no fill of OpenSSL's own.
bool RunCipher(const EVP_CIPHER* cipher, std::string_view key, std::string_view in, bool encrypt,
               std::string& out) {
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return false;
    auto* k = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, k, nullptr, encrypt ? 1 : 0) != 1) return false;
    // With padding off, output is as long as input, and the final step would fail on a partial
    // block. Left on, OpenSSL would add a block when encrypting and reject the zero fill when
    // decrypting.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    // One spare block leaves room for what OpenSSL may write beyond the input size; the true
    // length is set at the end.
    out.resize(in.size() + kBlock);
    int written = 0, tail = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (!in.empty() &&
        EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1)
        return false;
    if (EVP_CipherFinal_ex(ctx.get(), o + written, &tail) != 1) return false;
    out.resize(static_cast<std::size_t>(written + tail));
    return true;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Length of a valid UTF-8 sequence starting at s[i], or 0.
std::size_t Utf8Sequence(std::string_view s, std::size_t i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t n;
    unsigned cp;
    // Leads C0 and C1 could only start overlong forms, and those above F4 would pass U+10FFFF. For
    // example, E2 82 AC gives 2, then 0x82, then 0x20AC.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else
        return 0;
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Two-byte forms need no overlong test, as the smallest lead, C2, already gives 0x80. E0 80 80
    // has a valid shape but yields 0, so it is refused here.
    bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    if (overlong || surrogate || cp > 0x10FFFF) return 0;
    return n;
}

}  // namespace

std::string Crypt::Base64Encode(std::string_view bytes) {
    if (bytes.empty()) return {};
    // The extra byte holds the terminating zero EVP_EncodeBlock writes, which its return value
    // leaves out. For 16 bytes that is 24 characters plus one, cut back to 24.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

bool Crypt::Base64Decode(std::string_view text, std::string& bytes) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (!IsSpace(c)) clean.push_back(c);
    bytes.clear();
    if (clean.empty()) return true;
    // Past this check there are at least four characters, so counting the fill below cannot run
    // off the front.
    if (clean.size() % 4 != 0) return false;
    // '=' only as the last one or two characters; OpenSSL is laxer than that.
    std::size_t fill = 0;
    while (fill < 2 && clean[clean.size() - 1 - fill] == '=') ++fill;
    for (std::size_t i = 0; i + fill < clean.size(); ++i)
        if (!IsBase64Char(clean[i])) return false;
    bytes.resize(clean.size() / 4 * 3);
    int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (n < 0) return false;
    // EVP_DecodeBlock counts each '=' as a zero byte. "QQ==" reports 3 bytes, and taking off the
    // fill of 2 leaves the single byte "A".
    bytes.resize(static_cast<std::size_t>(n) - fill);
    return true;
}

std::string Crypt::Utf8Text(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::string out;
    out.reserve(bytes.size());
    // A broken sequence costs one byte at a time, so a valid character right after it is still
    // found. Zero bytes count as ordinary characters, which is how the cipher's fill survives to
    // the caller.
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t n = Utf8Sequence(bytes, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD, as any UTF-8 decoder gives for a broken sequence
            ++i;
        } else {
            out.append(bytes.substr(i, n));
            i += n;
        }
    }
    return out;
}

CryptResult Crypt::Encrypt(std::string_view plainText, std::string_view key) {
    const EVP_CIPHER* cipher = CipherFor(key.size());
    if (!cipher) return {{}, CryptError::BadKeyLength};
    std::string plain(plainText);
    // Rounds up to whole blocks: 5 bytes become 16, while 16 stay 16 and 0 stay 0. Zeros that end
    // the plain text itself cannot be told from the fill afterwards.
    plain.resize((plain.size() + kBlock - 1) / kBlock * kBlock, '\0');
    std::string sealed;
    if (!RunCipher(cipher, key, plain, true, sealed)) return {{}, CryptError::BadKeyLength};
    return {Base64Encode(sealed), CryptError::None};
}

// Base64 is checked before the key, so text wrong in both ways reports BadBase64. Ok means the
// lengths and encoding fitted, not that the key was the right one.
CryptResult Crypt::Decrypt(std::string_view cipherText, std::string_view key) {
    std::string sealed;
    if (!Base64Decode(cipherText, sealed)) return {{}, CryptError::BadBase64};
    const EVP_CIPHER* cipher = CipherFor(key.size());
    if (!cipher) return {{}, CryptError::BadKeyLength};
    if (sealed.size() % kBlock != 0) return {{}, CryptError::PartialBlock};
    std::string plain;
    if (!RunCipher(cipher, key, sealed, false, plain)) return {{}, CryptError::PartialBlock};
    return {Utf8Text(plain), CryptError::None};
}

std::string_view ToString(CryptError e) {
    switch (e) {
        case CryptError::None:
            return "no error";
        case CryptError::BadBase64:
            return "not valid Base64";
        case CryptError::PartialBlock:
            return "cipher bytes are not whole 16-byte blocks";
        case CryptError::BadKeyLength:
            return "key is not 16, 24 or 32 bytes";
    }
    return "unknown";
}

}  // namespace wp

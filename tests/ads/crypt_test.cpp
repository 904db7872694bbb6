/*
 * Tests AES encryption of text to Base64 and back. Encrypt fills the plain bytes with zeros up to
 * whole 16-byte blocks, and Decrypt leaves that fill in its result, so tests compare with the
 * plain text plus zeros or with just its start. Expected values come from a published test vector,
 * from round trips, and from the openssl command run on the same input. Lengths of keys and texts
 * count bytes, not characters.
 */
#include "ads/Crypt.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace wp {
namespace {

const std::string kKey = "0123456789abcdef";

std::string FromHex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

std::string ToHex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // unsigned char keeps c >> 4 within 0 to 15; a signed char holding 0xC3 would be negative and
    // index before the table.
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

TEST(Crypt, Fips197AppendixC1) {
    std::string key = FromHex("000102030405060708090a0b0c0d0e0f");
    // Exactly one block, so no fill is added and the sealed bytes can be compared with the vector
    // directly.
    std::string plain = FromHex("00112233445566778899aabbccddeeff");
    CryptResult r = Crypt::Encrypt(plain, key);
    ASSERT_TRUE(r.Ok());
    std::string sealed;
    ASSERT_TRUE(Crypt::Base64Decode(r.text, sealed));
    EXPECT_EQ(ToHex(sealed), "69c4e0d86a7b0430d8cdb78070b4c55a");
}

TEST(Crypt, FillLengthsCountUtf8Bytes) {
    struct Case {
        std::string plain;
        std::size_t base64Length;
    };
    const Case cases[] = {
        {"", 0},
        {"exactly16bytes!!", 24},
        {"seventeen bytes!!", 44},
        {"caf\xC3\xA9 au lait ok", 24},  // 15 characters, 16 bytes: no fill
        {"0123456789abcdef0123456789abcdef", 44},
    };
    for (const Case& c : cases) {
        CryptResult r = Crypt::Encrypt(c.plain, kKey);
        ASSERT_TRUE(r.Ok());
        EXPECT_EQ(r.text.size(), c.base64Length) << c.plain;
        // 16 bytes leave one over after five groups of three, which Base64 ends with two fill
        // signs; 32 bytes leave two over and end with one.
        if (c.base64Length == 24) {
            EXPECT_EQ(r.text.substr(22), "==") << c.plain;
        }
        CryptResult back = Crypt::Decrypt(r.text, kKey);
        ASSERT_TRUE(back.Ok());
        // The outer remainder turns a full 16 into 0: 17 bytes need 15 zeros, while 16 bytes and
        // the empty text need none.
        std::size_t fill = (16 - c.plain.size() % 16) % 16;
        EXPECT_EQ(back.text, c.plain + std::string(fill, '\0')) << c.plain;
    }
}

TEST(Crypt, KeysOfAllThreeLengthsRoundTrip) {
    for (std::string key : {std::string(16, 'k'), std::string(24, 'k'), std::string(32, 'k')}) {
        CryptResult r = Crypt::Encrypt("{\"status\":\"1\"}", key);
        ASSERT_TRUE(r.Ok()) << key.size();
        EXPECT_EQ(Crypt::Decrypt(r.text, key).text.substr(0, 14), "{\"status\":\"1\"}");
    }
}

TEST(Crypt, TrailingZerosInThePlainTextLookLikeFill) {
    // Both plain texts fill to the same block, so the original length cannot be recovered from the
    // cipher text.
    std::string plain("abc\0\0", 5);
    CryptResult a = Crypt::Decrypt(Crypt::Encrypt(plain, kKey).text, kKey);
    CryptResult b = Crypt::Decrypt(Crypt::Encrypt("abc", kKey).text, kKey);
    EXPECT_EQ(a.text, b.text);
}

TEST(Crypt, WhiteSpaceAndLineBreaksInBase64AreSkipped) {
    std::string text = Crypt::Encrypt("a configuration longer than one block", kKey).text;
    // The cut at 30 falls inside a group of four characters, so the groups have to be counted
    // without the white space.
    std::string split =
        " \t" + text.substr(0, 20) + "\r\n" + text.substr(20, 10) + "\n" + text.substr(30) + "\n ";
    EXPECT_EQ(Crypt::Decrypt(split, kKey).text, Crypt::Decrypt(text, kKey).text);
}

TEST(Crypt, LeadingByteOrderMarkIsDropped) {
    CryptResult r = Crypt::Decrypt(Crypt::Encrypt("\xEF\xBB\xBF{}", kKey).text, kKey);
    ASSERT_TRUE(r.Ok());
    // The mark's three bytes and {} make five, so 11 zeros of fill remain once the mark is gone.
    EXPECT_EQ(r.text, std::string("{}") + std::string(11, '\0'));
}

TEST(Crypt, WrongKeyOfRightLengthGivesTextNotError) {
    std::string text = Crypt::Encrypt("{\"status\":\"1\"}", kKey).text;
    CryptResult r = Crypt::Decrypt(text, "fedcba9876543210");
    // Ok() tells that the input was well formed, not that the key was right; a caller can notice a
    // wrong key when the text does not parse.
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.text.find("status"), std::string::npos);
}

TEST(Crypt, ErrorsForBadBase64PartialBlocksAndKeyLength) {
    struct Case {
        std::string cipher, key;
        CryptError error;
    };
    std::string good = Crypt::Encrypt("x", kKey).text;
    // Each row has one thing wrong, with a good key or good cipher text beside it, so the expected
    // error does not depend on the order of the checks.
    const Case cases[] = {
        {"abc", kKey, CryptError::BadBase64},   // not a multiple of four
        {"ab!d", kKey, CryptError::BadBase64},  // outside the alphabet
        {"a=bc", kKey, CryptError::BadBase64},  // fill in the middle
        {"====", kKey, CryptError::BadBase64},
        {"-_AB", kKey, CryptError::BadBase64},  // URL-safe alphabet is not ours
        {Crypt::Base64Encode("ten bytes!"), kKey, CryptError::PartialBlock},
        {Crypt::Base64Encode(std::string(17, 'x')), kKey, CryptError::PartialBlock},
        {good, "short key", CryptError::BadKeyLength},
        {good, std::string(17, 'k'), CryptError::BadKeyLength},
        {good, "0123456789abcde\xC3\xA9", CryptError::BadKeyLength},  // 16 characters, 17 bytes
    };
    for (const Case& c : cases) {
        CryptResult r = Crypt::Decrypt(c.cipher, c.key);
        EXPECT_EQ(r.error, c.error) << c.cipher << " / " << c.key.size();
    }
    EXPECT_TRUE(Crypt::Encrypt("x", "0123456789abcd\xC3\xA9").Ok());  // 15 characters, 16 bytes
    EXPECT_EQ(Crypt::Encrypt("x", "").error, CryptError::BadKeyLength);
    EXPECT_EQ(Crypt::Encrypt("x", std::string(31, 'k')).error, CryptError::BadKeyLength);
}

TEST(Crypt, BrokenUtf8InThePlainBytesBecomesReplacementCharacters) {
    // The literal is split because b is a hex digit, and \xFFb would be read as one escape.
    EXPECT_EQ(Crypt::Utf8Text("a\xFF"
                              "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(Crypt::Utf8Text("\xC3"), "\xEF\xBF\xBD");
    EXPECT_EQ(Crypt::Utf8Text("\xE2\x82\xAC"), "\xE2\x82\xAC");
}

// The openssl command line is an independent implementation of the same cipher.
class CryptAgainstOpenssl : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::system("openssl version >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl command not found";
        dir_ = std::filesystem::temp_directory_path() / ("crypt_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // TearDown runs after a skip in SetUp too, when dir_ was not set.
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    std::string Run(const std::string& args, const std::string& input) {
        auto in = dir_ / "in", out = dir_ / "out";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the command reads it.
        std::ofstream(in, std::ios::binary) << input;
        std::string cmd = "openssl enc " + args + " -in '" + in.string() + "' -out '" + out.string() + "'";
        if (std::system(cmd.c_str()) != 0) return "<failed>";
        std::ifstream f(out, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    std::filesystem::path dir_;
};

TEST_F(CryptAgainstOpenssl, SameCipherTextBothWays) {
    const std::string keys[] = {kKey, std::string("twenty-four byte key!!!!"), std::string(32, 'Z')};
    const std::string plains[] = {"{\"status\":\"1\",\"network\":{}}", "exactly16bytes!!",
                                  "d\xC3\xA9j\xC3\xA0 vu"};
    for (const std::string& key : keys) {
        // A 16-byte key selects -aes-128-ecb. -nopad turns off openssl's own padding, since the
        // zeros are added below.
        std::string mode = "-aes-" + std::to_string(key.size() * 8) + "-ecb -nopad -K " + ToHex(key);
        for (const std::string& plain : plains) {
            std::string filled = plain;
            // Rounds up to whole blocks: 27 bytes become 32, and 16 stay 16.
            filled.resize((plain.size() + 15) / 16 * 16, '\0');
            std::string theirs = Run(mode + " -e -base64 -A", filled);
            EXPECT_EQ(Crypt::Encrypt(plain, key).text, theirs) << key.size() << " " << plain;
            std::string ours = Crypt::Encrypt(plain, key).text;
            EXPECT_EQ(Run(mode + " -d -base64 -A", ours), Crypt::Decrypt(ours, key).text);
        }
    }
}

}  // namespace
}  // namespace wp

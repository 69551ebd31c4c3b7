// MD5 and Base64: the published test vectors, and the portable implementation (the browser's)
// against OpenSSL's (the desktop's) on many lengths, block edges included.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "engine/formats/Digest.h"
#include "engine/formats/PortableDigest.h"

namespace {

std::string Hex(const eng::Md5Digest& d) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : d) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

TEST(Digest, Md5KnownVectors) {
    struct Case {
        const char* text;
        const char* md5;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::Md5Hex(c.text), c.md5) << c.text;
        EXPECT_EQ(Hex(eng::portable::Md5(c.text)), c.md5) << c.text;
    }
}

TEST(Digest, Base64KnownVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(eng::Base64Encode(plain), coded);
        EXPECT_EQ(eng::portable::Base64Encode(plain), coded);
        EXPECT_EQ(eng::Base64Decode(coded), std::optional<std::string>(plain));
        EXPECT_EQ(eng::portable::Base64Decode(coded), std::optional<std::string>(plain));
    }
}

TEST(Digest, Base64RefusesWhatIsNotStrict) {
    for (const char* bad : {"Zg", "Zg=", "Z===", "====", "Zg==Zg==", "Zm9v ", " Zm9v", "Zm9\n", "Zm-v",
                            "Zm_v", "Z=9v", "Zm9v=", "Zm=v"}) {
        EXPECT_EQ(eng::Base64Decode(bad), std::nullopt) << bad;
        EXPECT_EQ(eng::portable::Base64Decode(bad), std::nullopt) << bad;
    }
}

TEST(Digest, PortableMatchesOpenSslOnEveryLength) {
    std::mt19937 rng(11);
    for (size_t length = 0; length < 300; ++length) {
        std::string bytes(length, '\0');
        for (char& c : bytes) c = static_cast<char>(rng());
        SCOPED_TRACE(length);
        EXPECT_EQ(Hex(eng::portable::Md5(bytes)), eng::Md5Hex(bytes));
        const std::string coded = eng::Base64Encode(bytes);
        EXPECT_EQ(eng::portable::Base64Encode(bytes), coded);
        EXPECT_EQ(eng::portable::Base64Decode(coded), std::optional<std::string>(bytes));
    }
}

std::string Hex(const eng::Sha256Digest& d) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : d) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

TEST(Digest, HmacSha256KnownVectors) {
    // RFC 4231: a short key, a text key, a key longer than the block (hashed first).
    struct Case {
        std::string key, message;
        const char* hmac;
    };
    const Case cases[] = {
        {std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(eng::HmacSha256(c.key, c.message)), c.hmac) << c.message;
        EXPECT_EQ(Hex(eng::portable::HmacSha256(c.key, c.message)), c.hmac) << c.message;
    }
    EXPECT_EQ(Hex(eng::portable::Sha256("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Digest, PortableHmacMatchesOpenSslOnEveryLength) {
    std::mt19937 rng(5);
    for (size_t length = 0; length < 200; ++length) {
        std::string key(length % 70, '\0'), message(length, '\0');
        for (char& c : key) c = static_cast<char>(rng());
        for (char& c : message) c = static_cast<char>(rng());
        SCOPED_TRACE(length);
        EXPECT_EQ(Hex(eng::portable::HmacSha256(key, message)), Hex(eng::HmacSha256(key, message)));
    }
}

TEST(Digest, RandomBytesDifferEachCall) {
    std::array<uint8_t, 300> a{}, b{};
    ASSERT_TRUE(eng::RandomBytes(a.data(), a.size()));
    ASSERT_TRUE(eng::RandomBytes(b.data(), b.size()));
    EXPECT_NE(a, b);
}

}  // namespace

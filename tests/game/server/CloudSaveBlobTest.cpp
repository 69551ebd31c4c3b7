// The cloud copy of the record: it comes back equal to what was written, its layers are the
// standard ones (gzip, Base64 with padding), and a blob that does not decode is refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/server/SaveBlob.h"

namespace game {
namespace {

nlohmann::json Fields(const PlayerData& d) {
    nlohmann::json j;
    PlayerData::VisitFields(d, [&](const char* name, const auto& f) {
        if constexpr (requires { f.Get(); })
            j[name] = f.Get();
        else
            j[name] = f;
    });
    return j;
}

PlayerData Played() {
    PlayerData d;
    d.UserId = -7;
    d.adid = "ad-1";
    d.isOrganic = false;
    d.UserName = "guest-1234";
    d.Password = "pa ss&=é";
    d.NickName = "小明 ผู้เล่น";
    d.setUpTime = 1767225600123;
    d.isFirstLogin = false;
    d.TipsNum = 12.75;
    d.curLanguage = 8;
    d.week_end_last = -1;
    d.musicVolum = 0.3f;
    d.soundVolum = 0.1f;
    d.UnlockHightestFindItemsLevel = 0.1 + 0.2;  // a double that needs all its digits
    d.isVip = true;
    d.GrandPrizeEndTime = INT64_MAX;
    d.GuideStep = INT32_MIN;
    return d;
}

TEST(CloudSaveBlobTest, ARecordComesBackEqualToItself) {
    for (const PlayerData& d : {PlayerData{}, Played()}) {
        std::string blob = SaveBlob::Write(d);
        ASSERT_FALSE(blob.empty());
        std::string error;
        auto back = SaveBlob::Read(blob, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(Fields(*back), Fields(d));
    }
}

TEST(CloudSaveBlobTest, TheBlobIsBase64OfAGzipDocumentWithOneEntry) {
    std::string blob = SaveBlob::Write(Played());
    EXPECT_EQ(blob.size() % 4, 0u);
    EXPECT_EQ(blob.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    auto packed = SaveBlob::Base64Decode(blob);
    ASSERT_TRUE(packed);
    ASSERT_GE(packed->size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>((*packed)[0]), 0x1f);  // the gzip magic
    EXPECT_EQ(static_cast<unsigned char>((*packed)[1]), 0x8b);
    auto doc = nlohmann::json::parse(*SaveBlob::Gunzip(*packed, SaveBlob::kMaxDocumentBytes));
    ASSERT_EQ(doc.size(), 1u);
    EXPECT_EQ(doc["gamedata_data"]["NickName"], "小明 ผู้เล่น");
    EXPECT_EQ(doc["gamedata_data"].size(), static_cast<size_t>(PlayerData::kFieldCount));

    // Padding as RFC 4648 has it.
    EXPECT_EQ(SaveBlob::Base64Encode("a"), "YQ==");
    EXPECT_EQ(SaveBlob::Base64Encode("ab"), "YWI=");
    EXPECT_EQ(SaveBlob::Base64Encode("\xfb\xff"), "+/8=");
    EXPECT_EQ(SaveBlob::Base64Decode("YWI="), "ab");
    EXPECT_EQ(SaveBlob::Base64Decode(""), "");
}

TEST(CloudSaveBlobTest, AFieldTheBlobLacksKeepsTheFreshValue) {
    nlohmann::json doc = {{"gamedata_data", {{"TipsNum", 9}, {"UserName", "old"}}}};
    std::string blob = SaveBlob::Base64Encode(*SaveBlob::Gzip(doc.dump()));
    std::string error;
    auto back = SaveBlob::Read(blob, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->TipsNum.Get(), 9);
    EXPECT_EQ(back->UserName.Get(), "old");
    EXPECT_EQ(back->UnlockHightestFindItemsLevel.Get(), 1);
    EXPECT_TRUE(back->isFirstLogin.Get());
}

TEST(CloudSaveBlobTest, ABlobThatDoesNotDecodeIsRefused) {
    auto packed = [](const std::string& text) { return SaveBlob::Base64Encode(*SaveBlob::Gzip(text)); };
    std::string good = SaveBlob::Write(Played());
    std::string gz = *SaveBlob::Base64Decode(good);
    std::string flipped = good;
    flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
    struct Case {
        const char* what;
        std::string blob;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not Base64", "!!!!"},
        {"unpadded", good.substr(0, good.size() - (good.size() % 4 ? good.size() % 4 : 1))},
        {"padding inside", "YQ==YQ=="},
        {"a line break", good.substr(0, 8) + "\n" + good.substr(8)},
        {"plain Base64 text", SaveBlob::Base64Encode("hello, no gzip here")},
        {"cut gzip", SaveBlob::Base64Encode(gz.substr(0, gz.size() / 2))},
        {"gzip with trailing bytes", SaveBlob::Base64Encode(gz + "xyz")},
        {"one character changed", flipped},
        {"no JSON", packed("{not json")},
        {"a JSON array", packed("[1,2]")},
        {"no entry", packed(R"({"other": {}})")},
        {"entry not an object", packed(R"({"gamedata_data": "x"})")},
        {"wrong type", packed(R"({"gamedata_data": {"TipsNum": "lots"}})")},
        {"out of range", packed(R"({"gamedata_data": {"GuideStep": 4294967296}})")},
        {"too large", packed(std::string(SaveBlob::kMaxDocumentBytes + 1, ' '))},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SaveBlob::Read(c.blob, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}  // namespace
}  // namespace game

// Request signing and answer checks: the query, the digest over raw values, and the answer rules.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/server/Network.h"
#include "game/server/ServerSettings.h"
#include "game/server/SingleQuotedJson.h"

namespace game::TalvikFW {
namespace {

constexpr const char* kKey = "tq7m.2k9-x4b!p0z_w8s3";

class NetworkSigning : public ::testing::Test {
protected:
    void SetUp() override {
        Config::Key = kKey;
        hook_ = eng::Log::AddHook([this](const std::string& m, const std::string&, eng::LogType t) {
            if (t == eng::LogType::Error) errors_.push_back(m);
        });
        eng::Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        eng::Log::RemoveHook(hook_);
        eng::Log::SetConsoleEnabled(true);
        ServerSettings::Clear();
    }
    static std::string Signed(const std::string& text, int64_t time) {
        return text + "|&&|" + Network::md5(text + std::to_string(time) + kKey);
    }
    int hook_ = 0;
    std::vector<std::string> errors_;
};

TEST_F(NetworkSigning, Md5IsLowerCaseHexOfTheUtf8Bytes) {
    EXPECT_EQ(Network::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Network::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Network::md5("好"), "ac2c8f13c6e60810197b19d683f5f184");
}

TEST_F(NetworkSigning, DictionarySortOrdersByKeyWithPrefixesFirst) {
    Fields f{{"time", "1"}, {"t", "2"}, {"a_b", "3"}, {"a", "4"}, {"t1", "5"}, {"ab", "6"}};
    Network::DictionarySort(f);
    std::vector<std::string> keys;
    for (const auto& [k, v] : f) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "a_b", "ab", "t", "t1", "time"}));
    Fields empty;
    Network::DictionarySort(empty);
    EXPECT_TRUE(empty.empty());
}

TEST_F(NetworkSigning, QueryAndDigestTable) {
    struct Case {
        const char* what;
        Fields fields;
        std::vector<std::string> filter;
        std::string query;
    };
    const std::vector<Case> cases = {
        {"the worked example: sorted, digest over the values in key order",
         {{"time", "1700000000"}, {"sid", "3"}, {"uid", "s2105"}},
         {},
         "&sid=3&time=1700000000&uid=s2105&sign=b5ca3af2a604f2e304b623414d0aed11"},
        {"spaces, reserved bytes and non-ASCII are form-encoded; the digest takes them raw",
         {{"time", "1700000000"}, {"name", "a b&c=d 好"}, {"e", "e"}},
         {},
         "&e=e&name=a+b%26c%3Dd+%E5%A5%BD&time=1700000000&sign=2285ef42e085bba5362d33bd33628be9"},
        {"a filtered field stays out of the query and in the digest",
         {{"time", "1700000000"}, {"gamedata_data", "BLOB+/="}, {"secret", "s"}},
         {"gamedata_data"},
         "&secret=s&time=1700000000&sign=6097b9b7ee6eb8569a5be81f0099902b"},
    };
    for (const auto& c : cases) EXPECT_EQ(Network::Form_to_Http(c.fields, c.filter), c.query) << c.what;
}

TEST_F(NetworkSigning, OneCharacterOfAFilteredBlobChangesTheDigest) {
    const Fields a{{"time", "1"}, {"gamedata_data", "QUJD"}};
    const Fields b{{"time", "1"}, {"gamedata_data", "QUJE"}};
    const std::string qa = Network::Form_to_Http(a, {"gamedata_data"});
    const std::string qb = Network::Form_to_Http(b, {"gamedata_data"});
    EXPECT_EQ(qa.find("gamedata_data"), std::string::npos);
    EXPECT_NE(qa, qb);
}

TEST_F(NetworkSigning, AnswerChecksTable) {
    const int64_t t = 1700000000;
    const std::string good = Signed("{\"code\":1}", t);
    const std::string digest = good.substr(good.find("|&&|") + 4);
    std::string upper = digest;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    struct Case {
        const char* what;
        std::string body;
        const char* error;  // the error logged, or null when accepted
    };
    const std::vector<Case> cases = {
        {"a signed object", good, nullptr},
        {"a leading separator is an empty piece, dropped", "|&&|" + good, nullptr},
        {"empty", "", "Http_to_JsonDoc 结果为空"},
        {"no separator", "{\"code\":1}", "Http_to_JsonDoc 错误"},
        {"three pieces", "{\"code\":1}|&&|x|&&|" + digest, "Http_to_JsonDoc 错误"},
        {"digest in upper case", "{\"code\":1}|&&|" + upper, "Http_to_JsonDoc 校验失败"},
        {"digest of another time", Signed("{\"code\":1}", t + 1), "Http_to_JsonDoc 校验失败"},
        {"signed but not JSON", Signed("{code:", t), "not a JSON object"},
        {"signed but a bare number", Signed("5", t), "not a JSON object"},
        // Nesting as deep as the limit reads; one level more is refused unparsed, however signed.
        {"nested to the limit",
         Signed("{\"code\":1,\"x\":" + std::string(Network::kMaxAnswerDepth - 1, '[') +
                    std::string(Network::kMaxAnswerDepth - 1, ']') + "}",
                t),
         nullptr},
        {"nested past the limit",
         Signed("{\"code\":1,\"x\":" + std::string(Network::kMaxAnswerDepth, '[') +
                    std::string(Network::kMaxAnswerDepth, ']') + "}",
                t),
         "nests deeper than"},
        {"brackets inside strings do not count",
         Signed("{\"code\":1,\"x\":\"" + std::string(1000, '[') + "\\\"{\"}", t), nullptr},
        {"past the size cap",
         Signed("{\"code\":1,\"x\":\"" + std::string(Network::kMaxAnswerBytes, 'a') + "\"}", t),
         "larger than"},
    };
    for (const auto& c : cases) {
        errors_.clear();
        JsonDoc doc = Network::Http_to_JsonDoc(c.body, t);
        if (c.error) {
            EXPECT_EQ(doc, nullptr) << c.what;
            ASSERT_EQ(errors_.size(), 1u) << c.what;
            EXPECT_NE(errors_[0].find(c.error), std::string::npos) << c.what << ": " << errors_[0];
        } else {
            ASSERT_NE(doc, nullptr) << c.what;
            EXPECT_EQ((*doc)["code"], 1) << c.what;
            EXPECT_TRUE(errors_.empty()) << c.what;
        }
    }
}

TEST_F(NetworkSigning, AnArrayAnswerComesAsList) {
    JsonDoc doc = Network::Http_to_JsonDoc(Signed("[1,2]", 1700000000), 1700000000);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(*doc, nlohmann::json::parse(R"({"list":[1,2]})"));
}

TEST_F(NetworkSigning, SingleQuotedNamesAndStringsAreRead) {
    const std::string text = R"({'list':['a'],'n':'it\'s "x"','d':"say 'hi'",'e':'a\\b','u':'\u00e9'})";
    JsonDoc doc = Network::Http_to_JsonDoc(Signed(text, 7), 7);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ((*doc)["list"], nlohmann::json::array({"a"}));
    EXPECT_EQ((*doc)["n"], "it's \"x\"");
    EXPECT_EQ((*doc)["d"], "say 'hi'");
    EXPECT_EQ((*doc)["e"], "a\\b");
    EXPECT_EQ((*doc)["u"], "é");
    EXPECT_EQ(SingleQuotedJson(R"({"a":"b\"c'"})"), R"({"a":"b\"c'"})");
}

TEST_F(NetworkSigning, FailureDocumentCarriesTheCode) {
    JsonDoc doc = Network::error_msg(ErrorCode::Busy);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(*doc, nlohmann::json::parse(R"({"errorcode":-5,"error":"您的网络不稳定"})"));
}

}  // namespace
}  // namespace game::TalvikFW

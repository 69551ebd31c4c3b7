/*
 * Checks the game's text table on three levels: the raw rows of LanguageTable::list(), the lookup
 * Tool::GetLanguageStr makes through the player's curLanguage, and the Language values with their
 * short names. The table tests pick a row's field by its column code through Cell, so one loop
 * over kColumns covers the twelve text columns. The lookup tests write the language into the
 * DataManager singleton, which their fixture resets before and after each test so that no language
 * leaks into the next one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/state/DataManager.h"
#include "game/tables/Language.h"
#include "game/tables/LanguageTable.h"
#include "game/util/Tool.h"

using namespace game;

namespace {

// Finds the field by a linear search over pointers into the row, so no text is copied and the
// result is valid only as long as the row. An unknown code fails the running test but still
// returns a usable empty string.
const std::string& Cell(const Class_LanguageTable& row, std::string_view column) {
    const std::pair<std::string_view, const std::string*> columns[] = {
        {"CN", &row.CN}, {"TW", &row.TW}, {"EN", &row.EN}, {"VN", &row.VN}, {"RU", &row.RU}, {"ES", &row.ES},
        {"KR", &row.KR}, {"ID", &row.ID}, {"DE", &row.DE}, {"TH", &row.TH}, {"JP", &row.JP}, {"FR", &row.FR}};
    for (const auto& [name, cell] : columns)
        if (name == column) return *cell;
    ADD_FAILURE() << "no column " << column;
    // Static, because the function returns a reference and a local string would be gone by the
    // time the caller read it.
    static const std::string none;
    return none;
}

// Not in the order of the Language values: TW comes before EN here, while EN is 1 and TW is 2
// there, and RU has no Language value at all. Never index this array with a Language.
constexpr std::string_view kColumns[] = {"CN", "TW", "EN", "VN", "RU", "ES",
                                         "KR", "ID", "DE", "TH", "JP", "FR"};

TEST(LanguageTable, FortyRowsEveryCellFilled) {
    const auto& list = LanguageTable::list();
    ASSERT_EQ(list.size(), 40u);
    double expectedId = 1;
    // Walks the rows in the container's order, so the ids must ascend from 1 without a gap; with
    // 40 rows the last id is then 40. The key and the row's own LanguageID must agree. Comparing
    // doubles exactly is fine here because small whole numbers have exact representations.
    for (const auto& [id, row] : list) {
        EXPECT_EQ(id, expectedId);
        EXPECT_EQ(row.LanguageID, id);
        for (std::string_view column : kColumns)
            EXPECT_FALSE(Cell(row, column).empty()) << id << " " << column;
        ++expectedId;
    }
}

TEST(LanguageTable, EnglishAndChineseTextsAsFixed) {
    struct Fixed {
        double id;
        const char *en, *cn;
    };
    // Rows 21 to 32 are left out because the next test checks them in every column, and row 4
    // because only its English text is fixed, below the loop.
    const Fixed fixed[] = {
        {1, "Remove ads", "移除广告"},
        {2, "Super discount", "超级优惠"},
        {3, "The best choice", "最佳选择"},
        {5, "Start Playing", "开始游戏"},
        {6, "SETTINGS", "设置"},
        {7, "Level", "关卡"},
        {8, "Fail", "你失败了"},
        {9, "Congratulations!", "恭喜通关"},
        {10, "return", "返回"},
        {11, "retry", "重试"},
        {12, "Next Level", "下一关"},
        {13, "Skip", "跳过"},
        {14, "It will cost 2 token to skip the level. Do you want to continue?",
         "跳过关卡需要2个提示，是否跳过？"},
        {15, "SHOP", "商店"},
        {16, "Successful purchase", "购买成功"},
        {17, "No advertising", "没有广告"},
        {18, "Hints", "提示"},
        {19, "The network link is abnormal. Please link to the network!", "网络链接异常，请链接网络！"},
        {20, "retry", "重试"},
        {33, "comment", "评论"},
        {34, "Submit", "提交"},
        {35, "How would you rate this game", "你愿意怎样评价这款游戏"},
        {36, "Two finger scalable picture", "双指可缩放图片"},
        {37, "Find this item in the picture", "在图中找到此物品"},
        {38, "restore", "恢复购买"},
        {39, "restore successful", "恢复成功"},
        {40, "No purchase", "没有购买"},
    };
    const auto& list = LanguageTable::list();
    for (const Fixed& f : fixed) {
        const Class_LanguageTable& row = list.at(f.id);
        EXPECT_EQ(row.EN, f.en) << f.id;
        EXPECT_EQ(row.CN, f.cn) << f.id;
    }
    EXPECT_EQ(list.at(4).EN, "QuirkQuest");
    // These two cells equal the English text, which is why OtherRowsAreTranslated has to exempt
    // them.
    EXPECT_EQ(list.at(7).ID, "Level");
    EXPECT_EQ(list.at(7).DE, "Level");
    EXPECT_EQ(list.at(9).FR, "Toutes nos félicitations!");
}

// Rows 21 to 32 carry a language's own name in every column, but for the listed cells.
TEST(LanguageTable, LanguageNamesWithTheirExceptions) {
    struct Name {
        double id;
        const char* text;
        // Pairs of column code and the text expected there instead; an empty list means all twelve
        // columns hold the same text.
        std::vector<std::pair<std::string_view, const char*>> exceptions;
    };
    const Name names[] = {
        {21, "简体中文", {{"TW", "簡體中文"}, {"FR", "简体 中文"}}},
        {22, "繁體中文", {{"FR", "繁體 中文"}}},
        {23, "English", {}},
        {24, "한어", {}},
        {25, "Tiếng Việt", {}},
        {26, "русский", {{"RU", "Русский"}}},
        {27, "Español", {{"FR", "Espagnol"}}},
        {28, "Bahasa Indonesian", {{"FR", "bahasa indonésien"}}},
        {29, "Deutsche", {}},
        {30, "ไทย", {}},
        {31, "日本語", {}},
        {32, "Français", {}},
    };
    const auto& list = LanguageTable::list();
    for (const Name& n : names) {
        const Class_LanguageTable& row = list.at(n.id);
        for (std::string_view column : kColumns) {
            // Starts from the common text and lets a matching exception replace it. For row 21, TW
            // expects 簡體中文, FR expects the form with a space, and the other ten columns expect
            // 简体中文.
            std::string expected = n.text;
            for (const auto& [c, text] : n.exceptions)
                if (c == column) expected = text;
            EXPECT_EQ(Cell(row, column), expected) << n.id << " " << column;
        }
    }
}

// Rows outside 21 to 32 are translated: no column but EN repeats the English text, save the
// brand name and the cells fixed as "Level".
TEST(LanguageTable, OtherRowsAreTranslated) {
    for (const auto& [id, row] : LanguageTable::list()) {
        if ((id >= 21 && id <= 32) || id == 4) continue;
        for (std::string_view column : kColumns) {
            // EN must be skipped because it would be compared with itself and always fail. A new
            // text that is rightly the same as the English one needs its own exemption here.
            if (column == "EN" || (id == 7 && (column == "ID" || column == "DE"))) continue;
            if (id == 15 && column == "DE") continue;  // "SHOP" is German too
            EXPECT_NE(Cell(row, column), row.EN) << id << " " << column;
        }
    }
    // The title: the Latin-script columns keep the brand, the others transliterate it.
    const Class_LanguageTable& title = LanguageTable::list().at(4);
    for (std::string_view column : {"EN", "VN", "ES", "ID", "DE", "FR"})
        EXPECT_EQ(Cell(title, column), "QuirkQuest");
    // Shows only that these six cells differ from the Latin spelling; the transliterations
    // themselves are not pinned.
    for (std::string_view column : {"CN", "TW", "RU", "KR", "TH", "JP"})
        EXPECT_NE(Cell(title, column), "QuirkQuest");
}

class GetLanguageStrTest : public ::testing::Test {
protected:
    void SetUp() override { DataManager::ResetForTests(); }
    void TearDown() override { DataManager::ResetForTests(); }
    // Sets the language in the shared record, then looks the text up, so the language stays set
    // until the next call or the reset. It takes a raw integer so that values outside the enum can
    // be tried.
    std::string In(int32_t language, double id) {
        DataManager::Instance().playerData.curLanguage = language;
        return Tool::GetLanguageStr(id);
    }
};

TEST_F(GetLanguageStrTest, EachLanguageReadsItsColumn) {
    const auto& list = LanguageTable::list();
    struct Case {
        int32_t language;
        // A pointer to member lets each case name its column once and apply it to any row.
        std::string Class_LanguageTable::*column;
    };
    const Case cases[] = {
        {0, &Class_LanguageTable::CN},
        {1, &Class_LanguageTable::EN},
        {2, &Class_LanguageTable::TW},
        {3, &Class_LanguageTable::VN},
        {4, &Class_LanguageTable::ES},
        {5, &Class_LanguageTable::KR},
        {6, &Class_LanguageTable::ID},
        {7, &Class_LanguageTable::DE},
        {8, &Class_LanguageTable::TH},
        {9, &Class_LanguageTable::JP},
        {10, &Class_LanguageTable::FR},
        // Outside the list: English; RU is read by no value.
        {11, &Class_LanguageTable::EN},
        {-1, &Class_LanguageTable::EN},
        {1000, &Class_LanguageTable::EN},
    };
    // Several ids are needed because some cells coincide: at id 7 both DE and EN read "Level", so
    // that row alone could not tell language 7 from the English fallback.
    for (const Case& c : cases)
        for (double id : {1.0, 7.0, 14.0, 21.0, 40.0})
            EXPECT_EQ(In(c.language, id), list.at(id).*c.column) << "language " << c.language << " id " << id;
}

TEST_F(GetLanguageStrTest, KnownTextsPerLanguage) {
    EXPECT_EQ(In(0, 5), "开始游戏");
    EXPECT_EQ(In(1, 9), "Congratulations!");
    EXPECT_EQ(In(11, 9), "Congratulations!");
    EXPECT_EQ(In(10, 9), "Toutes nos félicitations!");
    EXPECT_EQ(In(10, 21), "简体 中文");
    EXPECT_EQ(In(6, 7), "Level");
    EXPECT_EQ(In(7, 7), "Level");
    EXPECT_EQ(In(2, 21), "簡體中文");
}

TEST_F(GetLanguageStrTest, UnknownIdGivesEmptyTextLoggedOnce) {
    int errors = 0;
    // Counts only errors that name both the function and 41.5, so the lookups of 0 and 40.5 below
    // do not add to the total. Two languages ask for 41.5 and one error is expected, so the limit
    // is per id, not per language.
    int hook = Log::AddHook([&](const std::string& message, const std::string&, LogType type) {
        if (type == LogType::Error && message.find("GetLanguageStr") != std::string::npos &&
            message.find("41.5") != std::string::npos)
            ++errors;
    });
    EXPECT_EQ(In(1, 41.5), "");
    EXPECT_EQ(In(0, 41.5), "");
    EXPECT_EQ(In(1, 0), "");
    // Ids match exactly: 40.5 is not rounded to the existing row 40.
    EXPECT_EQ(In(1, 40.5), "");
    // The hook holds a reference to the local counter, so it must be removed before the test
    // returns.
    Log::RemoveHook(hook);
    EXPECT_EQ(errors, 1);
}

TEST(Language, ValuesAndNames) {
    const std::pair<Language, std::string_view> members[] = {
        {Language::CN, "CN"}, {Language::EN, "EN"}, {Language::TW, "TW"}, {Language::VN, "VN"},
        {Language::ES, "ES"}, {Language::KR, "KR"}, {Language::ID, "ID"}, {Language::DE, "DE"},
        {Language::TH, "TH"}, {Language::JP, "JP"}, {Language::FR, "FR"}};
    int32_t value = 0;
    // The list order matters: value counts up from 0, so CN must be 0 and FR 10. curLanguage
    // stores these numbers, so reordering the enum would change what an already stored number
    // means.
    for (const auto& [member, name] : members) {
        EXPECT_EQ(static_cast<int32_t>(member), value++);
        EXPECT_EQ(LanguageName(member), name);
    }
    // Outside the range the name is empty, unlike GetLanguageStr, which falls back to the English
    // column for the same values.
    EXPECT_EQ(LanguageName(static_cast<Language>(11)), "");
    EXPECT_EQ(LanguageName(static_cast<Language>(-1)), "");
}

}  // namespace

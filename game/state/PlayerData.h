#pragma once
// The player record: identity, progress, hints, settings and advert counters. Fields are in
// declaration order, which is also their order in PlayerData.txt. Every field but curLanguage is
// kept in memory in the value wrapper; they read and write as plain values.
#include <cstdint>
#include <string>

#include "engine/core/Obscured.h"
#include "game/Game.h"

namespace game {

struct PlayerData {
    Obscured<int32_t> UserId = 0;
    Obscured<std::string> adid = "";
    Obscured<bool> isOrganic = true;
    Obscured<std::string> chanel = "";
    Obscured<std::string> UserName = "";
    Obscured<std::string> Password = "";
    Obscured<std::string> NickName = "";
    Obscured<int64_t> setUpTime = 0;
    Obscured<bool> isFirstLogin = true;
    Obscured<bool> isFirstLoading = true;
    Obscured<double> TipsNum = 0;
    int32_t curLanguage = 1;  // Language::EN; held plainly
    Obscured<int64_t> day_end = 0;
    Obscured<int64_t> day_end_last = 0;
    Obscured<int64_t> week_end = 0;
    Obscured<int64_t> week_end_last = 0;
    Obscured<float> musicVolum = 1.0f;
    Obscured<float> soundVolum = 0.5f;
    Obscured<double> UnlockHightestLevel = 1;
    Obscured<double> EnterHightestLevel = 0;
    Obscured<double> PassHighestLevel = 0;
    Obscured<bool> isVip = false;
    Obscured<bool> isAppReviewed = false;
    Obscured<int32_t> Gender = 0;
    Obscured<bool> isVibrate = true;
    Obscured<std::string> ver = "0";
    Obscured<std::string> version = "1.0.1";
    Obscured<bool> IsFirstIntoFindItems = true;
    Obscured<bool> UnlockFindItems = false;
    Obscured<double> UnlockHightestFindItemsLevel = 1;
    Obscured<double> EnterHightestFindItemsLevel = 0;
    Obscured<bool> IsGotGrandPrize = false;
    Obscured<int64_t> GrandPrizeEndTime = 0;
    Obscured<int32_t> GrandPrizePassStage = 0;
    Obscured<double> ShowAdsTotalTimes = 0;
    Obscured<double> SuccessiveNoAdsStages = 0;
    Obscured<bool> IsFinishGuide = false;
    Obscured<int32_t> GuideStep = 0;

    static constexpr int kFieldCount = 38;

    // Calls f(name, field) for every field in declaration order; Self is PlayerData or const
    // PlayerData. The file format and the tests walk the record through this one list.
    template <class Self, class F>
    static void VisitFields(Self& d, F&& f) {
        f("UserId", d.UserId);
        f("adid", d.adid);
        f("isOrganic", d.isOrganic);
        f("chanel", d.chanel);
        f("UserName", d.UserName);
        f("Password", d.Password);
        f("NickName", d.NickName);
        f("setUpTime", d.setUpTime);
        f("isFirstLogin", d.isFirstLogin);
        f("isFirstLoading", d.isFirstLoading);
        f("TipsNum", d.TipsNum);
        f("curLanguage", d.curLanguage);
        f("day_end", d.day_end);
        f("day_end_last", d.day_end_last);
        f("week_end", d.week_end);
        f("week_end_last", d.week_end_last);
        f("musicVolum", d.musicVolum);
        f("soundVolum", d.soundVolum);
        f("UnlockHightestLevel", d.UnlockHightestLevel);
        f("EnterHightestLevel", d.EnterHightestLevel);
        f("PassHighestLevel", d.PassHighestLevel);
        f("isVip", d.isVip);
        f("isAppReviewed", d.isAppReviewed);
        f("Gender", d.Gender);
        f("isVibrate", d.isVibrate);
        f("ver", d.ver);
        f("version", d.version);
        f("IsFirstIntoFindItems", d.IsFirstIntoFindItems);
        f("UnlockFindItems", d.UnlockFindItems);
        f("UnlockHightestFindItemsLevel", d.UnlockHightestFindItemsLevel);
        f("EnterHightestFindItemsLevel", d.EnterHightestFindItemsLevel);
        f("IsGotGrandPrize", d.IsGotGrandPrize);
        f("GrandPrizeEndTime", d.GrandPrizeEndTime);
        f("GrandPrizePassStage", d.GrandPrizePassStage);
        f("ShowAdsTotalTimes", d.ShowAdsTotalTimes);
        f("SuccessiveNoAdsStages", d.SuccessiveNoAdsStages);
        f("IsFinishGuide", d.IsFinishGuide);
        f("GuideStep", d.GuideStep);
    }
};

}  // namespace game

#pragma once
// The event names the game dispatches and listens to; each value is its own name.
namespace game {

struct EventName {
    static constexpr const char* OnPlayerDataChange = "OnPlayerDataChange";
    static constexpr const char* OnLanguageChange = "OnLanguageChange";
    static constexpr const char* IsOrganic = "IsOrganic";
    static constexpr const char* InitStage = "InitStage";
    static constexpr const char* WrongOperation = "WrongOperation";
    static constexpr const char* StopTipAni = "StopTipAni";
    static constexpr const char* ShowAddBrainTips = "ShowAddBrainTips";
    static constexpr const char* FindItemsTips = "FindItemsTips";
    static constexpr const char* GuideBgScale = "GuideBgScale";
};

}  // namespace game

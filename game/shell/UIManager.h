#pragma once
// The game controller: the one component of the main scene that starts the game (restores or
// creates the record, the language on a first run, the level order, the audio volumes) and keeps
// it running (the event bus pump, timeCD, the back key). It also carries the screen manager; the
// level host's operations are in UIManagerLevelHost.cpp.
//
// Screens live in two layers: the normal layer is the controller's own object, the pop-up layer is
// popUI (prefab field "popUI", an object path). The record is also saved when the program ends,
// whichever way (Application's quit handlers), and when the app goes to the background, so progress
// made since the last save is not lost.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Obscured.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/Game.h"
#include "game/shell/UIBase.h"

namespace game {

class SDKCallbackListener;
class AudioController;

class UIManager : public Component {
public:
    UIManager();
    UIManager(const UIManager& o);
    ~UIManager() override;

    // The first UIManager of the current scene; the objects of any others are destroyed.
    static UIManager* Instance();
    static void ResetForTests();

    std::map<std::string, Handle<UIBase>, std::less<>> uis;
    Handle<AudioController> audioController;
    Handle<GameObject> popUI;
    Handle<Image> imgWrong, imgWrongCircle;
    Handle<Image> imgCorrect;
    Obscured<double> curLevel = 0;
    Obscured<int64_t> levelStartTime = 0;  // set to now at creation
    Obscured<int32_t> curLevelFaultsTimes = 0;
    float timeCD = 0;
    bool IsTiming = false;
    float CountDown = 0;
    TweenPtr tweenerCorrect;
    Color fadeColor{1, 1, 1, 0};
    SequencePtr tweenerWrong;
    Handle<UIBase> uiTips;

    // The SDK's initialisation report, on the SDK's thread: keeps the values and queues the work.
    static void Result(const std::string& adid, bool is_organic, const std::string& network,
                       const std::string& adgroup);

    // Screen manager.
    UIBase* GetUIComponent(std::string_view name, bool isPopUI);
    void OpenUI(std::string_view name, bool isPopUI);
    void OpenUI(std::string_view name, std::function<void()> callback, bool isPopUI);
    void CloseUI(std::string_view name, bool isDestory);
    void DestroyUI(std::string_view uiName);
    void DestroyUI(UIBase* uiBase);
    void CloseAllUI();
    void CloseAllUIWithOut(UIBase* uiBase);
    bool GetUIIsOpened(std::string_view name) const;
    bool GetUIActive(std::string_view name) const;

    // Level host (UIManagerLevelHost.cpp, answers in UIManagerAnswers.cpp).
    // False (logged) when the level is outside the order or its board is missing from the build:
    // nothing changes then, and the caller keeps its own screen. In the browser a board can still be
    // on its way: the level opens when it arrives, a wait screen showing how far it is until then
    // (the no-network screen when its download failed, its Try again fetching it again); true then.
    bool OpenLevel(double level);
    // Starts the download of a level's board if it is still to come (the browser's).
    void PrefetchLevel(double level) const;
    void AddLocalLevel();
    std::string GetUILevelName(double level) const;
    void DestroyLevelUI(double level);
    int GetCurLevelConfigCount() const;
    // The board's verdicts: the last item has landed (the arguments are not used), or a tap hit
    // nothing at target (a world position).
    void GetImgCorrect(Vec3 target, float delay);
    void GetImgWrong(Vec3 target);
    void PauseCurLevel();
    void ResumeCurLevel();
    void PauseUIMain();
    void ResumeUIMain();

    // Connectivity (UIManagerNetwork.cpp): whether the device reports a network (mobile data or a
    // local network; nothing is sent), and the no-network screen holding an action until it is back.
    static bool CheckNetWork();
    void OpenUINoNetwork(std::function<void()> callback);
    void GetNoNetwork();

    // Sign-in chain (game/server/UIManagerSignIn.cpp): the SDK identity to a game-server account,
    // game server "s2", then the cloud copy of the record. Each step starts the next from its answer;
    // the callback runs once when the chain ends: true after the load (and the first upload), false
    // where a step stopped it. Without server settings it ends at once with false.
    void Login(std::function<void(bool)> callback);
    void LoginServer(std::function<void(bool)> callback);
    // An account made before sign-ins had a proof: its password is its name.
    void LoginFromBefore(const std::string& name, const std::string& pwd, std::function<void(bool)> callback);
    void LoadData(std::function<void(bool)> callback);
    // Uploads the record; the answer is not acted on.
    void SaveData();
    // Asks the game server for its time and, on an answer, uploads the record.
    void GetSeverTime();

    // A toast in the normal layer (UITips.cpp has the toast itself).
    void ShowTips(const std::string& tips, float staryTime);

    // Saves the record at the end of this frame, one save however many ask (off the main thread).
    static bool SavePlayerData();
    // Saves the record and waits until it is on disk; false (logged) when it could not be written.
    static bool SavePlayerDataNow();
    bool startedUp() const { return startedUp_; }

    void Load(const Fields& f) override;
    void RemapRefs(const CloneMap& map) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    UIBase* CreateUI(std::string_view name, bool isPopUI);
    void EraseIfStill(std::string_view name, const UIBase* ui);
    void DestroyEntry(std::string_view name);
    std::vector<std::string> ScreenNames() const;
    void StartUp();
    void FirstRun();
    void ApplySdkReport();
    void QuitGame();
    void OnAppPause(bool paused);
    void OnAppQuit();

    // Whether the level's board is in place; otherwise shows how far it is, or the no-network screen.
    bool BoardInPlace(double level, const std::string& board);
    void CloseBoardWait();

    std::shared_ptr<SDKCallbackListener> initListener_;
    double waitingLevel_ = 0;  // the level that opens once its board arrives (the browser's)
    int pauseHandler_ = 0;
    int quitHandler_ = 0;
    bool startedUp_ = false;
};

}  // namespace game

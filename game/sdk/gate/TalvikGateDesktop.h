#pragma once
// The desktop's stand-in for the phone SDK's Java class com.talvik.sdk.TalvikGate: it answers every
// call as the phone SDK would, calls the listeners from a thread of its own, shows adverts, purchase
// confirms, the review flow and the banner as placeholders above every screen (built on the main
// thread from a scene phase hook; its thread never touches the scene), and writes every call it
// receives to sdk-calls.jsonl in the data folder, one JSON line per call, flushed per line.
// Settings come from `--sdk KEY=VALUE` switches, the `ads` and `purchase` script steps and the
// developer panel that F2 toggles.
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/bridge/JavaBridge.h"
#include "engine/core/Handle.h"

namespace eng {
class App;
class GameObject;
class Scene;
class Text;
}  // namespace eng

namespace game {

class TalvikGateDesktop : public eng::JavaBridge, public std::enable_shared_from_this<TalvikGateDesktop> {
public:
    enum class PurchaseOutcome { Ask, Ok, Error, Cancel };
    struct Settings {
        bool rewardedReady = true;
        bool interstitialReady = true;
        bool organic = true;
        double adLength = 3;                              // seconds a shown advert stays
        PurchaseOutcome purchase = PurchaseOutcome::Ask;  // Ask: wait for Buy or Cancel
#if defined(__EMSCRIPTEN__)
        bool callLog = false;  // in the browser the data folder is IndexedDB: every line would be stored
#else
        bool callLog = true;
#endif
    };
    static constexpr const char* CallLogName = "sdk-calls.jsonl";
    static constexpr const char* AdIdFileName = "sdk-adid.txt";
    static constexpr int SortingOrder = 30000;  // above every screen
    // Error codes of onError, as the store's billing reports them.
    static constexpr int32_t kPayCancelled = 1;
    static constexpr int32_t kPayFailed = 6;

    // Starts the gate's thread; the call log starts empty; the advertising id is read from, or
    // first written to, its file in dataDir.
    TalvikGateDesktop(const std::string& dataDir, Settings settings);
    ~TalvikGateDesktop() override;

    // One "KEY=VALUE" of --sdk: rewarded=ready|none, interstitial=ready|none, organic=yes|no,
    // ad-length=SECONDS, purchase=ask|ok|error|cancel, network=on|off, call-log=on|off. False with a
    // reason otherwise.
    static bool ApplySetting(Settings& settings, const std::string& keyValue, std::string& error);
    // Makes a new gate the current bridge and attaches it to the app's scene, unless a bridge that
    // is no gate (a test's) is already current: then that stays and null is returned.
    static std::shared_ptr<TalvikGateDesktop> Install(eng::App& app);

    bool CallStatic(const std::string& className, const std::string& method,
                    const std::vector<eng::JavaValue>& args) override;
    bool CallStaticBool(const std::string& className, const std::string& method,
                        const std::vector<eng::JavaValue>& args) override;

    Settings settings() const;
    void SetSettings(const Settings& settings);
    // Answers the purchase confirm on screen, or else the next one.
    void AnswerPurchase(PurchaseOutcome outcome);
    const std::string& adid() const {
        return adid_;
    }
    std::string guestId() const;
    std::thread::id threadId() const {
        return thread_.get_id();
    }
    const std::string& callLogPath() const {
        return logPath_;
    }

    // Main thread: the scene hook, the script steps and the developer panel.
    void AttachScene(eng::App& app);
    void DetachScene();
    bool placeholderShown() const {
        return static_cast<bool>(overlay_);
    }

private:
    enum class ShowKind { Rewarded, Interstitial, OpenAd, Review, Offerwall, Purchase };
    struct Show {
        ShowKind kind;
        std::shared_ptr<eng::JavaProxy> listener;
        std::string productId, orderCode;
    };

    bool Answer(const std::string& method, const std::vector<eng::JavaValue>& args, bool& result);
    void WriteLog(const std::string& method, const std::vector<eng::JavaValue>& args);
    void Post(std::function<void()> task);
    void Callback(std::shared_ptr<eng::JavaProxy> listener, std::string method,
                  std::vector<eng::JavaValue> args);
    struct TaskQueue;
    static void RunThread(const std::shared_ptr<TaskQueue>& queue);
    void Enqueue(Show show);
    void OnMain(std::function<void()> task);

    // Main thread only.
    void Tick();
    void EnsureCanvas();
    void BuildOverlay(const Show& show);
    void BuildPurchaseCard(eng::GameObject* shade, const std::string& productId);
    void BuildReviewCard(eng::GameObject* shade);
    void FinishShow(bool completed, PurchaseOutcome outcome);
    void ShowBanner(int32_t width, int32_t height, bool bottom, int32_t margin, int32_t left);
    void TogglePanel();
    void RefreshPanel();

    std::string logPath_;
    std::FILE* log_ = nullptr;
    std::mutex logMutex_;
    std::string adid_;
    std::string secret_;  // the account's, for its sign-in proof; never logged

    mutable std::mutex mutex_;  // settings, queues, sign-in state
    Settings settings_;
    std::optional<PurchaseOutcome> nextPurchase_;
    std::deque<Show> shows_;
    std::vector<std::function<void()>> mainTasks_;
    bool loggedIn_ = false;

    // The gate thread's work. Shared with the thread itself, so the thread never touches the gate:
    // the gate may be freed on its own thread (a listener's handler holding the last reference).
    struct TaskQueue {
        std::mutex mutex;
        std::condition_variable cv;
        std::deque<std::function<void()>> tasks;
        bool stop = false;
    };
    std::shared_ptr<TaskQueue> queue_ = std::make_shared<TaskQueue>();
    std::thread thread_;

    eng::App* app_ = nullptr;
    eng::Scene* scene_ = nullptr;
    int hookId_ = 0;
    eng::Handle<eng::GameObject> canvas_, overlay_, banner_, panel_;
    eng::Handle<eng::Text> overlayText_;
    std::optional<Show> current_;
    double remaining_ = 0;
    bool closeRequested_ = false;
    bool backgrounded_ = false;  // the sheet on screen sent the app to the background
    std::vector<std::pair<eng::Handle<eng::Text>, std::function<std::string()>>> panelLabels_;
};

}  // namespace game

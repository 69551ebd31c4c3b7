/*
 * Answers the game's static Java calls on the desktop with placeholder sheets and ready-made
 * replies. A call may come from any thread: Answer logs it, then replies at once, posts a listener
 * callback to the gate's own thread, queues a sheet or leaves a task for the main thread. Tick,
 * hooked into the scene's frame, runs those tasks and shows the sheets one at a time, and
 * FinishShow reports each end through the callback thread. mutex_ guards what callers share with
 * Tick, while the log and the callback queue have their own locks. Sheets need AttachScene first;
 * callbacks work from construction on.
 */
#include "game/sdk/gate/TalvikGateDesktop.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "engine/bridge/JavaProxy.h"
#include "engine/core/FloatChars.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/host/App.h"
#include "engine/host/ScriptRunner.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Vibration.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/sdk/Order.h"
#include "game/sdk/TalvikApp.h"
#include "game/sdk/gate/AccountSecret.h"
#include "game/sdk/gate/TalvikGateHost.h"
#include "game/tables/PricingTable.h"
#include "game/util/Tool.h"

namespace game {

using eng::GameObject;
using eng::JavaValue;
using eng::Vec2;

namespace {

// The names Answer accepts. A call to a class other than TalvikApp::JavaClass arrives as class,
// dot, method and so matches none of them.
const char* const kMethods[] = {"init",
                                "GetInitState",
                                "Event",
                                "CashOut",
                                "GetGoldCashOut",
                                "PostCashOut",
                                "ShowRewardVideoAd",
                                "ShowInterstitialAd",
                                "ShowOpenAd",
                                "LoadOpenAd",
                                "InterstitialIsReady",
                                "RewardAdIsReady",
                                "CreateBanner",
                                "ClearBanner",
                                "showMediationDebugger",
                                "ShowOfferwall",
                                "GetOfferwall",
                                "Pay",
                                "GGAppReview",
                                "Vibrator",
                                "CheckLogin",
                                "Logout",
                                "Login",
                                "GuestLogin"};

bool Known(const std::string& method) {
    for (const char* m : kMethods)
        if (method == m) return true;
    return false;
}

// Gives a JSON string with its quotes. The replace handler swaps invalid UTF-8 for a replacement
// character, where the library's default would throw out of a log call.
std::string Quote(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string ArgJson(const JavaValue& v) {
    switch (v.type()) {
        case JavaValue::Type::String:
            return Quote(v.String());
        case JavaValue::Type::Int:
            return std::to_string(v.Int());
        case JavaValue::Type::Long:
            return std::to_string(v.Long());
        case JavaValue::Type::Double:
            // The JSON library keeps the digits needed to read the same number back and writes
            // null for NaN or infinity; std::to_string would stop at six decimals.
            return nlohmann::json(v.Double()).dump();
        case JavaValue::Type::Boolean:
            return v.Boolean() ? "true" : "false";
        case JavaValue::Type::LongArray: {
            std::string s = "[";
            auto a = v.LongArray();
            for (size_t i = 0; i < a.size(); ++i) s += (i ? ", " : "") + std::to_string(a[i]);
            return s + "]";
        }
        case JavaValue::Type::Proxy: {
            auto p = v.Proxy();
            return p ? Quote(p->javaInterface()) : "null";
        }
    }
    return "null";
}

// A random advertising id in the shape of the platform's (8-4-4-4-12 hex digits).
std::string NewAdId() {
    std::random_device rd;
    std::mt19937_64 rng(rd());
    const char* hex = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 32; ++i) {
        // i counts hex digits, not characters: dashes before digits 8, 12, 16 and 20 land at text
        // positions 8, 13, 18 and 23, where IsAdId looks for them.
        if (i == 8 || i == 12 || i == 16 || i == 20) s += '-';
        s += hex[rng() % 16];
    }
    return s;
}

bool IsAdId(const std::string& s) {
    if (s.size() != 36) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash != (s[i] == '-')) return false;
        if (!dash && !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
}

// Keeps the id the same from run to run. A missing file, or one whose first line is not an id, is
// overwritten with a new id, which is returned even when it cannot be written.
std::string ReadOrCreateAdId(const std::string& dataDir) {
    std::filesystem::path file = std::filesystem::path(dataDir) / TalvikGateDesktop::AdIdFileName;
    {
        // The block closes the reader before the same file is opened for writing.
        std::ifstream in(file);
        std::string id;
        if (in && std::getline(in, id) && IsAdId(id)) return id;
    }
    std::string id = NewAdId();
    std::ofstream out(file, std::ios::trunc);
    out << id << "\n";
    if (!out) eng::Log::Error("TalvikGate: cannot write the advertising id to '" + file.string() + "'");
    return id;
}

// ParseOutcome compares against these names, so a spelling changed here also changes what the
// purchase setting and the script step accept.
const char* OutcomeName(TalvikGateDesktop::PurchaseOutcome o) {
    switch (o) {
        case TalvikGateDesktop::PurchaseOutcome::Ask:
            return "ask";
        case TalvikGateDesktop::PurchaseOutcome::Ok:
            return "ok";
        case TalvikGateDesktop::PurchaseOutcome::Error:
            return "error";
        case TalvikGateDesktop::PurchaseOutcome::Cancel:
            return "cancel";
    }
    return "ask";
}

// Leaves out untouched when no name matches, so a refused setting keeps its earlier value.
bool ParseOutcome(const std::string& s, TalvikGateDesktop::PurchaseOutcome& out) {
    using O = TalvikGateDesktop::PurchaseOutcome;
    for (O o : {O::Ask, O::Ok, O::Error, O::Cancel})
        if (s == OutcomeName(o)) {
            out = o;
            return true;
        }
    return false;
}

// The SDK measures banners in dp; a phone is about 360 dp wide, the design canvas 1080 units.
constexpr float kDesignPerDp = 3;

// The pivot is the centre, which is why ShowBanner adds half the banner's size to its offsets.
GameObject* Box(const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos,
                Vec2 size, eng::Color color) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().Set(anchorMin, anchorMax, {0.5f, 0.5f}, pos, size);
    g->AddComponent<eng::Image>()->color = color;
    return g;
}

eng::Text* Label(GameObject* parent, const std::string& text, int fontSize) {
    GameObject* g = GameObject::Create("txtLabel", parent);
    g->transform().Stretch();
    auto* t = g->AddComponent<eng::Text>();
    t->fontSize = fontSize;
    t->alignment = eng::TextAnchor::MiddleCenter;
    t->color = eng::Color::White();
    t->SetText(text);
    return t;
}

eng::Button* MakeButton(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                        const std::string& text, eng::Color color, std::function<void()> onClick) {
    GameObject* g = Box(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size, color);
    auto* b = g->AddComponent<eng::Button>();
    b->onClick.AddListener(std::move(onClick));
    Label(g, text, 44);
    return b;
}

// The game's kit, for the store's own sheets: a missing picture leaves the plain colour.
const eng::Color kInk{0.29f, 0.184f, 0.106f, 1};        // #4a2f1b
const eng::Color kSoftInk{0.48f, 0.36f, 0.26f, 1};      // ink, softer
const eng::Color kGreenInk{0.184f, 0.541f, 0.133f, 1};  // #2f8a22

// White means no tint, so it is set after the null check: the caller's colour has to stay when
// nothing loaded. Sliced pictures fill their box, the others keep their aspect.
void Skin(eng::Image* image, const char* sprite, bool sliced) {
    image->sprite = eng::Resources::LoadVectorSprite(sprite);
    if (!image->sprite) return;
    image->color = eng::Color::White();
    image->type = sliced ? eng::Image::Type::Sliced : eng::Image::Type::Simple;
    image->preserveAspect = !sliced;
}

GameObject* KitPanel(GameObject* shade, Vec2 size) {
    GameObject* card = Box("Card", shade, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size, {1, 0.957f, 0.863f, 1});
    Skin(card->GetComponent<eng::Image>(), "Atlas/UIMain/panel", true);
    return card;
}

eng::Text* KitText(GameObject* parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
                   int fontSize, eng::Color color, bool bold) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    auto* t = g->AddComponent<eng::Text>();
    t->fontSize = fontSize;
    t->bold = bold;
    t->bestFit = true;
    t->minSize = 30;
    t->alignment = eng::TextAnchor::MiddleCenter;
    t->color = color;
    t->SetText(text);
    return t;
}

void KitHeader(GameObject* card, const std::string& title, float y) {
    GameObject* ribbon = GameObject::Create("imgHeader", card);
    ribbon->transform().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {600, 150});
    Skin(ribbon->AddComponent<eng::Image>(), "Atlas/UIMain/header", true);
    KitText(ribbon, "txtTitle", title, {0, 8}, {480, 100}, 60, eng::Color::White(), true);
}

void KitPicture(GameObject* parent, const std::string& name, const char* sprite, Vec2 pos, float size) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {size, size});
    auto* image = g->AddComponent<eng::Image>();
    image->raycastTarget = false;
    Skin(image, sprite, false);
}

eng::Button* KitButton(GameObject* parent, const std::string& name, const char* sprite,
                       const std::string& text, Vec2 pos, std::function<void()> onClick) {
    // The green is a fallback for a missing picture; without pictures Buy and Cancel differ by
    // their labels alone.
    GameObject* g = Box(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {360, 150}, {0.3f, 0.6f, 0.3f, 1});
    Skin(g->GetComponent<eng::Image>(), sprite, true);
    auto* b = g->AddComponent<eng::Button>();
    b->onClick.AddListener(std::move(onClick));
    KitText(g, "txtLabel", text, {0, 6}, {300, 110}, 56, eng::Color::White(), true);
    return b;
}

// Threads of gates freed on their own thread (a listener's handler held the last reference), which
// cannot join themselves. They are joined by the next gate or at exit, never left detached: a
// thread still ending while the process exits crashed LeakSanitizer's tracer.
class ThreadReaper {
public:
    ~ThreadReaper() { JoinAll(); }
    void Add(std::thread t) {
        std::lock_guard lock(mutex_);
        threads_.push_back(std::move(t));
    }
    // Not from one of the threads kept here.
    void JoinAll() {
        // The list is taken out under the lock and joined outside it, so Add need not wait for a
        // thread that is still finishing.
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            threads.swap(threads_);
        }
        for (std::thread& t : threads) t.join();
    }

private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};

// Built on first use, which is the first gate's constructor, and destroyed at exit, when its
// destructor joins what is left.
ThreadReaper& Reaper() {
    static ThreadReaper reaper;
    return reaper;
}

}  // namespace

TalvikGateDesktop::TalvikGateDesktop(const std::string& dataDir, Settings settings) : settings_(settings) {
    std::error_code ec;
    // The folder comes first because the log, the advertising id and the account secret all live
    // in it. The error code keeps a failure from throwing; the files opened next log their own.
    std::filesystem::create_directories(dataDir, ec);
    logPath_ = (std::filesystem::path(dataDir) / CallLogName).string();
    // Each gate starts the log afresh. callLog counts at construction, so a later SetSettings does
    // not open or close the log.
    log_ = settings_.callLog ? std::fopen(logPath_.c_str(), "wb") : nullptr;
    if (!log_ && settings_.callLog)
        eng::Log::Error("TalvikGate: cannot write the call log '" + logPath_ + "'; calls go unlogged");
    adid_ = ReadOrCreateAdId(dataDir);
    secret_ = AccountSecret::ReadOrCreate(dataDir);
    Reaper().JoinAll();  // the threads of earlier gates, stopped already
    // The thread shares the queue and holds no pointer to the gate, so it can finish its loop
    // after the gate is gone.
    thread_ = std::thread([queue = queue_] { RunThread(queue); });
}

TalvikGateDesktop::~TalvikGateDesktop() {
    {
        std::lock_guard lock(queue_->mutex);
        // Set under the queue's lock, or the thread could test its condition, miss the change and
        // sleep through the notification. Tasks still queued are dropped, as RunThread looks at
        // stop before taking one.
        queue_->stop = true;
    }
    queue_->cv.notify_all();
    // The last owner may be a listener's handler on the gate's own thread: the thread ends once that
    // handler returns, and is joined later.
    if (thread_.get_id() == std::this_thread::get_id())
        Reaper().Add(std::move(thread_));
    else if (thread_.joinable())
        thread_.join();
    if (log_) std::fclose(log_);
}

// Applies one key=value text to s, or fills error and returns false with s unchanged. Without an
// equals sign the value is empty, so a bare "rewarded" is refused for being neither ready nor
// none.
bool TalvikGateDesktop::ApplySetting(Settings& s, const std::string& kv, std::string& error) {
    auto eq = kv.find('=');
    std::string key = kv.substr(0, eq), value = eq == std::string::npos ? "" : kv.substr(eq + 1);
    auto yesNo = [&](const char* yes, const char* no, bool& out) {
        if (value == yes || value == no) {
            out = value == yes;
            return true;
        }
        error = "--sdk " + key + " wants " + yes + " or " + no + ", not '" + value + "'";
        return false;
    };
    if (key == "rewarded") return yesNo("ready", "none", s.rewardedReady);
    if (key == "interstitial") return yesNo("ready", "none", s.interstitialReady);
    if (key == "organic") return yesNo("yes", "no", s.organic);
    if (key == "call-log") return yesNo("on", "off", s.callLog);
    if (key == "network") {
        // Reachability belongs to the application and not to Settings, so this key takes effect at
        // once, while the others wait in s for the caller.
        bool on = true;
        if (!yesNo("on", "off", on)) return false;
        eng::Application::SetInternetReachability(on ? eng::NetworkReachability::ReachableViaLocalAreaNetwork
                                                     : eng::NetworkReachability::NotReachable);
        return true;
    }
    if (key == "ad-length") {
        double d = 0;
        auto r = eng::FromChars(value.data(), value.data() + value.size(), d);
        // The whole value has to be used up by the number: "5s" stops at the s and is refused
        // instead of being read as 5.
        if (r.ec != std::errc() || r.ptr != value.data() + value.size() || d < 0 || d > 600) {
            error = "--sdk ad-length wants seconds between 0 and 600, not '" + value + "'";
            return false;
        }
        s.adLength = d;
        return true;
    }
    if (key == "purchase") {
        if (ParseOutcome(value, s.purchase)) return true;
        error = "--sdk purchase wants ask, ok, error or cancel, not '" + value + "'";
        return false;
    }
    error =
        "--sdk: unknown setting '" + kv + "' (rewarded, interstitial, organic, network, ad-length, purchase)";
    return false;
}

// Replaces an earlier desktop gate but returns null and changes nothing when another kind of
// bridge is installed. A refused setting is logged and the rest still apply.
std::shared_ptr<TalvikGateDesktop> TalvikGateDesktop::Install(eng::App& app) {
    auto current = eng::JavaBridge::Current();
    if (current && !dynamic_cast<TalvikGateDesktop*>(current.get())) return nullptr;
    Settings s;
    for (const std::string& kv : app.options().sdk) {
        std::string error;
        if (!ApplySetting(s, kv, error)) eng::Log::Error("TalvikGate: " + error);
    }
    auto gate = std::make_shared<TalvikGateDesktop>(eng::Application::persistentDataPath(), s);
    eng::JavaBridge::SetCurrent(gate);
    // A step of its own because AttachScene uses weak_from_this, which is still empty inside the
    // constructor.
    gate->AttachScene(app);
    return gate;
}

TalvikGateDesktop::Settings TalvikGateDesktop::settings() const {
    // The copy is made under the lock, so Answer decides a whole call by one set of values even if
    // the panel changes them meanwhile.
    std::lock_guard lock(mutex_);
    return settings_;
}

void TalvikGateDesktop::SetSettings(const Settings& s) {
    std::lock_guard lock(mutex_);
    settings_ = s;
}

// The answer waits until Tick uses it for a purchase sheet, so a script may give it before the
// sheet opens. A second answer replaces one not yet used.
void TalvikGateDesktop::AnswerPurchase(PurchaseOutcome outcome) {
    std::lock_guard lock(mutex_);
    nextPurchase_ = outcome;
}

// Takes twelve hex digits and skips the dash at position 8: an id that starts 0123abcd-4567 gives
// guest-0123abcd4567. The account therefore lasts as long as the advertising id's file.
std::string TalvikGateDesktop::guestId() const {
    return "guest-" + adid_.substr(0, 8) + adid_.substr(9, 4);
}

// ---- calls, from any thread ----

bool TalvikGateDesktop::CallStatic(const std::string& className, const std::string& method,
                                   const std::vector<JavaValue>& args) {
    bool result = false;
    return Answer(className == TalvikApp::JavaClass ? method : className + "." + method, args, result);
}

// Returns the method's own answer, where CallStatic returns whether the method is known. An
// unknown method, or one that sets no result, gives false.
bool TalvikGateDesktop::CallStaticBool(const std::string& className, const std::string& method,
                                       const std::vector<JavaValue>& args) {
    bool result = false;
    Answer(className == TalvikApp::JavaClass ? method : className + "." + method, args, result);
    return result;
}

// Runs on the caller's thread, so it neither touches the scene nor invokes a listener itself: that
// work goes through Callback, Enqueue and OnMain. result is written by the yes-or-no methods and
// otherwise stays as the caller set it.
bool TalvikGateDesktop::Answer(const std::string& method, const std::vector<JavaValue>& args, bool& result) {
    WriteLog(method, args);
    if (!Known(method)) {
        eng::Log::Error("TalvikGate: no static method '" + method + "' in " + TalvikApp::JavaClass);
        return false;
    }
    // A missing argument reads as a default JavaValue, so a short list is not indexed past its
    // end.
    auto arg = [&](size_t i) { return i < args.size() ? args[i] : JavaValue(); };
    auto listener = [&](size_t i) { return arg(i).Proxy(); };
    Settings s = settings();

    // The two methods give the same four values and differ in where the listener stands: second
    // for init, first for GetInitState.
    if (method == "init" || method == "GetInitState") {
        Callback(listener(method == "init" ? 1 : 0), "onResult",
                 {adid_, s.organic, std::string(s.organic ? "Organic" : "Desktop Network"),
                  std::string(s.organic ? "" : "desktop")});
    } else if (method == "CashOut") {
        Callback(listener(5), "onResult", {true});
    } else if (method == "GetGoldCashOut") {
        Callback(listener(0), "onResult",
                 {R"([{"country":"US","abbr":"USD","amount":1.0,"gold":10000,"days":1,"watch":5}])"});
    } else if (method == "ShowRewardVideoAd" || method == "ShowInterstitialAd") {
        bool rewarded = method == "ShowRewardVideoAd";
        // With no advert ready the listener gets no callback at all. InterstitialIsReady and
        // RewardAdIsReady report these same two settings.
        if (rewarded ? s.rewardedReady : s.interstitialReady)
            Enqueue({rewarded ? ShowKind::Rewarded : ShowKind::Interstitial, listener(0), "", ""});
        else
            eng::Log::Warning("TalvikGate: " + method + " with no advert ready; nothing shown");
    } else if (method == "ShowOpenAd") {
        // Shares the interstitial's readiness. It has no listener, so nothing is reported when it
        // is skipped or closed.
        if (s.interstitialReady) Enqueue({ShowKind::OpenAd, nullptr, "", ""});
    } else if (method == "GGAppReview") {
        Enqueue({ShowKind::Review, nullptr, "", ""});
    } else if (method == "ShowOfferwall") {
        Enqueue({ShowKind::Offerwall, listener(1), "", ""});
    } else if (method == "GetOfferwall") {
        Callback(listener(1), "onCredited", {int32_t{0}});
    } else if (method == "Pay") {
        Order order;
        // A bad order fails without opening a sheet. A good one takes its two codes along in the
        // Show, because onPayed hands them back when the sheet closes.
        if (!Order::FromJson(arg(0).String(), order)) {
            Callback(listener(1), "onError", {kPayFailed, std::string("the order is no JSON object")});
        } else {
            Enqueue({ShowKind::Purchase, listener(1), order.productId, order.devOrderCode});
        }
    } else if (method == "InterstitialIsReady") {
        result = s.interstitialReady;
    } else if (method == "RewardAdIsReady") {
        result = s.rewardedReady;
    } else if (method == "CheckLogin") {
        std::lock_guard lock(mutex_);
        result = loggedIn_;
    } else if (method == "Logout") {
        std::lock_guard lock(mutex_);
        loggedIn_ = false;
    } else if (method == "Login" || method == "GuestLogin") {
        {
            // The lock covers the flag alone and is released before the digest is worked out. Both
            // logins give the same guest account, and logging out does not change it.
            std::lock_guard lock(mutex_);
            loggedIn_ = true;
        }
        // The account's proof comes with its id, as a phone's SDK gives its sign-in token.
        const std::string uid = guestId();
        Callback(listener(method == "Login" ? 1 : 0), "onSuccess",
                 {int32_t{1}, uid, AccountSecret::Proof(secret_, uid)});
    } else if (method == "CreateBanner") {
        int32_t w = arg(0).Int(), h = arg(1).Int(), margin = arg(3).Int(), left = arg(4).Int();
        bool bottom = arg(2).Boolean();
        // Capturing this is enough: the task waits in the gate's own mainTasks_, and the hook that
        // calls Tick holds the gate by a shared pointer meanwhile.
        OnMain([this, w, h, bottom, margin, left] { ShowBanner(w, h, bottom, margin, left); });
    } else if (method == "ClearBanner") {
        OnMain([this] {
            if (banner_) GameObject::Destroy(banner_.get());
        });
    } else if (method == "Vibrator") {
        // An Android pattern: off, on, off, on ... milliseconds; one value is a plain duration.
        auto pattern = arg(0).LongArray();
        // The pulses are joined into one: {0, 50, 100, 50} gives 50 + 50 = 100 ms, {30} gives 30,
        // and an empty pattern gives 0 and no vibration. The sum is clamped to ten seconds before
        // it is narrowed to int.
        int64_t on = pattern.size() == 1 ? pattern[0] : 0;
        for (size_t i = 1; i < pattern.size(); i += 2) on += pattern[i];
        int ms = static_cast<int>(std::clamp<int64_t>(on, 0, 10000));
        if (ms > 0) OnMain([ms] { eng::Vibration::Vibrate(ms); });
    }
    // Event, PostCashOut, LoadOpenAd, showMediationDebugger: the log line is the whole answer.
    return true;
}

// Writes one JSON object per line. The text is built before the lock is taken, so threads wait for
// each other during the write alone and their lines do not mix.
void TalvikGateDesktop::WriteLog(const std::string& method, const std::vector<JavaValue>& args) {
    std::string line = "{\"method\": " + Quote(method) + ", \"args\": [";
    for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + ArgJson(args[i]);
    line += "]}\n";
    std::lock_guard lock(logMutex_);
    if (!log_) return;
    // Flushed line by line, so the log can be followed while the game runs and keeps the last
    // calls if it crashes.
    if (std::fputs(line.c_str(), log_) < 0 || std::fflush(log_) != 0)
        eng::Log::Error("TalvikGate: writing the call log '" + logPath_ + "' failed");
}

void TalvikGateDesktop::Post(std::function<void()> task) {
    {
        std::lock_guard lock(queue_->mutex);
        // Once stop is set RunThread takes no more tasks, so a late one is dropped here.
        if (queue_->stop) return;
        queue_->tasks.push_back(std::move(task));
    }
    queue_->cv.notify_one();
}

void TalvikGateDesktop::Callback(std::shared_ptr<eng::JavaProxy> listener, std::string method,
                                 std::vector<JavaValue> args) {
    if (!listener) return;  // Java's null listener: nobody to tell
    // The task owns the listener, the name and the arguments, so it needs neither the gate nor the
    // caller's variables when it runs.
    Post([listener = std::move(listener), method = std::move(method), args = std::move(args)] {
        listener->Invoke(method, args);
    });
}

// The loop of the gate's thread, which runs tasks one at a time in the order they were posted. A
// task may drop the last reference to the gate; the loop then finds stop set and ends, using
// nothing but the queue.
void TalvikGateDesktop::RunThread(const std::shared_ptr<TaskQueue>& queue) {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(queue->mutex);
            queue->cv.wait(lock, [&] { return queue->stop || !queue->tasks.empty(); });
            if (queue->stop) return;
            task = std::move(queue->tasks.front());
            queue->tasks.pop_front();
        }
        // Run with the queue unlocked, so a listener may call the gate again and post to this same
        // queue without a deadlock.
        task();
    }
}

void TalvikGateDesktop::Enqueue(Show show) {
    std::lock_guard lock(mutex_);
    shows_.push_back(std::move(show));
}

// Tasks wait here for the next Tick, so without an attached scene they stay queued.
void TalvikGateDesktop::OnMain(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    mainTasks_.push_back(std::move(task));
}

// ---- the main thread ----

void TalvikGateDesktop::AttachScene(eng::App& app) {
    // Attaching again moves the gate to the new scene; without this the old hook would go on
    // calling Tick as well.
    DetachScene();
    app_ = &app;
    scene_ = &app.scene();
    // The hook and the handlers hold the gate weakly, or they would keep it alive for as long as
    // the scene and the script runner keep them.
    std::weak_ptr<TalvikGateDesktop> weak = weak_from_this();
    // After Update and routines, before layout and drawing, so a placeholder shows the frame it starts.
    hookId_ = scene_->AddPhaseHook(eng::FramePhase::Tweens, [weak] {
        if (auto g = weak.lock()) g->Tick();
    });
    eng::ScriptRunner::SetStepHandler("ads", [weak](const eng::ScriptStep& step, std::string& error) {
        auto g = weak.lock();
        if (!g) {
            error = "no SDK gate";
            return false;
        }
        Settings s = g->settings();
        if (step.words.size() < 2) {
            error = "ads: missing arguments";
            return false;
        }
        // Any second word other than ready means no advert. The length comes from step.numbers,
        // and the old one stays when there is none.
        if (step.words[0] == "rewarded") s.rewardedReady = step.words[1] == "ready";
        if (step.words[0] == "interstitial") s.interstitialReady = step.words[1] == "ready";
        if (step.words[0] == "length" && !step.numbers.empty()) s.adLength = step.numbers[0];
        g->SetSettings(s);
        return true;
    });
    eng::ScriptRunner::SetStepHandler("purchase", [weak](const eng::ScriptStep& step, std::string& error) {
        auto g = weak.lock();
        PurchaseOutcome o;
        // The order of the tests matters: words[0] is read once the list is known to have an
        // entry, and o has a value once ParseOutcome has returned true.
        if (!g || step.words.empty() || !ParseOutcome(step.words[0], o)) {
            error = g ? "purchase: ok, error or cancel" : "no SDK gate";
            return false;
        }
        g->AnswerPurchase(o);
        return true;
    });
    EnsureCanvas();
}

void TalvikGateDesktop::DetachScene() {
    if (!scene_) return;
    scene_->RemovePhaseHook(hookId_);
    eng::ScriptRunner::SetStepHandler("ads", nullptr);
    eng::ScriptRunner::SetStepHandler("purchase", nullptr);
    scene_ = nullptr;
    app_ = nullptr;
    hookId_ = 0;
    // A sheet that was showing is dropped without a report to its listener, while those in shows_
    // wait for the next scene.
    current_.reset();
    backgrounded_ = false;
    panelLabels_.clear();
}

void TalvikGateDesktop::EnsureCanvas() {
    // Tick calls this each frame, so the canvas is made again whenever canvas_ has become empty
    // while a scene is attached.
    if (canvas_ || !app_) return;
    GameObject* c = app_->CreateRootCanvas("TalvikGate", SortingOrder);
    c->AddComponent<TalvikGateHost>()->gate = weak_from_this();
    canvas_ = c;
}

// One frame of the gate on the main thread. A sheet is taken from shows_ and built in one frame;
// later frames wait for its answer, its Close button or the end of its countdown. The next sheet
// is not taken while current_ is set.
void TalvikGateDesktop::Tick() {
    if (!scene_) return;
    EnsureCanvas();
    if (eng::Input::GetKeyDown(eng::Key::F2)) TogglePanel();
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(mutex_);
        // Swapped out here and run after the lock is released, so scene work does not hold up
        // callers and a task may itself call the gate.
        tasks.swap(mainTasks_);
        if (!current_ && !shows_.empty()) {
            current_ = std::move(shows_.front());
            shows_.pop_front();
            // The length is fixed as the sheet starts, so a changed setting counts from the next
            // sheet. Clearing the flag keeps an earlier press of Close from ending this one.
            remaining_ = settings_.adLength;
            closeRequested_ = false;
        }
    }
    for (auto& t : tasks) t();
    if (!current_) return;
    if (!overlay_) {
        // Every sheet is an activity of its own on the phone (a full-screen advert, the offerwall,
        // the store's review flow and its purchase sheet): the game goes to the background until
        // it closes, which is when the game restarts what it stopped for it.
        if (!eng::Application::isPaused()) {
            // Tells FinishShow that the pause came from here; a game that was already paused is
            // not resumed by it.
            backgrounded_ = true;
            eng::Application::NotifyPause(true);
        }
        BuildOverlay(*current_);
        return;  // the countdown starts on the next frame
    }
    if (current_->kind == ShowKind::Purchase) {
        // A purchase has no countdown. An answer from a button or the script comes first and is
        // used up; otherwise the setting decides, and Ask keeps the sheet open. As the sheet was
        // built in an earlier frame, it is shown even when the answer was ready beforehand.
        std::optional<PurchaseOutcome> answer;
        {
            std::lock_guard lock(mutex_);
            if (nextPurchase_)
                answer = std::exchange(nextPurchase_, std::nullopt);
            else if (settings_.purchase != PurchaseOutcome::Ask)
                answer = settings_.purchase;
        }
        if (answer) FinishShow(true, *answer);
        return;
    }
    // Tested before the countdown, so Close pressed in the last frame still counts as closing
    // early and a rewarded advert pays nothing.
    if (closeRequested_) {
        FinishShow(false, PurchaseOutcome::Cancel);
        return;
    }
    remaining_ -= eng::Time::deltaTime();
    if (remaining_ <= 0) {
        FinishShow(true, PurchaseOutcome::Ok);
        return;
    }
    if (overlayText_) {
        // Rounded up, so 4.2 seconds left reads 5 s and the text does not reach 0 s. What stands
        // before the first newline is kept, which leaves the title alone.
        int secs = static_cast<int>(std::ceil(remaining_));
        std::string text = overlayText_->text();
        text = text.substr(0, text.find('\n')) + "\n" + std::to_string(secs) + " s";
        overlayText_->SetText(text);
    }
}

// Purchases and reviews get cards of their own; the other kinds share a plain card with a
// countdown. Tick takes overlay_ as the sign that the sheet is up, so each kind has to set it.
void TalvikGateDesktop::BuildOverlay(const Show& show) {
    const char* title = "";
    switch (show.kind) {
        case ShowKind::Rewarded:
            title = "Rewarded advert";
            break;
        case ShowKind::Interstitial:
            title = "Interstitial advert";
            break;
        case ShowKind::OpenAd:
            title = "App-open advert";
            break;
        case ShowKind::Review:
            title = "Store review";
            break;
        case ShowKind::Offerwall:
            title = "Offerwall";
            break;
        case ShowKind::Purchase:
            title = "Purchase";
            break;
    }
    // A full-screen shade that takes every touch meant for the game below.
    GameObject* shade = Box("SdkPlaceholder", canvas_.get(), {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0, 0, 0.8f});
    overlay_ = shade;
    std::weak_ptr<TalvikGateDesktop> weak = weak_from_this();
    if (show.kind == ShowKind::Purchase) {
        BuildPurchaseCard(shade, show.productId);
        return;
    }
    if (show.kind == ShowKind::Review) {
        BuildReviewCard(shade);
        return;
    }
    GameObject* card =
        Box("Card", shade, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {860, 620}, {0.2f, 0.3f, 0.6f, 1});
    GameObject* textBox = GameObject::Create("Message", card);
    textBox->transform().Set({0, 0.35f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    overlayText_ =
        Label(textBox,
              std::string(title) + "\n" + std::to_string(static_cast<int>(std::ceil(remaining_))) + " s", 60);
    // The button raises a flag and leaves the closing to Tick, so the overlay is not destroyed
    // from inside its own button's click.
    MakeButton("btnClose", card, {0, -200}, {340, 130}, "Close", {0.35f, 0.35f, 0.4f, 1}, [weak] {
        if (auto g = weak.lock()) g->closeRequested_ = true;
    });
}

// The store's own confirm sheet, drawn in the game's kit: what is bought, its price where the price
// table knows the product, Buy and Cancel.
void TalvikGateDesktop::BuildPurchaseCard(GameObject* shade, const std::string& productId) {
    const Class_PricingTable* row = nullptr;
    // Either of a row's two ids may match, and the last matching row wins. Without a match row
    // stays null, and the card shows the bare product id and no price.
    for (const auto& [id, r] : PricingTable::list())
        if (r.itemAndID == productId || r.itemIosID == productId) row = &r;
    GameObject* card = KitPanel(shade, {880, 980});
    KitHeader(card, "Confirm purchase", 490);
    const bool vip = row && row->Name_EN > 0;
    KitPicture(card, "imgIcon", vip ? "Atlas/UIMain/iconVip" : "Atlas/UIMain/iconHint", {0, 250}, 210);
    std::string what;
    if (row) {
        // A row with both parts reads as the name, two spaces and X with the count; one with
        // Rewards alone starts at the X. If neither is positive the product id is used.
        if (row->Name_EN > 0) what = Tool::GetLanguageStr(row->Name_EN);
        if (row->Rewards > 0) what += (what.empty() ? "" : "  ") + ("X" + Tool::NumberText(row->Rewards));
    }
    if (what.empty()) what = productId;
    KitText(card, "txtProduct", what, {0, 80}, {780, 110}, 60, kInk, true);
    KitText(card, "txtPrice", row ? "$" + Tool::NumberText(row->Price) : "", {0, -40}, {600, 120}, 84,
            kGreenInk, true);
    KitText(card, "txtProductId", productId, {0, -135}, {780, 60}, 34, kSoftInk, false);
    // Tick returns from a purchase before it reaches the countdown text, so this note is not
    // rewritten.
    overlayText_ = KitText(card, "txtNote", "Test purchase: no money is taken", {0, -200}, {780, 56}, 34,
                           kSoftInk, false);
    std::weak_ptr<TalvikGateDesktop> weak = weak_from_this();
    // Both buttons use AnswerPurchase, as the script step does, and Tick then closes the card.
    KitButton(card, "btnBuy", "Atlas/UIMain/btnGreen", "Buy", {-200, -350}, [weak] {
        if (auto g = weak.lock()) g->AnswerPurchase(PurchaseOutcome::Ok);
    });
    KitButton(card, "btnCancel", "Atlas/UIMain/btnRed", "Cancel", {200, -350}, [weak] {
        if (auto g = weak.lock()) g->AnswerPurchase(PurchaseOutcome::Cancel);
    });
}

// The store's review sheet: five stars, a box to write in, and Close; it closes by itself after the
// advert length, as the phone's flow returns to the game.
void TalvikGateDesktop::BuildReviewCard(GameObject* shade) {
    GameObject* card = KitPanel(shade, {880, 900});
    KitHeader(card, "Rate this game", 450);
    // i - 2 centres the row: the stars stand at -280, -140, 0, 140 and 280, and at 124 wide they
    // leave gaps of 16.
    for (int i = 0; i < 5; ++i)
        KitPicture(card, "imgStar" + std::to_string(i + 1), "Atlas/UIMain/iconStar",
                   {static_cast<float>((i - 2) * 140), 230}, 124);
    GameObject* box = GameObject::Create("imgReview", card);
    box->transform().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {720, 220});
    Skin(box->AddComponent<eng::Image>(), "Atlas/UIMain/panelInner", true);
    KitText(box, "txtPlaceholder", "Write a review...", {0, 0}, {660, 180}, 44, kSoftInk, false);
    // Tick rewrites what follows the first newline, so the wording has to stay on the first line
    // and the seconds on the second.
    overlayText_ =
        KitText(card, "txtCountdown",
                "Closes by itself\n" + std::to_string(static_cast<int>(std::ceil(remaining_))) + " s",
                {0, -160}, {760, 110}, 38, kSoftInk, false);
    std::weak_ptr<TalvikGateDesktop> weak = weak_from_this();
    KitButton(card, "btnClose", "Atlas/UIMain/btnBlue", "Close", {0, -330}, [weak] {
        if (auto g = weak.lock()) g->closeRequested_ = true;
    });
}

// Takes the sheet down and reports its end. completed matters to rewarded adverts alone and
// outcome to purchases alone. current_ must hold a sheet, as it is read without a test.
void TalvikGateDesktop::FinishShow(bool completed, PurchaseOutcome outcome) {
    if (overlay_) GameObject::Destroy(overlay_.get());
    overlay_.reset();
    overlayText_.reset();
    // Moved out and cleared before NotifyPause, so the gate has no sheet showing when the game
    // resumes.
    Show show = std::move(*current_);
    current_.reset();
    // Back in the foreground before the SDK reports, as on the phone.
    if (std::exchange(backgrounded_, false)) eng::Application::NotifyPause(false);
    switch (show.kind) {
        case ShowKind::Rewarded:
            // Closed early: no reward, as on the phone.
            if (completed) Callback(show.listener, "onReward", {0.01});
            break;
        case ShowKind::Interstitial:
        case ShowKind::Offerwall:
            Callback(show.listener, "onClosed", {});
            break;
        case ShowKind::Purchase:
            // Ok hands back the order code first and then the product id. Whatever is neither Ok
            // nor Error, Ask included, is reported as cancelled.
            if (outcome == PurchaseOutcome::Ok)
                Callback(show.listener, "onPayed", {show.orderCode, show.productId});
            else if (outcome == PurchaseOutcome::Error)
                Callback(show.listener, "onError", {kPayFailed, std::string("the purchase failed")});
            else
                Callback(show.listener, "onError",
                         {kPayCancelled, std::string("the purchase was cancelled")});
            break;
        case ShowKind::OpenAd:
        case ShowKind::Review:
            break;
    }
}

void TalvikGateDesktop::ShowBanner(int32_t width, int32_t height, bool bottom, int32_t margin, int32_t left) {
    if (!canvas_) return;
    if (banner_) GameObject::Destroy(banner_.get());
    // At 3 units per dp a banner of 320 by 50 becomes 960 by 150. The clamp keeps a zero or
    // negative size at 1 unit and a huge one at 1080 by 1920.
    Vec2 size{std::clamp(width * kDesignPerDp, 1.f, 1080.f), std::clamp(height * kDesignPerDp, 1.f, 1920.f)};
    // y is the banner's centre measured from its anchored edge: margin 10 and height 50 give 30 +
    // 75 = 105 at the bottom and -105 at the top.
    float y = bottom ? margin * kDesignPerDp + size.y / 2 : -(margin * kDesignPerDp + size.y / 2);
    float anchorY = bottom ? 0.f : 1.f;
    // Centred unless the SDK is given an offset from the left edge.
    float anchorX = left > 0 ? 0.f : 0.5f;
    // The same sum across: left 20 and width 320 give 60 + 480 = 540 from the left edge.
    float x = left > 0 ? left * kDesignPerDp + size.x / 2 : 0.f;
    GameObject* b = Box("SdkBanner", canvas_.get(), {anchorX, anchorY}, {anchorX, anchorY}, {x, y}, size,
                        {0.95f, 0.8f, 0.2f, 1});
    b->SetAsFirstSibling();  // below an advert placeholder
    Label(b, "Banner advert", static_cast<int>(std::min(size.y * 0.45f, 60.f)))->color = eng::Color::Black();
    banner_ = b;
}

// Builds the panel on the first call and afterwards hides or shows it. The labels are refreshed on
// showing, as a script step may have changed the settings in between.
void TalvikGateDesktop::TogglePanel() {
    if (panel_) {
        panel_->SetActive(!panel_->activeSelf());
        if (panel_->activeSelf()) RefreshPanel();
        return;
    }
    if (!app_) return;
    // One above the sheets' canvas, so settings can be changed while a sheet is open.
    GameObject* root = app_->CreateRootCanvas("TalvikGateDevPanel", SortingOrder + 1);
    panel_ = root;
    GameObject* card =
        Box("Panel", root, {1, 1}, {1, 1}, {-330, -420}, {620, 800}, {0.1f, 0.1f, 0.1f, 0.92f});
    std::weak_ptr<TalvikGateDesktop> weak = weak_from_this();
    struct Row {
        const char* name;
        std::function<std::string(const Settings&)> label;
        std::function<void(Settings&)> change;
    };
    const std::vector<Row> rows = {
        {"btnRewarded",
         [](const Settings& s) { return std::string("Rewarded: ") + (s.rewardedReady ? "ready" : "none"); },
         [](Settings& s) { s.rewardedReady = !s.rewardedReady; }},
        {"btnInterstitial",
         [](const Settings& s) {
             return std::string("Interstitial: ") + (s.interstitialReady ? "ready" : "none");
         },
         [](Settings& s) { s.interstitialReady = !s.interstitialReady; }},
        {"btnPurchase", [](const Settings& s) { return std::string("Purchase: ") + OutcomeName(s.purchase); },
         [](Settings& s) {
             // Steps through the four outcomes in their declared order and back to the first; the
             // 4 has to match the enum.
             s.purchase = static_cast<PurchaseOutcome>((static_cast<int>(s.purchase) + 1) % 4);
         }},
        {"btnAdLength",
         [](const Settings& s) { return "Advert: " + std::to_string(static_cast<int>(s.adLength)) + " s"; },
         [](Settings& s) {
             // Goes through 0.5, 1, 3, 5, 10 and back to 0.5. A length set elsewhere moves up to
             // the next step, so 2 becomes 3.
             s.adLength = s.adLength < 1    ? 1
                          : s.adLength < 3  ? 3
                          : s.adLength < 5  ? 5
                          : s.adLength < 10 ? 10
                                            : 0.5;
         }},
        {"btnOrganic",
         [](const Settings& s) { return std::string("Organic: ") + (s.organic ? "yes" : "no"); },
         [](Settings& s) { s.organic = !s.organic; }},
        {"btnNetwork",
         [](const Settings&) {
             return std::string("Network: ") +
                    (eng::Application::internetReachability() != eng::NetworkReachability::NotReachable
                         ? "on"
                         : "off");
         },
         [](Settings&) {
             bool on = eng::Application::internetReachability() != eng::NetworkReachability::NotReachable;
             eng::Application::SetInternetReachability(
                 on ? eng::NetworkReachability::NotReachable
                    : eng::NetworkReachability::ReachableViaLocalAreaNetwork);
         }},
    };
    // Six rows, 120 apart, run from 300 down to -300; with buttons 100 high they take 700 of the
    // card's 800 units.
    float y = 300;
    for (const Row& row : rows) {
        // Copied because rows is gone when this method returns, while the click handler stays with
        // the button.
        auto change = row.change;
        auto* b = MakeButton(row.name, card, {0, y}, {560, 100}, "", {0.3f, 0.3f, 0.35f, 1}, [weak, change] {
            auto g = weak.lock();
            if (!g) return;
            Settings s = g->settings();
            change(s);
            g->SetSettings(s);
            g->RefreshPanel();
        });
        auto label = row.label;
        // The button was made with an empty text. Keeping the text with a function that reads the
        // settings afresh lets RefreshPanel fill every row without knowing what it shows.
        panelLabels_.push_back({b->gameObject()->GetComponentInChildren<eng::Text>(true), [weak, label] {
                                    auto g = weak.lock();
                                    return g ? label(g->settings()) : std::string();
                                }});
        y -= 120;
    }
    RefreshPanel();
}

void TalvikGateDesktop::RefreshPanel() {
    // An entry whose text is gone is skipped, so the list may outlast the panel's objects.
    for (auto& [text, label] : panelLabels_)
        if (text) text->SetText(label());
}

}  // namespace game

#pragma once
// The game-server client: signed requests with retries, answer checks, the client clock, the
// deployment settings and the endpoint operations. Everything runs on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace game {
struct PlayerData;
}

namespace game::TalvikFW {

class KorvFW;

// A field list in the order given; signing sorts a copy.
using Fields = std::vector<std::pair<std::string, std::string>>;
// An answer document; null stands for "absent".
using JsonDoc = std::shared_ptr<nlohmann::json>;
using DocCallback = std::function<void(bool ok, const JsonDoc& doc)>;
using TextCallback = std::function<void(bool ok, const std::string& text)>;

struct ErrorCode {
    static constexpr int NoNetwork = -1, Resubmit = -2, Unknown = -3, Empty = -4, Busy = -5, Fail = -6,
                         Ban = -7, NotExist = -8, Exists = -9, OK = 1;
};

enum class PMType : int32_t { Pass = 1, PowerValue = 2, Jingji = 10001, Yuanzheng = 10002 };

// Deployment settings, read at start from the server settings file (see ServerSettings.h); all
// empty (and `configured` false) without one: the game then plays offline and sends nothing.
struct Config {
    static bool configured;
    static std::string Key;         // never logged or shown
    static int64_t timeOffset;      // the request time offset, seconds
    static std::string loginCheck;  // the 9-character login check string ("lver" = md5 of it)
    static std::string Chatroom, onlineUrl, mainUrl, serverUrl, orderUrl, staticUrl;
    // The endpoint URLs, derived from the base URLs by Apply().
    static std::string getdate, getlevelconfig, regurl, loginurl, serlisturl, getorderurl, addorder,
        getversion, log, uploadsjpm, getsjpm, getsjpmhist, card_use, mail, gonggao, chpassurl;
    static void Apply();  // recomputes the endpoint URLs from the base URLs
};

struct ServerConfig {
    static constexpr const char* serloginurl = "server.html?act=login";
    static constexpr const char* savedataurl = "data.html?act=save4";
    static constexpr const char* loaddataurl = "data.html?act=load3";
    static constexpr const char* setnickname = "nickname.html?act=setnickname";
    static constexpr const char* uploadpm = "zl.html?act=uploadpm";
    static constexpr const char* getpm = "zl.html?act=getpm";
    static constexpr const char* getpmhist = "zl.html?act=getpmhist";
    // Paths the game does not call today, kept with the others.
    static constexpr const char* setzaoyuzhankill = "zl.html?act=uploadzaoyu";
    static constexpr const char* getzaoyupaiming = "zl.html?act=getzaoyupaiming";
    static constexpr const char* getbosshurt = "zl.html?act=getbosshurt";
    static constexpr const char* getbosspaiming = "zl.html?act=getbosspaiming";
    static constexpr const char* zhaohuanghboss = "zl.html?act=zhaohuanghboss";
    static constexpr const char* getghboss = "zl.html?act=getghboss";
    static constexpr const char* uploadghboss = "zl.html?act=uploadghboss";
    static constexpr const char* getghbosspaiming = "zl.html?act=getghbosspaiming";
    static constexpr const char* getghbosspaiminglist = "zl.html?act=getghbosspaiminglist";
    static constexpr const char* uploadrecahrge = "zl.html?act=uploadrecahrge2";
    static constexpr const char* getrecahrgepaiming = "zl.html?act=getrecahrgepaiming";
    static constexpr const char* getzlpaiming = "zl.html?act=getzlpaiming";
    static constexpr const char* getzcdatabyzhanli = "zl.html?act=getzcdatabyzhanli";
    static constexpr const char* uploadzhanchang = "zl.html?act=uploadzhanchang";
    static constexpr const char* getzhanchangpaiming = "zl.html?act=getzhanchangpaiming";
    static std::string cur_serverurl;  // empty until Login_Server
};

class Network {
public:
    struct UserData {
        std::string sid, scode, username, pwd, kf, country, continent, serip, paramsip, nickname, uid, secret,
            savepwd;
        int32_t savever = 0;
    };
    struct Order {
        std::string sdk = "2", scode = "scode", username = "username";
        int64_t setup = 0;
        std::string channel = "channel", version = "1.0.0", order = "订单号", openid = "", libaoid = "0";
        std::string ToString() const;  // nine fields joined by "||"
    };

    // An answer's body past this fails the attempt: the largest answer, a cloud copy of the record,
    // is under the server's own 1 MiB cap on a request.
    static constexpr size_t kMaxAnswerBytes = 2u << 20;
    // Deeper answers are refused unparsed (the deepest the server sends is 3: a list of objects).
    static constexpr size_t kMaxAnswerDepth = 32;

    static Network& instance();
    static void ResetForTests();  // a fresh instance, no host component, Config untouched

    bool Pause = false;
    int32_t Timeout = 1;
    std::string token;
    UserData userdata;
    JsonDoc server_list;  // a JSON array, or null
    int64_t cursertime = 0, day_end = 0, day_end_last = 0, week_end = 0, week_end_last = 0;
    JsonDoc verlist;  // a JSON array (empty at start)

    // The raw attempt's transport: by default HTTP through the engine's request pump. Tests of
    // answer handling replace it with a fake that answers at once or on a later frame.
    using Transport = std::function<void(const std::string& url, const Fields& body, TextCallback done)>;
    Transport transport;
    // Monotonic seconds that measure each attempt's time budget (`Timeout`): the steady clock by
    // default. Tests hand in their own, so a loaded machine cannot turn a slow answer into a time-out.
    using Clock = std::function<double()>;
    Clock clock;
    static double SteadySeconds();

    static KorvFW* GetKorvFW();

    static std::string md5(const std::string& str);
    static void DictionarySort(Fields& fields);
    static std::string Form_to_Http(Fields fields, const std::vector<std::string>& filter = {});
    static JsonDoc Http_to_JsonDoc(const std::string& result, int64_t time);
    static JsonDoc error_msg(int code);
    static int64_t GetCurTime();
    // GetCurTime() + Config::timeOffset: the "time" of every request.
    static int64_t RequestTime();

    void Post(const std::string& url, int64_t time, int retry, const Fields& body, DocCallback callback);
    void Post(const std::string& url, int64_t time, const Fields& body, DocCallback callback);
    void Post(const std::string& url, const Fields& body, TextCallback callback);

    void DownloadFile(const std::string& url, const std::string& filePath,
                      std::function<void(int64_t now, int64_t total)> callBack);

    // Account (net-api)
    void Login(const std::string& uname, const std::string& pwd, DocCallback callback);
    void Register(const std::string& uname, const std::string& pwd, DocCallback callback);
    // Moves an account from its password to a new one; code 1 answers as a sign-in does.
    void ChangePassword(const std::string& uname, const std::string& pwd, const std::string& newpwd,
                        DocCallback callback);
    void GetServerList(DocCallback callback);
    void Login_Server(const std::string& scode, DocCallback callback);
    void SetNickname(const std::string& nickname, DocCallback callback);
    // Cloud save (net-api)
    void SaveData(const PlayerData& playerdata, DocCallback callback);
    void LoadData(
        std::function<void(bool ok, const JsonDoc& doc, std::shared_ptr<PlayerData> record)> callback);
    // Other endpoints (net-api)
    void GetServerTime(DocCallback callback);
    void GetLevelConfig(DocCallback callback);
    void UploadPM(PMType pmtype, int64_t ceng, int64_t endtime, DocCallback callback);
    void UploadPM(PMType pmtype, int64_t ceng, int64_t endtime, const std::string& ext1,
                  DocCallback callback);
    void UploadPM(PMType pmtype, int64_t ceng, int64_t endtime, const std::string& ext1,
                  const std::string& ext2, DocCallback callback);
    void GetPM(PMType pmtype, const std::string& country, const std::string& continent, DocCallback callback,
               bool needsum);
    void GetPMHist(PMType pmtype, int64_t endtime, const std::string& country, const std::string& continent,
                   DocCallback callback);
    void LibaoCard(const std::string& card_code, DocCallback callback);
    void GetMail(int64_t lastid, DocCallback callback);
    void GetNotice(int64_t lastid, DocCallback callback);
    void CheckVersion(int level, std::function<void(bool ok, int state)> callback);
    void NewPayOrder(const Order& order, DocCallback callback);
    static void RateToOther(const std::string& appPkg, const std::string& marketPkg);
    static void JumpToAppStore();
    // Log forwarding (net-core)
    void Log(const std::string& log);

    ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

private:
    Network();
    struct RetryState;
    void Attempt(const std::shared_ptr<RetryState>& state);
    void StartDefaultTransport(const std::string& url, const Fields& body, TextCallback done);

    // Callbacks that outlive this instance (a reset in tests) find it gone and do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game::TalvikFW

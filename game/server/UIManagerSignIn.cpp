// The controller's sign-in chain: the account login (registering the same name on -1), the server
// list, game server "s2", the cloud load and, when the server holds no copy yet, the server time
// and the first upload. Every failure stops the chain silently; the game plays on from the local
// record. A stored cloud copy is not applied: the device's record stays as it is.
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/sdk/TalvikApp.h"
#include "game/server/AnswerReader.h"
#include "game/server/Network.h"
#include "game/shell/UIManager.h"
#include "game/state/DataManager.h"
#include "game/util/Tool.h"

namespace game {

namespace {
using TalvikFW::AnswerReader;
using TalvikFW::Config;
using TalvikFW::JsonDoc;
using TalvikFW::Network;
using Done = std::function<void(bool)>;

void End(const Done& callback, bool ok) {
    if (callback) callback(ok);
}

// A failure document's code, read for the log; the chain only stops.
void Stopped(const char* step, const JsonDoc& doc) {
    std::string code = AnswerReader::Has(doc, "errorcode") ? AnswerReader::Text(doc, "errorcode")
                                                           : AnswerReader::Text(doc, "code");
    Log::Info(std::string("UIManager: sign-in stopped at ") + step + " (" +
              (code.empty() ? "no answer" : code) + ")");
}
}  // namespace

void UIManager::Login(Done callback) {
    if (!Config::configured) return End(callback, false);
    PlayerData& pd = DataManager::Instance().playerData;
    const std::string name = pd.UserName.Get(), pwd = pd.Password.Get();
    if (pwd.empty()) {
        Log::Info("UIManager::Login: the record has no account password");
        return End(callback, false);
    }
    Handle<UIManager> self(this);
    Network::instance().Login(name, pwd, [self, name, pwd, callback](bool ok, const JsonDoc& doc) {
        if (!self) return;
        auto code = ok ? AnswerReader::Code(doc) : std::nullopt;
        if (code == 1) return self->LoginServer(callback);
        if (code != -1) {
            Stopped("login", doc);
            return End(callback, false);
        }
        // No such account yet: the same name and password make one.
        Network::instance().Register(name, pwd, [self, name, pwd, callback](bool ok2, const JsonDoc& doc2) {
            if (!self) return;
            const auto code2 = ok2 ? AnswerReader::Code(doc2) : std::nullopt;
            if (code2 == 1) return self->LoginServer(callback);
            // The name is taken: an account from before, made with its name as its password.
            if (code2 == -2 && pwd != name) return self->LoginFromBefore(name, pwd, callback);
            Stopped("register", doc2);
            End(callback, false);
        });
    });
}

void UIManager::LoginFromBefore(const std::string& name, const std::string& pwd, Done callback) {
    Handle<UIManager> self(this);
    Network::instance().Login(name, name, [self, name, pwd, callback](bool ok, const JsonDoc& doc) {
        if (!self) return;
        if (!ok || AnswerReader::Code(doc) != 1) {
            Stopped("login with the password from before", doc);
            return End(callback, false);
        }
        // Anyone who knows the name knows that password: move the account to the proof's.
        Network::instance().ChangePassword(name, name, pwd, [self, callback](bool ok2, const JsonDoc& doc2) {
            if (!self) return;
            if (ok2 && AnswerReader::Code(doc2) == 1) {
                Log::Info("UIManager: the account from before moved to its new password");
            } else {
                const std::string code = ok2 ? AnswerReader::Text(doc2, "code") : "";
                Log::Warning(
                    "UIManager: the account still has its password from before (its name): the "
                    "password change failed (" +
                    (code.empty() ? std::string("no answer") : code) + "); the next sign-in tries again");
            }
            self->LoginServer(callback);
        });
    });
}

void UIManager::LoginServer(Done callback) {
    Handle<UIManager> self(this);
    Network::instance().GetServerList([self, callback](bool ok, const JsonDoc& doc) {
        if (!self) return;
        const JsonDoc& list = Network::instance().server_list;
        if (!ok || !list || !list->is_array() || list->empty()) {
            Stopped("the server list", doc);
            return End(callback, false);
        }
        Network::instance().Login_Server("s2", [self, callback](bool ok2, const JsonDoc& doc2) {
            if (!self) return;
            if (ok2) return self->LoadData(callback);
            Stopped("game server s2", doc2);
            End(callback, false);
        });
    });
}

void UIManager::LoadData(Done callback) {
    Handle<UIManager> self(this);
    Network::instance().LoadData([self, callback](bool ok, const JsonDoc& doc,
                                                  std::shared_ptr<PlayerData> record) {
        if (!self) return;
        if (!ok) {
            Stopped("the cloud load", doc);
            return End(callback, false);
        }
        // A stored copy: the device's record stays as it is.
        if (record) {
            Log::Info("UIManager::LoadData: the server holds a copy of the record (save " +
                      std::to_string(Network::instance().userdata.savever) + "); this device keeps its own");
            return End(callback, true);
        }
        Network::instance().GetServerTime([self, callback](bool ok2, const JsonDoc& doc2) {
            if (!self) return;
            if (!ok2) {
                Stopped("the server time", doc2);
                return End(callback, false);
            }
            PlayerData& pd = DataManager::Instance().playerData;
            const int64_t systime = AnswerReader::Int(doc2, "systime").value_or(0);
            pd.setUpTime = systime;
            TalvikApp::CustomEvent("LoginTime", Tool::ConvertLongToDateTime(systime));
            if (pd.isFirstLogin) {
                TalvikApp::CustomEvent("Newbie-1-OpenGame", "1");
                pd.isFirstLogin = false;
            }
            SavePlayerData();
            self->SaveData();
            End(callback, true);
        });
    });
}

void UIManager::SaveData() {
    if (!Config::configured) return;
    Network::instance().SaveData(DataManager::Instance().playerData, [](bool ok, const JsonDoc& doc) {
        if (!ok) Stopped("the cloud save", doc);
    });
}

void UIManager::GetSeverTime() {
    if (!Config::configured) return;
    Handle<UIManager> self(this);
    Network::instance().GetServerTime([self](bool ok, const JsonDoc& doc) {
        if (!self || !ok) return;
        Log::Info("UIManager::GetSeverTime: " + AnswerReader::Text(doc, "systime"));
        self->SaveData();
    });
}

}  // namespace game

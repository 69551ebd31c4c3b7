#include "game/server/Network.h"

namespace game::TalvikFW {

bool Config::configured = false;
std::string Config::Key;
int64_t Config::timeOffset = 0;
std::string Config::loginCheck;
std::string Config::Chatroom, Config::onlineUrl, Config::mainUrl, Config::serverUrl, Config::orderUrl,
    Config::staticUrl;
std::string Config::getdate, Config::getlevelconfig, Config::regurl, Config::loginurl, Config::serlisturl,
    Config::getorderurl, Config::addorder, Config::getversion, Config::log, Config::uploadsjpm,
    Config::getsjpm, Config::getsjpmhist, Config::card_use, Config::mail, Config::gonggao, Config::chpassurl;

std::string ServerConfig::cur_serverurl;

void Config::Apply() {
    getdate = onlineUrl + "api/date.php?";
    getlevelconfig = onlineUrl + "api/qvrt.php?act=levelconfig";
    regurl = mainUrl + "user.html?act=reg";
    loginurl = mainUrl + "user.html?act=login";
    chpassurl = mainUrl + "user.html?act=chpass";
    serlisturl = mainUrl + "servers.html?act=serlist2";
    getorderurl = orderUrl + "order.html?act=query";
    addorder = orderUrl + "order.html?act=add";
    getversion = onlineUrl + "api/qvrt.php?act=verlist";
    log = onlineUrl + "api/qvrt.php?act=log";
    uploadsjpm = onlineUrl + "api/gh.php?act=uploadsjpm";
    getsjpm = onlineUrl + "api/gh.php?act=getsjpm";
    getsjpmhist = onlineUrl + "api/gh.php?act=getsjpmhist";
    card_use = onlineUrl + "api/ddl_card.php?act=use3";
    mail = onlineUrl + "api/mail.php?act=check";
    gonggao = onlineUrl + "api/mail.php?act=gonggao";
}

}  // namespace game::TalvikFW

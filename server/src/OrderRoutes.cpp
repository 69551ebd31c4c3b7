#include "server/src/OrderRoutes.h"

#include <vector>

namespace srv {

namespace {

constexpr std::size_t kOrderParts =
    9;  // sdk, scode, username, setup, channel, version, order, openid, libaoid
constexpr std::size_t kOrderIdPart = 6;

std::vector<std::string> SplitOrder(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find("||", start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 2;
    }
}

}  // namespace

nlohmann::json OrderRoutes::Handle(const std::string& page, const SignedRequest& request) {
    if (page == "order.html" && request.Act() == "add") {
        const std::string& ext = request.Require("ext");
        auto parts = SplitOrder(ext);
        if (parts.size() != kOrderParts || parts[kOrderIdPart].empty())
            throw Rejection{400, "malformed field ext"};
        // The same order twice is a resubmission: kept once.
        if (!store_.AddOrder(parts[kOrderIdPart], ext, clock_())) return {{"code", -1}};
        return {{"code", 1}};
    }
    if (page == "order.html" && request.Act() == "query") {
        nlohmann::json list = nlohmann::json::array();
        for (const std::string& ext : store_.FindOrders(request.Require("order"))) list.push_back(ext);
        return {{"code", 1}, {"list", list}};
    }
    throw Rejection{404, "unknown page or act"};
}

}  // namespace srv

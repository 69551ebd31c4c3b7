#pragma once
// The order server: purchase orders stored (order.html act=add) and looked up (act=query).
#include "server/src/Routes.h"
#include "server/src/Store.h"

namespace srv {

class OrderRoutes : public Routes {
public:
    OrderRoutes(Store& store, Clock clock) : store_(store), clock_(std::move(clock)) {}
    nlohmann::json Handle(const std::string& page, const SignedRequest& request) override;

private:
    Store& store_;
    Clock clock_;
};

}  // namespace srv

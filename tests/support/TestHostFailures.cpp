// Turns the test host's error reports into failures of the running test. Linked into every test
// executable that has the support objects, so no test can forget it.
#include <gtest/gtest.h>

#include "engine/host/TestHost.h"

namespace {

const bool installed = [] {
    eng::TestHost::SetFailureReporter([](const std::string& message) { ADD_FAILURE() << message; });
    return true;
}();

}  // namespace

#include "engine/platform/ContentPacks.h"

#include <utility>

namespace eng::ContentPacks {

namespace {

// A test's stand-in for the browser's downloads.
std::function<TestAnswer(std::string_view)> gAnswer;
std::function<void(std::string_view)> gRetried;

}  // namespace

// The desktop's content is all on disk.
Availability Want(std::string_view path) {
    return gAnswer ? gAnswer(path).state : Availability::Ready;
}

void Retry(std::string_view path) {
    if (gRetried) gRetried(path);
}

float Progress(std::string_view path) {
    return gAnswer ? gAnswer(path).progress : 1.0f;
}

bool Coming(std::string_view) {
    return false;
}

std::vector<std::string> ComingIn(std::string_view) {
    return {};
}

int Placed() {
    return 0;
}

void SetForTests(std::function<TestAnswer(std::string_view)> answer,
                 std::function<void(std::string_view)> retried) {
    gAnswer = std::move(answer);
    gRetried = std::move(retried);
}

}  // namespace eng::ContentPacks

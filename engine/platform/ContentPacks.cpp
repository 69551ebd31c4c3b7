#include "engine/platform/ContentPacks.h"

namespace eng::ContentPacks {

// The desktop's content is all on disk.
Availability Want(std::string_view) {
    return Availability::Ready;
}

void Retry(std::string_view) {}

float Progress(std::string_view) {
    return 1.0f;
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

}  // namespace eng::ContentPacks

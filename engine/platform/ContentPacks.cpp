#include "engine/platform/ContentPacks.h"

namespace eng::ContentPacks {

// The desktop's content is all on disk.
Availability Want(std::string_view) {
    return Availability::Ready;
}

float Progress(std::string_view) {
    return 1.0f;
}

}  // namespace eng::ContentPacks

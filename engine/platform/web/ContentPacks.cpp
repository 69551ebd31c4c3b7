// The page's content packages (engine/platform/web/content.js) answer.
#include "engine/platform/ContentPacks.h"

#include <emscripten/emscripten.h>

#include <string>

namespace eng::ContentPacks {

Availability Want(std::string_view resourcePath) {
    const std::string path(resourcePath);
    const int state = EM_ASM_INT(
        {
            var c = Module['qqContent'];
            return c ? c.want(UTF8ToString($0)) : 1;
        },
        path.c_str());
    return state > 0 ? Availability::Ready : state == 0 ? Availability::Loading : Availability::Failed;
}

float Progress(std::string_view resourcePath) {
    const std::string path(resourcePath);
    return static_cast<float>(EM_ASM_DOUBLE(
        {
            var c = Module['qqContent'];
            return c ? c.progress(UTF8ToString($0)) : 1;
        },
        path.c_str()));
}

}  // namespace eng::ContentPacks

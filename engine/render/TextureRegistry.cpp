#include "engine/render/TextureRegistry.h"

#include <mutex>

#include <unordered_set>
#include "engine/render/Texture.h"

namespace eng::TextureRegistry {
namespace {

// Textures may be released from any thread (the last shared_ptr holder), so the set is guarded.
// Both outlive every static: caches and fixtures holding textures may be destroyed after them.
std::mutex& Mutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::unordered_set<const Texture*>& Live() {
    static auto* live = new std::unordered_set<const Texture*>;
    return *live;
}

}  // namespace

void Add(const Texture* texture) {
    std::lock_guard lock(Mutex());
    Live().insert(texture);
}

bool Remove(const Texture* texture) {
    std::lock_guard lock(Mutex());
    return Live().erase(texture) > 0;
}

bool IsLive(const Texture* texture) {
    std::lock_guard lock(Mutex());
    return Live().count(texture) > 0;
}

size_t LiveBytes() {
    std::lock_guard lock(Mutex());
    size_t bytes = 0;
    for (const Texture* t : Live()) bytes += static_cast<size_t>(t->width()) * t->height() * 4;
    return bytes;
}

void Clear() {
    std::lock_guard lock(Mutex());
    Live().clear();
}

}  // namespace eng::TextureRegistry

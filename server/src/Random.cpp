#include "server/src/Random.h"

#include <openssl/rand.h>

#include <stdexcept>

#include "server/src/Signature.h"

namespace srv {

std::vector<unsigned char> RandomBytes(int count) {
    std::vector<unsigned char> out(static_cast<std::size_t>(count));
    // Without entropy there is no safe secret to hand out; the caller's request fails.
    if (count > 0 && RAND_bytes(out.data(), count) != 1) throw std::runtime_error("RAND_bytes failed");
    return out;
}

std::string RandomHex(int bytes) {
    auto b = RandomBytes(bytes);
    return Hex(b.data(), b.size());
}

}  // namespace srv

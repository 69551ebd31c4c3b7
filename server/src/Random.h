#pragma once
// Random bytes and tokens from the system's cryptographic generator.
#include <string>
#include <vector>

namespace srv {

std::vector<unsigned char> RandomBytes(int count);
// `bytes` random bytes as lower-case hex.
std::string RandomHex(int bytes);

}  // namespace srv

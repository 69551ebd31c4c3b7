#pragma once
// The bucket count .NET's Dictionary has after `count` entries were added one by one to a new,
// empty dictionary (HashHelpers.GetPrime and ExpandPrime); 0 for no entries.
#include <cstddef>
#include <cstdint>

namespace eng {

int32_t NrbfHashSize(size_t count);
// HashHelpers.GetPrime: the smallest table prime >= min, else the next suitable prime.
int32_t NrbfGetPrime(int32_t min);

}  // namespace eng

#include "engine/formats/NrbfHashSize.h"

#include <cmath>
#include <iterator>

namespace eng {

namespace {
// HashHelpers.primes of the .NET Framework reference source.
constexpr int32_t kPrimes[] = {
    3,       7,       11,      17,      23,      29,     37,      47,      59,      71,      89,
    107,     131,     163,     197,     239,     293,    353,     431,     521,     631,     761,
    919,     1103,    1327,    1597,    1931,    2333,   2801,    3371,    4049,    4861,    5839,
    7013,    8419,    10103,   12143,   14591,   17519,  21023,   25229,   30293,   36353,   43627,
    52361,   62851,   75431,   90523,   108631,  130363, 156437,  187751,  225307,  270371,  324449,
    389357,  467237,  560689,  672827,  807403,  968897, 1162687, 1395263, 1674319, 2009191, 2411033,
    2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
constexpr int32_t kHashPrime = 101;
constexpr int32_t kMaxPrimeArrayLength = 0x7FEFFFFD;

bool IsPrime(int32_t candidate) {
    if ((candidate & 1) == 0) return candidate == 2;
    const auto limit = static_cast<int32_t>(std::sqrt(static_cast<double>(candidate)));
    for (int32_t divisor = 3; divisor <= limit; divisor += 2)
        if (candidate % divisor == 0) return false;
    return true;
}
}  // namespace

int32_t NrbfGetPrime(int32_t min) {
    for (int32_t p : kPrimes)
        if (p >= min) return p;
    for (int64_t i = (min | 1); i < INT32_MAX; i += 2) {
        const auto c = static_cast<int32_t>(i);
        if (IsPrime(c) && (c - 1) % kHashPrime != 0) return c;
    }
    return min;
}

int32_t NrbfHashSize(size_t count) {
    if (count == 0) return 0;
    int32_t size = NrbfGetPrime(0);  // the first Add initialises with capacity 0
    while (static_cast<size_t>(size) < count) {
        // ExpandPrime: double, capped at the largest array length.
        const int64_t doubled = 2 * static_cast<int64_t>(size);
        if (doubled > kMaxPrimeArrayLength) return kMaxPrimeArrayLength;
        size = NrbfGetPrime(static_cast<int32_t>(doubled));
    }
    return size;
}

}  // namespace eng

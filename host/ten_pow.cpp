#include "ten_pow.h"

namespace korvex::host {

std::int64_t TenPow::pow(std::uint64_t n) {
    // Unsigned arithmetic: the squares past 10^16 wrap harmlessly.
    std::uint64_t result = 1;
    std::uint64_t base = 10;
    while (n != 0) {
        if (n & 1) result *= base;
        base *= base;
        n >>= 1;
    }
    return static_cast<std::int64_t>(result);
}

}  // namespace korvex::host

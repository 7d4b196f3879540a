// Powers of ten for the decimal encoders.
#pragma once

#include <cstdint>

namespace korvex::host {

class TenPow {
public:
    // 10^n by binary exponentiation (1 for n = 0). Exact for n <= 18; larger n
    // does not fit and yields the low 64 bits of the power.
    static std::int64_t pow(std::uint64_t n);
};

}  // namespace korvex::host

#include "decimal_arg_in_builder.h"

namespace korvex::host {

DecimalArgInBuilder::DecimalArgInBuilder(std::uint32_t* bits) : bits_(bits), digits_{} {
    // 2^96 - 1 has 29 digits, so the buffer never fills.
    while ((bits_[0] | bits_[1] | bits_[2]) != 0) {
        std::uint64_t remainder = 0;
        for (int i = 2; i >= 0; --i) {
            const std::uint64_t current = (remainder << 32) | bits_[i];
            bits_[i] = static_cast<std::uint32_t>(current / 10);
            remainder = current % 10;
        }
        digits_[length_++] = static_cast<char>(remainder);
    }
    if (length_ == 0) {
        digits_[length_++] = 0;
    } else {
        for (int i = 0, j = length_ - 1; i < j; ++i, --j) {
            const char digit = digits_[i];
            digits_[i] = digits_[j];
            digits_[j] = digit;
        }
    }
    exponent_ = static_cast<std::int32_t>((bits_[3] >> 16) & 0xFF);
    sign_ = static_cast<std::int32_t>(bits_[3] >> 31);
}

}  // namespace korvex::host

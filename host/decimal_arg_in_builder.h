// Splits a .NET Decimal into the sign, digits and exponent of a Python Decimal.
#pragma once

#include <cstdint>

namespace korvex::host {

// The .NET layout is four words lo, mid, hi (the 96-bit mantissa, least
// significant first) and flags (scale in bits 16-23, sign in bit 31).
class DecimalArgInBuilder {
public:
    // Decomposes at once. The division works in place: the mantissa words of
    // `bits` are zero afterwards.
    explicit DecimalArgInBuilder(std::uint32_t* bits);

    // Digit values 0 to 9 (not characters), most significant first; a zero
    // mantissa gives the single digit 0.
    const char* mantissa_cbegin() const { return digits_; }
    int mantissa_length() const { return length_; }
    int exponent() const { return exponent_; }  // the scale
    int sign() const { return sign_; }          // 0 or 1

private:
    std::uint32_t* bits_;
    char digits_[32];
    std::int32_t length_ = 0;
    std::int32_t exponent_ = 0;
    std::int32_t sign_ = 0;
};

}  // namespace korvex::host

// Accumulates groups of decimal digits into a .NET Decimal, with the rounding
// and overflow rules of the .NET type.
//
// Calling order: construct, begin_accept_decimal once, accept_decimal_mantissa
// for each digit group from the most significant, end_accept_decimal once.
#pragma once

#include <cstdint>

namespace korvex::host {

class DecimalArgOutBuilder {
public:
    // The bound of the 29th-digit overflow test: the remainder 35, then low word
    // first the quotient of (2^96 - 1) / 100 = 792281625142643375935439503.
    static constexpr std::uint32_t est_max_value[4] = {35, 0x28F5C28F, 0xF5C28F5C, 0x028F5C28};

    // Builds into the four words lo, mid, hi, flags at `out`, zeroing them.
    explicit DecimalArgOutBuilder(std::uint32_t* out);

    // `exponent`: the power of ten of the last digit kept. `round_at`: the digit
    // count at which the group reaching it ends with the rounding digit, which
    // is dropped rounding half to even over all dropped digits; `tail_nonzero`
    // tells whether any digit after it (not passed in) is non-zero. A
    // `round_at` below 1 means no rounding digit.
    void begin_accept_decimal(int sign, std::int64_t exponent, int round_at,
                              bool tail_nonzero = false);
    // 1 <= ndigits <= 9 and group < 10^ndigits, or the end fails. With a
    // negative exponent, a two-digit group (after any rounding digit is
    // dropped) that completes 29 digits too large for 96 bits gives up one
    // more fractional digit.
    void accept_decimal_mantissa(std::uint64_t group, int ndigits);
    // True when the words hold the result; false when the value does not fit a
    // .NET Decimal (mantissa beyond 96 bits, or a scale above 28), which the
    // caller reports as its overflow error. Zero ends without sign or scale.
    bool end_accept_decimal();

private:
    // mantissa = mantissa * multiplier + addend; a carry out of 96 bits sets overflow_.
    void imul_and_add(std::uint32_t multiplier, std::uint32_t addend);
    // The group without its last digit, rounded half to even; may equal `limit`,
    // the power of ten of the digits left (1: none left, the mantissa holds the
    // digit whose parity counts).
    std::uint64_t rounded_quotient(std::uint64_t group, std::uint64_t limit) const;
    // Drops the last digit of `group` with rounding; a rounded group equal to
    // `limit` is carried into the mantissa and becomes 0.
    void round_last(std::uint64_t& group, std::uint64_t limit);
    // Whether mantissa * 100 + group exceeds 2^96 - 1 (group <= 135).
    bool is_overflow_estimated(std::uint64_t group) const;
    bool is_zero() const;
    void move_exponent_to_mantissa();

    std::uint32_t* out_;
    bool overflow_ = false;
    std::int32_t round_at_ = -1;
    std::int64_t exponent_ = 0;
    std::int32_t sign_ = 0;
    std::int32_t ndigits_ = 0;
    bool tail_nonzero_ = false;
};

}  // namespace korvex::host

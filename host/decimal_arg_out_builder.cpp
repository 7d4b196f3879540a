#include "decimal_arg_out_builder.h"

#include "ten_pow.h"

namespace korvex::host {

namespace {
constexpr std::uint32_t kBillion = 1000000000;
constexpr int kMaxDigits = 29;
constexpr std::int64_t kMaxScale = 28;

// 10^n for 0 <= n <= 9.
std::uint32_t power_of_ten(std::int64_t n) {
    return n == 9 ? kBillion
                  : static_cast<std::uint32_t>(TenPow::pow(static_cast<std::uint64_t>(n)));
}
}  // namespace

DecimalArgOutBuilder::DecimalArgOutBuilder(std::uint32_t* out) : out_(out) {
    out_[0] = out_[1] = out_[2] = out_[3] = 0;
}

void DecimalArgOutBuilder::begin_accept_decimal(int sign, std::int64_t exponent, int round_at,
                                                bool tail_nonzero) {
    sign_ = sign != 0 ? 1 : 0;
    exponent_ = exponent;
    round_at_ = round_at >= 1 ? round_at : -1;
    tail_nonzero_ = round_at_ >= 1 && tail_nonzero;
}

void DecimalArgOutBuilder::imul_and_add(std::uint32_t multiplier, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (int i = 0; i < 3; ++i) {
        const std::uint64_t product = std::uint64_t{out_[i]} * multiplier + carry;
        out_[i] = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) overflow_ = true;
}

std::uint64_t DecimalArgOutBuilder::rounded_quotient(std::uint64_t group,
                                                     std::uint64_t limit) const {
    const std::uint64_t q = group / 10;
    const std::uint64_t r = group % 10;
    const bool odd = limit == 1 ? (out_[0] & 1) != 0 : (q & 1) != 0;
    const bool up = r > 5 || (r == 5 && (tail_nonzero_ || odd));
    return up ? q + 1 : q;
}

void DecimalArgOutBuilder::round_last(std::uint64_t& group, std::uint64_t limit) {
    group = rounded_quotient(group, limit);
    if (group == limit) {
        imul_and_add(1, 1);
        group = 0;
    }
}

bool DecimalArgOutBuilder::is_overflow_estimated(std::uint64_t group) const {
    for (int i = 2; i >= 0; --i) {
        if (out_[i] != est_max_value[i + 1]) return out_[i] > est_max_value[i + 1];
    }
    return group > est_max_value[0];
}

bool DecimalArgOutBuilder::is_zero() const { return (out_[0] | out_[1] | out_[2]) == 0; }

void DecimalArgOutBuilder::move_exponent_to_mantissa() {
    // Stops at the first overflow, so a huge exponent costs a few steps only.
    while (exponent_ >= 9 && !overflow_) {
        imul_and_add(kBillion, 0);
        exponent_ -= 9;
    }
    if (exponent_ > 0 && !overflow_) imul_and_add(power_of_ten(exponent_), 0);
    exponent_ = 0;
}

void DecimalArgOutBuilder::accept_decimal_mantissa(std::uint64_t group, int ndigits) {
    if (overflow_) return;
    if (ndigits < 1 || ndigits > 9) {
        overflow_ = true;
        return;
    }
    std::uint64_t multiplier = power_of_ten(ndigits);
    if (group >= multiplier) {
        overflow_ = true;
        return;
    }
    int n = ndigits_ + ndigits;
    // The 29-digit test holds for a two-digit group only (multiplier 100).
    const auto gives_up = [&](std::uint64_t kept) {
        return n == kMaxDigits && exponent_ < 0 && multiplier == 100 && is_overflow_estimated(kept);
    };

    if (n == round_at_) {
        // The last digit of this group is the rounding digit.
        const std::uint64_t exact = group;
        multiplier /= 10;
        --n;
        const std::uint64_t rounded = rounded_quotient(exact, multiplier);
        if (gives_up(rounded)) {
            // Rounded to 29 digits the value does not fit: round the exact
            // digits one place higher instead, so no digit is rounded twice.
            tail_nonzero_ = tail_nonzero_ || exact % 10 != 0;
            group = exact / 10;
            ++exponent_;
            multiplier /= 10;
            --n;
            round_last(group, multiplier);
        } else {
            group = exact;
            round_last(group, multiplier);
        }
    } else if (gives_up(group)) {
        // 29 digits that do not fit: give up one fractional digit.
        ++exponent_;
        multiplier /= 10;
        --n;
        round_last(group, multiplier);
    }
    ndigits_ = n;
    imul_and_add(static_cast<std::uint32_t>(multiplier), static_cast<std::uint32_t>(group));
}

bool DecimalArgOutBuilder::end_accept_decimal() {
    if (overflow_) return false;
    if (is_zero()) {
        sign_ = 0;
        exponent_ = 0;
        out_[3] = 0;
        return true;
    }
    const std::uint32_t sign_bit = static_cast<std::uint32_t>(sign_) << 31;
    if (exponent_ <= 0) {
        if (exponent_ < -kMaxScale) return false;
        out_[3] = static_cast<std::uint32_t>(-exponent_) << 16 | sign_bit;
        return true;
    }
    move_exponent_to_mantissa();
    if (overflow_) return false;
    out_[3] = sign_bit;
    return true;
}

}  // namespace korvex::host

#include "datetime_arg_builder.h"

namespace korvex::host {

namespace {
constexpr std::int64_t kDaysPer400Years = 146097;
constexpr std::int64_t kDaysPer100Years = 36524;
constexpr std::int64_t kDaysPer4Years = 1461;
constexpr std::int64_t kDaysPerYear = 365;
constexpr std::uint64_t kKindMask = std::uint64_t{3} << 62;
}  // namespace

bool DateTimeArgBuilder::is_leap_year() const {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

bool DateTimeArgBuilder::time_ticks(std::int64_t& out) const {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60 ||
        microsecond < 0 || microsecond > 999999)
        return false;
    const std::int64_t seconds = second == 60 ? 59 : second;
    out = hour * TicksPerHour + minute * TicksPerMinute + seconds * TicksPerSecond +
          microsecond * TicksPerMicrosecond;
    return true;
}

bool DateTimeArgBuilder::to_ticks_non_kind(std::int64_t& out) const {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    const std::int32_t* table = is_leap_year() ? m_days_to_month366 : m_days_to_month365;
    if (day < 1 || day > table[month] - table[month - 1]) return false;
    std::int64_t time = 0;
    if (!time_ticks(time)) return false;
    const std::int64_t y = year - 1;
    const std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + table[month - 1] + day - 1;
    const std::int64_t ticks = days * TicksPerDay + time;
    if (ticks > MaxDateTimeTicks) return false;
    out = ticks;
    return true;
}

void DateTimeArgBuilder::add_shift(std::int64_t& out) const {
    const std::uint64_t bits = static_cast<std::uint64_t>(kind & 3) << 62;
    out = static_cast<std::int64_t>(static_cast<std::uint64_t>(out) | bits);
}

bool DateTimeArgBuilder::to_ticks(std::int64_t& out) const {
    if (!to_ticks_non_kind(out)) return false;
    add_shift(out);
    return true;
}

bool DateTimeArgBuilder::to_utc_ticks(std::int64_t offset, std::int64_t& out) const {
    std::int64_t local = 0;
    if (!to_ticks_non_kind(local)) return false;
    // Compared before subtracting, so no offset can overflow.
    if (offset > local || offset < local - MaxDateTimeTicks) return false;
    out = local - offset;
    add_shift(out);
    return true;
}

void DateTimeArgBuilder::to_time_ticks(std::int64_t offset, std::int64_t& out) const {
    // Whole days vanish in the wrap, so the time of day alone decides.
    std::int64_t time = 0;
    if (!time_ticks(time)) time = 0;
    out = (time - offset % TicksPerDay + TicksPerDay) % TicksPerDay;
    add_shift(out);
}

void DateTimeArgBuilder::from_ticks(std::int64_t ticks) {
    const std::uint64_t word = static_cast<std::uint64_t>(ticks);
    kind = static_cast<std::int32_t>(word >> 62);
    const std::int64_t t = static_cast<std::int64_t>(word & ~kKindMask);

    std::int64_t n = t / TicksPerDay;
    const std::int64_t cycles400 = n / kDaysPer400Years;
    n -= cycles400 * kDaysPer400Years;
    std::int64_t cycles100 = n / kDaysPer100Years;
    if (cycles100 == 4) cycles100 = 3;  // the last day of a 400-year cycle
    n -= cycles100 * kDaysPer100Years;
    const std::int64_t cycles4 = n / kDaysPer4Years;
    n -= cycles4 * kDaysPer4Years;
    std::int64_t years = n / kDaysPerYear;
    if (years == 4) years = 3;  // the leap day of a 4-year cycle
    n -= years * kDaysPerYear;

    year = static_cast<std::int32_t>(400 * cycles400 + 100 * cycles100 + 4 * cycles4 + years + 1);
    const bool leap = years == 3 && (cycles4 != 24 || cycles100 == 3);
    const std::int32_t* table = leap ? m_days_to_month366 : m_days_to_month365;
    const std::int32_t day_of_year = static_cast<std::int32_t>(n);
    std::int32_t m = (day_of_year >> 5) + 1;
    while (day_of_year >= table[m]) ++m;
    month = m;
    day = day_of_year - table[m - 1] + 1;

    hour = static_cast<std::int32_t>(t / TicksPerHour % 24);
    minute = static_cast<std::int32_t>(t / TicksPerMinute % 60);
    second = static_cast<std::int32_t>(t / TicksPerSecond % 60);
    microsecond = static_cast<std::int32_t>(t / TicksPerMicrosecond % 1000000);
}

}  // namespace korvex::host

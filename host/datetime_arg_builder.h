// .NET DateTime tick words built from and decoded into calendar fields.
//
// A tick is 100 ns counted from 0001-01-01 00:00:00 of the proleptic Gregorian
// calendar; bits 62-63 of a DateTime word carry its kind (0 unspecified,
// 1 UTC, 2 and 3 local).
#pragma once

#include <cstdint>

namespace korvex::host {

constexpr std::int64_t TicksPerDay = 864000000000;
constexpr std::int64_t TicksPerHour = 36000000000;
constexpr std::int64_t TicksPerMinute = 600000000;
constexpr std::int64_t TicksPerSecond = 10000000;
constexpr std::int64_t TicksPerMicrosecond = 10;
// The last tick of 9999-12-31.
constexpr std::int64_t MaxDateTimeTicks = 3155378975999999999;

// The fields of a date and time of day. The default is midnight of 0001-01-01,
// so a builder given only a time of day stands on day number 0.
//
// Every bool operation writes `out` only when it returns true; false means the
// fields (or the result) lie outside the DateTime range, which the caller
// reports as its own error.
class DateTimeArgBuilder {
public:
    // Days before each month (index 0 to 12) in common and in leap years.
    static constexpr std::int32_t m_days_to_month365[13] = {0,   31,  59,  90,  120, 151, 181,
                                                            212, 243, 273, 304, 334, 365};
    static constexpr std::int32_t m_days_to_month366[13] = {0,   31,  60,  91,  121, 152, 182,
                                                            213, 244, 274, 305, 335, 366};

    DateTimeArgBuilder() = default;
    // Decodes a tick word, kind bits included (from_ticks).
    explicit DateTimeArgBuilder(std::int64_t ticks) { from_ticks(ticks); }

    // The fields as ticks with the kind in bits 62-63.
    bool to_ticks(std::int64_t& out) const;
    // The fields as local clock time at UTC offset `offset` (ticks), converted
    // to UTC; false when the UTC value falls before day 0 or after the maximum.
    bool to_utc_ticks(std::int64_t offset, std::int64_t& out) const;
    // The time of day less `offset`, wrapped into 0..TicksPerDay-1, with the
    // kind bits. The date fields do not matter; time fields outside their
    // ranges count as midnight.
    void to_time_ticks(std::int64_t offset, std::int64_t& out) const;

    bool is_leap_year() const;
    // The fields as ticks without kind bits. Year 1..9999, month 1..12 and a
    // day of that month are required, and so are hour 0..23, minute 0..59,
    // second 0..60 (60, a leap second, counts as 59) and microsecond 0..999999.
    bool to_ticks_non_kind(std::int64_t& out) const;
    // ORs the low two bits of `kind` into bits 62-63 of `out`.
    void add_shift(std::int64_t& out) const;
    // Sets every field from a tick word; the digit below one microsecond is
    // dropped. Words past 9999-12-31 decode to later years.
    void from_ticks(std::int64_t ticks);

    std::int32_t kind = 0;
    std::int32_t year = 1;
    std::int32_t month = 1;
    std::int32_t day = 1;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::int32_t microsecond = 0;

private:
    // The time of day as ticks; false when a time field is out of range.
    bool time_ticks(std::int64_t& out) const;
};

}  // namespace korvex::host

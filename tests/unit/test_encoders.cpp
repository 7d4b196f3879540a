// The tick encoders of DateTime and TimeSpan and the Decimal encoders.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datetime_arg_builder.h"
#include "decimal_arg_in_builder.h"
#include "decimal_arg_out_builder.h"
#include "ten_pow.h"
#include "timespan_arg_builder.h"

using namespace korvex::host;

namespace {

// These extremes feed the overflow rows below, where an offset or a day count at the edge of its
// type has to be refused or wrapped.
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

// Copies the parts in as given, with no check, so that a row can hand month 13 or minute -1 to the
// encoder itself. The defaults stand for midnight with kind 0.
DateTimeArgBuilder make_date(int year, int month, int day, int hour = 0, int minute = 0,
                             int second = 0, int microsecond = 0, int kind = 0) {
    DateTimeArgBuilder b;
    b.kind = kind;
    b.year = year;
    b.month = month;
    b.day = day;
    b.hour = hour;
    b.minute = minute;
    b.second = second;
    b.microsecond = microsecond;
    return b;
}

// 0001-01-01 is day 0, so the ticks of such a value are the time of day alone: 00:30 is 30 *
// TicksPerMinute.
DateTimeArgBuilder make_time(int hour, int minute, int second = 0, int microsecond = 0) {
    return make_date(1, 1, 1, hour, minute, second, microsecond);
}

// The kind takes the top two bits, 62 and 63. The largest tick count, about 3.16e18, lies below
// 2^62, about 4.61e18, so the OR disturbs no tick bit. The shift is unsigned because kinds 2 and 3
// reach the sign bit; their words come out negative.
std::int64_t with_kind(std::int64_t ticks, int kind) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) |
                                     (static_cast<std::uint64_t>(kind) << 62));
}

// ---- DateTime ----

TEST(DateTimeArgBuilder, ToTicks) {
    struct Row {
        const char* name;
        DateTimeArgBuilder fields;
        bool ok;
        std::int64_t ticks;
    };
    // A tick is 100 ns. 2000-01-01 is day 730119, which times 864000000000 ticks a day gives
    // 630822816000000000. 59 days more give the leap day's 630873792000000000, and 12:34:56.789012
    // adds 452967890120 for the row "all fields". Second 60 gives the same ticks as second 59,
    // fraction kept, while 61 is refused.
    const Row rows[] = {
        {"first tick", make_date(1, 1, 1), true, 0},
        {"last microsecond", make_date(9999, 12, 31, 23, 59, 59, 999999), true,
         MaxDateTimeTicks - 9},
        {"leap day of 2000", make_date(2000, 2, 29), true, 630873792000000000},
        {"all fields", make_date(2000, 1, 1, 12, 34, 56, 789012), true, 630823268967890120},
        {"last day of a leap year", make_date(2024, 12, 31, 23, 59, 59), true,
         638712863990000000},
        {"last day of 1900", make_date(1900, 12, 31), true, 599580576000000000},
        {"second 59", make_date(2000, 1, 1, 12, 34, 59, 789012), true, 630823268997890120},
        {"leap second counts as 59", make_date(2000, 1, 1, 12, 34, 60, 789012), true,
         630823268997890120},
        {"1900 has no leap day", make_date(1900, 2, 29), false, 0},
        {"month 13", make_date(2000, 13, 1), false, 0},
        {"month 0", make_date(2000, 0, 1), false, 0},
        {"day 0", make_date(2000, 1, 0), false, 0},
        {"April 31", make_date(2000, 4, 31), false, 0},
        {"year 10000", make_date(10000, 1, 1), false, 0},
        {"year 0", make_date(0, 12, 31), false, 0},
        {"hour 24", make_date(2000, 1, 1, 24), false, 0},
        {"huge hour", make_date(2000, 1, 1, kInt32Max), false, 0},
        {"negative minute", make_date(2000, 1, 1, 0, -1), false, 0},
        {"second 61", make_date(2000, 1, 1, 0, 0, 61), false, 0},
        {"microsecond 1000000", make_date(2000, 1, 1, 0, 0, 0, 1000000), false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // No row expects this start value. With 0 here, the row "first tick" would pass even if
        // nothing were written.
        std::int64_t out = -1;
        // ASSERT leaves the test at the first row with the wrong verdict, so the rows after it are
        // not run; a wrong tick count, being an EXPECT, lets them run.
        ASSERT_EQ(row.fields.to_ticks(out), row.ok);
        if (row.ok) {
            EXPECT_EQ(out, row.ticks);
        }
    }
}

// Runs through the four patterns two bits can hold. Encoding has to put the kind above the ticks,
// and decoding has to take it off before working out the date, or the year would be wrong.
TEST(DateTimeArgBuilder, KindBitsTravelWithTheWord) {
    const std::int64_t base = 630823268967890120;  // 2000-01-01 12:34:56.789012
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        std::int64_t out = 0;
        ASSERT_TRUE(make_date(2000, 1, 1, 12, 34, 56, 789012, kind).to_ticks(out));
        EXPECT_EQ(out, with_kind(base, kind));

        // The last second of year 9999 holds 9999999 ticks at this value: 999999 microseconds,
        // with 9 ticks left over that are dropped.
        const DateTimeArgBuilder decoded(with_kind(MaxDateTimeTicks, kind));
        EXPECT_EQ(decoded.kind, kind);
        EXPECT_EQ(decoded.year, 9999);
        EXPECT_EQ(decoded.month, 12);
        EXPECT_EQ(decoded.day, 31);
        EXPECT_EQ(decoded.hour, 23);
        EXPECT_EQ(decoded.minute, 59);
        EXPECT_EQ(decoded.second, 59);
        EXPECT_EQ(decoded.microsecond, 999999);
    }
}

// 15 ticks are 1.5 microseconds. The result is 1, so the rest is cut off and not rounded to 2.
TEST(DateTimeArgBuilder, FromTicksDropsTheSubMicrosecondDigit) {
    const DateTimeArgBuilder decoded(15);
    EXPECT_EQ(decoded.year, 1);
    EXPECT_EQ(decoded.month, 1);
    EXPECT_EQ(decoded.day, 1);
    EXPECT_EQ(decoded.microsecond, 1);
}

// The Gregorian rule written out, so that the walk below does not lean on the code it checks: 1900
// is no leap year, 2000 is one. month must be 1 to 12, since month - 1 indexes the table.
int days_in_month(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Walks every day of the calendar, each at a different time of day, and
// checks decoding against a plain day-by-day count and encoding against it.
TEST(DateTimeArgBuilder, EveryDayDecodesAndEncodes) {
    // The date is carried along by hand, and n is its day number with 0001-01-01 as 0. Both must
    // advance together, once a turn.
    int year = 1, month = 1, day = 1;
    std::int64_t n = 0;
    for (;; ++n) {
        // The time of day is derived from n, so neighbouring days get different seconds and
        // microseconds. Day 1 gives 864000000000 + 10000000 + 10 = 864010000010 ticks, which is
        // 0001-01-02 00:00:01.000001. The microsecond part is at most 9999990 ticks, so it cannot
        // carry into the seconds.
        const std::int64_t second_of_day = n % 86400;
        const std::int64_t ticks =
            n * TicksPerDay + second_of_day * TicksPerSecond + (n % 1000000) * 10;
        const DateTimeArgBuilder decoded(ticks);
        // FAIL returns from the test, so a broken decoder gives one message and not one for each
        // of millions of days.
        if (decoded.year != year || decoded.month != month || decoded.day != day ||
            decoded.hour != second_of_day / 3600 || decoded.minute != second_of_day / 60 % 60 ||
            decoded.second != second_of_day % 60 || decoded.microsecond != n % 1000000) {
            FAIL() << "day " << n << " decodes to " << decoded.year << "-" << decoded.month << "-"
                   << decoded.day << ", expected " << year << "-" << month << "-" << day;
        }
        std::int64_t out = -1;
        // ticks is a multiple of 10, so decoding loses nothing and the encoder has to give back
        // the very same number.
        if (!decoded.to_ticks(out) || out != ticks) {
            FAIL() << "day " << n << " does not encode back";
        }
        // Leaves before the loop's ++n, so n is still the number of the last day. Stepping on
        // would ask for year 10000, which is out of range.
        if (year == 9999 && month == 12 && day == 31) break;
        if (++day > days_in_month(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    // Checks the walk itself: counted from 0, the last of 3652059 days is number 3652058.
    EXPECT_EQ(n, 3652058);
}

// The offset is how far local time is ahead of UTC, so it is subtracted: 12:00 at +05:30 becomes
// 06:30. The result must again lie between day 0 and the maximum, otherwise the call reports
// failure.
TEST(DateTimeArgBuilder, ToUtcTicks) {
    constexpr std::int64_t kHour = TicksPerHour;
    struct Row {
        const char* name;
        DateTimeArgBuilder fields;
        std::int64_t offset;
        bool ok;
        std::int64_t ticks;
    };
    // 00:30 on the first day less one hour is 30 minutes before tick 0 and is refused; 01:00 gives
    // exactly 0. At the other end, 23:30 plus one hour passes the maximum. With the smallest int64
    // as offset a plain signed subtraction would overflow, and the expected answer is still a
    // refusal.
    const Row rows[] = {
        {"before day 0", make_date(1, 1, 1, 0, 30), kHour, false, 0},
        {"exactly day 0", make_date(1, 1, 1, 1, 0), kHour, true, 0},
        {"after the maximum", make_date(9999, 12, 31, 23, 30), -kHour, false, 0},
        {"at the last microsecond", make_date(9999, 12, 31, 22, 59, 59, 999999), -kHour, true,
         MaxDateTimeTicks - 9},
        {"+05:30", make_date(2000, 1, 1, 12), 5 * kHour + 30 * TicksPerMinute, true,
         630823050000000000},
        {"kind bits kept", make_date(2000, 1, 1, 12, 0, 0, 0, 1), 0, true,
         with_kind(630823248000000000, 1)},
        {"largest offset", make_date(2000, 1, 1), kInt64Max, false, 0},
        {"smallest offset", make_date(2000, 1, 1), kInt64Min, false, 0},
        {"invalid date", make_date(2000, 2, 30), 0, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::int64_t out = -1;
        // On a refusal the output is not looked at, so these rows promise nothing about its value.
        ASSERT_EQ(row.fields.to_utc_ticks(row.offset, out), row.ok);
        if (row.ok) {
            EXPECT_EQ(out, row.ticks);
        }
    }
}

// No failure is reported here: the date is ignored, and the time less the offset is brought back
// into one day whatever the offset. 00:30 less 25 hours is -24:30, and two days added make it
// 23:30.
TEST(DateTimeArgBuilder, ToTimeTicksWrapsIntoOneDay) {
    constexpr std::int64_t kHour = TicksPerHour;
    const std::int64_t t0030 = 30 * TicksPerMinute;
    const std::int64_t t2330 = 23 * kHour + t0030;
    struct Row {
        const char* name;
        DateTimeArgBuilder fields;
        std::int64_t offset;
        std::int64_t ticks;
    };
    // make_time leaves the kind at 0, so the value for the row with kind 1 is prepared here.
    DateTimeArgBuilder utc_time = make_time(0, 30);
    utc_time.kind = 1;
    const Row rows[] = {
        {"back over midnight", make_time(0, 30), kHour, t2330},
        {"forward over midnight", make_time(23, 30), -kHour, t0030},
        {"no offset", make_time(23, 30), 0, t2330},
        {"offset of more than a day", make_time(0, 30), 25 * kHour, t2330},
        {"date ignored", make_date(2020, 5, 5, 10), 0, 10 * kHour},
        {"kind bits kept", utc_time, kHour, with_kind(t2330, 1)},
        // INT64_MIN is -100854775808 ticks past a whole number of days.
        {"smallest offset", make_time(0, 0), kInt64Min, 100854775808},
        {"time out of range counts as midnight", make_time(25, 0), kHour, 23 * kHour},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::int64_t out = -1;
        row.fields.to_time_ticks(row.offset, out);
        EXPECT_EQ(out, row.ticks);
    }
}

// ---- TimeSpan ----

TimeSpanArgBuilder make_span(std::int32_t days, std::int32_t seconds, std::int32_t microseconds) {
    // Sets the parts without normalising them, so that rows can hold mixed signs or more
    // microseconds than a second has.
    TimeSpanArgBuilder b;
    b.days = days;
    b.seconds = seconds;
    b.microseconds = microseconds;
    return b;
}

TEST(TimeSpanArgBuilder, ToTicks) {
    // Parts as a timedelta holds them.
    struct Row {
        const char* name;
        TimeSpanArgBuilder span;
        bool ok;
        std::int64_t ticks;
    };
    // -1 day + 86399.999999 s is one microsecond below zero, -10 ticks. The int64 limit is
    // 9223372036854775807 ticks, and the last whole microsecond before it ends in 800, hence
    // kInt64Max - 7; on the negative side it is kInt64Min + 8. One microsecond further is refused
    // at both ends. In the last row 10084 s + 2147.483647 s is 12231.483647 s, past the
    // 10085.477580 s that still fit.
    const Row rows[] = {
        {"zero", make_span(0, 0, 0), true, 0},
        {"one day one second one microsecond", make_span(1, 1, 1), true,
         TicksPerDay + TicksPerSecond + 10},
        {"minus one microsecond", make_span(-1, 86399, 999999), true, -10},
        {"minus one day", make_span(-1, 0, 0), true, -TicksPerDay},
        {"largest span", make_span(10675199, 10085, 477580), true, kInt64Max - 7},
        {"one microsecond more", make_span(10675199, 10085, 477581), false, 0},
        {"smallest span", make_span(-10675200, 76314, 522420), true, kInt64Min + 8},
        {"one microsecond less", make_span(-10675200, 76314, 522419), false, 0},
        {"largest days", make_span(kInt32Max, 0, 0), false, 0},
        {"smallest days", make_span(kInt32Min, 0, 0), false, 0},
        // Parts no timedelta holds: the microseconds push the total past the
        // limit while the seconds stay below it.
        {"microseconds past the limit", make_span(10675199, 10084, kInt32Max), false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // to_ticks rewrites the parts of the object it is called on, as the next test shows, so it
        // works on a copy of the const row.
        TimeSpanArgBuilder span = row.span;
        std::int64_t out = -1;
        ASSERT_EQ(span.to_ticks(out), row.ok);
        if (row.ok) {
            EXPECT_EQ(out, row.ticks);
        }
    }
}

// Encoding also normalises: afterwards no two parts have opposite signs. A caller of to_ticks must
// not expect its parts to stay as they were.
TEST(TimeSpanArgBuilder, NegativeSpanIsNormalisedToOneSign) {
    TimeSpanArgBuilder span = make_span(-1, 86399, 999999);
    std::int64_t out = 0;
    ASSERT_TRUE(span.to_ticks(out));
    EXPECT_EQ(span.days, 0);
    EXPECT_EQ(span.seconds, 0);
    EXPECT_EQ(span.microseconds, -1);

    span = make_span(-3, 100, 5);  // -3 d + 100.000005 s
    // -259200 s + 100.000005 s is -259099.999995 s. Two whole days, 172800 s, come off and leave
    // -86299.999995 s for the other two parts.
    span.normalize();
    EXPECT_EQ(span.days, -2);
    EXPECT_EQ(span.seconds, -86299);
    EXPECT_EQ(span.microseconds, -999995);
}

TEST(TimeSpanArgBuilder, FromTicksAndBack) {
    struct Row {
        std::int64_t ticks;
        std::int32_t days, seconds, microseconds;
    };
    // Parts are cut towards zero: -15 ticks are -1.5 microseconds and give -1, not -2. The
    // smallest int64 decodes to the negated parts of the largest, since they differ in size by one
    // tick, which is lost below the microsecond.
    const Row rows[] = {
        {0, 0, 0, 0},
        {-15, 0, 0, -1},
        {TicksPerDay + TicksPerSecond + 19, 1, 1, 1},
        {-TicksPerDay, -1, 0, 0},
        {kInt64Max, 10675199, 10085, 477580},
        {kInt64Min, -10675199, -10085, -477580},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ticks);
        TimeSpanArgBuilder span(row.ticks);
        EXPECT_EQ(span.days, row.days);
        EXPECT_EQ(span.seconds, row.seconds);
        EXPECT_EQ(span.microseconds, row.microseconds);
        // Back to ticks: only the sub-microsecond digit is lost.
        std::int64_t out = 0;
        ASSERT_TRUE(span.to_ticks(out));
        // The C++ remainder takes the sign of the dividend, so this cuts towards zero as well: -15
        // % 10 is -5, and -15 + 5 is -10.
        EXPECT_EQ(out, row.ticks - row.ticks % 10);
    }
}

// ---- Decimal ----

TEST(TenPow, MatchesRepeatedMultiplication) {
    std::int64_t expected = 1;
    for (std::uint64_t n = 0; n <= 18; ++n) {
        EXPECT_EQ(TenPow::pow(n), expected) << n;
        // Without the guard the last round would compute 10^19, past the int64 limit of about 9.22
        // * 10^18, and signed overflow is undefined.
        if (n < 18) expected *= 10;
    }
}

using uint128 = unsigned __int128;

// Standard streams print no 128-bit integer, so the digits are made here, lowest first, each put
// in front. The do loop runs at least once, so zero gives "0" and not an empty text.
std::string to_decimal_string(uint128 value) {
    std::string text;
    do {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return text;
}

// The words come lowest first, and each is widened before its shift, since shifting a 32-bit value
// by 32 or more is undefined. {0, 1, 0} gives 4294967296. The fourth word, with scale and sign, is
// not read.
std::string mantissa_string(const std::uint32_t* words) {
    return to_decimal_string((uint128{words[2]} << 64) | (uint128{words[1]} << 32) | words[0]);
}

// In the flags word the sign is bit 31 and the scale starts at bit 16, so 28u << 16 | kSignBit is
// a negative number with 28 decimal places.
constexpr std::uint32_t kSignBit = 0x80000000u;

TEST(DecimalArgInBuilder, Decomposes) {
    struct Row {
        std::uint32_t lo, mid, hi, flags;
        const char* digits;
        int exponent, sign;
    };
    // exponent() gives the scale as a positive count of decimal places: mantissa 150 with exponent
    // 2 is 1.50. Zero still has one digit and keeps its scale and sign.
    const Row rows[] = {
        {150, 0, 0, 2u << 16, "150", 2, 0},
        {0, 0, 0, 3u << 16, "0", 3, 0},
        {0, 0, 0, kSignBit, "0", 0, 1},
        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, kSignBit, "79228162514264337593543950335", 0, 1},
        {0, 1, 0, 0, "4294967296", 0, 0},
        {0, 0, 1, 5u << 16, "18446744073709551616", 5, 0},
        {1, 0, 0, 28u << 16 | kSignBit, "1", 28, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.digits);
        std::uint32_t bits[4] = {row.lo, row.mid, row.hi, row.flags};
        // The builder uses up the words it is given: the three mantissa words are zero afterwards,
        // while the flags word stays. A caller that needs the number later must copy it first.
        const DecimalArgInBuilder in(bits);
        std::string digits;
        for (int i = 0; i < in.mantissa_length(); ++i) {
            // The buffer holds digit values 0 to 9, not characters, so '0' is added before
            // comparing.
            const int digit = in.mantissa_cbegin()[i];
            ASSERT_TRUE(digit >= 0 && digit <= 9);
            digits += static_cast<char>('0' + digit);
        }
        EXPECT_EQ(digits, row.digits);
        EXPECT_EQ(in.exponent(), row.exponent);
        EXPECT_EQ(in.sign(), row.sign);
        EXPECT_EQ(bits[0] | bits[1] | bits[2], 0u);
        EXPECT_EQ(bits[3], row.flags);
    }
}

struct Encoded {
    bool ok;
    std::uint32_t words[4];
};

// Drives the encoder in the order it needs: begin, the digit groups from the highest, end.
// round_at is the position, counted from 1, of the digit that decides the rounding, or -1 for
// none; exponent belongs to the digit before it, and tail says that non-zero digits follow it. 125
// with exponent -1 and round_at 3 becomes 12 at scale 1.
Encoded encode(int sign, std::int64_t exponent, int round_at, bool tail,
               const std::vector<std::string>& groups) {
    Encoded result{};
    // The pattern makes a word the builder leaves unwritten show up as a mismatch and not as a
    // lucky zero.
    std::fill(std::begin(result.words), std::end(result.words), 0xDEADBEEF);
    DecimalArgOutBuilder out(result.words);
    out.begin_accept_decimal(sign, exponent, round_at, tail);
    // The digit count is the length of the text, so leading zeros count: "000000000" is the value
    // 0 with nine digits and still moves the mantissa nine places.
    for (const std::string& group : groups)
        out.accept_decimal_mantissa(std::stoull(group), static_cast<int>(group.size()));
    result.ok = out.end_accept_decimal();
    return result;
}

// A zero result comes out with scale 0 and no sign, whatever went in, and zero is accepted even
// with a huge exponent. An exponent of -29 with no rounding digit named is refused.
TEST(DecimalArgOutBuilder, Encodes) {
    const std::string max = "79228162514264337593543950335";
    const std::string ten28 = "10000000000000000000000000000";
    const std::string eight27 = "8000000000000000000000000000";
    struct Row {
        const char* name;
        int sign;
        std::int64_t exponent;
        int round_at;
        bool tail;
        std::vector<std::string> groups;
        bool ok;
        std::string mantissa;
        int scale, sign_out;
    };
    // 2^96 - 1 has 29 digits. A larger 29-digit number gives up its last digit and one step of
    // scale; at scale 0 there is no step to give up, so it is refused. In "no double rounding" the
    // digits end in 50414 and 9. Only 28 digits fit, so the last two, 49, are dropped together and
    // leave 5041. Rounding to 50415 first would make a tie and give 5042.
    const Row rows[] = {
        // 29 digits and the 96-bit limit
        {"largest mantissa at scale 28", 0, -28, -1, false,
         {"792281625", "142643375", "935439503", "35"}, true, max, 28, 0},
        {"29 digits too large give up one", 0, -28, -1, false,
         {"800000000", "000000000", "000000000", "00"}, true, eight27, 27, 0},
        {"given-up digit 5 after even", 0, -28, -1, false,
         {"800000000", "000000000", "000000000", "05"}, true, eight27, 27, 0},
        {"given-up digit 5 after odd", 0, -28, -1, false,
         {"800000000", "000000000", "000000000", "15"}, true, "8000000000000000000000000002", 27,
         0},
        {"largest integer", 0, 0, -1, false, {"792281625", "142643375", "935439503", "35"}, true,
         max, 0, 0},
        {"integer past 2^96 - 1", 0, 0, -1, false, {"792281625", "142643375", "935439503", "36"},
         false, "", 0, 0},
        // half to even on the rounding digit
        {"125 rounds down to even", 0, -1, 3, false, {"125"}, true, "12", 1, 0},
        {"135 rounds up to even", 0, -1, 3, false, {"135"}, true, "14", 1, 0},
        {"126 rounds up", 0, -1, 3, false, {"126"}, true, "13", 1, 0},
        {"2.5E-28", 0, -28, 2, false, {"25"}, true, "2", 28, 0},
        {"1.5E-28", 0, -28, 2, false, {"15"}, true, "2", 28, 0},
        // a non-zero digit after the rounding digit rounds a half up
        {"2.50000001E-28", 0, -28, 2, true, {"25"}, true, "3", 28, 0},
        {"digit 4 with a non-zero tail stays", 0, -28, 2, true, {"24"}, true, "2", 28, 0},
        // a rounding digit alone in its group takes the parity of the mantissa
        {"1234567895E-29", 0, -28, 10, false, {"123456789", "5"}, true, "123456790", 28, 0},
        {"1234567885E-29", 0, -28, 10, false, {"123456788", "5"}, true, "123456788", 28, 0},
        {"1234567885E-29 with a tail", 0, -28, 10, true, {"123456788", "5"}, true, "123456789", 28,
         0},
        {"5E-29 is zero", 0, -28, 1, false, {"5"}, true, "0", 0, 0},
        {"5.000001E-29 is 1E-28", 0, -28, 1, true, {"5"}, true, "1", 28, 0},
        {"-6E-29 is -1E-28", 1, -28, 1, false, {"6"}, true, "1", 28, 1},
        // 30 digits kept to 29: the 30th decides
        {"30th digit 5 after even", 0, -28, 30, false,
         {"123456789", "012345678", "901234567", "885"}, true, "12345678901234567890123456788",
         28, 0},
        {"30th digit 5 after even with a tail", 0, -28, 30, true,
         {"123456789", "012345678", "901234567", "885"}, true, "12345678901234567890123456789",
         28, 0},
        {"30th digit 5 after odd", 0, -28, 30, false,
         {"123456789", "012345678", "901234567", "875"}, true, "12345678901234567890123456788",
         28, 0},
        // 30 digits whose 29 do not fit: rounded once, from the exact digits
        {"no double rounding", 0, -28, 30, false, {"792281625", "142643375", "935439504", "149"},
         true, "7922816251426433759354395041", 27, 0},
        {"rounding pushes past the limit", 0, -28, 30, false,
         {"792281625", "142643375", "935439503", "355"}, true, "7922816251426433759354395034", 27,
         0},
        {"rounding stays at the limit", 0, -28, 30, false,
         {"792281625", "142643375", "935439503", "349"}, true, max, 28, 0},
        {"thirty nines carry", 0, -28, 30, false, {"999999999", "999999999", "999999999", "999"},
         true, ten28, 27, 0},
        // positive exponents
        {"1E+28", 0, 28, -1, false, {"1"}, true, ten28, 0, 0},
        {"1E+29", 0, 29, -1, false, {"1"}, false, "", 0, 0},
        {"123E+20", 0, 20, -1, false, {"123"}, true, "12300000000000000000000", 0, 0},
        {"huge exponent", 0, kInt64Max, -1, false, {"1"}, false, "", 0, 0},
        {"zero with huge exponent", 0, kInt64Max, -1, false, {"0"}, true, "0", 0, 0},
        // sign and zero
        {"-1.50 keeps its scale", 1, -2, -1, false, {"150"}, true, "150", 2, 1},
        {"negative zero", 1, -5, -1, false, {"0"}, true, "0", 0, 0},
        {"scale past 28", 0, -29, -1, false, {"1"}, false, "", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Encoded result = encode(row.sign, row.exponent, row.round_at, row.tail, row.groups);
        ASSERT_EQ(result.ok, row.ok);
        if (!row.ok) continue;
        EXPECT_EQ(mantissa_string(result.words), row.mantissa);
        // The whole word is compared, so its unused bits must be zero too: -1.50 has scale 2 and
        // sign 1 and gives 0x80020000.
        EXPECT_EQ(result.words[3],
                  static_cast<std::uint32_t>(row.scale) << 16 |
                      static_cast<std::uint32_t>(row.sign_out) << 31);
    }
}

// The groups are handed over without looking at a result; a bad one has to surface in
// end_accept_decimal.
TEST(DecimalArgOutBuilder, RefusesGroupsOutOfRange) {
    struct Row {
        std::uint64_t group;
        int ndigits;
    };
    // 100 needs three digits, not two; 0 and 10 are counts outside 1 to 9; 1000000000 is the first
    // value too large for nine digits.
    const Row rows[] = {{100, 2}, {1, 0}, {1, 10}, {1000000000, 9}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ndigits);
        std::uint32_t words[4];
        DecimalArgOutBuilder out(words);
        out.begin_accept_decimal(0, 0, -1);
        out.accept_decimal_mantissa(row.group, row.ndigits);
        EXPECT_FALSE(out.end_accept_decimal());
    }
}

// Decomposing and rebuilding, with groups of nine digits, gives back the words.
TEST(DecimalArgOutBuilder, RebuildsWhatTheInBuilderSplits) {
    // Zero is left out because the encoder drops its scale and sign, so a zero with either would
    // not come back word for word.
    const std::uint32_t values[][4] = {
        {150, 0, 0, 2u << 16},
        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0},
        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 28u << 16 | kSignBit},
        {0, 1, 0, 5u << 16},
        {1, 0, 1, 10u << 16 | kSignBit},
        {0x10000000, 0x3E250261, 0x204FCE5E, 28u << 16},  // 10^28 at scale 28
    };
    for (const auto& value : values) {
        std::uint32_t bits[4];
        // The in-builder clears the mantissa words it reads, so it gets a copy and the original
        // stays for the comparison.
        std::memcpy(bits, value, sizeof bits);
        const DecimalArgInBuilder in(bits);
        std::uint32_t words[4];
        DecimalArgOutBuilder out(words);
        // in.exponent() counts decimal places while the encoder takes a power of ten, hence the
        // minus. No rounding digit is named, as every digit has to survive.
        out.begin_accept_decimal(in.sign(), -in.exponent(), -1);
        const char* digits = in.mantissa_cbegin();
        // Groups are cut from the highest digit, and the last one may be shorter: 29 digits go in
        // as 9, 9, 9 and 2.
        for (int from = 0; from < in.mantissa_length(); from += 9) {
            const int count = std::min(9, in.mantissa_length() - from);
            std::uint64_t group = 0;
            for (int i = 0; i < count; ++i) group = group * 10 + digits[from + i];
            out.accept_decimal_mantissa(group, count);
        }
        ASSERT_TRUE(out.end_accept_decimal());
        EXPECT_EQ(std::memcmp(words, value, sizeof words), 0) << mantissa_string(value);
    }
}

}  // namespace

// .NET TimeSpan ticks built from and decoded into the parts of a timedelta.
#pragma once

#include <cstdint>

namespace korvex::host {

// A duration of days x 86400 s + seconds s + microseconds us, as a Python
// timedelta holds it (negative spans: days < 0, 0 <= seconds < 86400,
// 0 <= microseconds < 1000000).
class TimeSpanArgBuilder {
public:
    TimeSpanArgBuilder() = default;
    // Decodes signed ticks (from_ticks).
    explicit TimeSpanArgBuilder(std::int64_t ticks) { from_ticks(ticks); }

    // The span as ticks; false, with `out` untouched, when it lies outside the
    // TimeSpan range (the caller raises its overflow error). A negative span
    // is normalised first, so the fields may change.
    bool to_ticks(std::int64_t& out);

    // True when `seconds` s + `microseconds` us (parts of one sign) lies beyond
    // the TimeSpan limit of 922337203685.4775807 s.
    static bool is_overflow(std::int64_t seconds, std::int64_t microseconds);
    // For days < 0: moves one day into the other parts so that all three
    // carry the sign of the whole (-1 us: -1, 86399, 999999 -> 0, 0, -1).
    void normalize();
    // Every part gets the sign of `ticks`; the digit below one microsecond is
    // dropped.
    void from_ticks(std::int64_t ticks);

    std::int32_t days = 0;
    std::int32_t seconds = 0;
    std::int32_t microseconds = 0;
};

}  // namespace korvex::host

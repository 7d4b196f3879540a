#include "timespan_arg_builder.h"

#include <limits>

#include "datetime_arg_builder.h"

namespace korvex::host {

namespace {
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kMicrosecondsPerSecond = 1000000;
constexpr std::int64_t kLimitSeconds = 922337203685;
constexpr std::int64_t kLimitMicroseconds = 477580;
}  // namespace

bool TimeSpanArgBuilder::is_overflow(std::int64_t s, std::int64_t us) {
    if (s > kLimitSeconds || s < -kLimitSeconds) return true;
    if (s == kLimitSeconds || s == -kLimitSeconds)
        return us > kLimitMicroseconds || us < -kLimitMicroseconds;
    return false;
}

void TimeSpanArgBuilder::normalize() {
    if (days >= 0) return;
    days += 1;
    const std::int64_t u =
        seconds * kMicrosecondsPerSecond + microseconds - kSecondsPerDay * kMicrosecondsPerSecond;
    seconds = static_cast<std::int32_t>(u / kMicrosecondsPerSecond);
    microseconds = static_cast<std::int32_t>(u % kMicrosecondsPerSecond);
}

bool TimeSpanArgBuilder::to_ticks(std::int64_t& out) {
    if (days < 0) normalize();
    const std::int64_t s = days * kSecondsPerDay + seconds;  // at most 2^31 days: no overflow
    if (is_overflow(s, microseconds)) return false;
    // |s| is now within the limit, so the microsecond total fits; its tick
    // count is tested before it is formed, for parts of mixed sign.
    const std::int64_t total = s * kMicrosecondsPerSecond + microseconds;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max() / TicksPerMicrosecond;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min() / TicksPerMicrosecond;
    if (total > kMax || total < kMin) return false;
    out = total * TicksPerMicrosecond;
    return true;
}

void TimeSpanArgBuilder::from_ticks(std::int64_t ticks) {
    days = static_cast<std::int32_t>(ticks / TicksPerDay);
    seconds = static_cast<std::int32_t>(ticks / TicksPerSecond % kSecondsPerDay);
    microseconds = static_cast<std::int32_t>(ticks / TicksPerMicrosecond % kMicrosecondsPerSecond);
}

}  // namespace korvex::host

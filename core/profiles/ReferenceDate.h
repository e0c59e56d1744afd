#pragma once

#include <chrono>

namespace quorvel {

// Seconds since 2001-01-01 00:00:00 UTC, the form every date of a profile takes.
using ReferenceDate = double;

// Seconds between the Unix epoch and 2001-01-01 00:00:00 UTC.
inline constexpr double referenceDateOffset = 978307200.0;

// A time in that form, and back to seconds since the Unix epoch.
ReferenceDate referenceDateOf(std::chrono::system_clock::time_point time);
inline double unixSecondsOf(ReferenceDate date) {
    return date + referenceDateOffset;
}
// The current time in that form; callers that need a testable time take a clock instead.
ReferenceDate referenceDateNow();

}  // namespace quorvel

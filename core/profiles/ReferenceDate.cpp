/*
 * Shifts system clock times from the Unix epoch to 2001, keeping fractions.
 */
#include "core/profiles/ReferenceDate.h"

namespace quorvel {

ReferenceDate referenceDateOf(std::chrono::system_clock::time_point time) {
    // Unix time 978307201.5 gives 1.5; times before 2001 come out negative.
    return std::chrono::duration<double>(time.time_since_epoch()).count() - referenceDateOffset;
}

ReferenceDate referenceDateNow() {
    return referenceDateOf(std::chrono::system_clock::now());
}

}  // namespace quorvel

/*
 * Checks how scroll deltas become single steps and how a step count picks a profile from an
 * ordered list. The scroll tests feed timed events to one stepper in order, since what an event
 * gives depends on the distance gathered and the times seen before it. The profile tests call
 * functions that take the whole list and return an identifier, or nothing for an empty list.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/bars/BarProfiles.h"
#include "core/bars/ScrollStepper.h"

namespace quorvel {
namespace {

// One call to feed() and the result it must give: -1 steps back, +1 steps on, 0 is no step. Times
// are in seconds.
struct Event {
    double deltaY;
    double deltaX;
    bool precise;
    bool momentum;
    double time;
    int expected;
};

struct Scenario {
    const char* name;
    std::vector<Event> events;
};

constexpr bool line = false;
constexpr bool precise = true;
constexpr bool coasting = true;

// Positive deltas step back and negative ones step on. A step needs one whole line from a wheel or
// 30 points from a precise device. Traced for the debounce row: the step at 0 drops the 40 at 0.1,
// the 10 at 0.2 already counts, and the 20 at 0.3 makes 30 and steps.
TEST(ScrollStepper, TurnsDeltasIntoSteps) {
    const Scenario scenarios[] = {
        {"a wheel line up steps back", {{1, 0, line, false, 100, -1}}},
        {"a wheel line down steps on", {{-1, 0, line, false, 100, +1}}},
        {"half lines gather", {{0.5, 0, line, false, 0, 0}, {0.5, 0, line, false, 0.1, -1}}},
        {"precise deltas gather to 30",
         {{10, 0, precise, false, 0, 0},
          {10, 0, precise, false, 0.3, 0},
          {10, 0, precise, false, 0.6, -1}}},
        {"29.9 points are not enough", {{29.9, 0, precise, false, 0, 0}}},
        {"a pause over 0.4 s forgets the gathered distance",
         {{10, 0, precise, false, 0, 0},
          {10, 0, precise, false, 0.1, 0},
          {10, 0, precise, false, 0.6, 0},
          {19, 0, precise, false, 0.7, 0},
          {1, 0, precise, false, 0.8, -1}}},
        {"a pause of exactly 0.4 s keeps it",
         {{20, 0, precise, false, 0, 0}, {10, 0, precise, false, 0.4, -1}}},
        {"deltas within the debounce are dropped, not gathered",
         {{30, 0, precise, false, 0, -1},
          {40, 0, precise, false, 0.1, 0},
          {10, 0, precise, false, 0.2, 0},
          {20, 0, precise, false, 0.3, -1}}},
        {"opposite deltas cancel",
         {{20, 0, precise, false, 0, 0},
          {-20, 0, precise, false, 0.1, 0},
          {-20, 0, precise, false, 0.2, 0},
          {-20, 0, precise, false, 0.3, +1}}},
        {"momentum neither steps nor refreshes the idle clock",
         {{10, 0, precise, false, 0, 0},
          {100, 0, precise, coasting, 0.3, 0},
          {20, 0, precise, false, 0.5, 0},
          {10, 0, precise, false, 0.6, -1}}},
        {"momentum inside the debounce adds nothing",
         {{30, 0, precise, false, 0, -1},
          {-90, 0, precise, coasting, 0.25, 0},
          {-29, 0, precise, false, 0.3, 0}}},
        {"a tie goes to the vertical delta", {{30, -30, precise, false, 0, -1}}},
        {"a larger horizontal delta wins", {{10, -30, precise, false, 0, +1}}},
        {"purely horizontal", {{0, -30, precise, false, 0, +1}}},
    };
    for (const auto& scenario : scenarios) {
        // A fresh stepper for each scenario, so no gathered distance or clock leaks into the next.
        // The debounce is 0.2 s and the idle reset 0.4 s. In the idle clock row the gap from 0 to
        // 0.5 is therefore too long and the first 10 is lost; had momentum at 0.3 refreshed the
        // clock, 10 + 20 would step at 0.5.
        ScrollStepper stepper(0.2, 0.4);
        for (std::size_t i = 0; i < scenario.events.size(); ++i) {
            const Event& e = scenario.events[i];
            EXPECT_EQ(stepper.feed(e.deltaY, e.deltaX, e.precise, e.momentum, e.time), e.expected)
                << scenario.name << ", event " << i;
        }
    }
}

TEST(ScrollStepper, DebounceAndIdleResetAreTheCallersToSet) {
    ScrollStepper stepper(0.2, 0.4);
    stepper.debounce = 0;
    EXPECT_EQ(stepper.feed(1, 0, line, false, 0), -1);
    EXPECT_EQ(stepper.feed(1, 0, line, false, 0.01), -1);
    stepper.idleReset = 10;
    EXPECT_EQ(stepper.feed(15, 0, precise, false, 1), 0);
    EXPECT_EQ(stepper.feed(15, 0, precise, false, 9), -1);
}

// Identifiers that differ in the last byte alone, so equal numbers give equal identifiers.
Uuid id(int n) {
    Uuid::Bytes bytes{};
    bytes[15] = static_cast<std::uint8_t>(n);
    return Uuid(bytes);
}

// With no start, or one not in the list, the first profile is the answer whatever the step count.
// Wrapping takes the position modulo the size: from index 0, +4 of 3 gives index 1 and -4 gives
// index 2. Without wrapping the position is held at the ends. The extreme counts are there because
// adding them to an index directly can overflow.
TEST(ProfileStepping, WrapsOrStopsAtTheEnds) {
    const std::vector<Uuid> three = {id(1), id(2), id(3)};
    const struct {
        std::vector<Uuid> ids;
        std::optional<Uuid> from;
        long long by;
        bool wraps;
        std::optional<Uuid> expected;
    } cases[] = {
        {{}, id(1), 1, true, std::nullopt},      {{}, std::nullopt, 1, false, std::nullopt},
        {three, std::nullopt, 1, true, id(1)},   {three, id(9), -1, true, id(1)},
        {three, id(1), -1, true, id(3)},         {three, id(3), +1, true, id(1)},
        {three, id(1), -1, false, id(1)},        {three, id(3), +1, false, id(3)},
        {three, id(1), +4, true, id(2)},         {three, id(1), +4, false, id(3)},
        {three, id(1), -4, true, id(3)},         {three, id(2), -4, false, id(1)},
        {three, id(2), 0, true, id(2)},          {three, id(2), +1, false, id(3)},
        {three, id(1), LLONG_MAX, true, id(2)},  // LLONG_MAX = 1 (mod 3)
        {three, id(2), LLONG_MIN, true, id(3)},  // LLONG_MIN = 1 (mod 3)
        {three, id(2), LLONG_MAX, false, id(3)}, {three, id(2), LLONG_MIN, false, id(1)},
        {{id(7)}, id(7), -5, true, id(7)},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(BarProfiles::stepping(c.ids, c.from, c.by, c.wraps), c.expected) << "case " << i;
    }
}

// The second argument is the active profile and the third the named one. An identifier that isn't
// in the list is passed over: with 8 active and 9 named, the first of the three is picked.
TEST(ProfileStepping, PickPrefersNamedThenActiveThenFirst) {
    const std::vector<Uuid> three = {id(1), id(2), id(3)};
    EXPECT_EQ(BarProfiles::pick(three, id(3), id(2)), id(2));
    EXPECT_EQ(BarProfiles::pick(three, id(3), id(9)), id(3));
    EXPECT_EQ(BarProfiles::pick(three, id(8), id(9)), id(1));
    EXPECT_EQ(BarProfiles::pick(three, std::nullopt, std::nullopt), id(1));
    EXPECT_EQ(BarProfiles::pick({}, id(1), id(1)), std::nullopt);
}

}  // namespace
}  // namespace quorvel

#pragma once

#include <vector>

#include "core/profiles/ProfileLibrary.h"
#include "core/scroll/ScrollSample.h"

namespace quorvel::scrolltest {

inline Uuid id(int n) {
    Uuid::Bytes bytes{};
    bytes[15] = static_cast<std::uint8_t>(n);
    return Uuid(bytes);
}

// Profiles with ids 1...count, named "P1"...
inline ProfileLibrary library(int count) {
    std::vector<Profile> profiles;
    for (int n = 1; n <= count; ++n) {
        profiles.emplace_back(id(n), "P" + std::to_string(n), "house", DockLayout(), 0);
    }
    return ProfileLibrary(std::move(profiles));
}

// One notch of a wheel: down (+1 profile) for a negative delta, up for a positive one.
inline ScrollSample notch(double deltaY, double time, Point at = {100, 880}) {
    ScrollSample sample;
    sample.deltaY = deltaY;
    sample.location = at;
    sample.time = time;
    return sample;
}

inline ScrollSample momentum(double time, Point at = {100, 880}) {
    ScrollSample sample = notch(-40, time, at);
    sample.precise = true;
    sample.momentum = true;
    return sample;
}

}  // namespace quorvel::scrolltest

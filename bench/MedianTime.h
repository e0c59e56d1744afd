#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace quorvel::bench {

// The median time of `work` in microseconds over `runs` runs.
inline double medianMicros(int runs, const std::function<void()>& work) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

}  // namespace quorvel::bench

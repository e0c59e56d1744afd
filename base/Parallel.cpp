#include "base/Parallel.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace quorvel::parallel {

std::size_t partsFor(std::size_t count, std::size_t perPart, std::size_t most) {
    const std::size_t cores = std::max<std::size_t>(std::thread::hardware_concurrency(), 1);
    return std::max<std::size_t>(std::min({cores, most, count / std::max<std::size_t>(perPart, 1)}),
                                 1);
}

void inParts(std::size_t parts, const std::function<void(std::size_t part)>& work) {
    std::vector<std::exception_ptr> errors(parts);
    auto run = [&](std::size_t part) {
        try {
            work(part);
        } catch (...) {
            errors[part] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    std::size_t started = 1;
    for (; started < parts; ++started) {
        try {
            threads.emplace_back(run, started);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the rest run here
        }
    }
    run(0);
    for (std::size_t part = started; part < parts; ++part) run(part);
    for (std::thread& thread : threads) thread.join();
    for (const std::exception_ptr& error : errors) {
        if (error) std::rethrow_exception(error);
    }
}

}  // namespace quorvel::parallel

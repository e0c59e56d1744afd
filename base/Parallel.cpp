#include "base/Parallel.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace quorvel::parallel {

namespace {

std::size_t partsFor(std::size_t count, std::size_t perPart, std::size_t most) {
    const std::size_t cores = std::max<std::size_t>(std::thread::hardware_concurrency(), 1);
    return std::max<std::size_t>(std::min({cores, most, count / std::max<std::size_t>(perPart, 1)}),
                                 1);
}

// The first item of `part` when `count` items are split into `parts` parts in order.
std::size_t partStart(std::size_t count, std::size_t parts, std::size_t part) {
    return count * part / parts;
}

// Runs work(0) … work(parts - 1) at once, work(0) on this thread; rethrows what the lowest part
// that failed threw.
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

}  // namespace

void forEachInParts(std::size_t count, std::size_t perPart, std::size_t most,
                    const std::function<void(std::size_t index)>& work) {
    forEachPart(count, perPart, most, [&](std::size_t from, std::size_t to) {
        for (std::size_t index = from; index < to; ++index) work(index);
    });
}

void forEachPart(std::size_t count, std::size_t perPart, std::size_t most,
                 const std::function<void(std::size_t from, std::size_t to)>& work) {
    const std::size_t parts = partsFor(count, perPart, most);
    if (parts <= 1) {
        work(0, count);
        return;
    }
    inParts(parts, [&](std::size_t part) {
        work(partStart(count, parts, part), partStart(count, parts, part + 1));
    });
}

}  // namespace quorvel::parallel

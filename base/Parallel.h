#pragma once

#include <cstddef>
#include <functional>

namespace quorvel::parallel {

// How many parts to split `count` items into: one per core, at most `most`, and no part with
// fewer than `perPart` items (a short list is one part, run without a thread).
std::size_t partsFor(std::size_t count, std::size_t perPart, std::size_t most);

// Calls work(0) … work(parts - 1) at once, work(0) on this thread and each other part on a thread
// of its own, and returns when all are done; where no thread can be started, the parts left run
// here one after the other. Rethrows what the lowest part that failed threw, so a caller that
// splits a list in order reports the first failure in list order.
void inParts(std::size_t parts, const std::function<void(std::size_t part)>& work);

// The first item of `part` when `count` items are split into `parts` parts in order.
inline std::size_t partStart(std::size_t count, std::size_t parts, std::size_t part) {
    return count * part / parts;
}

}  // namespace quorvel::parallel

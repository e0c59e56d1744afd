#pragma once

#include <cstddef>
#include <functional>

namespace quorvel::parallel {

// Calls work(0) … work(count - 1), the list split in order into parts run at once: one part per
// core, at most `most`, and no part with fewer than `perPart` items (a short list is one part,
// run on this thread). Each part takes its items in order and stops at its first failure; where
// no thread can be started, the parts left run here one after the other. Rethrows the failure
// first in list order, as a loop over the list would.
void forEachInParts(std::size_t count, std::size_t perPart, std::size_t most,
                    const std::function<void(std::size_t index)>& work);

// The same split, for work that keeps something per part (a parser, an output buffer): calls
// work(from, to) once per part with the part's items [from, to).
void forEachPart(std::size_t count, std::size_t perPart, std::size_t most,
                 const std::function<void(std::size_t from, std::size_t to)>& work);

}  // namespace quorvel::parallel

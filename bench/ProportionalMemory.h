#pragma once

#include <sys/types.h>

#include <fstream>
#include <string>

namespace quorvel::bench {

// The proportional share of the memory process `pid` maps (shared pages split between their
// users), in MiB; 0 when it cannot be read.
inline double proportionalMiB(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string key;
    while (rollup >> key) {
        if (key == "Pss:") {
            double kilobytes = 0;
            rollup >> kilobytes;
            return kilobytes / 1024.0;
        }
        rollup.ignore(4096, '\n');
    }
    return 0;
}

}  // namespace quorvel::bench

// The heaps of decoding threads take huge pages; the main thread's heap never does.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "base/LargePageHeaps.h"

namespace quorvel::test {
namespace {

// The flags of the mapping that holds `address`, as the system lists them; empty when none does.
std::string mappingFlags(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(maps, line);) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
        } else if (inside && line.starts_with("VmFlags:")) {
            return line;
        }
    }
    return {};
}

bool advisedHuge(const void* address) {
    return mappingFlags(address).find(" hg") != std::string::npos;
}

#ifdef __GLIBC__
TEST(LargePageHeaps, ADecodingThreadsHeapIsAdvisedAndTheMainHeapIsNot) {
    if (!std::ifstream("/proc/self/smaps")) GTEST_SKIP() << "no list of this process's mappings";
    const memory::LargePageHeaps heaps;

    std::unique_ptr<char[]> onMain(new char[64]);
    memory::LargePageHeaps::adviseThisThread();
    EXPECT_FALSE(advisedHuge(onMain.get())) << mappingFlags(onMain.get());

    std::string worker;
    bool advised = false;
    std::thread([&] {
        memory::LargePageHeaps::adviseThisThread();
        // Blocks this small come from the thread's own heap, and grow it as a decoder does.
        std::unique_ptr<char[]> block(new char[1000]);
        advised = advisedHuge(block.get());
        worker = mappingFlags(block.get());
    }).join();
    EXPECT_TRUE(advised) << worker;
}
#endif

}  // namespace
}  // namespace quorvel::test

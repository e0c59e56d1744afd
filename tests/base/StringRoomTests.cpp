#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "base/StringRoom.h"

namespace quorvel::test {
namespace {

// A string grown past its capacity, but to less than twice it: there the library may hand the
// operation a larger count than was asked for (the new capacity), and a string that took that
// count would end up with unwritten bytes at its end.
TEST(StringRoomTest, GrowsToExactlyTheSizeAskedForAndKeepsWhatWasThere) {
    for (const std::size_t kept :
         {std::size_t{0}, std::size_t{15}, std::size_t{224}, std::size_t{1000}}) {
        std::string probe;
        probe.reserve(kept);
        const std::size_t capacity = probe.capacity();
        for (const std::size_t size : {capacity + 1, capacity + capacity / 2, 2 * capacity - 1}) {
            SCOPED_TRACE(testing::Message() << "capacity " << capacity << ", size " << size);
            std::string text;
            text.reserve(kept);
            text.assign(capacity, 'a');
            ASSERT_EQ(text.capacity(), capacity);
            strings::resizeUnwritten(text, size);
            ASSERT_EQ(text.size(), size);
            for (std::size_t i = capacity; i < size; ++i) text[i] = 'b';
            EXPECT_EQ(text, std::string(capacity, 'a') + std::string(size - capacity, 'b'));
            EXPECT_EQ(text.c_str()[size], '\0');
        }
    }
}

}  // namespace
}  // namespace quorvel::test

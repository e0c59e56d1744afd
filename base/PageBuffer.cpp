#include "base/PageBuffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace quorvel::files {

namespace {

// The size of a large page, where the system has them.
constexpr std::size_t largePage = std::size_t{2} << 20;

std::size_t roundedUp(std::size_t size, std::size_t unit) {
    return (size + unit - 1) / unit * unit;
}

struct Block {
    char* data = nullptr;
    std::size_t capacity = 0;
    bool mapped = false;
};

// Memory for `size` bytes. A block of a large page or more is mapped on a large page's bounds and
// asks to be made of large pages, so that the system supplies it in one step per large page
// rather than one per small page: on a virtual machine each step is dear. Where the system
// refuses (large pages turned off, an older system), the pages come small, as in any memory.
Block take(std::size_t size) {
    if (size >= largePage) {
        const std::size_t capacity = roundedUp(size, largePage);
        const std::size_t mappedSize = capacity + largePage;
        void* start =
            ::mmap(nullptr, mappedSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (start != MAP_FAILED) {
            auto* first = static_cast<char*>(start);
            auto* aligned = reinterpret_cast<char*>(
                roundedUp(reinterpret_cast<std::uintptr_t>(first), largePage));
            // The room before and after the aligned block goes back at once.
            if (aligned > first) ::munmap(first, static_cast<std::size_t>(aligned - first));
            const char* end = first + mappedSize;
            if (end > aligned + capacity) {
                ::munmap(aligned + capacity, static_cast<std::size_t>(end - (aligned + capacity)));
            }
            ::madvise(aligned, capacity, MADV_HUGEPAGE);
            return {aligned, capacity, true};
        }
    }
    const std::size_t capacity = std::max<std::size_t>(size, 1);
    return {new char[capacity], capacity, false};
}

void give(const Block& block) noexcept {
    if (!block.data) return;
    if (block.mapped) {
        ::munmap(block.data, block.capacity);
    } else {
        delete[] block.data;
    }
}

}  // namespace

PageBuffer::PageBuffer(std::size_t size) {
    const Block block = take(size);
    data_ = block.data;
    capacity_ = block.capacity;
    mapped_ = block.mapped;
    size_ = size;
}

PageBuffer::PageBuffer(PageBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

PageBuffer& PageBuffer::operator=(PageBuffer&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

PageBuffer::~PageBuffer() {
    release();
}

void PageBuffer::resize(std::size_t size) {
    if (size > capacity_) {
        PageBuffer larger(size);
        if (size_ > 0) std::memcpy(larger.data_, data_, size_);
        *this = std::move(larger);
    }
    size_ = size;
}

void PageBuffer::release() noexcept {
    give({data_, capacity_, mapped_});
    data_ = nullptr;
    size_ = capacity_ = 0;
}

}  // namespace quorvel::files

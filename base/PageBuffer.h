#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel::files {

// Room for a large file's bytes, read once and let go: memory of its own, made of large pages
// where the system has them, and handed back whole to the system when the buffer goes. A read into
// fresh memory otherwise stops at every small page it touches for the system to supply it, which
// on a large text costs as much as the copy itself. A buffer under a large page, or one the system
// will not map so, is a plain allocation and behaves alike.
class PageBuffer {
public:
    PageBuffer() = default;
    // Room for `size` bytes, left unwritten.
    explicit PageBuffer(std::size_t size);
    PageBuffer(PageBuffer&& other) noexcept;
    PageBuffer& operator=(PageBuffer&& other) noexcept;
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;
    ~PageBuffer();

    char* data() { return data_; }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    // Room for `size` bytes: those it had stay, new ones are left unwritten. Room past the size
    // stays readable, so a parser may look a little beyond the text.
    void resize(std::size_t size);
    std::string_view view() const { return {data_, size_}; }

private:
    void release() noexcept;

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    bool mapped_ = false;
};

}  // namespace quorvel::files

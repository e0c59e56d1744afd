#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Writes JSON text piece by piece, the way the system's files are written: optionally pretty-
// printed ("key" : value, two-space indent), a real with an integral value without ".0", and "/"
// escaped as "\/" only when asked. Members are written in the order given: a caller that
// writes an object gives its keys sorted by bytes. A non-finite number throws EncodingError
// instead of becoming null.
class JsonOutput {
public:
    struct Options {
        bool pretty = false;
        bool escapeSlashes = true;
    };

    explicit JsonOutput(Options options) : options_(options) {}
    // Writes a value that will stand `depth` containers deep in a larger text (indented for it),
    // for a caller that keeps the pieces and puts the text together with encoded().
    JsonOutput(Options options, std::size_t depth) : options_(options), written_(depth, true) {}

    void reserve(std::size_t bytes);

    void null() { append("null"); }
    void boolean(bool value) { append(value ? std::string_view("true") : "false"); }
    void integer(std::int64_t value);
    void integer(std::uint64_t value);
    void real(double value);
    void string(std::string_view text);
    // Bytes as a string of padded standard Base64.
    void base64(const std::vector<std::uint8_t>& bytes);
    // A value already written, with these options and at this depth, by another JsonOutput.
    void encoded(std::string_view text) { append(text); }

    // Containers: open, then one key() per member or one item() per element, then close.
    void openObject() { open('{'); }
    void key(std::string_view name);
    void closeObject() { close('}'); }
    void openArray() { open('['); }
    void item();
    void closeArray() { close(']'); }

    // The bytes written so far.
    std::size_t size() const { return size_; }
    std::string take();

private:
    // Room for `count` more bytes, counted as written: the caller fills every one of them.
    char* grow(std::size_t count) {
        if (out_.size() - size_ < count) expand(size_ + count);
        char* at = out_.data() + size_;
        size_ += count;
        return at;
    }
    void expand(std::size_t atLeast);
    void append(std::string_view text) {
        if (!text.empty()) std::memcpy(grow(text.size()), text.data(), text.size());
    }
    void put(char c) { *grow(1) = c; }
    void open(char bracket);
    void close(char bracket);
    void separate();
    void newline(std::size_t depth);

    Options options_;
    // The text is the first size_ bytes; the rest is room not written yet, so that a character
    // costs no call into the string's own code.
    std::string out_;
    std::size_t size_ = 0;
    // Per open container: whether a member or element was written yet.
    std::vector<bool> written_;
    std::string scratch_;  // one Base64 text at a time
};

}  // namespace quorvel
